#include "store/AppPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <thread>

#include "fakes/FakeAppPathsEnvironment.h"
#include "store/linux/ProcessAppPathsEnvironment.h"
#include "support/TemporaryFolder.h"

namespace lexmoor {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::TemporaryFolder;
using testing::writeFile;

std::shared_ptr<FakeAppPathsEnvironment> makeEnvironment(const TemporaryFolder& scratch) {
    auto environment = std::make_shared<FakeAppPathsEnvironment>();
    environment->home = scratch / "home";
    environment->bundle = BundleValues{false, "", ""};
    return environment;
}

enum class Expected { explicitDirectory, applicationSupport, xdgDataHome, cloudDrive };
enum class CloudRoot { none, directory, plainFile };

TEST(AppPaths, DataDirectoryPrecedence) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> variables;
        std::optional<bool> bundleKey;
        CloudRoot cloudRoot;
        Expected expected;
    };
    const Case cases[] = {
        {"bundle false", {}, false, CloudRoot::directory, Expected::applicationSupport},
        {"bundle true", {}, true, CloudRoot::directory, Expected::cloudDrive},
        {"bundle key missing", {}, std::nullopt, CloudRoot::directory, Expected::cloudDrive},
        {"cloud wanted, no root", {}, true, CloudRoot::none, Expected::applicationSupport},
        {"cloud root a plain file", {}, true, CloudRoot::plainFile, Expected::applicationSupport},
        {"switch 0",
         {{"QUORVANE_USE_ICLOUD", "0"}},
         true,
         CloudRoot::directory,
         Expected::applicationSupport},
        {"switch false",
         {{"QUORVANE_USE_ICLOUD", "FaLsE"}},
         true,
         CloudRoot::directory,
         Expected::applicationSupport},
        {"switch no",
         {{"QUORVANE_USE_ICLOUD", "No"}},
         true,
         CloudRoot::directory,
         Expected::applicationSupport},
        {"switch off",
         {{"QUORVANE_USE_ICLOUD", "OFF"}},
         true,
         CloudRoot::directory,
         Expected::applicationSupport},
        {"switch empty means on",
         {{"QUORVANE_USE_ICLOUD", ""}},
         false,
         CloudRoot::directory,
         Expected::cloudDrive},
        {"switch other value means on",
         {{"QUORVANE_USE_ICLOUD", "offline"}},
         false,
         CloudRoot::directory,
         Expected::cloudDrive},
        {"switch on, no root",
         {{"QUORVANE_USE_ICLOUD", "1"}},
         false,
         CloudRoot::none,
         Expected::applicationSupport},
        {"explicit dir beats cloud",
         {{"QUORVANE_DATA_DIR", "@/my data"}},
         true,
         CloudRoot::directory,
         Expected::explicitDirectory},
        {"empty explicit dir ignored",
         {{"QUORVANE_DATA_DIR", ""}},
         false,
         CloudRoot::directory,
         Expected::applicationSupport},
        {"XDG_DATA_HOME absolute",
         {{"XDG_DATA_HOME", "@/xdg"}},
         false,
         CloudRoot::none,
         Expected::xdgDataHome},
        {"XDG_DATA_HOME empty",
         {{"XDG_DATA_HOME", ""}},
         false,
         CloudRoot::none,
         Expected::applicationSupport},
        {"XDG_DATA_HOME relative",
         {{"XDG_DATA_HOME", "xdg"}},
         false,
         CloudRoot::none,
         Expected::applicationSupport},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder scratch;
        auto environment = makeEnvironment(scratch);
        environment->bundle.useCloudDrive = c.bundleKey;
        for (auto [name, value] : c.variables) {
            // "@" stands for the scratch folder.
            if (value.starts_with("@")) {
                value = scratch.path().native() + value.substr(1);
            }
            environment->variables[name] = value;
        }
        const fs::path cloud = scratch / "cloud drive";
        if (c.cloudRoot == CloudRoot::directory) {
            fs::create_directories(cloud);
        } else if (c.cloudRoot == CloudRoot::plainFile) {
            writeFile(cloud, "");
        }
        environment->cloudRoot = cloud;

        const fs::path expected = [&] {
            switch (c.expected) {
                case Expected::explicitDirectory:
                    return scratch / "my data";
                case Expected::applicationSupport:
                    return scratch / "home/.local/share/Quorvane";
                case Expected::xdgDataHome:
                    return scratch / "xdg/Quorvane";
                case Expected::cloudDrive:
                    return cloud / "Quorvane";
            }
            return fs::path();
        }();
        const AppPaths paths(environment);
        EXPECT_EQ(paths.dataDirectory(), expected);
        EXPECT_TRUE(fs::is_directory(expected));
        EXPECT_EQ(paths.isICloudBacked(), c.expected == Expected::cloudDrive);
    }
}

