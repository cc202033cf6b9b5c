#pragma once

#include <json/value.h>

#include <string>
#include <vector>

namespace engine {

/// The settings store: string, integer, bool and float values by key. Values live in memory;
/// `flush()` writes them to `<data dir>/settings.json` (a JSON object of key -> value) by atomic
/// replace. A file that cannot be read as such an object is moved aside as
/// `settings.json.corrupt` (`settings.json.corrupt.1`, `.2`, ... when that name is taken), logged,
/// and the store starts empty, so nothing recoverable is overwritten. A value read as another
/// kind than it holds converts between numbers and bools (an integer read of a real truncates)
/// and from numeric text; any other mismatch is logged and gives the caller's default. Engine
/// thread only.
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

    /// Writes the store to its file. Returns false (logged) when it could not; the old file stays.
    bool flush();
    /// The file the store reads and writes.
    const std::string& getFilePath() const { return path_; }

private:
    UserDefault();
    void load();

    std::string path_;
    Json::Value values_{Json::objectValue};
};

}  // namespace engine
