#pragma once
// Helpers for UI tests: a fresh world with an overlay canvas of a known size and an event
// system, and the scene kit's UI builder placed from the canvas centre.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/UiBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::uitest {

struct UIFixture : testing::Test {
    World world;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;

    UIFixture() {
        UISystem::Get().SetScreenSize({1280.f, 720.f});
        canvas = Make("Canvas").Add<Canvas>();
        events = Make("EventSystem").Add<EventSystem>();
    }

    /// A UI element under `parent` (the canvas when null) centred at `pos` (from the parent's
    /// centre) with `size`.
    UiBuilder Ui(const std::string& name, Vector2 pos, Vector2 size, Transform* parent = nullptr) {
        UiBuilder ui = MakeUi(name, parent ? parent : &canvas->transform());
        ui.At(pos, size);
        return ui;
    }
    RectTransform* Element(const std::string& name, Vector2 pos, Vector2 size, Transform* parent = nullptr) {
        return Ui(name, pos, size, parent).rect();
    }
    Image* MakeImage(const std::string& name, Vector2 pos, Vector2 size, Transform* parent = nullptr) {
        return Ui(name, pos, size, parent).AddImage();
    }
    Button* MakeButton(const std::string& name, Vector2 pos, Vector2 size = {160.f, 40.f}, Transform* parent = nullptr) {
        auto ui = Ui(name, pos, size, parent);
        ui.AddImage();
        return ui.AddButton();
    }
    /// Screen point of a position given from the canvas centre.
    static Vector2 Screen(Vector2 fromCenter) { return Vector2(640.f, 360.f) + fromCenter; }
};

}  // namespace engine::uitest
