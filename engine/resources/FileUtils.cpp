#include "engine/resources/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"

#ifndef TOVARO_DEFAULT_ASSET_ROOT
#define TOVARO_DEFAULT_ASSET_ROOT "assets"
#endif

namespace engine {

namespace {

FileUtils* gFileUtils = nullptr;

std::string withoutTrailingSlash(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

std::string parentOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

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

bool FileUtils::getContents(const std::string& name, std::string* out) const {
    out->clear();
    if (name.empty()) {
        log("FileUtils: empty file name");
        return false;
    }
    std::string path = fullPathForFilename(name);
    // A folder opens as a stream that reads nothing: it must fail, not read as an empty file.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        log("FileUtils: %s is not a file", path.c_str());
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log("FileUtils: cannot open %s", path.c_str());
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        log("FileUtils: read error in %s", path.c_str());
        return false;
    }
    *out = buffer.str();
    return true;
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
    if (!createDirectories(clean)) log("FileUtils: cannot create the data directory %s", clean.c_str());
    writablePath_ = clean + "/";
}

bool FileUtils::createDirectories(const std::string& dir) {
    if (dir.empty()) return false;
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    std::string parent = parentOf(dir);
    if (parent != dir && parent != "." && parent != "/") createDirectories(parent);
    if (::mkdir(dir.c_str(), 0700) == 0) return true;
    return errno == EEXIST && ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::string& bytes) {
    std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        log("FileUtils: cannot create %s: %s", temp.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int err = errno;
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
