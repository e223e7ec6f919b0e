#include "game/services/AdsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Services {

void AdsManager::Awake() {
    instance = this;
    IAdsManager::instance = static_cast<IAdsManager*>(this);
    engine::DontDestroyOnLoad(&gameObject());
}

// The mediation layer under the facade has no instance in any scene yet; the banner request
// goes as far as the facade's own rule and its log line.
void AdsManager::ShowBanner() {
    if (structAds.ConfigBanner.IsShow) {
        engine::Debug::LogError("Gọi show banner");
    } else {
        engine::Debug::LogError("Gọi hide banner");
    }
}

void AdsManager::HiddenBanner() { engine::Debug::LogError("Gọi hide banner"); }

}  // namespace Services
