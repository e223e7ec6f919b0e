/*
 * Builds a notice card out of UI objects in code and takes it away again. Show puts the component
 * on a root object with its own canvas, hangs the card and its labels below it and sets the
 * countdown; Update runs that down and Close destroys the root. Each call makes a new card in the
 * same place, without looking for an earlier one.
 */
#include "engine/sdk/SdkNotice.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/UiBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace engine::sdk {

SdkNotice* SdkNotice::Show(std::string_view heading, std::string_view title, std::string_view text, float seconds) {
    ObjectBuilder root("ServiceNotice");
    // The high sorting order puts the card above canvases with a lower one.
    root.With<Canvas>([](Canvas& c) { c.sortingOrder = 1000; })
        .With<CanvasScaler>([](CanvasScaler& s) {
            s.uiScaleMode = ScaleMode::ScaleWithScreenSize;
            s.referenceResolution = {1280.f, 720.f};
            s.matchWidthOrHeight = 0.5f;
        });
    // Marks the root, which carries the card, so that a scene change does not cut the notice
    // short.
    World::Current().DontDestroyOnLoad(*root.go());
    auto* notice = root.Add<SdkNotice>([&](SdkNotice& n) { n.remaining = seconds; });

    auto card = MakeUi("Card", &root.transform());
    card.Rect({0.5f, 1.f}, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -16.f}, {720.f, 176.f})
        .AddImage(Color(0.97f, 0.97f, 0.98f, 1.f));
    // The button sits on the card itself, so a tap closes the notice even when it has no time
    // limit.
    card.AddButton()->onClick.Add(notice, &SdkNotice::Close);
    auto icon = MakeUi("Icon", &card.transform());
    icon.Rect({0.f, 1.f}, {0.f, 1.f}, {0.f, 1.f}, {18.f, -18.f}, {40.f, 40.f}).AddImage(Color(0.95f, 0.7f, 0.15f, 1.f));
    auto* letter = MakeUi("Letter", &icon.transform()).Fill().AddLabel("b", 28.f, TextAnchor::MiddleCenter);
    letter->fontStyle = FontStyle::Bold;
    letter->color = Color(0.1f, 0.08f, 0.05f, 1.f);
    notice->headingLabel = MakeUi("Heading", &card.transform())
                               .Rect({0.f, 1.f}, {1.f, 1.f}, {0.f, 1.f}, {72.f, -16.f}, {-90.f, 40.f})
                               .AddLabel(heading, 22.f, TextAnchor::MiddleLeft);
    notice->headingLabel->color = Color(0.35f, 0.37f, 0.42f, 1.f);
    notice->titleLabel = MakeUi("Title", &card.transform())
                             .Rect({0.f, 1.f}, {1.f, 1.f}, {0.f, 1.f}, {18.f, -62.f}, {-36.f, 36.f})
                             .AddLabel(title, 28.f, TextAnchor::MiddleLeft);
    notice->titleLabel->color = Color(0.08f, 0.09f, 0.12f, 1.f);
    notice->titleLabel->fontStyle = FontStyle::Bold;
    // Stretched over the card and then made smaller: 720 - 36 = 684 wide and 176 - 114 = 62 high.
    // It starts 100 below the top, just under the title, which ends at 62 + 36 = 98.
    notice->textLabel = MakeUi("Text", &card.transform())
                            .Rect({0.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}, {18.f, -100.f}, {-36.f, -114.f})
                            .AddLabel(text, 24.f, TextAnchor::UpperLeft);
    notice->textLabel->color = Color(0.15f, 0.16f, 0.2f, 1.f);
    return notice;
}

void SdkNotice::Update() {
    // A card shown with 0 seconds stops here on every update and so stays until tapped.
    if (remaining <= 0.f) return;
    // Unscaled time keeps the countdown running while the game is paused or slowed. Four seconds
    // last about 240 updates at 60 a second.
    remaining -= Time::unscaledDeltaTime;
    if (remaining <= 0.f) Close();
}

void SdkNotice::Close() { World::Current().Destroy(&gameObject()); }

}  // namespace engine::sdk
