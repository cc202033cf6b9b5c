#pragma once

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

    /// Writes the file by atomic replace: a crash at any moment leaves the old or the new file.
    /// Returns false (logged) when it could not; the old file then stays.
    bool Save();
    /// Reads the file. False when it is missing or does not parse (the record keeps its values);
    /// true otherwise, with the record reset to its defaults when the digest does not match.
    bool Load();

    /// Where the file lives: the host's private data directory followed by the file name.
    std::string GetFilePath() const;
    /// The exact bytes `Save` writes.
    std::string BuildFileText();

private:
    std::string fileName_;
    GameData data_;
};
