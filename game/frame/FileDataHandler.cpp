#include "game/frame/FileDataHandler.h"

#include <system_error>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/BackgroundWriter.h"

namespace DataPersistance {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// UTF-8 to UTF-16 code units; a malformed sequence becomes U+FFFD, as a text reader does.
std::u16string ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        std::size_t len;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if (c >= 0xC2 && c <= 0xDF) {
            cp = c & 0x1F;
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            cp = c & 0x0F;
            len = 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            cp = c & 0x07;
            len = 4;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        bool ok = i + len <= s.size();
        for (std::size_t k = 1; ok && k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, encoded surrogates and values past U+10FFFF are malformed too.
        if (ok && ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                   (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (!ok) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// UTF-16 code units to UTF-8. With an ASCII key word surrogates stay paired, so the
// replacement of a lone one does not happen for text that came in as UTF-8.
std::string ToUtf8(const std::u16string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t u = s[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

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
    std::u16string units = ToUtf16(data);
    const std::u16string key = ToUtf16(_encryptKey);
    for (std::size_t i = 0; i < units.size(); ++i) units[i] = static_cast<char16_t>(units[i] ^ key[i % key.size()]);
    return ToUtf8(units);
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
    engine::BackgroundWriter::Enqueue(path.string(), [path, text = std::move(text)] {
        std::string error;
        if (!engine::AtomicFile::Write(path, text, &error))
            engine::Debug::LogError("Error saving data to file: " + error);
    });
}

}  // namespace DataPersistance
