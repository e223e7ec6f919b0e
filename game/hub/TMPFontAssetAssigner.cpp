/*
 * Picks the label's font name from the selected locale's code, once at start and again on each
 * locale change. The subscription token ties Start to OnDestroy, with 0 meaning not subscribed.
 */
#include "game/hub/TMPFontAssetAssigner.h"

#include "engine/core/World.h"
#include "engine/locale/LocalizationSettings.h"

namespace Utils {

using namespace engine;

void TMPFontAssetAssigner::Start() {
    AssignFontAsset();
    // The localization service raises its locale-change notice from this one.
    token_ = LocalizationSettings::Instance().SelectedLocaleChanged.AddFor(this,
                                                                           [this](const Locale&) { AssignFontAsset(); });
}

void TMPFontAssetAssigner::OnDestroy() {
    if (token_ == 0) return;
    // The localization service is reached only while a world exists; during teardown without one,
    // just the token is cleared.
    if (World::TryCurrent()) LocalizationSettings::Instance().SelectedLocaleChanged.Remove(token_);
    token_ = 0;
}

void TMPFontAssetAssigner::AssignFontAsset() {
    Label* label = textComponent.get();
    if (!label) return;
    const Locale* locale = LocalizationSettings::Instance().selectedLocale();
    // No selected locale gives an empty code, which falls through to the full font. Codes are
    // compared whole, not by prefix.
    std::string code = locale ? locale->code : std::string();
    if (code == "zh" || code == "zh-Hant") label->font = chineseFontAsset;
    else if (code == "ja") label->font = japaneseFontAsset;
    else if (code == "ko") label->font = koreanFontAsset;
    else label->font = fullFontAsset;
}

}  // namespace Utils
