#include "engine/json/Json.h"
#include "engine/resources/MappedFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using engine::AssetError;
using engine::MappedFile;

namespace {

class Scratch {
public:
    Scratch() : dir_(fs::temp_directory_path() / ("vorpane-mapped-" + std::to_string(::getpid()))) {
        fs::create_directories(dir_);
    }
    ~Scratch() { fs::remove_all(dir_); }
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::string file = (dir_ / name).string();
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    std::string Dir() const { return dir_.string(); }

private:
    fs::path dir_;
};

std::string Message(const std::string& file, size_t limit) {
    try {
        MappedFile m(file, limit);
    } catch (const AssetError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(MappedFileTest, HoldsExactlyTheFilesBytes) {
    Scratch scratch;
    // Sizes around a page, so a short or padded mapping shows.
    for (size_t size : {size_t{1}, size_t{4095}, size_t{4097}, size_t{70001}}) {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 13 + i / 7);
        MappedFile m(scratch.Write("f" + std::to_string(size), bytes));
        ASSERT_EQ(m.size(), size);
        EXPECT_EQ(std::string(m.data(), m.size()), bytes);
    }
    MappedFile empty(scratch.Write("empty", ""));
    EXPECT_EQ(empty.size(), 0u);
}

TEST(MappedFileTest, RefusalsNameTheFileAndTheFault) {
    Scratch scratch;
    std::string big = scratch.Write("big", std::string(100, 'x'));
    struct Case {
        std::string file;
        size_t limit;
        std::string fault;
    } cases[] = {
        {scratch.Dir() + "/none", 1000, "file not found"},
        {scratch.Dir(), 1000, "not a regular file"},
        {big, 99, "larger than 99 bytes"},
    };
    for (const auto& c : cases) {
        std::string message = Message(c.file, c.limit);
        EXPECT_NE(message.find(c.file + ": " + c.fault), std::string::npos) << message;
    }
    EXPECT_EQ(Message(big, 100), "");
}
