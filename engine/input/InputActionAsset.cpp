/*
 * Turns input settings written as JSON into an asset of action maps and control schemes, and
 * stores the player's binding overrides as JSON. Loading has two stages: the Data structs take the
 * raw fields through Fields, and their AfterFields checks drop or mark bad entries. FromJson then
 * builds the real maps, actions and bindings from what is left. Load adds a cache in the current
 * world, so callers asking for the same name share one asset and its state. Overrides travel
 * separately, matched to bindings by action name and binding id.
 */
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

// The sizes are compared first because std::equal takes its length from `a` alone and would
// otherwise read past a shorter `b`. The casts are needed since std::tolower is undefined for
// negative char values.
bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Any composite other than "2DVector" is taken as a "1DAxis", so the composite's name must be
// checked before this is called. "Up" is accepted for "2DVector" but refused for "1DAxis".
bool ValidPart(std::string_view composite, std::string_view part) {
    if (EqualNoCase(composite, "2DVector"))
        return EqualNoCase(part, "up") || EqualNoCase(part, "down") || EqualNoCase(part, "left") ||
               EqualNoCase(part, "right");
    return EqualNoCase(part, "negative") || EqualNoCase(part, "positive");
}

// Builds the field name used in messages: At("parts", 2) gives "parts[2]".
std::string At(const char* list, std::size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

// A field this engine does not act on: any value is accepted and only its presence is noted.
struct Unsupported {
    bool present = false;
};
bool JsonRead(const Json&, Unsupported& out) {
    out.present = true;
    return true;
}

// Reports at Warning level and changes nothing else, so a binding or action with these fields
// still loads.
void WarnUnsupported(FieldReader& reader, const Unsupported& interactions, const Unsupported& processors) {
    for (auto [name, field] : {std::pair{"interactions", &interactions}, std::pair{"processors", &processors}})
        if (field->present) reader.Invalid(name, "is not supported and is ignored", LogLevel::Warning);
}

// The asset's own form, read field by field; what it names is checked once read, and a bad
// entry is named with its field and left out.
struct PartData {
    std::string name;
    std::string path;
    std::string groups;  // empty: the composite's groups
    std::string id;

    template <class F>
    void Fields(F& f) {
        f("name", name);
        f("path", path);
        f("groups", groups, kOptionalField);
        f("id", id, kOptionalField);
    }
};

// Holds either a plain binding or a composite, decided by whether `composite` is empty. A plain
// binding uses `path`, `groups` and `id`; a composite uses `name`, `mode`, `parts`, and `groups`
// as the default for its parts.
struct BindingData {
    std::string composite;  // empty: a plain binding of `path`
    std::string name;
    std::string mode;
    std::string path;
    std::string groups;
    std::string id;
    std::vector<PartData> parts;
    Unsupported interactions;
    Unsupported processors;
    // AfterFields sees this binding but not the list holding it, so it clears this flag instead of
    // removing the entry; FromJson skips bindings where it is false.
    bool usable = true;

    template <class F>
    void Fields(F& f) {
        f("composite", composite, kOptionalField);
        f("name", name, kOptionalField);
        f("mode", mode, kOptionalField);
        // Optional because a composite has no path of its own. For a plain binding, AfterFields
        // checks the path.
        f("path", path, kOptionalField);
        f("groups", groups, kOptionalField);
        f("id", id, kOptionalField);
        f("parts", parts, kOptionalField);
        f("interactions", interactions, kOptionalField);
        f("processors", processors, kOptionalField);
    }
    void AfterFields(FieldReader& reader) {
        WarnUnsupported(reader, interactions, processors);
        if (composite.empty()) {
            if (!InputControlPath::IsValid(path)) {
                reader.Invalid("path", "'" + path + "' names no control; the binding is left out");
                usable = false;
            }
            return;
        }
        // Has to come before the parts are checked, since ValidPart would treat an unknown
        // composite as a "1DAxis".
        if (!EqualNoCase(composite, "2DVector") && !EqualNoCase(composite, "1DAxis")) {
            reader.Invalid("composite", "is an unknown composite '" + composite + "'; the binding is left out");
            usable = false;
            return;
        }
        // An unknown mode is reported but does not make the binding unusable; the text is handed
        // to AddComposite as it stands.
        if (!mode.empty() && !EqualNoCase(mode, "DigitalNormalized") && !EqualNoCase(mode, "Digital") &&
            !EqualNoCase(mode, "Analog"))
            reader.Invalid("mode", "is an unknown composite mode '" + mode + "'");
        // Good parts keep their order, and messages use the position in the file. With parts up,
        // foo, left, the message names parts[1] and `kept` ends as up, left.
        std::vector<PartData> kept;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            PartData& part = parts[i];
            if (!ValidPart(composite, part.name))
                reader.Invalid(At("parts", i) + ".name",
                               "composite '" + composite + "' has no part '" + part.name + "'; the part is left out");
            else if (!InputControlPath::IsValid(part.path))
                reader.Invalid(At("parts", i) + ".path", "'" + part.path + "' names no control; the part is left out");
            else
                kept.push_back(std::move(part));
        }
        parts = std::move(kept);
        // Tested after the filtering, so a composite whose parts were all refused is left out just
        // like one that listed none.
        if (parts.empty()) {
            reader.Invalid("parts", "composite '" + composite + "' has no parts; the binding is left out");
            usable = false;
        }
    }
};

