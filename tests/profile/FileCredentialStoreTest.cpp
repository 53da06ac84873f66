/*
 * Puts a FileCredentialStore to work on real files in a temporary folder and checks both what it
 * returns and what it leaves on disk. The fixture binds the store to the path "credentials" in
 * that folder, so a test can widen, damage or replace the file behind the store's back and then
 * call Get, Set or Remove. Log history is cleared first, because two tests search it.
 */
#include "engine/credentials/CredentialStore.h"
#include "engine/credentials/FileCredentialStore.h"
#include "engine/log/Log.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

using engine::FileCredentialStore;

// lstat describes a link itself, not its target. A failed call gives 0, which cannot pass for the
// expected 0600.
mode_t ModeOf(const std::filesystem::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return 0;
    return st.st_mode & 0777;
}

class FileCredentialStoreTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::ClearHistory(); }
    std::filesystem::path File() const { return folder.File("credentials"); }
    // Must stay above store: members are built in declaration order, and store's initializer calls
    // folder.File.
    TempDataFolder folder;
    FileCredentialStore store{folder.File("credentials").string()};
};

TEST_F(FileCredentialStoreTest, ValuesRoundTripInAFileOnlyItsOwnerMayRead) {
    EXPECT_EQ(store.Get("token"), std::nullopt);
    EXPECT_TRUE(store.Remove("token"));  // nothing there: fine, and no file made
    EXPECT_FALSE(std::filesystem::exists(File()));

    ::umask(0);  // even with no umask at all the file is the owner's alone
    ASSERT_TRUE(store.Set("token", "tok-1 \"quoted\" \xc3\xa9"));
    ::umask(022);
    // This second Set rewrites an existing file under another umask, and the mode must still be
    // 0600.
    ASSERT_TRUE(store.Set("other", "x"));
    EXPECT_EQ(ModeOf(File()), 0600u);
    EXPECT_EQ(store.Get("token"), "tok-1 \"quoted\" \xc3\xa9");
    EXPECT_EQ(FileCredentialStore(File().string()).Get("other"), "x");  // a fresh reader sees it

    ASSERT_TRUE(store.Set("token", "tok-2"));
    EXPECT_EQ(store.Get("token"), "tok-2");
    ASSERT_TRUE(store.Remove("token"));
    EXPECT_EQ(store.Get("token"), std::nullopt);
    EXPECT_EQ(store.Get("other"), "x");
    for (auto& e : std::filesystem::directory_iterator(folder.dir()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST_F(FileCredentialStoreTest, AFileOpenToOthersIsNarrowedBeforeItIsRead) {
    ASSERT_TRUE(store.Set("token", "tok-3"));
    ASSERT_EQ(::chmod(File().c_str(), 0644), 0);
    EXPECT_EQ(store.Get("token"), "tok-3");
    EXPECT_EQ(ModeOf(File()), 0600u);
    EXPECT_TRUE(engine::Log::HasLineContaining("narrowed"));
}

TEST_F(FileCredentialStoreTest, ALinkInPlaceOfTheFileIsRefusedAndLeftAlone) {
    folder.Write("elsewhere", "{\"token\":\"planted\"}");
    std::filesystem::create_symlink(folder.File("elsewhere"), File());
    EXPECT_EQ(store.Get("token"), std::nullopt);
    // Set has to fail here; writing through the link would change the file it points to.
    EXPECT_FALSE(store.Set("token", "tok-4"));
    EXPECT_EQ(folder.Read("elsewhere"), "{\"token\":\"planted\"}");
}

TEST_F(FileCredentialStoreTest, ADamagedFileReadsAsEmptyAndIsReplacedOnTheNextSet) {
    // The text ends inside a string, so it cannot parse as JSON.
    folder.Write("credentials", "{\"token\":\"tok-5");
    ::chmod(File().c_str(), 0600);
    EXPECT_EQ(store.Get("token"), std::nullopt);
    EXPECT_FALSE(engine::Log::HasLineContaining("tok-5"));
    ASSERT_TRUE(store.Set("token", "tok-6"));
    EXPECT_EQ(store.Get("token"), "tok-6");
}

TEST(CredentialStoreMask, ShowsTheLengthOnly) {
    EXPECT_EQ(engine::CredentialStore::Mask("abcdef"), "<hidden, 6 characters>");
    EXPECT_EQ(engine::CredentialStore::Mask(""), "<empty>");
}

}  // namespace
