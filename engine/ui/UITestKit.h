#pragma once
// Helpers for UI tests: a fresh world with an overlay canvas of a known size and an event
// system, and small builders for common elements.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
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
        canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }

    /// A UI element under `parent` (the canvas when null) centred at `pos` (from the parent's
    /// centre) with `size`.
    RectTransform* Element(const std::string& name, Vector2 pos, Vector2 size, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent ? parent : &canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    Image* MakeImage(const std::string& name, Vector2 pos, Vector2 size, Transform* parent = nullptr) {
        return Element(name, pos, size, parent)->gameObject().AddComponent<Image>();
    }
    Button* MakeButton(const std::string& name, Vector2 pos, Vector2 size = {160.f, 40.f}, Transform* parent = nullptr) {
        RectTransform* rt = Element(name, pos, size, parent);
        rt->gameObject().AddComponent<Image>();
        return rt->gameObject().AddComponent<Button>();
    }
    /// Screen point of a position given from the canvas centre.
    static Vector2 Screen(Vector2 fromCenter) { return Vector2(640.f, 360.f) + fromCenter; }
};

}  // namespace engine::uitest
