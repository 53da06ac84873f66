/*
 * Turns a request path into the content and type of a file below one folder. The constructor fixes
 * the folder's real path once; Resolve checks the request text first, then where the path really
 * leads, and Read opens what Resolve returned and checks the open file again. A refused path, a
 * missing file and an oversized one all come back as nullopt, so the caller cannot tell them
 * apart.
 */
#include "server/http/StaticFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <stdexcept>

namespace {

// Each segment between slashes must be a plain name: nothing empty, nothing
// starting with a dot (which covers "." and ".."), no backslash or NUL.
bool PlainSegments(const std::string& path) {
    if (path.size() < 2 || path[0] != '/') return false;
    size_t start = 1;
    // The bound includes path.size() so that a trailing slash gives one last empty segment: for
    // "/a/" the second pass starts at 3, finds "" and refuses.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string seg = path.substr(start, end - start);
        if (seg.empty() || seg[0] == '.') return false;
        for (char c : seg)
            if (c == '\\' || c == '\0') return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> RealPath(const std::string& path) {
    // realpath writes up to PATH_MAX bytes into a buffer given by the caller, and it fails for a
    // path that does not exist.
    char buf[PATH_MAX];
    if (!::realpath(path.c_str(), buf)) return std::nullopt;
    return std::string(buf);
}

}  // namespace

StaticFiles::StaticFiles(const std::string& root, size_t maxFileBytes) : maxFileBytes_(maxFileBytes) {
    auto real = RealPath(root);
    struct stat st{};
    if (!real || ::stat(real->c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw std::runtime_error("the static folder " + root + " is not a folder");
    root_ = *real;
}

std::optional<std::string> StaticFiles::Resolve(const std::string& requestPath) const {
    if (!PlainSegments(requestPath)) return std::nullopt;
    // The slash in the comparison matters: with the root /srv/static, a link into /srv/static2
    // would pass a bare prefix test.
    auto real = RealPath(root_ + requestPath);
    // Links are followed, but wherever they lead must still be inside the folder.
    if (!real || real->compare(0, root_.size() + 1, root_ + "/") != 0) return std::nullopt;
    struct stat st{};
    if (::stat(real->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return real;
}

std::optional<StaticFiles::File> StaticFiles::Read(const std::string& requestPath) const {
    auto path = Resolve(requestPath);
    if (!path) return std::nullopt;
    // Opened without following a link, so a swap made after Resolve cannot lead outside.
    int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<size_t>(st.st_size) > maxFileBytes_) {
        ::close(fd);
        return std::nullopt;
    }
    File f;
    f.body.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    // A read may deliver less than asked, so it goes on from got; a file that shrank meanwhile
    // ends the loop at 0 and the body is cut to got.
    while (got < f.body.size()) {
        ssize_t n = ::read(fd, f.body.data() + got, f.body.size() - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    f.body.resize(got);
    f.contentType = ContentType(*path);
    return f;
}

// The match is case-sensitive, so "a.PNG" is sent as application/octet-stream.
std::string StaticFiles::ContentType(const std::string& path) {
    auto dot = path.rfind('.');
    std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
    if (ext == "json") return "application/json";
    if (ext == "gif") return "image/gif";
    if (ext == "png") return "image/png";
    if (ext == "jpg" || ext == "jpeg") return "image/jpeg";
    if (ext == "txt") return "text/plain; charset=utf-8";
    if (ext == "html") return "text/html; charset=utf-8";
    return "application/octet-stream";
}
