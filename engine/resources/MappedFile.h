#pragma once
#include <cstddef>
#include <string>

namespace engine {

// A whole file mapped read-only. Its pages come straight from the page cache:
// nothing is copied or cleared, where reading it would fill fresh memory a
// 4 KiB fault at a time. For files the build or the system ships (art pages,
// fonts), which nobody rewrites while the game runs.
class MappedFile {
public:
    // Throws AssetError naming the file when it cannot be opened or mapped, or
    // holds more than `limit` bytes.
    explicit MappedFile(const std::string& file, size_t limit = size_t{256} << 20);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const char* data() const { return data_; }
    size_t size() const { return size_; }

private:
    const char* data_ = nullptr;  // null for an empty file
    size_t size_ = 0;
};

}  // namespace engine
