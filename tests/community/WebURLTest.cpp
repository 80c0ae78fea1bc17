#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "community/WebURL.h"

namespace lexmoor {
namespace {

TEST(WebURL, PassesOnlyWebAddresses) {
    struct Row {
        std::string text;
        bool accepted;
    };
    const Row rows[] = {
        {"https://a.example/x", true},
        {"HTTP://a.example", true},
        {"hTTpS://a.example:8443/path?q=1#top", true},
        {"http://user:pass@a.example/", true},
        {"http://[::1]:8080/", true},
        {"https://b\xc3\xbc"
         "cher.example/",
         true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"quorvane://u/x", false},
        {"mailto:a@b.example", false},
        {"ftp://a.example/", false},
        {"https://", false},
        {"https:///path", false},
        {"https://user@/", false},
        {"https://:443/", false},
        {"https:a.example", false},
        {"https//a.example", false},
        {"//a.example", false},
        {"a.example", false},
        {"", false},
        {" https://a.example", false},
        {"https://a.example ", false},
        {"https://a.exa mple", false},
        {"https://a.example/\t", false},
        {"https://a.example/\n", false},
        {std::string("https://a.example/\0x", 20), false},
        {"https://a.example/\x7f", false},
        {"https://a.example/\xc2\xa0", false},
        {"https://a.example/\xc2\x85", false},
        {"https://a.example:80x/", false},
        {"http://[::1/", false},
        {"https+x://a.example", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const auto url = webURL(row.text);
        EXPECT_EQ(url.has_value(), row.accepted);
        if (url) {
            EXPECT_EQ(*url, row.text);
        }
    }
}

}  // namespace
}  // namespace lexmoor
