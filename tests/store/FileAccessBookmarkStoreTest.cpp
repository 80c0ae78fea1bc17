#include "store/FileAccessBookmarkStore.h"

#include <gtest/gtest.h>

#include "model/Uuid.h"
#include "support/TemporaryFolder.h"

namespace lexmoor {
namespace {

namespace fs = std::filesystem;
using Entry = FileAccessBookmarkStore::Entry;
using testing::TemporaryFolder;

class FileAccessBookmarkStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(novel_);
        fs::create_directories(notes_);
    }

    TemporaryFolder scratch_;
    std::shared_ptr<PreferencesStore> preferences_ =
        PreferencesStore::shared(scratch_ / "preferences.json");
    FileAccessBookmarkStore store_{preferences_};
    fs::path novel_ = scratch_ / "Novel";
    fs::path notes_ = scratch_ / "Notes";
};

TEST_F(FileAccessBookmarkStoreTest, NothingStoredOrUnreadableReadsAsEmpty) {
    const json::Value stored[] = {
        json::Value(),
        json::Value("not a list"),
        json::parse(R"([{"id": "1", "displayName": "N", "path": "/n"}])"),
        json::parse(R"([{"id": "1", "displayName": "N", "path": "/n", "bookmark": "%%%"}])"),
        json::parse(R"([{"id": "1", "displayName": "N", "path": "/n", "bookmark": "QQ="}])"),
    };
    for (const auto& value : stored) {
        SCOPED_TRACE(json::dump(value));
        if (!value.is_null()) {
            preferences_->setValue(FileAccessBookmarkStore::defaultsKey, value);
        }
        EXPECT_TRUE(store_.all().empty());
        EXPECT_FALSE(store_.hasAnyBookmark());
    }
}

TEST_F(FileAccessBookmarkStoreTest, AddStoresTheFolderUnderTheKey) {
    const auto entry = store_.add(novel_);
    ASSERT_TRUE(entry);
    EXPECT_TRUE(isUUIDString(entry->id));
    EXPECT_EQ(entry->displayName, "Novel");
    EXPECT_EQ(entry->path, novel_.native());
    EXPECT_EQ(store_.all(), std::vector<Entry>{*entry});
    EXPECT_TRUE(store_.hasAnyBookmark());

    // The stored form: one object per entry with the four keys, the bookmark as Base64 text.
    const auto stored =
        PreferencesStore::shared(scratch_ / "preferences.json")->value("com.lexmoor.fileBookmarks");
    ASSERT_TRUE(stored && stored->is_array() && stored->size() == 1);
    const json::Value& object = (*stored)[0];
    EXPECT_EQ(object.size(), 4U);
    EXPECT_EQ(object["id"], entry->id);
    EXPECT_EQ(object["path"], entry->path);
    EXPECT_TRUE(object["bookmark"].is_string());
    // Another store over the same preferences sees it: nothing is cached.
    EXPECT_EQ(FileAccessBookmarkStore(preferences_).all(), store_.all());
}

TEST_F(FileAccessBookmarkStoreTest, AddingAFolderAgainReplacesItsEntryAtTheEnd) {
    const auto first = store_.add(novel_);
    const auto notes = store_.add(notes_);
    const auto again = store_.add(novel_.native() + "/");
    ASSERT_TRUE(first && notes && again);
    EXPECT_NE(again->id, first->id);
    EXPECT_EQ(again->path, first->path);
    EXPECT_EQ(store_.all(), (std::vector<Entry>{*notes, *again}));
}

TEST_F(FileAccessBookmarkStoreTest, PathsDifferingInCaseAreTwoEntries) {
    fs::create_directories(scratch_ / "novel");
    ASSERT_TRUE(store_.add(novel_));
    ASSERT_TRUE(store_.add(scratch_ / "novel"));
    EXPECT_EQ(store_.all().size(), 2U);
}

TEST_F(FileAccessBookmarkStoreTest, MissingFolderIsNotAdded) {
    EXPECT_EQ(store_.add(scratch_ / "Nowhere"), std::nullopt);
    EXPECT_FALSE(store_.hasAnyBookmark());
}

TEST_F(FileAccessBookmarkStoreTest, RemoveDropsOnlyThatId) {
    const auto novel = store_.add(novel_);
    const auto notes = store_.add(notes_);
    store_.remove("unknown");
    EXPECT_EQ(store_.all(), (std::vector<Entry>{*novel, *notes}));
    store_.remove(novel->id);
    EXPECT_EQ(store_.all(), std::vector<Entry>{*notes});
}

TEST_F(FileAccessBookmarkStoreTest, ResolveFindsTheSameFolderAndStoresNothing) {
    const auto entry = store_.add(novel_);
    EXPECT_EQ(store_.resolve(*entry), fs::canonical(novel_));
    store_.stopAccessing(novel_);
    EXPECT_EQ(store_.all(), std::vector<Entry>{*entry});
}

TEST_F(FileAccessBookmarkStoreTest, ResolvingAGoneFolderGivesNothingAndKeepsTheEntry) {
    const auto entry = store_.add(novel_);
    fs::remove(novel_);
    EXPECT_EQ(store_.resolve(*entry), std::nullopt);
    EXPECT_EQ(store_.all(), std::vector<Entry>{*entry});
}

TEST_F(FileAccessBookmarkStoreTest, AReplacedFolderIsStaleAndRenewedUnderTheSameId) {
    const auto entry = store_.add(novel_);
    const auto notes = store_.add(notes_);
    // Made while the old folder still exists, so it cannot reuse the old inode.
    fs::create_directories(scratch_ / "Novel 2");
    fs::remove(novel_);
    fs::rename(scratch_ / "Novel 2", novel_);

    EXPECT_EQ(store_.resolve(*entry), fs::canonical(novel_));
    const auto renewed = store_.all();
    ASSERT_EQ(renewed.size(), 2U);
    EXPECT_EQ(renewed[0].id, entry->id);
    EXPECT_EQ(renewed[0].displayName, entry->displayName);
    EXPECT_EQ(renewed[0].path, entry->path);
    EXPECT_NE(renewed[0].bookmark, entry->bookmark);
    EXPECT_EQ(renewed[1], *notes);

    // The renewed bookmark is fresh: resolving it again changes nothing.
    EXPECT_EQ(store_.resolve(renewed[0]), fs::canonical(novel_));
    EXPECT_EQ(store_.all(), renewed);
}

TEST_F(FileAccessBookmarkStoreTest, BookmarkSurvivesTheJsonRoundTrip) {
    // Base64 with every padding length: folder names of three lengths change the byte count.
    for (const char* name : {"A", "AB", "ABC"}) {
        SCOPED_TRACE(name);
        fs::create_directories(scratch_ / name);
        const auto entry = store_.add(scratch_ / name);
        ASSERT_TRUE(entry);
        EXPECT_EQ(store_.all().back(), *entry);
        EXPECT_EQ(store_.resolve(store_.all().back()), fs::canonical(scratch_ / name));
    }
}

}  // namespace
}  // namespace lexmoor
