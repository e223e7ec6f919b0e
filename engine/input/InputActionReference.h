#pragma once
// What a component holds to name one action of an asset ("Player/Cancel"). It keeps the
// asset alive, so the action pointer stays valid as long as the reference lives.

#include <memory>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"

namespace engine {

class InputActionReference {
public:
    InputActionReference() = default;
    /// The action `path` ("Map/Action") of `asset`; empty (and an error) when there is none.
    static InputActionReference Create(std::shared_ptr<InputActionAsset> asset, std::string_view path) {
        InputActionReference r;
        if (!asset) return r;
        r.action_ = asset->FindAction(path);
        if (!r.action_) Debug::LogError("Input asset " + asset->name() + " has no action " + std::string(path));
        else r.asset_ = std::move(asset);
        return r;
    }

    InputAction* action() const { return action_; }
    InputAction* operator->() const { return action_; }
    explicit operator bool() const { return action_ != nullptr; }
    const std::shared_ptr<InputActionAsset>& asset() const { return asset_; }

private:
    std::shared_ptr<InputActionAsset> asset_;
    InputAction* action_ = nullptr;
};

}  // namespace engine
