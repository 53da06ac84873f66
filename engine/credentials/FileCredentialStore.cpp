/*
 * Keeps secrets as string members of one JSON object in a private file. Nothing is cached: every
 * Get, Set and Remove reads the whole file, and a change writes the whole map back through Write.
 * Read's result decides what may follow: Set may replace a missing or damaged file, while a
 * refused one is left as it is.
 */
#include "engine/credentials/FileCredentialStore.h"

#include "engine/device/PrivateFile.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

std::string Errno() { return std::strerror(errno); }

}  // namespace

FileCredentialStore::FileCredentialStore(std::string file) : file_(std::move(file)) {}

FileCredentialStore::ReadState FileCredentialStore::Read(std::map<std::string, std::string>& out) {
    out.clear();
    // A link, another user's file or not a plain file is refused; a wider mode is narrowed first.
    PrivateFile f(file_, O_RDONLY);
    if (!f.ok()) {
        if (f.error() == ENOENT) return ReadState::Missing;
        Log::Error("credentials: " + f.why() + "; not used");
        return ReadState::Refused;
    }
    if (f.narrowed()) Log::Warning("credentials: " + file_ + " was open to others; narrowed to owner only");
    std::string text;
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(f.fd(), buf, sizeof buf);
        // A signal interrupted the read before any data came, so it is repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            Log::Error("credentials: cannot read " + file_ + " (" + Errno() + ")");
            return ReadState::Refused;
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
        // Stops a little above 1 MiB; the cut text then goes to the parser like any other.
        if (text.size() > (1u << 20)) break;  // far beyond any real content
    }
    Json j;
    engine::JsonProblem problem;
    if (!TryParseJson(text, j, problem) || !j.is_object()) {
        // Never quote it: the content is secret.
        Log::Warning("credentials: " + file_ + " does not read as credentials; ignored");
        return ReadState::Damaged;
    }
    // Members that are not strings are skipped, so the next Write drops them.
    for (const auto& [k, v] : j.items())
        if (v.is_string()) out[k] = v.get<std::string>();
    return ReadState::Ok;
}

bool FileCredentialStore::Write(const std::map<std::string, std::string>& values) {
    Json j = Json::object();
    for (const auto& [k, v] : values) j[k] = v;
    // With replace, bytes that are not valid UTF-8 become the replacement character; the default
    // handler would throw.
    std::string text = j.dump(-1, ' ', false, Json::error_handler_t::replace);

    std::error_code ec;
    std::filesystem::path target(file_);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    // Sits beside the target, because rename is atomic only within one file system; the process id
    // keeps two processes apart.
    std::string tmp = file_ + ".tmp-" + std::to_string(::getpid());
    ::unlink(tmp.c_str());  // left by a run that died mid-write
    {
        PrivateFile f(tmp, O_WRONLY | O_CREAT | O_EXCL);
        if (!f.ok()) {
            Log::Error("credentials: cannot create " + f.why());
            return false;
        }
        // The data must be on disk before the rename, or a crash could leave the real name on an
        // incomplete file.
        if (!f.WriteAll(text) || ::fsync(f.fd()) != 0) {
            Log::Error("credentials: cannot write " + tmp + " (" + Errno() + ")");
            ::unlink(tmp.c_str());
            return false;
        }
    }
    if (::rename(tmp.c_str(), file_.c_str()) != 0) {
        Log::Error("credentials: cannot replace " + file_ + " (" + Errno() + ")");
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    std::string folder = target.has_parent_path() ? target.parent_path().string() : std::string(".");
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is in place by now, so a folder that cannot be opened does not turn the result
    // into a failure.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::optional<std::string> FileCredentialStore::Get(const std::string& key) {
    std::map<std::string, std::string> values;
    if (Read(values) != ReadState::Ok) return std::nullopt;
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

bool FileCredentialStore::Set(const std::string& key, const std::string& value) {
    std::map<std::string, std::string> values;
    // Missing and damaged both leave the map empty, so the file is then rebuilt with this one
    // value.
    if (Read(values) == ReadState::Refused) return false;
    values[key] = value;
    return Write(values);
}

bool FileCredentialStore::Remove(const std::string& key) {
    std::map<std::string, std::string> values;
    ReadState s = Read(values);
    if (s == ReadState::Missing) return true;
    if (s == ReadState::Refused) return false;
    // A damaged file passes this test and is overwritten with an empty object.
    if (s == ReadState::Ok && !values.erase(key)) return true;
    return Write(values);
}

}  // namespace engine
