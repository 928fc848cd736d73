/*
 * Runs a table of strings through eng::IsWebLink, each with the answer it must give.
 */
#include <gtest/gtest.h>

#include "platform/services/WebLink.h"

TEST(WebLinkTest, OnlyHttpAndHttpsCountAsWebLinks) {
    struct Case {
        const char* link;
        bool web;
    };
    // The scheme may be in capitals; a link with no host, or with a blank or line break in it, is
    // refused.
    const Case cases[] = {
        {"https://example.test/a?b=c&d=e", true},
        {"HTTP://example.test", true},
        {"http://127.0.0.1:8080/x", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-help", false},
        {"--version https://example.test", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.test/a b", false},
        {"https://example.test/\nrm", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eng::IsWebLink(c.link), c.web) << c.link;
}
