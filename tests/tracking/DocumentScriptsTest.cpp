#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fakes/CapturingLogSink.h"
#include "fakes/FakeApplicationLocatorBackend.h"
#include "fakes/ScriptedExecutor.h"
#include "tracking/adapters/PagesAdapter.h"
#include "tracking/adapters/WordAdapter.h"

namespace lexmoor {
namespace {

using Listing = std::vector<std::pair<int, std::string>>;

// Lines with their leading spaces, joined by line feeds with none after the last.
std::string join(const Listing& listing) {
    std::string text;
    for (const auto& [spaces, line] : listing) {
        if (!text.empty()) {
            text += '\n';
        }
        text += std::string(static_cast<std::size_t>(spaces), ' ') + line;
    }
    return text;
}

TEST(DocumentScripts, TextsMatchTheListingsByteForByte) {
    const std::string answer =
        R"(return dName & "|||" & dPath & "|||" & (wc as string) & "|||" & (cc as string))";
    const struct {
        std::string name;
        std::string_view text;
        Listing listing;
    } cases[] = {
        {"Word active document",
         WordAdapter::activeDocumentScript,
         {{0, R"(tell application "Microsoft Word")"},
          {4, R"(if (count of documents) is 0 then return "NO_DOC")"},
          {4, "set d to active document"},
          {4, "set dName to name of d"},
          {4, "set dPath to full name of d"},
          {4, "set wc to compute statistics d statistic statistic words"},
          {4, "set cc to compute statistics d statistic statistic characters"},
          {4, answer},
          {0, "end tell"}}},
        {"Pages active document",
         PagesAdapter::activeDocumentScript,
         {{0, R"(tell application "Pages")"},
          {4, R"(if (count of documents) is 0 then return "NO_DOC")"},
          {4, "set d to front document"},
          {4, "set dName to name of d"},
          {4, R"(set dPath to "")"},
          {4, "try"},
          {8, "set dPath to POSIX path of (file of d as alias)"},
          {4, "end try"},
          {4, "set wc to count of words of body text of d"},
          {4, "set cc to count of characters of body text of d"},
          {4, answer},
          {0, "end tell"}}},
        {"Word open documents",
         WordAdapter::openDocumentsScript,
         {{0, R"(tell application "Microsoft Word")"},
          {4, R"(set output to "")"},
          {4, "repeat with d in documents"},
          {8, R"(set output to output & (name of d) & "|||" & (full name of d) & linefeed)"},
          {4, "end repeat"},
          {4, "return output"},
          {0, "end tell"}}},
        {"Word probe",
         WordAdapter::probeScript,
         {{0, R"(tell application "Microsoft Word")"},
          {4, R"(if (count of documents) is 0 then return "NO_DOC")"},
          {4, "set d to active document"},
          {4, "return (compute statistics d statistic statistic words) as string"},
          {0, "end tell"}}},
        {"Pages probe",
         PagesAdapter::probeScript,
         {{0, R"(tell application "Pages")"},
          {4, R"(if (count of documents) is 0 then return "NO_DOC")"},
          {4, "return (count of words of body text of front document) as string"},
          {0, "end tell"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text, join(c.listing));
    }
}

TEST(DocumentScripts, CountFields) {
    const struct {
        std::string field;
        std::optional<std::int64_t> count;
    } cases[] = {
        {"1200", 1200},
        {" \t1200 \t", 1200},
        {"+12", 12},
        {"-3", -3},
        {"0", 0},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-3", std::nullopt},
        {"++3", std::nullopt},
        {"12.0", std::nullopt},
        {"x", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"12\n", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(AppleScriptAdapter::parseCount(c.field), c.count);
    }
}

TEST(DocumentScripts, ParsingDocumentLines) {
    const ActiveDocumentInfo chapter{.displayName = "Chapter",
                                     .stableIdentifier = "/Users/a/Chapter.docx",
                                     .filePath = "/Users/a/Chapter.docx",
                                     .wordCount = 1200,
                                     .characterCount = 6400};
    const struct {
        std::string name;
        std::string line;
        std::optional<ActiveDocumentInfo> word;
        std::optional<ActiveDocumentInfo> pages;
    } cases[] = {
        {"four fields", "Chapter|||/Users/a/Chapter.docx|||1200|||6400", chapter, chapter},
        {"untrimmed path, bad count", "Chapter||| 1200 |||x|||6400",
         ActiveDocumentInfo{.displayName = "Chapter",
                            .stableIdentifier = " 1200 ",
                            .filePath = " 1200 ",
                            .characterCount = 6400},
         ActiveDocumentInfo{.displayName = "Chapter",
                            .stableIdentifier = " 1200 ",
                            .filePath = " 1200 ",
                            .characterCount = 6400}},
        {"never saved", "Untitled||||||0|||0",
         ActiveDocumentInfo{.displayName = "Untitled", .wordCount = 0, .characterCount = 0},
         ActiveDocumentInfo{.displayName = "Untitled", .wordCount = 0, .characterCount = 0}},
        {"two fields", " Notes |||/n",
         ActiveDocumentInfo{.displayName = " Notes ", .stableIdentifier = "/n", .filePath = "/n"},
         ActiveDocumentInfo{.displayName = " Notes ", .stableIdentifier = "/n", .filePath = "/n"}},
        {"three fields", "A|||/a|||5",
         ActiveDocumentInfo{.displayName = "A", .stableIdentifier = "/a", .filePath = "/a"},
         ActiveDocumentInfo{.displayName = "A", .stableIdentifier = "/a", .filePath = "/a"}},
        {"five fields", "A|||/a|||1|||2|||3|||9",
         ActiveDocumentInfo{.displayName = "A",
                            .stableIdentifier = "/a",
                            .filePath = "/a",
                            .wordCount = 1,
                            .characterCount = 2,
                            .pageCount = 3},
         ActiveDocumentInfo{.displayName = "A",
                            .stableIdentifier = "/a",
                            .filePath = "/a",
                            .wordCount = 1,
                            .characterCount = 2}},
        {"empty name", "|||/a|||1|||2", std::nullopt, std::nullopt},
        {"one field", "Chapter", std::nullopt, std::nullopt},
        {"no document with a space", "NO_DOC ", std::nullopt, std::nullopt},
        {"four bars split once from the left", "A||||b",
         ActiveDocumentInfo{.displayName = "A", .stableIdentifier = "|b", .filePath = "|b"},
         ActiveDocumentInfo{.displayName = "A", .stableIdentifier = "|b", .filePath = "|b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WordAdapter::parseDocumentLine(c.line, true), c.word);
        EXPECT_EQ(PagesAdapter::parseDocumentLine(c.line), c.pages);
    }
    EXPECT_EQ(WordAdapter::parseDocumentLine("A|||/a|||1|||2|||3", false),
              (ActiveDocumentInfo{.displayName = "A", .stableIdentifier = "/a", .filePath = "/a"}));
}

class DocumentAdapterTest : public ::testing::Test {
  protected:
    fakes::ScopedApplicationLocator locator;
    std::shared_ptr<fakes::ScriptedExecutor> executor = std::make_shared<fakes::ScriptedExecutor>();
    WordAdapter word{"com.microsoft.Word", executor};
    PagesAdapter pages{"com.apple.iWork.Pages", executor};
    fakes::CapturingLogSink::Scope logs;
};

TEST_F(DocumentAdapterTest, NothingIsSentWhileTheApplicationIsNotRunning) {
    executor->answers[std::string(WordAdapter::activeDocumentScript)] =
        std::optional<std::string>("A|||/a|||1|||2");
    EXPECT_EQ(word.activeDocument(), std::nullopt);
    EXPECT_TRUE(word.openDocuments().empty());
    EXPECT_EQ(pages.activeDocument(), std::nullopt);
    EXPECT_TRUE(executor->sent.empty());
}

TEST_F(DocumentAdapterTest, AnswersOfTheActiveDocumentScripts) {
    locator.backend().setRunning("com.microsoft.Word", true);
    locator.backend().setRunning("com.apple.iWork.Pages", true);
    const std::string wordScript(WordAdapter::activeDocumentScript);
    const std::string pagesScript(PagesAdapter::activeDocumentScript);
    const struct {
        std::string name;
        fakes::ScriptedExecutor::Answer answer;
        std::optional<ActiveDocumentInfo> document;
        std::string logged;
    } cases[] = {
        {"document", std::optional<std::string>("A|||/a|||1|||2|||3"),
         ActiveDocumentInfo{.displayName = "A",
                            .stableIdentifier = "/a",
                            .filePath = "/a",
                            .wordCount = 1,
                            .characterCount = 2},
         ""},
        {"no document", std::optional<std::string>("NO_DOC"), std::nullopt, ""},
        {"no answer", std::optional<std::string>(), std::nullopt, ""},
        {"denied", ScriptError::permissionDenied(), std::nullopt, "permissionDenied"},
        {"failed", ScriptError::executionFailed(-600), std::nullopt, "executionFailed(-600)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logs.sink().clear();
        executor->answers[wordScript] = c.answer;
        executor->answers[pagesScript] = c.answer;
        auto wordDocument = c.document;
        if (wordDocument) {
            wordDocument->pageCount = 3;
        }
        EXPECT_EQ(word.activeDocument(), wordDocument);
        EXPECT_EQ(pages.activeDocument(), c.document);
        const auto entries = logs.sink().entries();
        if (c.logged.empty()) {
            EXPECT_TRUE(entries.empty());
        } else {
            ASSERT_EQ(entries.size(), 2u);
            EXPECT_EQ(entries[0].message, "Word active document unavailable: " + c.logged);
            EXPECT_EQ(entries[1].message, "Pages active document unavailable: " + c.logged);
            EXPECT_EQ(entries[0].category, "integrations");
        }
    }
    EXPECT_EQ(executor->sent.back(), pagesScript);
}

TEST_F(DocumentAdapterTest, WordOpenDocuments) {
    locator.backend().setRunning("com.microsoft.Word", true);
    const std::string script(WordAdapter::openDocumentsScript);
    executor->answers[script] =
        std::optional<std::string>("A|||/a\n|||/skipped\n\nB|||/b|||5|||6\n");
    EXPECT_EQ(word.openDocuments(),
              (std::vector<ActiveDocumentInfo>{
                  {.displayName = "A", .stableIdentifier = "/a", .filePath = "/a"},
                  {.displayName = "B", .stableIdentifier = "/b", .filePath = "/b"}}));
    executor->answers[script] = ScriptError::executionFailed(-1);
    EXPECT_TRUE(word.openDocuments().empty());
    executor->answers[script] = std::optional<std::string>();
    EXPECT_TRUE(word.openDocuments().empty());
    EXPECT_TRUE(pages.openDocuments().empty());
    // Open documents fail quietly.
    EXPECT_TRUE(logs.sink().entries().empty());
}

}  // namespace
}  // namespace lexmoor
