#include "store/FileIO.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/TemporaryFolder.h"

namespace lexmoor {
namespace {

using testing::TemporaryFolder;

TEST(FileIO, WritesReplaceWholeAndFailedWritesKeepTheOldFile) {
    TemporaryFolder folder;
    const auto file = folder / "nested" / "data.json";

    std::string contents;
    EXPECT_EQ(fileio::readWholeFile(file, contents), fileio::ReadOutcome::missing);

    ASSERT_TRUE(fileio::writeFileAtomically(file, "first"));
    ASSERT_TRUE(fileio::writeFileAtomically(file, "second"));
    EXPECT_EQ(fileio::readWholeFile(file, contents), fileio::ReadOutcome::read);
    EXPECT_EQ(contents, "second");

    const bool written = fileio::writeFileAtomically(
        file, "third", [](const auto&) { throw std::runtime_error("crash before rename"); });
    EXPECT_FALSE(written);
    EXPECT_EQ(testing::readFile(file), "second");
    // No temporary is left beside the file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(FileIO, ReadingAFolderFails) {
    TemporaryFolder folder;
    std::string contents;
    EXPECT_EQ(fileio::readWholeFile(folder.path(), contents), fileio::ReadOutcome::failed);
}

}  // namespace
}  // namespace lexmoor
