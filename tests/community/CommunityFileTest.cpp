#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "community/CommunityData.h"
#include "community/JSONFileSocialBackend.h"
#include "model/DateProviding.h"
#include "model/LexmoorError.h"
#include "support/TemporaryFolder.h"

namespace lexmoor {
namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

PublicStats stats(std::int64_t allTimeWords, double activeSeconds, Date updatedAt) {
    return PublicStats{
        .allTimeWords = allTimeWords,
        .wordsThisWeek = 1200,
        .wordsThisMonth = 5400,
        .activeSeconds = activeSeconds,
        .sessions = 31,
        .writingDays = 20,
        .currentStreak = 4,
        .longestStreak = 9,
        .updatedAt = updatedAt,
    };
}

constexpr double kMarch9 = 1709942400;  // 2024-03-09T00:00:00Z

CommunityData fullDocument() {
    return CommunityData{
        .schemaVersion = 1,
        .profiles =
            {
                CommunityProfile{
                    .id = "friend-1",
                    .displayName = "Ada Byron",
                    .isCurrentUser = false,
                    .stats = stats(90000, 5400.5, Date(kMarch9 - 86400)),
                    .isSample = false,
                },
                CommunityProfile{
                    .id = "local-user",
                    .displayName = "You",
                    .isCurrentUser = true,
                    .stats = stats(412300, 7200, Date(kMarch9)),
                    .isSample = false,
                    .identity =
                        PublicIdentity{
                            .title = "The Night Marathoner",
                            .archetype = "marathoner",
                            .timeOfDay = "night",
                            .symbol = "moon.fill",
                            .dnaName = "Quiet Tide",
                            .seed = std::numeric_limits<std::uint64_t>::max(),
                        },
                },
            },
        .followedProfileIDs = {"friend-1", "sample-2"},
        .updatedAt = Date(kMarch9 + 60),
    };
}

class CommunityFile : public ::testing::Test {
  protected:
    testing::TemporaryFolder folder;
    fs::path url = folder / "community.json";
    std::shared_ptr<MutableDateProvider> clock =
        std::make_shared<MutableDateProvider>(Date(kMarch9 + 3'600));
    JSONFileSocialBackend backend{url, clock};
};

// Each case edits the full document as the backend writes it, then loads the file again.
struct FileCase {
    const char* name;
    std::function<void(nlohmann::json&)> edit;
    // The document the edited file must load as; absent: loading must fail.
    std::optional<std::function<void(CommunityData&)>> expect;
};

TEST_F(CommunityFile, RoundTripTable) {
    const auto same = [](CommunityData&) {};
    const FileCase cases[] = {
        {"full document", [](nlohmann::json&) {}, same},
        {"identity absent", [](nlohmann::json& o) { o["profiles"][1].erase("identity"); },
         [](CommunityData& d) { d.profiles[1].identity.reset(); }},
        {"identity null", [](nlohmann::json& o) { o["profiles"][1]["identity"] = nullptr; },
         [](CommunityData& d) { d.profiles[1].identity.reset(); }},
        {"identity empty",
         [](nlohmann::json& o) { o["profiles"][1]["identity"] = nlohmann::json::object(); },
         [](CommunityData& d) { d.profiles[1].identity = PublicIdentity{}; }},
        {"keys in another order with other whitespace", [](nlohmann::json&) {}, same},
        {"schema version kept", [](nlohmann::json& o) { o["schemaVersion"] = 7; },
         [](CommunityData& d) { d.schemaVersion = 7; }},
        {"date with a fraction",
         [](nlohmann::json& o) { o["updatedAt"] = "2024-03-09T00:01:00.250Z"; }, std::nullopt},
        {"stats date with an offset",
         [](nlohmann::json& o) {
             o["profiles"][0]["stats"]["updatedAt"] = "2024-03-08T01:00:00+01:00";
         },
         std::nullopt},
        {"profile lacking isSample", [](nlohmann::json& o) { o["profiles"][0].erase("isSample"); },
         std::nullopt},
        {"stats lacking writingDays",
         [](nlohmann::json& o) { o["profiles"][0]["stats"].erase("writingDays"); }, std::nullopt},
        {"seed above 64 bits",
         [](nlohmann::json& o) {
             o["profiles"][1]["identity"]["seed"] = nlohmann::json::parse("18446744073709551616");
         },
         std::nullopt},
        {"negative seed", [](nlohmann::json& o) { o["profiles"][1]["identity"]["seed"] = -1; },
         std::nullopt},
        {"follow list holding a number", [](nlohmann::json& o) { o["followedProfileIDs"][0] = 1; },
         std::nullopt},
        // Dates the file could never be written with again.
        {"date in year 0000", [](nlohmann::json& o) { o["updatedAt"] = "0000-12-31T00:00:00Z"; },
         std::nullopt},
        {"stats date in year 0000",
         [](nlohmann::json& o) { o["profiles"][1]["stats"]["updatedAt"] = "0000-01-01T00:00:00Z"; },
         std::nullopt},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        backend.save(fullDocument());
        nlohmann::json object = nlohmann::json::parse(readText(url));
        c.edit(object);
        writeText(
            url, object.dump(std::string(c.name).find("whitespace") != std::string::npos ? -1 : 4));
        if (!c.expect) {
            EXPECT_THROW(backend.load(), LexmoorError);
            continue;
        }
        CommunityData expected = fullDocument();
        (*c.expect)(expected);
        EXPECT_EQ(backend.load(), expected);
    }
}

TEST_F(CommunityFile, WritesPrettyTextWithSortedKeysAndUtcDates) {
    CommunityData document = fullDocument();
    document.updatedAt = Date(kMarch9 + 60.75);
    backend.save(document);
    const std::string text = readText(url);

    // nlohmann::ordered_json keeps the keys in the order the file has them.
    const std::function<void(const nlohmann::ordered_json&)> expectSorted =
        [&expectSorted](const nlohmann::ordered_json& value) {
            if (value.is_object()) {
                std::string previous;
                for (const auto& item : value.items()) {
                    EXPECT_LT(previous, item.key());
                    previous = item.key();
                    expectSorted(item.value());
                }
            } else if (value.is_array()) {
                for (const auto& element : value) {
                    expectSorted(element);
                }
            }
        };
    const auto ordered = nlohmann::ordered_json::parse(text);
    expectSorted(ordered);
    EXPECT_EQ(ordered.front(), ordered["followedProfileIDs"]);
    EXPECT_NE(text.find("{\n  \"followedProfileIDs\": [\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"updatedAt\": \"2024-03-09T00:01:00Z\""), std::string::npos) << text;
    EXPECT_NE(text.find("18446744073709551615"), std::string::npos);

    // Read back, the document differs only by the cut fraction.
    document.updatedAt = Date(kMarch9 + 60);
    EXPECT_EQ(backend.load(), document);
}

TEST_F(CommunityFile, AbsentIdentityIsLeftOutNotNull) {
    CommunityData document = fullDocument();
    document.profiles[1].identity.reset();
    backend.save(document);
    EXPECT_EQ(readText(url).find("identity"), std::string::npos);
}

TEST_F(CommunityFile, MissingAndZeroByteFilesAreTheEmptyDocument) {
    const CommunityData empty = CommunityData::empty(clock->now());
    EXPECT_EQ(empty.schemaVersion, 1);
    EXPECT_TRUE(empty.profiles.empty());
    EXPECT_TRUE(empty.followedProfileIDs.empty());
    EXPECT_EQ(empty.updatedAt, Date(kMarch9 + 3'600));

    // Stamped by the backend's clock when it was made: one value for every later load.
    clock->advance(86'400);
    EXPECT_EQ(backend.load(), empty);
    EXPECT_FALSE(fs::exists(url));  // loading creates nothing

    writeText(url, "");
    EXPECT_EQ(backend.load(), empty);
}

TEST_F(CommunityFile, ContentsThatAreNoDocumentFailToDecode) {
    for (const char* text : {"{}", " \n\t ", "[]", "not json", "{\"schemaVersion\": 1}"}) {
        SCOPED_TRACE(text);
        writeText(url, text);
        try {
            backend.load();
            ADD_FAILURE() << "loaded";
        } catch (const LexmoorError& error) {
            EXPECT_EQ(error.errorCase(), LexmoorError::Case::invalidData);
        }
    }
}

TEST_F(CommunityFile, UnreadableFileThrowsTheFileSystemsError) {
    fs::create_directory(url);
    EXPECT_THROW(backend.load(), std::system_error);
}

TEST_F(CommunityFile, SaveCreatesTheFolderChain) {
    const fs::path nested = folder / "Accounts" / "local" / "community.json";
    JSONFileSocialBackend deep(nested, clock);
    ASSERT_EQ(deep.storageURL(), nested);
    deep.save(fullDocument());
    EXPECT_EQ(deep.load(), fullDocument());
}

TEST_F(CommunityFile, FailedSaveLeavesThePreviousFile) {
    backend.save(fullDocument());
    const std::string before = readText(url);

    CommunityData unwritable = fullDocument();
    unwritable.profiles[0].stats.activeSeconds = std::numeric_limits<double>::infinity();
    EXPECT_THROW(backend.save(unwritable), LexmoorError);

    JSONFileSocialBackend interrupted(url, clock, [](const fs::path&) {
        throw std::runtime_error("interrupted before the rename");
    });
    CommunityData changed = fullDocument();
    changed.followedProfileIDs.clear();
    EXPECT_THROW(interrupted.save(changed), std::system_error);

    EXPECT_EQ(readText(url), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST_F(CommunityFile, UnwritableDateNamesItsPlaceInTheList) {
    CommunityData unwritable = fullDocument();
    unwritable.profiles[1].stats.updatedAt = Date(-62135596801.0);  // 0000-12-31T23:59:59Z
    try {
        backend.save(unwritable);
        ADD_FAILURE() << "saved";
    } catch (const LexmoorError& error) {
        EXPECT_EQ(error.errorCase(), LexmoorError::Case::invalidData);
        EXPECT_NE(error.message().find("$.profiles[1].stats.updatedAt"), std::string::npos)
            << error.message();
    }
    EXPECT_FALSE(fs::exists(url));
}

TEST_F(CommunityFile, KillBeforeTheRenameLeavesTheOldFile) {
    backend.save(fullDocument());
    const std::string before = readText(url);
    CommunityData changed = fullDocument();
    changed.profiles.clear();
    // The process dies with the new document written and synced but not yet renamed.
    EXPECT_EXIT(
        {
            JSONFileSocialBackend dying(url, clock, [](const fs::path&) { ::_exit(9); });
            dying.save(changed);
        },
        ::testing::ExitedWithCode(9), "");
    EXPECT_EQ(readText(url), before);
    EXPECT_EQ(backend.load(), fullDocument());
    // The next save removes the dead writer's temporary.
    backend.save(fullDocument());
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST(CommunityProfile, Initials) {
    struct Case {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"blue river stone", "BR"},
        {"  quill   ", "Q"},
        {"", ""},
        {"   ", ""},
        {"émile zola", "ÉZ"},
        {"e\u0301mile zola", "E\u0301Z"},  // a combining accent stays with its letter
        {"\U0001F1F3\U0001F1F4 x", "\U0001F1F3\U0001F1F4X"},  // one flag, two code points
        {"ada\tbyron", "A"},                                  // only the space separates words
        {"istanbul ırmak", "II"},  // upper-cased without a Turkish dotted I
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommunityProfile profile;
        profile.displayName = c.name;
        EXPECT_EQ(profile.initials(), c.expected);
    }
}

TEST(CommunityData, CurrentUserProfileIsTheFirstMarkedOne) {
    CommunityData document = fullDocument();
    ASSERT_NE(document.currentUserProfile(), nullptr);
    EXPECT_EQ(document.currentUserProfile()->id, "local-user");
    document.profiles[0].isCurrentUser = true;
    EXPECT_EQ(document.currentUserProfile()->id, "friend-1");
    document.profiles.clear();
    EXPECT_EQ(document.currentUserProfile(), nullptr);
}

TEST(CommunityProfile, EqualityAndHashCoverEveryField) {
    const CommunityProfile base = fullDocument().profiles[1];
    const std::function<void(CommunityProfile&)> changes[] = {
        [](CommunityProfile& p) { p.id = "local-user-2"; },
        [](CommunityProfile& p) { p.displayName = "Me"; },
        [](CommunityProfile& p) { p.isCurrentUser = false; },
        [](CommunityProfile& p) { p.stats.sessions += 1; },
        [](CommunityProfile& p) { p.isSample = true; },
        [](CommunityProfile& p) { p.identity.reset(); },
        [](CommunityProfile& p) { p.identity->seed = 1; },
    };
    EXPECT_EQ(std::hash<CommunityProfile>{}(base), std::hash<CommunityProfile>{}(base));
    for (const auto& change : changes) {
        CommunityProfile other = base;
        change(other);
        EXPECT_NE(other, base);
        EXPECT_NE(std::hash<CommunityProfile>{}(other), std::hash<CommunityProfile>{}(base));
    }
}

}  // namespace
}  // namespace lexmoor
