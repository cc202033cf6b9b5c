#include "Data/GameDataFile.h"

#include <json/reader.h>
#include <openssl/evp.h>

#include <cstdio>
#include <fstream>
#include <sstream>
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
    return engine::FileUtils::writeFileAtomically(GetFilePath(), BuildFileText());
}

// Json::Reader is deprecated in this jsoncpp but is the reader the file was specified against
// (comments collected); silenced here only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

bool GameDataFile::Load() {
    std::string path = GetFilePath();
    // Read directly: the path is a data-directory path, never an asset name.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;  // no file yet: a first start
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        engine::log("GameDataFile: %s could not be read; the record keeps its values",
                    path.c_str());
        return false;
    }
    std::string file = buffer.str();

    Json::Reader reader;
    Json::Value root;
    if (!reader.parse(file, root, true)) {
        engine::log("GameDataFile: %s is not JSON; the record keeps its values", path.c_str());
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
            engine::log("GameDataFile: %s does not match its digest; the record is reset",
                        path.c_str());
            data_.Init();
        }
    }
    // The language becomes part of asset paths: only a plain code is kept.
    data_.SetLanguage(data_.GetLanguage());
    return true;
}

#pragma GCC diagnostic pop
