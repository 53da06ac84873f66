/*
 * Opens files from a scratch folder through MappedFile and compares size and bytes with what was
 * written, then checks that refused files raise an AssetError naming the path and the cause.
 */
#include "engine/json/Json.h"
#include "engine/resources/MappedFile.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using engine::AssetError;
using engine::MappedFile;

namespace {

// Gives the text of the refusal, or an empty string when the file opened. Other exceptions pass
// through and fail the test.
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
    TempDataFolder scratch;
    // Sizes around a page, so a short or padded mapping shows.
    for (size_t size : {size_t{1}, size_t{4095}, size_t{4097}, size_t{70001}}) {
        std::string bytes(size, '\0');
        // i * 13 alone repeats every 256 bytes, so a page mapped at the wrong place could look
        // right; adding i / 7 breaks that repetition.
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 13 + i / 7);
        MappedFile m(scratch.Write("f" + std::to_string(size), bytes));
        // Stops on a wrong size before that many bytes are read.
        ASSERT_EQ(m.size(), size);
        EXPECT_EQ(std::string(m.data(), m.size()), bytes);
    }
    MappedFile empty(scratch.Write("empty", ""));
    EXPECT_EQ(empty.size(), 0u);
}

TEST(MappedFileTest, RefusalsNameTheFileAndTheFault) {
    TempDataFolder scratch;
    std::string big = scratch.Write("big", std::string(100, 'x'));
    struct Case {
        std::string file;
        size_t limit;
        std::string fault;
    } cases[] = {
        {scratch.dir().string() + "/none", 1000, "file not found"},
        {scratch.dir().string(), 1000, "not a regular file"},
        {big, 99, "larger than 99 bytes"},
    };
    for (const auto& c : cases) {
        std::string message = Message(c.file, c.limit);
        EXPECT_NE(message.find(c.file + ": " + c.fault), std::string::npos) << message;
    }
    // The limit is inclusive: 100 bytes pass at 100 and are refused at 99.
    EXPECT_EQ(Message(big, 100), "");
}