struct ActionData {
    std::string name;
    std::string type = "Button";
    std::string expectedControlType;
    std::vector<BindingData> bindings;
    Unsupported interactions;
    Unsupported processors;
    // The parsed form of `type`. It keeps this default when the text is "Button" or unknown.
    InputActionType kind = InputActionType::Button;

    template <class F>
    void Fields(F& f) {
        f("name", name);
        f("type", type, kOptionalField);
        f("expectedControlType", expectedControlType, kOptionalField);
        f("bindings", bindings, kOptionalField);
        f("interactions", interactions, kOptionalField);
        f("processors", processors, kOptionalField);
    }
    void AfterFields(FieldReader& reader) {
        WarnUnsupported(reader, interactions, processors);
        if (EqualNoCase(type, "Value"))
            kind = InputActionType::Value;
        else if (EqualNoCase(type, "PassThrough"))
            kind = InputActionType::PassThrough;
        else if (!EqualNoCase(type, "Button"))
            reader.Invalid("type", "is an unknown action type '" + type + "'; keeping Button");
    }
};

struct MapData {
    std::string name;
    std::vector<ActionData> actions;

    template <class F>
    void Fields(F& f) {
        f("name", name);
        f("actions", actions, kOptionalField);
    }
    // The first action of a name wins, ignoring case: with "Jump" then "jump", the second is left
    // out. Names are compared with the kept actions only.
    void AfterFields(FieldReader& reader) {
        std::vector<ActionData> kept;
        for (std::size_t i = 0; i < actions.size(); ++i) {
            // Refers into actions[i], so it must not be read once that element has been moved into
            // `kept`.
            const std::string& n = actions[i].name;
            const bool repeated =
                std::any_of(kept.begin(), kept.end(), [&](const ActionData& a) { return EqualNoCase(a.name, n); });
            if (n.empty() || repeated)
                reader.Invalid(At("actions", i) + ".name",
                               "'" + n + "': an action needs a name of its own; the action is left out");
            else
                kept.push_back(std::move(actions[i]));
        }
        actions = std::move(kept);
    }
};

// `devices` holds the layout names as written and `kinds` the ones recognised. Only `kinds`
// reaches the finished scheme.
struct SchemeData {
    std::string name;
    std::string bindingGroup;
    std::vector<std::string> devices;
    std::vector<DeviceKind> kinds;