TEST(AppPaths, DataDirectoryIsFixedAtFirstUse) {
    TemporaryFolder scratch;
    auto environment = makeEnvironment(scratch);
    const AppPaths paths(environment);
    const fs::path first = paths.dataDirectory();
    environment->variables["QUORVANE_DATA_DIR"] = (scratch / "later").native();
    EXPECT_EQ(paths.dataDirectory(), first);
}

// The real process environment, with HOME pointed at a scratch folder so nothing under the
// user's own home is touched.
class ProcessEnvironment : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
        ::setenv("HOME", scratch_.path().c_str(), 1);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name, value->c_str(), 1);
            } else {
                ::unsetenv(name);
            }
        }
    }

    static constexpr const char* kNames[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME",
                                             "QUORVANE_DATA_DIR", "QUORVANE_USE_ICLOUD"};
    TemporaryFolder scratch_;
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(ProcessEnvironment, DefaultDataDirectoryIsLocalShareQuorvane) {
    for (const char* xdgDataHome : {static_cast<const char*>(nullptr), "", "relative/data"}) {
        SCOPED_TRACE(xdgDataHome ? xdgDataHome : "(unset)");
        if (xdgDataHome) {
            ::setenv("XDG_DATA_HOME", xdgDataHome, 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        // The built default never asks for a cloud drive, and Linux has none anyway.
        const AppPaths paths(std::make_shared<ProcessAppPathsEnvironment>());
        EXPECT_EQ(paths.dataDirectory(), scratch_ / ".local/share/Quorvane");
        EXPECT_FALSE(paths.isICloudBacked());
        EXPECT_EQ(paths.preferencesFile(), scratch_ / ".config/Quorvane/preferences.json");
    }
}

TEST_F(ProcessEnvironment, PreferencesFollowXdgConfigHome) {
    ::setenv("XDG_CONFIG_HOME", (scratch_ / "config").c_str(), 1);
    const AppPaths paths(std::make_shared<ProcessAppPathsEnvironment>());
    EXPECT_EQ(paths.preferencesFile(), scratch_ / "config/Quorvane/preferences.json");
}

// Inside the environment's cloud drive by whole folder names; with no drive (as on Linux),
// nowhere, whatever the folders are called.
TEST(AppPaths, IsCloudPath) {
    struct Case {
        const char* name;
        CloudRoot cloudRoot;
        const char* path;  // "@" stands for the scratch folder
        bool expected;
    };
    const Case cases[] = {
        {"inside", CloudRoot::directory, "@/drive/Quorvane/Quorvane.sqlite", true},
        {"the root itself", CloudRoot::directory, "@/drive", true},
        {"through a dot-dot", CloudRoot::directory, "@/home/../drive/Quorvane", true},
        {"a sibling named alike", CloudRoot::directory, "@/drive2/Quorvane", false},
        {"outside", CloudRoot::directory, "@/home/.local/share/Quorvane", false},
        {"root not a directory", CloudRoot::plainFile, "@/drive/Quorvane", false},
        {"no drive", CloudRoot::none, "@/drive/Quorvane", false},
        {"another platform's names", CloudRoot::none,
         "@/Library/Mobile Documents/com~apple~CloudDocs/Quorvane", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder scratch;
        auto environment = makeEnvironment(scratch);
        if (c.cloudRoot == CloudRoot::directory) {
            fs::create_directories(scratch / "drive");
        } else if (c.cloudRoot == CloudRoot::plainFile) {
            writeFile(scratch / "drive", "");
        }
        if (c.cloudRoot != CloudRoot::none) {
            environment->cloudRoot = scratch / "drive";
        }
        const AppPaths paths(environment);
        const std::string path = c.path;
        EXPECT_EQ(paths.isCloudPath(scratch.path().native() + path.substr(1)), c.expected);
    }
    // The real process environment has no cloud drive.
    const AppPaths process(std::make_shared<ProcessAppPathsEnvironment>());
    EXPECT_FALSE(process.isCloudPath("/home/a/Library/Mobile Documents/com~apple~CloudDocs/Q"));
}

class AppPathsLayout : public ::testing::Test {
  protected:
    void SetUp() override {
        environment_ = makeEnvironment(scratch_);
        environment_->variables["QUORVANE_DATA_DIR"] = dataDirectory_.native();
    }

    TemporaryFolder scratch_;
    fs::path dataDirectory_ = scratch_ / "data";
    std::shared_ptr<FakeAppPathsEnvironment> environment_;
};

TEST_F(AppPathsLayout, AccountFoldersAndTopLevelLocations) {
    const AppPaths paths(environment_);
    EXPECT_EQ(paths.databaseURL(std::nullopt), dataDirectory_ / "Accounts/local/Quorvane.sqlite");
    EXPECT_EQ(paths.databaseURL("writer-42"),
              dataDirectory_ / "Accounts/writer-42/Quorvane.sqlite");
    EXPECT_TRUE(fs::is_directory(dataDirectory_ / "Accounts/local"));
    EXPECT_EQ(paths.databaseURL(), dataDirectory_ / "Quorvane.sqlite");
    EXPECT_EQ(paths.communityDataURL(), dataDirectory_ / "community.json");
    EXPECT_EQ(paths.backupsDirectory(), dataDirectory_ / "Backups");
    EXPECT_EQ(paths.exportsDirectory(), dataDirectory_ / "Exports");
    EXPECT_TRUE(fs::is_directory(dataDirectory_ / "Backups"));
    EXPECT_TRUE(fs::is_directory(dataDirectory_ / "Exports"));
}

TEST_F(AppPathsLayout, UnsafeAccountKeysStayInsideAccountsAndNeverCollide) {
    using namespace std::string_literals;
    const std::optional<std::string> keys[] = {
        std::nullopt,
        "local"s,
        ""s,
        "."s,
        ".."s,
        "a/../b"s,
        "../local"s,
        "/"s,
        "/etc"s,
        "a\0b"s,
        "a"s,
        "a/b"s,
        "a_b"s,
        "~a%2Fb"s,
        "~"s,
        "~~"s,
        "Grüße"s,
        std::string(200, 'k'),
        std::string(201, 'k'),
        std::string(10000, 'x'),
        std::string(10000, 'x') + "y",
        std::string(10000, '/'),
    };
    const AppPaths paths(environment_);
    const fs::path accounts = fs::canonical(paths.accountDataDirectory(std::nullopt).parent_path());
    std::set<std::string> names;
    for (const auto& key : keys) {
        SCOPED_TRACE(key ? "key of " + std::to_string(key->size()) + " bytes: " + key->substr(0, 20)
                         : "no key");
        const std::string name = AppPaths::accountFolderName(key);
        EXPECT_TRUE(names.insert(name).second) << "collides: " << name;
        EXPECT_LE(name.size(), 255U);
        EXPECT_EQ(name.find('/'), std::string::npos);
        EXPECT_EQ(name.find('\0'), std::string::npos);
        EXPECT_NE(name, ".");
        EXPECT_NE(name, "..");
        EXPECT_EQ(name == "local", !key.has_value());

        const fs::path folder = paths.accountDataDirectory(key);
        ASSERT_TRUE(fs::is_directory(folder));
        EXPECT_EQ(fs::canonical(folder).parent_path(), accounts);
    }
    // Every key made its own folder and nothing else appeared in the data directory.
    EXPECT_EQ(std::distance(fs::directory_iterator(accounts), fs::directory_iterator()),
              static_cast<std::ptrdiff_t>(std::size(keys)));
    EXPECT_EQ(std::distance(fs::directory_iterator(dataDirectory_), fs::directory_iterator()), 1);
}

TEST(AppPaths, OrdinaryAccountKeysKeepTheirName) {
    for (const char* key : {"alice", "Writer.Name-2_x", ".hidden", "..."}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(AppPaths::accountFolderName(std::string(key)), key);
    }
    EXPECT_EQ(AppPaths::accountFolderName(std::string("a/b")), "~a%2Fb");
}

class LegacyAdoption : public AppPathsLayout {
  protected:
    void SetUp() override {
        AppPathsLayout::SetUp();
        writeFile(dataDirectory_ / "Quorvane.sqlite", "main");
        writeFile(dataDirectory_ / "Quorvane.sqlite-wal", "wal");
        writeFile(dataDirectory_ / "Quorvane.sqlite-shm", "shm");
        writeFile(dataDirectory_ / "community.json", "community");
    }

    void expectAdoptedInto(const fs::path& folder) {
        EXPECT_EQ(readFile(folder / "Quorvane.sqlite"), "main");
        EXPECT_EQ(readFile(folder / "Quorvane.sqlite-wal"), "wal");
        EXPECT_EQ(readFile(folder / "Quorvane.sqlite-shm"), "shm");
        EXPECT_EQ(readFile(folder / "community.json"), "community");
        EXPECT_TRUE(fs::exists(dataDirectory_ / ".legacy-data-adopted"));
        // The legacy files stay where they were.
        EXPECT_EQ(readFile(dataDirectory_ / "Quorvane.sqlite-wal"), "wal");
    }

    static std::set<std::string> namesIn(const fs::path& folder) {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.insert(entry.path().filename().native());
        }
        return names;
    }
};

TEST_F(LegacyAdoption, FirstScopeTakesTheDatabaseWithItsCompanionsOnce) {
    const AppPaths paths(environment_);
    const fs::path database = paths.databaseURL(std::nullopt);
    expectAdoptedInto(database.parent_path());
    EXPECT_EQ(environment_->copies.load(), 4);

    EXPECT_EQ(paths.databaseURL(std::nullopt), database);
    const fs::path other = paths.databaseURL("second-account");
    EXPECT_TRUE(namesIn(other.parent_path()).empty());
    EXPECT_EQ(environment_->copies.load(), 4);
}

TEST_F(LegacyAdoption, FailedWalCopyLeavesNothingAndIsRetried) {
    environment_->failCopiesEndingWith = "-wal";
    const AppPaths paths(environment_);
    const fs::path database = paths.databaseURL(std::nullopt);
    EXPECT_TRUE(namesIn(database.parent_path()).empty());
    EXPECT_FALSE(fs::exists(dataDirectory_ / ".legacy-data-adopted"));

    environment_->failCopiesEndingWith.reset();
    EXPECT_EQ(paths.databaseURL(std::nullopt), database);
    expectAdoptedInto(database.parent_path());
    EXPECT_EQ(namesIn(database.parent_path()),
              (std::set<std::string>{"Quorvane.sqlite", "Quorvane.sqlite-wal",
                                     "Quorvane.sqlite-shm", "community.json"}));
}

TEST_F(LegacyAdoption, ExistingScopeDatabaseIsNeverReplaced) {
    writeFile(dataDirectory_ / "Accounts/local/Quorvane.sqlite", "own");
    writeFile(dataDirectory_ / "Accounts/local/community.json", "own community");
    const AppPaths paths(environment_);
    EXPECT_EQ(readFile(paths.databaseURL(std::nullopt)), "own");
    EXPECT_FALSE(fs::exists(dataDirectory_ / ".legacy-data-adopted"));
    EXPECT_FALSE(fs::exists(dataDirectory_ / "Accounts/local/Quorvane.sqlite-wal"));

    // The next scope without a database of its own adopts the data, but keeps a community
    // file it already has.
    writeFile(dataDirectory_ / "Accounts/next/community.json", "next community");
    const fs::path next = paths.databaseURL("next").parent_path();
    EXPECT_EQ(readFile(next / "Quorvane.sqlite"), "main");
    EXPECT_EQ(readFile(next / "community.json"), "next community");
}

TEST_F(LegacyAdoption, WithoutLegacyDatabaseNoMarkerIsWritten) {
    for (const char* name : {"Quorvane.sqlite", "Quorvane.sqlite-wal", "Quorvane.sqlite-shm"}) {
        fs::remove(dataDirectory_ / name);
    }
    const AppPaths paths(environment_);
    EXPECT_TRUE(namesIn(paths.databaseURL(std::nullopt).parent_path()).empty());
    EXPECT_FALSE(fs::exists(dataDirectory_ / ".legacy-data-adopted"));

    // Placed later (and without companions), it goes to the next scope that asks.
    writeFile(dataDirectory_ / "Quorvane.sqlite", "late");
    const fs::path folder = paths.databaseURL("later").parent_path();
    EXPECT_EQ(readFile(folder / "Quorvane.sqlite"), "late");
    EXPECT_FALSE(fs::exists(folder / "Quorvane.sqlite-wal"));
    EXPECT_TRUE(fs::exists(dataDirectory_ / ".legacy-data-adopted"));
}

class CloudMove : public ::testing::Test {
  protected:
    void SetUp() override {
        environment_ = makeEnvironment(scratch_);
        environment_->bundle.useCloudDrive = true;
        environment_->cloudRoot = scratch_ / "cloud";
        fs::create_directories(scratch_ / "cloud");
        writeFile(local_ / "Quorvane.sqlite", "main");
        writeFile(local_ / "Quorvane.sqlite-wal", "wal");
        writeFile(local_ / "Quorvane.sqlite-shm", "shm");
        writeFile(local_ / "community.json", "community");
    }

    TemporaryFolder scratch_;
    fs::path local_ = scratch_ / "home/.local/share/Quorvane";
    fs::path cloud_ = scratch_ / "cloud/Quorvane";
    std::shared_ptr<FakeAppPathsEnvironment> environment_;
};

TEST_F(CloudMove, CopiesTheLocalDatabaseAndKeepsIt) {
    writeFile(cloud_ / "community.json", "cloud community");
    EXPECT_EQ(AppPaths(environment_).dataDirectory(), cloud_);
    EXPECT_EQ(readFile(cloud_ / "Quorvane.sqlite"), "main");
    EXPECT_EQ(readFile(cloud_ / "Quorvane.sqlite-wal"), "wal");
    EXPECT_EQ(readFile(cloud_ / "Quorvane.sqlite-shm"), "shm");
    EXPECT_EQ(readFile(cloud_ / "community.json"), "cloud community");
    EXPECT_EQ(readFile(local_ / "Quorvane.sqlite"), "main");
}

TEST_F(CloudMove, CloudDatabaseAlreadyThereReceivesNothing) {
    writeFile(cloud_ / "Quorvane.sqlite", "cloud");
    EXPECT_EQ(AppPaths(environment_).dataDirectory(), cloud_);
    EXPECT_EQ(readFile(cloud_ / "Quorvane.sqlite"), "cloud");
    EXPECT_FALSE(fs::exists(cloud_ / "Quorvane.sqlite-wal"));
    EXPECT_FALSE(fs::exists(cloud_ / "community.json"));
}

TEST_F(CloudMove, FailedCopyLeavesNoDatabaseAndIsRetried) {
    environment_->failCopiesEndingWith = "-shm";
    EXPECT_EQ(AppPaths(environment_).dataDirectory(), cloud_);
    EXPECT_TRUE(fs::is_empty(cloud_));

    environment_->failCopiesEndingWith.reset();
    EXPECT_EQ(AppPaths(environment_).dataDirectory(), cloud_);
    EXPECT_EQ(readFile(cloud_ / "Quorvane.sqlite-wal"), "wal");
    EXPECT_EQ(readFile(cloud_ / "Quorvane.sqlite"), "main");
}

TEST(ConcurrencyAppPaths, ConcurrentScopesAdoptTheLegacyDataOnce) {
    TemporaryFolder scratch;
    auto environment = makeEnvironment(scratch);
    environment->variables["QUORVANE_DATA_DIR"] = (scratch / "data").native();
    writeFile(scratch / "data/Quorvane.sqlite", "main");
    const AppPaths paths(environment);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&paths, i] { paths.databaseURL("scope" + std::to_string(i)); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(environment->copies.load(), 1);
}

}  // namespace
}  // namespace lexmoor
