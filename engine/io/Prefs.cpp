/*
 * Keeps typed values in one in-memory map and moves them to and from a JSON file. Getters, setters
 * and deletes go through Loaded, which reads the file on first use after the start or a Reload;
 * changes set dirty, and Save turns the map into text and hands it to the background writer. The
 * map has no lock and belongs to one thread; a failed write reports back from the worker through
 * the atomic g_writeFailed. After a change of data folder, Reload is what makes the store read the
 * new file.
 */
#include "engine/io/Prefs.h"

#include <atomic>
#include <map>
#include <optional>
#include <variant>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/BackgroundWriter.h"
#include "engine/io/DataPath.h"
#include "engine/io/JsonHelpers.h"

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;

struct Store {
    // True once a read was tried, even if the file was absent or unreadable.
    bool loaded = false;
    // Changed since the last read or the last queued write.
    bool dirty = false;
    // std::less<> lets find take a string_view without building a string.
    std::map<std::string, Value, std::less<>> values;
};

// Set by a background write that failed, so that the next Save writes again.
std::atomic<bool> g_writeFailed{false};

Store& TheStore() {
    static Store s;
    return s;
}

std::filesystem::path FilePath() { return DataPath::Get() / std::string(Prefs::kFileName); }

// The kind of a stored value comes from its JSON form: an integer is an int, a number with
// a fraction or exponent a float, a string a text. Anything else is dropped.
std::optional<Value> ValueOf(const Json& j) {
    // Integers are tested first and do not fall through to float: 9999999999 does not fit an int
    // and is dropped, not rounded.
    if (j.is_number_integer()) {
        int i = 0;
        if (JsonRead(j, i)) return i;
        return std::nullopt;
    }
    if (j.is_number_float()) {
        float f = 0.f;
        if (JsonRead(j, f)) return f;
        return std::nullopt;
    }
    if (j.is_string()) return j.get<std::string>();
    return std::nullopt;
}

void KeepAside(const std::filesystem::path& path, const std::string& why) {
    std::string error;
    // Moved and not copied, so the next Save cannot overwrite the unreadable text.
    if (AtomicFile::MoveAside(path, ".unreadable", &error))
        Debug::LogError("The preferences file " + path.string() + " could not be read (" + why +
                        "); it was kept as " + path.string() + ".unreadable and the preferences start empty");
    else
        Debug::LogError("The preferences file " + path.string() + " could not be read (" + why +
                        ") nor kept aside (" + error + "); the preferences start empty");
}

Store& Loaded() {
    Store& s = TheStore();
    if (s.loaded) return s;
    // Set before the read, so the early returns below also count as loaded and a bad file is
    // reported once, not at every access.
    s.loaded = true;
    s.dirty = false;
    s.values.clear();
    const auto path = FilePath();
    // A save still on its way to the disk is what this read must see.
    BackgroundWriter::WaitFor(path.string());
    std::error_code ec;
    // No file is the normal state before the first Save, so nothing is logged.
    if (!std::filesystem::exists(path, ec)) return s;
    std::string error;
    auto text = AtomicFile::Read(path, &error);
    if (!text) {
        KeepAside(path, error);
        return s;
    }
    auto json = ParseJson(*text, &error);
    if (!json || !json->is_object()) {
        KeepAside(path, json ? "not a JSON object" : error);
        return s;
    }
    for (auto it = json->begin(); it != json->end(); ++it) {
        if (auto v = ValueOf(it.value())) s.values.emplace(it.key(), std::move(*v));
        else Debug::LogWarning("Preference \"" + it.key() + "\" in " + path.string() + " holds " + it.value().dump() +
                               ", which is not an int, a float or a text; it was dropped");
    }
    return s;
}

template <class T>
std::optional<T> Get(std::string_view key) {
    Store& s = Loaded();
    auto it = s.values.find(key);
    if (it == s.values.end()) return std::nullopt;
    // get_if gives null when the key holds another kind; the caller then falls back to its
    // default, without conversion.
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return std::nullopt;
}

void Set(std::string_view key, Value v) {
    Store& s = Loaded();
    auto it = s.values.find(key);
    if (it == s.values.end()) s.values.emplace(std::string(key), std::move(v));
    else it->second = std::move(v);
    // Set even when the new value equals the old one.
    s.dirty = true;
}

}  // namespace

int Prefs::GetInt(std::string_view key, int defaultValue) { return Get<int>(key).value_or(defaultValue); }
void Prefs::SetInt(std::string_view key, int value) { Set(key, value); }
float Prefs::GetFloat(std::string_view key, float defaultValue) { return Get<float>(key).value_or(defaultValue); }
void Prefs::SetFloat(std::string_view key, float value) { Set(key, value); }
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto v = Get<std::string>(key);
    return v ? *v : std::string(defaultValue);
}
void Prefs::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool Prefs::HasKey(std::string_view key) {
    Store& s = Loaded();
    return s.values.find(key) != s.values.end();
}

void Prefs::DeleteKey(std::string_view key) {
    Store& s = Loaded();
    auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    s.dirty = true;
}

void Prefs::DeleteAll() {
    Store& s = Loaded();
    if (s.values.empty()) return;
    s.values.clear();
    s.dirty = true;
}

bool Prefs::Save() {
    Store& s = TheStore();
    // Read and cleared in one step, so a write that fails after this point sets it again for the
    // next Save.
    const bool retry = g_writeFailed.exchange(false);
    // A store that was not loaded has no changes, and writing it would replace the file with an
    // empty object.
    if (!s.loaded || (!s.dirty && !retry)) return true;
    Json j = Json::object();
    for (const auto& [key, v] : s.values) {
        if (const int* i = std::get_if<int>(&v)) j[key] = *i;
        else if (const float* f = std::get_if<float>(&v)) j[key] = JsonNumberOf(*f);
        else j[key] = std::get<std::string>(v);
    }
    const auto path = FilePath();
    std::string text;
    // The replace handler puts the Unicode replacement character where a text holds invalid UTF-8;
    // the default handler would throw and lose the whole save.
    try {
        // A float that happens to be whole must still read back as a float: nlohmann keeps
        // the ".0" of a whole double.
        text = j.dump(4, ' ', false, Json::error_handler_t::replace);
    } catch (const std::exception& e) {
        Debug::LogError("The preferences could not be written: " + std::string(e.what()));
        return false;
    }
    // The disk write (two syncs) waits on the writer's thread, not on the frame.
    BackgroundWriter::EnqueueNewest(path.string(), [path, text = std::move(text)] {
        std::string error;
        if (AtomicFile::Write(path, text, &error)) return;
        // Runs on the worker's thread, so it sets the atomic flag and leaves dirty, a plain bool
        // of the main thread, alone.
        g_writeFailed = true;
        Debug::LogError("The preferences could not be written: " + error);
    });
    // Cleared when the write is queued, not when it is done; a later failure comes back through
    // g_writeFailed.
    s.dirty = false;
    return true;
}

void Prefs::Reload() {
    // Reads nothing itself: the next access does, and waits there for queued writes of the file.
    Store& s = TheStore();
    s.loaded = false;
    s.dirty = false;
    s.values.clear();
}

}  // namespace engine
