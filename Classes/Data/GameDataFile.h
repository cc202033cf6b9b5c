#pragma once

#include <cstddef>
#include <string>

#include "Data/GameData.h"

/// The save file: the `GameData` record as JSON guarded by the MD5 digest of its styled text.
/// The file is `{"hash":"<32 hex digits>",\n"data":<styled record>}` + newline, the record's
/// reals in the older notation (0.5 is "0.50"). On loading, the digest is recomputed from the
/// record read, in that notation and in this jsoncpp's own ("0.5"), and taken over the data text
/// as stored; a record that matches none of them is reset to its defaults.
class GameDataFile {
public:
    /// `fileName` is the file's name inside the data directory ("gameData.dat").
    explicit GameDataFile(std::string fileName);
    GameDataFile(const GameDataFile&) = delete;
    GameDataFile& operator=(const GameDataFile&) = delete;

    /// The record (owned by the file).
    GameData* GetGameData() { return &data_; }
    /// The digest of the record: 32 lowercase hex digits of the MD5 of its styled JSON text (the
    /// text `Save` writes).
    std::string GetHashString();

    /// The largest save file read (bytes); the record takes a few hundred.
    static constexpr size_t kMaxFileBytes = 1u << 20;

    /// Writes the file by atomic replace: a crash at any moment leaves the old or the new file.
    /// Returns false (logged) when it could not, or when the file could not be read at start;
    /// the old file then stays.
    bool Save();
    /// Reads the file. False when it is missing, when it is there but cannot be read (left alone;
    /// `GetReadFailure` says why and `Save` refuses) or when it is damaged (not JSON, nested too
    /// deeply, larger than `kMaxFileBytes`: moved aside as `gameData.dat.corrupt`, or `.corrupt.N`
    /// beside an earlier one); the record then keeps its values. True otherwise, with the record
    /// reset to its defaults when the digest does not match, and stored values the game cannot
    /// hold brought into range (`GameData::ClampStoredValues`).
    bool Load();

    /// Why the file found at start could not be read and is left alone, or "".
    const std::string& GetReadFailure() const { return readFailure_; }

    /// Where the file lives: the host's private data directory followed by the file name.
    std::string GetFilePath() const;
    /// The exact bytes `Save` writes.
    std::string BuildFileText();

private:
    /// Moves a damaged file out of the way (next to it, as `<name>.corrupt`), so that the next
    /// save cannot destroy what the player may still want back; `outcome` ends the log line.
    static void KeepAside(const std::string& path, const std::string& why,
                          const char* outcome = "the record keeps its values");

    std::string fileName_;
    std::string readFailure_;
    GameData data_;
};
