/*
 * Finds assets under a root folder, reads whole files up to a size limit, and writes files by
 * replacing them in one step. Name-based calls resolve through fullPathForFilename and
 * getAssetRoot; getContents then passes the path to readFile, which does no logging and reports a
 * status and a reason instead. Functions that create, move or write files take their paths as
 * given, without the asset root.
 */
#include "engine/resources/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

#ifndef TOVARO_DEFAULT_ASSET_ROOT
#define TOVARO_DEFAULT_ASSET_ROOT "assets"
#endif

namespace engine {

namespace {

FileUtils* gFileUtils = nullptr;

std::string withoutTrailingSlash(std::string s) {
    // Stops at one character so that the root folder "/" survives; "data//" becomes "data".
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

// "a/b" gives "a", "/a" gives "/" and a bare "a" gives ".", so the result can always be opened as
// a folder name.
std::string parentOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// One write may take fewer bytes than asked, so each round continues from `done`. An interrupted
// call is repeated; on any other error errno is left for the caller to report.
bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    if (!gFileUtils) gFileUtils = new FileUtils;
    return gFileUtils;
}

void FileUtils::destroyInstance() {
    delete gFileUtils;
    gFileUtils = nullptr;
}

std::string FileUtils::getAssetRoot() const {
    // Read at every call, so a change of the variable applies to the next lookup. A variable set
    // to nothing counts as unset and falls through to the host's root, then to the built-in
    // default.
    if (const char* env = std::getenv("TOVARO_ASSET_ROOT"); env && *env)
        return withoutTrailingSlash(env);
    if (!hostAssetRoot_.empty()) return withoutTrailingSlash(hostAssetRoot_);
    return withoutTrailingSlash(TOVARO_DEFAULT_ASSET_ROOT);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return name;
    if (name[0] == '/') return name;
    return getAssetRoot() + "/" + name;
}

bool FileUtils::isFileExist(const std::string& name) const {
    if (name.empty()) return false;
    struct stat st {};
    return ::stat(fullPathForFilename(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileUtils::getContents(const std::string& name, std::string* out, size_t maxBytes) const {
    out->clear();
    if (name.empty()) {
        log("FileUtils: empty file name");
        return false;
    }
    std::string path = fullPathForFilename(name);
    std::string why;
    FileReadStatus status = readFile(path, out, maxBytes, &why);
    if (status == FileReadStatus::Ok) return true;
    if (status == FileReadStatus::Missing)
        log("FileUtils: cannot open %s: no such file", path.c_str());
    else
        log("FileUtils: cannot read %s: %s", path.c_str(), why.c_str());
    return false;
}

FileReadStatus FileUtils::readFile(const std::string& path, std::string* out, size_t maxBytes,
                                   std::string* why) {
    out->clear();
    std::string reason;
    FileReadStatus status = FileReadStatus::Ok;
    // O_NONBLOCK keeps the open from waiting forever on a pipe that has no writer; the file type
    // check below then rejects it.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (fd < 0) {
        // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist there.
        // Other errors, such as denied permission, count as unreadable.
        status = errno == ENOENT || errno == ENOTDIR ? FileReadStatus::Missing
                                                     : FileReadStatus::Unreadable;
        reason = std::strerror(errno);
    } else if (::fstat(fd, &st) != 0) {
        status = FileReadStatus::Unreadable;
        reason = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        // A folder opens and reads nothing: it must fail, not read as an empty file.
        status = FileReadStatus::NotAFile;
        reason = S_ISDIR(st.st_mode) ? "is a folder, not a file" : "is not a regular file";
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        status = FileReadStatus::TooLarge;
        reason = "is " + std::to_string(st.st_size) + " bytes, more than the " +
                 std::to_string(maxBytes) + " allowed";
    } else {
        // The size is only a hint that saves regrowth; the loop reads until end of file, whatever
        // the size was at fstat.
        out->reserve(static_cast<size_t>(st.st_size));
        char buffer[64 * 1024];
        while (true) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                status = FileReadStatus::Unreadable;
                reason = std::strerror(errno);
                break;
            }
            if (n == 0) break;
            if (out->size() + static_cast<size_t>(n) > maxBytes) {  // it grew while read
                status = FileReadStatus::TooLarge;
                reason = "grew past the " + std::to_string(maxBytes) + " bytes allowed";
                break;
            }
            out->append(buffer, static_cast<size_t>(n));
        }
    }
    if (fd >= 0) ::close(fd);
    if (status != FileReadStatus::Ok) {
        // A partial read is never handed out, and the reserved memory is given up with it.
        out->clear();
        out->shrink_to_fit();
        if (why) *why = reason;
    }
    return status;
}

std::string FileUtils::moveAside(const std::string& path, std::string* why) {
    std::string aside = path + ".corrupt";
    // Looks for a free name, since rename would replace an existing file: "a.corrupt", then
    // "a.corrupt.1", "a.corrupt.2" and so on. lstat also counts a broken link as taken.
    struct stat st {};
    for (int n = 1; ::lstat(aside.c_str(), &st) == 0; ++n)
        aside = path + ".corrupt." + std::to_string(n);
    if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
    if (why) *why = std::strerror(errno);
    return std::string();
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string data;
    getContents(name, &data);
    return data;
}

void FileUtils::setWritablePath(const std::string& dir) {
    if (dir.empty()) {
        writablePath_.clear();
        return;
    }
    std::string clean = withoutTrailingSlash(dir);
    if (!createDirectories(clean))
        log("FileUtils: cannot create the data directory %s", clean.c_str());
    writablePath_ = clean + "/";
}

bool FileUtils::createDirectories(const std::string& dir) {
    if (dir.empty()) return false;
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    std::string parent = parentOf(dir);
    // For "/a/b/c" this makes "/a", then "/a/b". Its result can be ignored, because the mkdir
    // below fails when the parent is still absent.
    if (parent != dir && parent != "." && parent != "/") createDirectories(parent);
    if (::mkdir(dir.c_str(), 0700) == 0) return true;
    // Another process may have made the folder since the stat above; that counts as success, but a
    // plain file of that name does not.
    return errno == EEXIST && ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::string& bytes) {
    // Kept beside the target because rename replaces a file atomically only within one file
    // system.
    std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        log("FileUtils: cannot create %s: %s", temp.c_str(), std::strerror(errno));
        return false;
    }
    // The bytes must reach the disk before the rename; otherwise a crash could leave the final
    // name on incomplete contents.
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved now because close may change errno before the log line uses it.
    int err = errno;
    // The close stands first so that it runs even after a failed write; with `ok` first, the
    // descriptor would leak.
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        log("FileUtils: cannot write %s: %s", temp.c_str(), std::strerror(err));
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        log("FileUtils: cannot replace %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself must reach the disk too.
    int dirFd = ::open(parentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace engine
