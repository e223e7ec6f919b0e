#pragma once
// Gives a label the font its language needs: Chinese, Japanese or Korean glyphs, or the full
// font for every other locale; again whenever the locale changes.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Label.h"
#include "game/frame/ILocalizationManager.h"

namespace engine {
struct Locale;
}

namespace Utils {

class TMPFontAssetAssigner : public engine::Component {
public:
    std::shared_ptr<Localization::LocalizationManagerSocket> localizationManagerSocket;
    engine::Ref<engine::Label> textComponent;
    /// Font names.
    std::string fullFontAsset;
    std::string chineseFontAsset;
    std::string japaneseFontAsset;
    std::string koreanFontAsset;

    void Start() override;
    void OnDestroy() override;

    /// Puts the font of the selected locale on the label.
    void AssignFontAsset();

private:
    engine::Event<const engine::Locale&>::Token token_ = 0;
};

}  // namespace Utils
