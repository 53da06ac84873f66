/*
 * Maps a regular file for the lifetime of the object and closes the descriptor early, since a
 * mapping outlives it.
 */
#include "engine/resources/MappedFile.h"

#include "engine/json/Json.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

MappedFile::MappedFile(const std::string& file, size_t limit) {
    auto fail = [&](const std::string& what) { return AssetError(file + ": " + what); };
    int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw fail(errno == ENOENT ? "file not found" : std::strerror(errno));
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // A constructor that throws gets no destructor call, so each way out closes the descriptor
        // itself.
        close(fd);
        throw fail("not a regular file");
    }
    if (static_cast<unsigned long long>(st.st_size) > limit) {
        close(fd);
        throw fail("larger than " + std::to_string(limit) + " bytes");
    }
    size_ = static_cast<size_t>(st.st_size);
    // mmap refuses a length of zero, so an empty file keeps a null data_ and is not unmapped
    // later.
    if (size_ > 0) {
        // Populated up front: one call maps every cached page instead of a fault per few of them.
        void* p = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        // Saved before close, which may overwrite errno.
        int err = errno;
        close(fd);
        if (p == MAP_FAILED) throw fail(std::string("not mapped (") + std::strerror(err) + ")");
        data_ = static_cast<const char*>(p);
    } else {
        close(fd);
    }
}

MappedFile::~MappedFile() {
    if (data_) munmap(const_cast<char*>(data_), size_);
}

}  // namespace engine
