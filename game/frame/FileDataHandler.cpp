#include "game/frame/FileDataHandler.h"

#include <system_error>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/BackgroundWriter.h"
#include "engine/platform/Unicode.h"

namespace DataPersistance {
namespace {

bool UsableKey(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace

FileDataHandler::FileDataHandler(std::string dataDirPath, std::string dataFileName, bool useEncryption,
                                 std::string encryptKey)
    : _dataDirPath(std::move(dataDirPath)),
      _dataFileName(std::move(dataFileName)),
      _useEncryption(useEncryption),
      _encryptKey(std::move(encryptKey)) {
    // An empty key would divide by zero, and a key outside ASCII could split surrogate pairs.
    if (!UsableKey(_encryptKey)) {
        engine::Debug::LogError("The save file's key word must be plain ASCII and not empty; the default is used");
        _encryptKey = std::string(kDefaultEncryptKey);
    }
}

std::filesystem::path FileDataHandler::FullPath() const {
    return (std::filesystem::path(_dataDirPath) / _dataFileName).lexically_normal();
}

std::string FileDataHandler::EncryptDecrypt(std::string_view data) const {
    // With an ASCII key word surrogates stay paired, so text that came in as UTF-8 goes back
    // out unchanged.
    std::u16string units = engine::Unicode::Utf8ToUtf16(data);
    const std::u16string key = engine::Unicode::Utf8ToUtf16(_encryptKey);
    for (std::size_t i = 0; i < units.size(); ++i) units[i] = static_cast<char16_t>(units[i] ^ key[i % key.size()]);
    return engine::Unicode::Utf16ToUtf8(units);
}

std::optional<GameData> FileDataHandler::Load() {
    const std::filesystem::path path = FullPath();
    // A save still on its way to the disk is what this load must see.
    engine::BackgroundWriter::WaitFor(path.string());
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;

    std::string error;
    std::optional<GameData> result;
    if (auto text = engine::AtomicFile::Read(path, &error)) {
        std::string json = _useEncryption ? EncryptDecrypt(*text) : std::move(*text);
        if (auto parsed = engine::ParseJson(json, &error)) {
            GameData data;
            if (FromJson(*parsed, data, &error)) result = std::move(data);
        }
    }
    if (result) return result;

    engine::Debug::LogError("Error loading data from file: " + error);
    // Kept aside, so that the next save cannot overwrite progress that might be recovered.
    std::string moveError;
    if (engine::AtomicFile::MoveAside(path, kUnreadableSuffix, &moveError))
        engine::Debug::LogWarning("The unreadable save file was kept as " + path.string() +
                                  std::string(kUnreadableSuffix));
    else
        engine::Debug::LogError("The unreadable save file could not be kept aside: " + moveError);
    return std::nullopt;
}

void FileDataHandler::Save(const GameData& data) {
    const std::filesystem::path path = FullPath();
    std::string text;
    try {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path().empty() ? "." : path.parent_path(), ec);
        if (ec) {
            engine::Debug::LogError("Error saving data to file: cannot create the folder " +
                                    path.parent_path().string() + ": " + ec.message());
            return;
        }
        // The text is a snapshot of the record now; only the disk write waits.
        text = ToJson(data).dump(4, ' ', false, engine::OrderedJson::error_handler_t::replace);
        if (_useEncryption) text = EncryptDecrypt(text);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Error saving data to file: ") + e.what());
        return;
    }
    engine::BackgroundWriter::EnqueueNewest(path.string(), [path, text = std::move(text)] {
        std::string error;
        if (!engine::AtomicFile::Write(path, text, &error))
            engine::Debug::LogError("Error saving data to file: " + error);
    });
}

}  // namespace DataPersistance
