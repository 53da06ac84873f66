/*
 * Builds a throwaway folder for the game's data, makes its disk or permissions fail on request,
 * and runs the real game binary against it. Prepare comes first: it chooses between a small tmpfs
 * and a plain folder, and whether Play starts the game as another user. The faults are then
 * applied between runs, while ProfileBytes and DataFiles show what a run left behind. Clear undoes
 * it all, and both Prepare and the destructor call it.
 */
#include "SavedDataFaults.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr const char* kSetpriv = "/usr/bin/setpriv";
constexpr const char* kDiskSize = "size=512k,mode=0755";

// Moves this process into a mount namespace of its own, once: a mount made
// there goes when the process does, however it ends.
bool OwnMounts(std::string& why) {
    // Kept for the whole process, so a later call neither tries again nor loses the reason: it
    // gets the same refusal text, or an empty one on success.
    static int state = 0;  // 0 not tried, 1 done, -1 refused
    static std::string refused;
    if (state == 0) {
        // A new namespace can still share mount events with the one it was copied from. Making the
        // whole tree private keeps the tmpfs from showing up outside this process.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            refused = std::string("no mount namespace of its own (") + std::strerror(errno) + ")";
            state = -1;
        } else {
            state = 1;
        }
    }
    why = refused;
    return state == 1;
}

// An unopened file gives a marker text, so it cannot be mistaken for an empty one.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

SavedDataFaults::SavedDataFaults() {
    // The process id keeps test processes that run side by side apart; leftovers under the same id
    // are removed first.
    root_ = fs::temp_directory_path() / ("vorpane-faults-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    // Another user must be able to reach the folders below.
    fs::permissions(root_, fs::perms(0755));
    mount_ = root_ / "disk";
}

SavedDataFaults::~SavedDataFaults() {
    Clear();
    std::error_code ec;
    fs::remove_all(root_, ec);
}

bool SavedDataFaults::CanMakeSmallDisk(std::string& why) {
    if (::geteuid() != 0) {
        why = "making a small disk needs root";
        return false;
    }
    return OwnMounts(why);
}

bool SavedDataFaults::CanRunAsOtherUser(std::string& why) {
    if (::geteuid() != 0) {
        why = "running the game as another user needs root";
        return false;
    }
    if (::access(kSetpriv, X_OK) != 0) {
        why = std::string(kSetpriv) + " is missing";
        return false;
    }
    return true;
}

bool SavedDataFaults::Prepare(bool smallDisk, bool asOtherUser, std::string& why) {
    Clear();
    fs::path base = root_;
    if (smallDisk) {
        if (!CanMakeSmallDisk(why)) return false;
        fs::create_directories(mount_);
        if (::mount("tmpfs", mount_.c_str(), "tmpfs", 0, kDiskSize) != 0) {
            why = std::string("cannot mount a tmpfs (") + std::strerror(errno) + ")";
            return false;
        }
        // Set as soon as the mount succeeds, so that Clear still unmounts it if a later step here
        // fails.
        mounted_ = true;
        base = mount_;
    }
    if (asOtherUser && !CanRunAsOtherUser(why)) return false;
    asOther_ = asOtherUser;
    data_ = base / "data";
    fs::create_directories(data_);
    if (asOther_ && ::chown(data_.c_str(), kOtherUser, kOtherUser) != 0) {
        why = std::string("cannot hand the folder over (") + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

void SavedDataFaults::Clear() {
    std::error_code ec;
    // The unmount comes before the deletions because a mount point in use cannot be removed.
    // MNT_DETACH lets it succeed even while a file on the disk is open.
    if (mounted_) {
        ::umount2(mount_.c_str(), MNT_DETACH);
        mounted_ = false;
    }
    if (!data_.empty()) fs::remove_all(data_, ec);
    fs::remove_all(mount_, ec);
    fs::remove(root_ / "script.txt", ec);
    data_.clear();
}

SavedDataFaults::Outcome SavedDataFaults::Play(const std::string& script) {
    fs::path file = root_ / "script.txt";
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the game starts.
    std::ofstream(file) << script;
    // Error output is joined to standard output, so checks on the outcome see both.
    std::string cmd = std::string(asOther_ ? std::string(kSetpriv) + " --reuid=" + std::to_string(kOtherUser) +
                                                 " --regid=" + std::to_string(kOtherUser) + " --clear-groups "
                                           : "") +
                      VORPANE_BINARY + " --headless --data-dir " + data_.string() + " --script " + file.string() +
                      " 2>&1";
    Outcome r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), p)) r.output += buf.data();
    int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

void SavedDataFaults::FillDisk() {
    // The filler lies beside the data folder, not in it, so it stays out of DataFiles and FreeDisk
    // can remove it without touching the profile.
    int fd = ::open((mount_ / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    std::array<char, 4096> zeros{};
    while (::write(fd, zeros.data(), zeros.size()) > 0) {
    }
    // Whatever is left is smaller than a block.
    while (::write(fd, zeros.data(), 1) > 0) {
    }
    ::close(fd);
}

void SavedDataFaults::FreeDisk() {
    std::error_code ec;
    fs::remove(mount_ / "filler", ec);
}

void SavedDataFaults::MakeDiskReadOnly() {
    // A remount changes the flags in place and keeps the files, so the saved profile is still
    // there to be read.
    if (::mount("tmpfs", mount_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, kDiskSize) != 0) std::perror("remount");
}

void SavedDataFaults::TakeFileAway() {
    fs::path f = data_ / "prefs.db";
    // Changing the mode alone would not do, since 0600 still lets the owner read; the file has to
    // belong to root as well.
    if (::chown(f.c_str(), 0, 0) != 0 || ::chmod(f.c_str(), 0600) != 0) std::perror("take the file away");
}

void SavedDataFaults::TakeFolderAway() {
    // With 0755 the other user can still enter and read, but not create, rename or delete anything
    // in the folder.
    if (::chown(data_.c_str(), 0, 0) != 0 || ::chmod(data_.c_str(), 0755) != 0) std::perror("take the folder away");
}

void SavedDataFaults::Damage() {
    std::string garbage(4096, '\0');
    // A fixed pattern, the same on each run: the first bytes are 7, 138 and 18, the last from 269
    // % 251.
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 131 + 7) % 251);
    std::ofstream(data_ / "prefs.db", std::ios::binary | std::ios::trunc) << garbage;
}

std::string SavedDataFaults::ProfileBytes() const { return ReadAll(data_ / "prefs.db"); }

// Bare names in no set order; a folder that cannot be opened gives an empty list instead of
// throwing.
std::vector<std::string> SavedDataFaults::DataFiles() const {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(data_, ec)) out.push_back(e.path().filename().string());
    return out;
}
