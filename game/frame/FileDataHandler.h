#pragma once
// Reads and writes the save file: the record as pretty-printed JSON, optionally scrambled
// with a key word. The write runs on the background writer; the file is replaced atomically.
// The scrambling is a plain XOR: it keeps the file from being read at a glance, nothing more.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/frame/GameData.h"

namespace DataPersistance {

class FileDataHandler {
public:
    /// The key word used unless the scene sets another.
    static constexpr std::string_view kDefaultEncryptKey = "k7d2q9x4m1v8t3z6p0w5r2n9,h4j7c1b8f3-s6g0y5l2";
    /// Suffix of the copy an unreadable save file is kept as.
    static constexpr std::string_view kUnreadableSuffix = ".unreadable";

    /// `encryptKey` must be plain ASCII and not empty; otherwise the default is used.
    FileDataHandler(std::string dataDirPath, std::string dataFileName, bool useEncryption,
                    std::string encryptKey = std::string(kDefaultEncryptKey));

    /// The record in the file, or nothing when there is no file or it cannot be read (then
    /// logged, and the file is kept aside). Waits for this file's pending writes first.
    std::optional<GameData> Load();
    /// Turns the record into text now and writes it on the background writer; returns at once.
    void Save(const GameData& data);
    /// XOR of every UTF-16 code unit with the key word's unit at the same index modulo its
    /// length; its own inverse.
    std::string EncryptDecrypt(std::string_view data) const;
    /// Folder and file name joined.
    std::filesystem::path FullPath() const;

private:
    std::string _dataDirPath;
    std::string _dataFileName;
    bool _useEncryption = false;
    std::string _encryptKey;
};

}  // namespace DataPersistance
