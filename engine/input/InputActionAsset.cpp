#include "engine/input/InputActionAsset.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputControlPath.h"
#include "engine/input/InputDevice.h"
#include "engine/io/Prefs.h"

namespace engine {
namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Reads a string field; absent gives `fallback`, a wrong type is logged and gives `fallback`.
std::string Str(const Json& obj, const char* key, const std::string& where, std::string fallback = "") {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_string()) {
        Debug::LogError(where + ": '" + key + "' must be text");
        return fallback;
    }
    return it->get<std::string>();
}

const Json* Array(const Json& obj, const char* key, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return nullptr;
    if (!it->is_array()) {
        Debug::LogError(where + ": '" + key + "' must be a list");
        return nullptr;
    }
    return &*it;
}

bool ValidPart(std::string_view composite, std::string_view part) {
    if (EqualNoCase(composite, "2DVector"))
        return EqualNoCase(part, "up") || EqualNoCase(part, "down") || EqualNoCase(part, "left") ||
               EqualNoCase(part, "right");
    return EqualNoCase(part, "negative") || EqualNoCase(part, "positive");
}

void ReadBinding(InputAction& action, const Json& b, const std::string& where) {
    if (!b.is_object()) {
        Debug::LogError(where + ": a binding must be an object");
        return;
    }
    if (b.contains("interactions") || b.contains("processors"))
        Debug::LogWarning(where + ": interactions and processors are not supported and are ignored");
    const std::string groups = Str(b, "groups", where);
    if (b.contains("composite")) {
        const std::string type = Str(b, "composite", where);
        if (!EqualNoCase(type, "2DVector") && !EqualNoCase(type, "1DAxis")) {
            Debug::LogError(where + ": unknown composite '" + type + "'");
            return;
        }
        const std::string mode = Str(b, "mode", where);
        if (!mode.empty() && !EqualNoCase(mode, "DigitalNormalized") && !EqualNoCase(mode, "Digital") &&
            !EqualNoCase(mode, "Analog"))
            Debug::LogError(where + ": unknown composite mode '" + mode + "'");
        const Json* parts = Array(b, "parts", where);
        if (!parts || parts->empty()) {
            Debug::LogError(where + ": composite '" + type + "' has no parts");
            return;
        }
        action.AddComposite(type, Str(b, "name", where), mode);
        for (const Json& p : *parts) {
            if (!p.is_object()) {
                Debug::LogError(where + ": a composite part must be an object");
                continue;
            }
            const std::string part = Str(p, "name", where);
            const std::string path = Str(p, "path", where);
            if (!ValidPart(type, part)) {
                Debug::LogError(where + ": composite '" + type + "' has no part '" + part + "'");
                continue;
            }
            if (!InputControlPath::IsValid(path)) {
                Debug::LogError(where + ": '" + path + "' names no control");
                continue;
            }
            action.AddCompositePart(part, path, Str(p, "groups", where, groups), Str(p, "id", where));
        }
        return;
    }
    const std::string path = Str(b, "path", where);
    if (!InputControlPath::IsValid(path)) {
        Debug::LogError(where + ": '" + path + "' names no control");
        return;
    }
    action.AddBinding(path, groups, Str(b, "id", where));
}

}  // namespace

InputActionAsset::InputActionAsset(std::string name) : name_(std::move(name)) {}

InputActionAsset::~InputActionAsset() = default;

std::shared_ptr<InputActionAsset> InputActionAsset::Load(std::string_view name) {
    const std::string key = "input-asset:" + std::string(name);
    auto& cache = World::Current().assets();
    if (auto it = cache.find(key); it != cache.end()) return std::static_pointer_cast<InputActionAsset>(it->second);
    const std::string file = "input/" + std::string(name) + ".json";
    auto json = Assets::ReadJson(file);
    if (!json) {
        Debug::LogError("Input asset " + file + " could not be read");
        return nullptr;
    }
    if (!json->is_object() || !json->contains("maps")) {
        Debug::LogError("Input asset " + file + " has no action maps");
        return nullptr;
    }
    auto asset = FromJson(*json, file);
    if (asset->name_.empty()) asset->name_ = std::string(name);
    cache[key] = asset;
    return asset;
}

