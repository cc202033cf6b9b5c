#pragma once

#include <json/value.h>

#include <string>
#include <vector>

namespace engine {

/// The settings store: string, integer, bool and float values by key. Values live in memory;
/// `flush()` writes them to `<data dir>/settings.json` (a JSON object of key -> value) by atomic
/// replace. Strings are kept byte for byte, also when they are not UTF-8. A file that is not
/// such an object (damaged, nested deeper than the JSON reader goes, larger than
/// `kMaxFileBytes`) is moved aside as `settings.json.corrupt` (`settings.json.corrupt.1`, `.2`,
/// ... when that name is taken), logged, and the store starts empty, so nothing recoverable is
/// overwritten. A file that is there but cannot be read at all (permission denied, a folder in
/// its place) is left alone: the store starts empty and refuses to flush for the rest of the run
/// (`getReadFailure` says why). A value read as another kind than it holds converts between
/// numbers and bools (an integer read of a real truncates) and from numeric text; any other
/// mismatch is logged and gives the caller's default. Engine thread only.
class UserDefault {
public:
    /// The store for the current data directory, loaded on first use.
    static UserDefault* getInstance();
    /// Forgets the store (unflushed changes are lost); the next `getInstance` loads it again.
    static void destroyInstance();

    std::string getStringForKey(const std::string& key, const std::string& fallback = "") const;
    int getIntegerForKey(const std::string& key, int fallback = 0) const;
    bool getBoolForKey(const std::string& key, bool fallback = false) const;
    float getFloatForKey(const std::string& key, float fallback = 0) const;
    double getDoubleForKey(const std::string& key, double fallback = 0) const;

    void setStringForKey(const std::string& key, const std::string& value);
    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);

    bool hasKey(const std::string& key) const { return values_.isMember(key); }
    void deleteValueForKey(const std::string& key);
    /// Every key, sorted.
    std::vector<std::string> keys() const { return values_.getMemberNames(); }
    /// Every key and value (for state dumps).
    const Json::Value& values() const { return values_; }

    /// The largest settings file read (bytes); the records it holds take a few kilobytes.
    static constexpr size_t kMaxFileBytes = 4u << 20;

    /// Writes the store to its file. Returns false (logged) when it could not, or when the file
    /// could not be read at start; the old file stays.
    bool flush();
    /// Why the file found at start could not be read and is left alone, or "" (no file yet, a
    /// file read, or a damaged one moved aside).
    const std::string& getReadFailure() const { return readFailure_; }
    /// The file the store reads and writes.
    const std::string& getFilePath() const { return path_; }

private:
    UserDefault();
    void load();

    std::string path_;
    std::string readFailure_;
    Json::Value values_{Json::objectValue};
};

}  // namespace engine
