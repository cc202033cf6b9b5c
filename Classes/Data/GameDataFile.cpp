#include "Data/GameDataFile.h"

#include <openssl/evp.h>

#include <cstdio>
#include <utility>

#include "Data/JsonField.h"
#include "Data/JsonSerializer.h"
#include "Data/RecordJsonWriter.h"
#include "Framework/Utility.h"
#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"

namespace {

// The fixed bytes around the digest and the record: `{\n"hash":"`, `",\n"data":` and `}\n`.
constexpr char kHead[] = "{\n\"hash\":\"";
constexpr char kMiddle[] = "\",\n\"data\":";
constexpr char kTail[] = "}\n";

// The host method that names the private data directory.
constexpr const char* kDataDirectoryMethod = "GetInternalPrivateGameDataDirectory";

std::string Md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        engine::log("GameDataFile: the MD5 digest could not be computed");
        return std::string();
    }
    std::string hex;
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

// Whether `stored` is the digest of `text` (an absent digest never is).
bool DigestMatches(const std::string& text, const std::string& stored) {
    return !stored.empty() && Md5Hex(text) == stored;
}

// The data text exactly as `file` stores it, between `"data":` and the closing `}\n`, when the
// file has the save file's exact layout around `hash`; empty otherwise.
std::string StoredDataText(const std::string& file, const std::string& hash) {
    const std::string head = kHead + hash + kMiddle;
    const std::string tail = kTail;
    if (file.size() < head.size() + tail.size() || file.compare(0, head.size(), head) != 0 ||
        file.compare(file.size() - tail.size(), tail.size(), tail) != 0)
        return std::string();
    return file.substr(head.size(), file.size() - head.size() - tail.size());
}

}  // namespace

GameDataFile::GameDataFile(std::string fileName) : fileName_(std::move(fileName)) {
    data_.SetOwner(this);
}

std::string GameDataFile::GetHashString() {
    std::string text;
    JsonSerializer::Serialize(&data_, text);
    return Md5Hex(text);
}

std::string GameDataFile::GetFilePath() const {
    std::string directory = Utility::GetGameDataDirectory(kDataDirectoryMethod);
    // Without the host's answer, the engine's data directory (which the host set) is the same
    // private folder; only with neither does the bare name remain.
    if (directory.empty()) directory = engine::FileUtils::getInstance()->getWritablePath();
    return directory + fileName_;
}

std::string GameDataFile::BuildFileText() {
    std::string text;
    JsonSerializer::Serialize(&data_, text);
    std::string file;
    file.reserve(text.size() + 64);
    file += kHead;
    file += Md5Hex(text);
    file += kMiddle;
    file += text;
    file += kTail;
    return file;
}

bool GameDataFile::Save() {
    if (!readFailure_.empty()) {
        engine::log("GameDataFile: not saved: %s", readFailure_.c_str());
        return false;
    }
    return engine::FileUtils::writeFileAtomically(GetFilePath(), BuildFileText());
}

bool GameDataFile::Load() {
    const std::string path = GetFilePath();
    // Read directly: the path is a data-directory path, never an asset name.
    std::string file, why;
    switch (engine::FileUtils::readFile(path, &file, kMaxFileBytes, &why)) {
        case engine::FileReadStatus::Missing:
            return false;  // no file yet: a first start
        case engine::FileReadStatus::NotAFile:
        case engine::FileReadStatus::Unreadable:
            // There, but not ours to read: writing over it could destroy the player's record.
            readFailure_ = path + " " + (why.rfind("is ", 0) == 0 ? why : "cannot be read: " + why);
            engine::log(
                "GameDataFile: %s cannot be read (%s); it is left alone, the game starts "
                "from the defaults and saves nothing this run",
                path.c_str(), why.c_str());
            return false;
        case engine::FileReadStatus::TooLarge:
            KeepAside(path, why);
            return false;
        case engine::FileReadStatus::Ok:
            break;
    }

    Json::Value root;
    if (!JsonSerializer::Parse(file, &root, &why) || !root.isObject()) {
        KeepAside(path, why.empty() ? "not a JSON object" : "is not JSON: " + why);
        return false;
    }
    std::string storedHash = JsonField::GetString(root, "hash", "");
    JsonSerializer::Deserialize(&data_, JsonField::Member(root, "data").toStyledString());

    // The digest is recomputed from the record read, so a reformatted but equal record passes.
    // Files written before the older notation of reals came back carry the digest of this
    // jsoncpp's notation ("0.5"), and a file from another writer may carry the digest of its
    // data text as stored: both are the player's own file and load too.
    std::string dataText;
    JsonSerializer::Serialize(&data_, dataText);
    if (!DigestMatches(dataText, storedHash)) {
        const std::string libraryText =
            RecordJsonWriter::WriteInLibraryNotation(JsonSerializer::ToValue(&data_));
        if (DigestMatches(libraryText, storedHash) ||
            DigestMatches(StoredDataText(file, storedHash), storedHash)) {
            engine::log(
                "GameDataFile: %s was written in another notation; the next save "
                "writes it again",
                path.c_str());
        } else {
            // The record is reset as for a tampered file, but the file itself is kept: a save
            // written over it would destroy a record its player may still want back.
            KeepAside(path, "it does not match its digest", "the record is reset");
            data_.Init();
        }
    }
    // Only now, with the digest taken over the values as stored: what the game cannot hold is
    // brought into range, and the language becomes part of asset paths only as a plain code.
    data_.ClampStoredValues();
    data_.SetLanguage(data_.GetLanguage());
    return true;
}

void GameDataFile::KeepAside(const std::string& path, const std::string& why, const char* outcome) {
    std::string failure;
    const std::string aside = engine::FileUtils::moveAside(path, &failure);
    if (!aside.empty())
        engine::log("GameDataFile: %s is damaged (%s); kept aside as %s, %s", path.c_str(),
                    why.c_str(), aside.c_str(), outcome);
    else
        engine::log("GameDataFile: %s is damaged (%s) and could not be kept aside (%s); %s",
                    path.c_str(), why.c_str(), failure.c_str(), outcome);
}