std::shared_ptr<InputActionAsset> InputActionAsset::FromJson(const Json& json, std::string_view origin) {
    const std::string where(origin);
    auto asset = std::make_shared<InputActionAsset>();
    if (!json.is_object()) {
        Debug::LogError(where + ": an input asset must be an object");
        return asset;
    }
    asset->name_ = Str(json, "name", where);

    if (const Json* schemes = Array(json, "controlSchemes", where)) {
        for (const Json& s : *schemes) {
            if (!s.is_object()) continue;
            InputControlScheme scheme;
            scheme.name = Str(s, "name", where);
            scheme.bindingGroup = Str(s, "bindingGroup", where, scheme.name);
            if (scheme.name.empty()) {
                Debug::LogError(where + ": a control scheme needs a name");
                continue;
            }
            if (const Json* devices = Array(s, "devices", where)) {
                for (const Json& d : *devices) {
                    const std::string text = d.is_string() ? d.get<std::string>() : "";
                    bool found = false;
                    for (DeviceKind k :
                         {DeviceKind::Keyboard, DeviceKind::Mouse, DeviceKind::Gamepad, DeviceKind::Touchscreen}) {
                        if (EqualNoCase(text, std::string("<") + InputDevice::LayoutName(k) + ">")) {
                            scheme.devices.push_back(k);
                            found = true;
                        }
                    }
                    if (!found) Debug::LogError(where + ": control scheme " + scheme.name + " names no device layout");
                }
            }
            asset->AddControlScheme(std::move(scheme));
        }
    }

    if (const Json* maps = Array(json, "maps", where)) {
        for (const Json& m : *maps) {
            if (!m.is_object()) {
                Debug::LogError(where + ": an action map must be an object");
                continue;
            }
            const std::string mapName = Str(m, "name", where);
            if (mapName.empty() || asset->FindActionMap(mapName)) {
                Debug::LogError(where + ": an action map needs a name of its own ('" + mapName + "')");
                continue;
            }
            InputActionMap& map = asset->AddActionMap(mapName);
            const Json* actions = Array(m, "actions", where);
            if (!actions) continue;
            for (const Json& a : *actions) {
                if (!a.is_object()) continue;
                const std::string actionName = Str(a, "name", where);
                const std::string actionWhere = where + " " + mapName + "/" + actionName;
                if (actionName.empty() || map.FindAction(actionName)) {
                    Debug::LogError(actionWhere + ": an action needs a name of its own");
                    continue;
                }
                const std::string typeText = Str(a, "type", actionWhere, "Button");
                InputActionType type = InputActionType::Button;
                if (EqualNoCase(typeText, "Value")) type = InputActionType::Value;
                else if (EqualNoCase(typeText, "PassThrough")) type = InputActionType::PassThrough;
                else if (!EqualNoCase(typeText, "Button"))
                    Debug::LogError(actionWhere + ": unknown action type '" + typeText + "'");
                InputAction& action = map.AddAction(actionName, type, Str(a, "expectedControlType", actionWhere));
                if (a.contains("interactions") || a.contains("processors"))
                    Debug::LogWarning(actionWhere + ": interactions and processors are not supported and are ignored");
                if (const Json* bindings = Array(a, "bindings", actionWhere))
                    for (const Json& b : *bindings) ReadBinding(action, b, actionWhere);
            }
        }
    }
    return asset;
}

InputActionMap& InputActionAsset::AddActionMap(std::string name) {
    auto m = std::make_unique<InputActionMap>(std::move(name));
    m->asset_ = this;
    InputActionMap& ref = *m;
    maps_.push_back(std::move(m));
    return ref;
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view name) const {
    for (const auto& m : maps_)
        if (EqualNoCase(m->name(), name)) return m.get();
    return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view nameOrPath) const {
    const size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        InputActionMap* m = FindActionMap(nameOrPath.substr(0, slash));
        return m ? m->FindAction(nameOrPath.substr(slash + 1)) : nullptr;
    }
    for (const auto& m : maps_)
        if (InputAction* a = m->FindAction(nameOrPath)) return a;
    return nullptr;
}

void InputActionAsset::AddControlScheme(InputControlScheme scheme) { schemes_.push_back(std::move(scheme)); }

const InputControlScheme* InputActionAsset::FindControlScheme(std::string_view name) const {
    for (const auto& s : schemes_)
        if (s.name == name) return &s;
    return nullptr;
}

void InputActionAsset::Enable() {
    for (const auto& m : maps_) m->Enable();
}

void InputActionAsset::Disable() {
    for (const auto& m : maps_) m->Disable();
}

void InputActionAsset::RemoveAllBindingOverrides() {
    for (const auto& m : maps_) m->RemoveAllBindingOverrides();
}

void InputActionAsset::RemoveBindingOverrides(std::string_view group) {
    for (const auto& m : maps_) m->RemoveBindingOverrides(group);
}

std::string InputActionAsset::SaveBindingOverridesAsJson() const {
    Json list = Json::array();
    for (const auto& m : maps_) {
        for (const auto& a : m->actions()) {
            for (const InputBinding& b : a->bindings()) {
                if (!b.hasOverride()) continue;
                list.push_back({{"action", a->fullName()}, {"id", b.id}, {"path", b.overridePath}});
            }
        }
    }
    return Json{{"bindings", list}}.dump();
}

int InputActionAsset::LoadBindingOverridesFromJson(std::string_view text, bool removeExisting) {
    // Overrides come back from the preferences file: treat them as outside input.
    std::string error;
    JsonLimits limits;
    limits.maxBytes = 64u << 10;
    limits.maxDepth = 8;
    auto json = ParseJson(text, &error, limits);
    if (!json || !json->is_object() || !json->contains("bindings") || !(*json)["bindings"].is_array()) {
        Debug::LogWarning("Binding overrides could not be read" + (error.empty() ? "" : ": " + error));
        return -1;
    }
    if (removeExisting) RemoveAllBindingOverrides();
    int applied = 0;
    for (const Json& entry : (*json)["bindings"]) {
        if (!entry.is_object()) continue;
        const auto action = entry.find("action");
        const auto id = entry.find("id");
        const auto path = entry.find("path");
        if (action == entry.end() || id == entry.end() || path == entry.end() || !action->is_string() ||
            !id->is_string() || !path->is_string())
            continue;
        const std::string p = path->get<std::string>();
        if (p.size() > 256 || !InputControlPath::IsValid(p)) {
            Debug::LogWarning("A stored binding override names no control: " + p.substr(0, 64));
            continue;
        }
        InputAction* a = FindAction(action->get<std::string>());
        if (!a) continue;
        const int index = a->FindBindingById(id->get<std::string>());
        if (index < 0 || a->bindings()[index].isComposite) continue;
        a->ApplyBindingOverride(index, p);
        ++applied;
    }
    return applied;
}

void InputActionAsset::SaveBindingOverridesToPrefs(const std::string& key) const {
    Prefs::SetString(key, SaveBindingOverridesAsJson());
    Prefs::Save();
}

int InputActionAsset::LoadBindingOverridesFromPrefs(const std::string& key) {
    if (!Prefs::HasKey(key)) return 0;
    return LoadBindingOverridesFromJson(Prefs::GetString(key));
}

}  // namespace engine
