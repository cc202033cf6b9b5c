#pragma once

#include <cstddef>
#include <string>

namespace engine {

/// What reading a whole file found.
enum class FileReadStatus {
    Ok,          ///< read whole
    Missing,     ///< nothing at the path (a first start for a data file)
    NotAFile,    ///< a folder or a device sits at the path
    Unreadable,  ///< it is there but cannot be read (permission denied, an I/O error)
    TooLarge,    ///< larger than the caller's cap; nothing read
};

/// Finds and reads the game's files. Relative asset names resolve against the asset root:
/// `TOVARO_ASSET_ROOT` from the environment, else the root the host set, else the build's
/// generated `assets/` folder. The writable data directory (save file, settings) is the host's.
class FileUtils {
public:
    static FileUtils* getInstance();
    static void destroyInstance();

    /// The folder relative asset names resolve against, without a trailing "/".
    std::string getAssetRoot() const;
    /// The host's asset root; the environment variable still wins over it.
    void setAssetRoot(const std::string& root) { hostAssetRoot_ = root; }

    /// The full path of an asset name; an absolute path is returned as it is.
    std::string fullPathForFilename(const std::string& name) const;
    /// True when the asset (or absolute path) names an existing regular file.
    bool isFileExist(const std::string& name) const;
    /// The most `getContents` reads (bytes): more than any text asset, far less than memory.
    static constexpr std::size_t kMaxContentsBytes = 16u << 20;

    /// Reads a whole file into `out`, at most `maxBytes`. On failure logs why and returns false,
    /// `out` empty.
    bool getContents(const std::string& name, std::string* out,
                     std::size_t maxBytes = kMaxContentsBytes) const;
    /// The whole file as a string, or "" (logged) when it cannot be read.
    std::string getStringFromFile(const std::string& name) const;

    /// The host's private data directory; created when missing. Ends with "/" once set.
    void setWritablePath(const std::string& dir);
    /// The data directory with a trailing "/", or "" when the host has not set one.
    const std::string& getWritablePath() const { return writablePath_; }

    /// Replaces the file at `path` with `bytes` so that a crash at any moment leaves either the
    /// old or the new file: it writes a temporary file beside it, syncs it, renames it over the
    /// old one and syncs the folder. Returns false (logged) and leaves the old file on failure.
    static bool writeFileAtomically(const std::string& path, const std::string& bytes);
    /// Reads the whole file at `path` (a path, not an asset name), at most `maxBytes`, without
    /// logging: the caller decides what each outcome means. On anything but `Ok`, `out` is
    /// empty and `*why` (when given) says what was found, in words ("is a folder",
    /// "Permission denied", "is 300000000 bytes, more than 1048576").
    static FileReadStatus readFile(const std::string& path, std::string* out, std::size_t maxBytes,
                                   std::string* why = nullptr);
    /// Renames a damaged file to `<path>.corrupt`, or `<path>.corrupt.N` with the first free N
    /// when an earlier one sits there, so no damaged copy is ever overwritten. Returns the new
    /// name, or "" (with `*why`) when it could not be moved.
    static std::string moveAside(const std::string& path, std::string* why = nullptr);
    /// Creates `dir` and its parents. Returns true when it exists afterwards.
    static bool createDirectories(const std::string& dir);

private:
    FileUtils() = default;
    std::string hostAssetRoot_;
    std::string writablePath_;
};

}  // namespace engine
