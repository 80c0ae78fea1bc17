#include "tracking/linux/DesktopEntry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lexmoor {
namespace {

TEST(DesktopEntry, ReadsTheMainGroupWithEscapesAndLocales) {
    const auto entry = DesktopEntry::parse(
        "# comment\n"
        "\n"
        "[Desktop Entry]\n"
        "Type = Application\n"
        "Name=Writer\n"
        "Name[de]=Textverarbeitung\n"
        "Name[de_AT]=Schreiber\n"
        "Name[sr@latin]=Pisac\n"
        "Comment=Tab\\there\\sand\\\\slash\\;kept\n"
        "Hidden=true\n"
        "NoDisplay=yes\n"
        "\n"
        "[Desktop Action new]\n"
        "Name=New Document\n"
        "Exec=ignored\n");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->value("Type"), "Application");
    EXPECT_EQ(entry->value("Exec"), std::nullopt);
    EXPECT_EQ(entry->value("Comment"), "Tab\there and\\slash\\;kept");
    EXPECT_EQ(entry->booleanValue("Hidden"), true);
    EXPECT_EQ(entry->booleanValue("NoDisplay"), std::nullopt);
    EXPECT_EQ(entry->booleanValue("Missing"), std::nullopt);

    const struct {
        std::string locale;
        std::string name;
    } cases[] = {
        {"", "Writer"},
        {"C", "Writer"},
        {"C.UTF-8", "Writer"},
        {"en_US.UTF-8", "Writer"},
        {"de_DE.UTF-8", "Textverarbeitung"},
        {"de_AT.UTF-8", "Schreiber"},
        {"de_AT.UTF-8@euro", "Schreiber"},
        {"sr_RS@latin", "Pisac"},
        {"sr_RS", "Writer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(entry->localizedValue("Name", c.locale), c.name);
    }
}

TEST(DesktopEntry, RefusesWhatIsNotADesktopEntry) {
    const std::string cases[] = {
        "",
        "Name=No group\n[Desktop Entry]\nType=Application\n",
        "[Other Group]\nName=x\n",
        "[Desktop Entry]\nthis line has no equals sign\n",
        "[Desktop Entry]\nName[=x\n",
        "[Desktop Entry]\nBad Key=x\n",
        "[Desktop Entry]\nName=\xff\xfe\n",
        "[Desktop Entry]\nName=x\n[Desktop Entry]\nName=y\n",
        "[Desktop Entry\nName=x\n",
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(DesktopEntry::parse(text));
    }
}

TEST(DesktopEntry, ExecArgumentsAndProgram) {
    const struct {
        std::string exec;
        std::optional<std::vector<std::string>> arguments;
        std::optional<std::string> program;
        // What follows the program.
        std::optional<std::vector<std::string>> programArguments;
    } cases[] = {
        {"libreoffice --writer %U", std::vector<std::string>{"libreoffice", "--writer", "%U"},
         "libreoffice", std::vector<std::string>{"--writer", "%U"}},
        {"\"/opt/My App/app\" --x", std::vector<std::string>{"/opt/My App/app", "--x"},
         "/opt/My App/app", std::vector<std::string>{"--x"}},
        {"env BAMF_DESKTOP_FILE_HINT=/x.desktop /snap/bin/firefox %u",
         std::vector<std::string>{"env", "BAMF_DESKTOP_FILE_HINT=/x.desktop", "/snap/bin/firefox",
                                  "%u"},
         "/snap/bin/firefox", std::vector<std::string>{"%u"}},
        {"\"unterminated", std::nullopt, std::nullopt, std::nullopt},
        {"", std::vector<std::string>{}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exec);
        const auto entry = DesktopEntry::parse("[Desktop Entry]\nExec=" + c.exec + "\n");
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->execArguments(), c.arguments);
        EXPECT_EQ(entry->execProgram(), c.program);
        EXPECT_EQ(entry->execProgramArguments(), c.programArguments);
    }
}

TEST(DesktopEntry, QuotedExecArgumentsReadBackUnchanged) {
    const std::string paths[] = {
        "/usr/bin/quorvane",
        "/home/a b/My Apps/quorvane",
        "/home/\"q\"/$HOME/`x`/back\\slash/100%/quorvane",
        "/opt/Åsa/quorvane",
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        const auto quoted = DesktopEntry::quoteExecArgument(path);
        ASSERT_TRUE(quoted);
        const auto entry = DesktopEntry::parse("[Desktop Entry]\nExec=" + *quoted + "\n");
        ASSERT_TRUE(entry);
        // Field codes are the launcher's business: "%%" stands for "%".
        std::string expected = path;
        for (std::size_t at = expected.find('%'); at != std::string::npos;
             at = expected.find('%', at + 2)) {
            expected.insert(at, "%");
        }
        EXPECT_EQ(entry->execArguments(), std::vector<std::string>{expected});
    }
    EXPECT_EQ(DesktopEntry::quoteExecArgument("a\\b$"), R"("a\\\\b\\$")");
    EXPECT_EQ(DesktopEntry::quoteExecArgument("/tmp/line\nfeed"), std::nullopt);
    EXPECT_EQ(DesktopEntry::quoteExecArgument("/tmp/tab\there"), std::nullopt);
}

}  // namespace
}  // namespace lexmoor