    template <class F>
    void Fields(F& f) {
        f("name", name);
        f("bindingGroup", bindingGroup, kOptionalField);
        f("devices", devices, kOptionalField);
    }
    // A name that matches no layout is reported and skipped, while the scheme itself stays, even
    // if `kinds` ends up empty.
    void AfterFields(FieldReader& reader) {
        for (std::size_t i = 0; i < devices.size(); ++i) {
            bool found = false;
            for (DeviceKind k : {DeviceKind::Keyboard, DeviceKind::Mouse, DeviceKind::Gamepad, DeviceKind::Touchscreen}) {
                // The angle brackets are part of the compared text, so a bare layout name without
                // them does not match. Case is ignored.
                if (EqualNoCase(devices[i], std::string("<") + InputDevice::LayoutName(k) + ">")) {
                    kinds.push_back(k);
                    found = true;
                }
            }
            if (!found) reader.Invalid(At("devices", i), "'" + devices[i] + "' names no device layout; it is left out");
        }
    }
};

struct AssetData {
    std::string name;
    std::vector<SchemeData> controlSchemes;
    std::vector<MapData> maps;

    template <class F>
    void Fields(F& f) {
        f("name", name, kOptionalField);
        f("controlSchemes", controlSchemes, kOptionalField);
        f("maps", maps);
    }
    // Schemes only need a name that is not empty, and repeated ones are kept. Maps also need a
    // unique name, ignoring case, because FindActionMap compares that way and would never reach
    // the second.
    void AfterFields(FieldReader& reader) {
        std::vector<SchemeData> keptSchemes;
        for (std::size_t i = 0; i < controlSchemes.size(); ++i) {
            if (controlSchemes[i].name.empty())
                reader.Invalid(At("controlSchemes", i) + ".name", "is empty: a control scheme needs a name; it is left out");
            else
                keptSchemes.push_back(std::move(controlSchemes[i]));
        }
        controlSchemes = std::move(keptSchemes);
        std::vector<MapData> keptMaps;
        for (std::size_t i = 0; i < maps.size(); ++i) {
            const std::string& n = maps[i].name;
            const bool repeated =
                std::any_of(keptMaps.begin(), keptMaps.end(), [&](const MapData& m) { return EqualNoCase(m.name, n); });
            if (n.empty() || repeated)
                reader.Invalid(At("maps", i) + ".name",
                               "'" + n + "': an action map needs a name of its own; the map is left out");
            else
                keptMaps.push_back(std::move(maps[i]));
        }
        maps = std::move(keptMaps);
    }
};

}  // namespace

InputActionAsset::InputActionAsset(std::string name) : name_(std::move(name)) {}

InputActionAsset::~InputActionAsset() = default;

// Load("player") reads "input/player.json" and caches it under "input-asset:player". Returns null
// when the file cannot be read or leaves no usable map. Failures are not cached, so a later call
// tries the file again.
std::shared_ptr<InputActionAsset> InputActionAsset::Load(std::string_view name) {
    const std::string key = "input-asset:" + std::string(name);
    auto& cache = World::Current().assets();
    // The cast does no check at run time. It relies on keys with this prefix holding nothing but
    // InputActionAsset objects.
    if (auto it = cache.find(key); it != cache.end()) return std::static_pointer_cast<InputActionAsset>(it->second);
    const std::string file = "input/" + std::string(name) + ".json";
    auto json = Assets::ReadJson(file);
    if (!json) {
        Debug::LogError("Input asset " + file + " could not be read");
        return nullptr;
    }
    auto asset = FromJson(*json, file);
    if (asset->maps_.empty()) {
        Debug::LogError(file + ": field \"maps\" holds no usable action map");
        return nullptr;
    }
    // A name given in the file wins; the load name only fills in for a missing one.
    if (asset->name_.empty()) asset->name_ = std::string(name);
    cache[key] = asset;
    return asset;
}

// Never returns null: bad entries are reported and left out, so the asset may have no maps at all.
// Callers that need one must check, as Load does.
std::shared_ptr<InputActionAsset> InputActionAsset::FromJson(const Json& json, std::string_view origin) {
    AssetData data;
    ReadFields(json, data, origin);
    auto asset = std::make_shared<InputActionAsset>(std::move(data.name));
    for (SchemeData& s : data.controlSchemes) {
        InputControlScheme scheme;
        // Must run before s.name is moved away on the next line. A scheme "Pad" without a
        // bindingGroup gets the group "Pad".
        scheme.bindingGroup = s.bindingGroup.empty() ? s.name : s.bindingGroup;
        scheme.name = std::move(s.name);
        scheme.devices = std::move(s.kinds);
        asset->AddControlScheme(std::move(scheme));
    }
    for (const MapData& m : data.maps) {
        InputActionMap& map = asset->AddActionMap(m.name);
        for (const ActionData& a : m.actions) {
            InputAction& action = map.AddAction(a.name, a.kind, a.expectedControlType);
            for (const BindingData& b : a.bindings) {
                if (!b.usable) continue;
                if (b.composite.empty()) {
                    action.AddBinding(b.path, b.groups, b.id);
                    continue;
                }
                // The parts must follow their composite directly, with no other binding added in
                // between, because AddCompositePart is not told which composite it belongs to.
                action.AddComposite(b.composite, b.name, b.mode);
                for (const PartData& p : b.parts)
                    action.AddCompositePart(p.name, p.path, p.groups.empty() ? b.groups : p.groups, p.id);
            }
        }
    }
    return asset;
}

// The asset owns the map through a unique_ptr, so the returned reference stays valid when maps_
// grows. Names are not checked here: with a repeated name, FindActionMap returns the map added
// first.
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

// Splits at the first slash: "Player/Jump" looks for "Jump" in map "Player" only, and an unknown
// map gives null without trying the others. A name without a slash gives the first match in map
// order, so actions sharing a name across maps need the full form.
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

// Case matters here, unlike for maps. The pointer refers to the element inside schemes_, so do not
// keep it across a call to AddControlScheme.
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

// Writes only bindings that have an override, each as its action's full name, its id and the new
// path.
std::string InputActionAsset::SaveBindingOverridesAsJson() const {
    // Starts as an array, not the default null, so that an asset without overrides saves as
    // {"bindings":[]}, which the loader accepts.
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

// Returns how many overrides were applied, or -1 when the text as a whole is unusable. A bad entry
// is skipped alone and does not stop the rest.
int InputActionAsset::LoadBindingOverridesFromJson(std::string_view text, bool removeExisting) {
    // Overrides come back from the preferences file: treat them as outside input.
    std::string error;
    JsonLimits limits;
    // 64u << 10 is 65536 bytes. The saved form nests three levels deep (object, array, entry),
    // well within the depth limit of 8.
    limits.maxBytes = 64u << 10;
    limits.maxDepth = 8;
    auto json = ParseJson(text, &error, limits);
    // The order matters: operator[] requires an object or null, and on a missing key it would
    // insert one, so is_object and contains come first.
    if (!json || !json->is_object() || !json->contains("bindings") || !(*json)["bindings"].is_array()) {
        Debug::LogWarning("Binding overrides could not be read" + (error.empty() ? "" : ": " + error));
        return -1;
    }
    // Done only after the text has been accepted, so unreadable text leaves the current overrides
    // in place.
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
        // The length limit keeps oversized paths out of the bindings, and the message quotes at
        // most 64 characters of a refused one.
        if (p.size() > 256 || !InputControlPath::IsValid(p)) {
            Debug::LogWarning("A stored binding override names no control: " + p.substr(0, 64));
            continue;
        }
        InputAction* a = FindAction(action->get<std::string>());
        // An action or id that the asset no longer has is passed over silently and not counted, so
        // overrides saved for an earlier layout still load in part.
        if (!a) continue;
        const int index = a->FindBindingById(id->get<std::string>());
        // The index is tested before it is used to look into bindings(). Composites are refused
        // because only plain bindings and composite parts have a path to replace.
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

// A missing key gives 0 and leaves existing overrides alone, while stored text that cannot be read
// gives -1.
int InputActionAsset::LoadBindingOverridesFromPrefs(const std::string& key) {
    if (!Prefs::HasKey(key)) return 0;
    return LoadBindingOverridesFromJson(Prefs::GetString(key));
}

}  // namespace engine
