#include "cli/SiteRootOption.h"

#include <gtest/gtest.h>

namespace vr {
namespace {

struct RootCase {
    const char* value;
    const char* root;  // nullptr: refused
};

TEST(ParseSiteRoot, AcceptsSchemeHostAndPortOnly) {
    const RootCase cases[] = {
        {"http://127.0.0.1:8134", "http://127.0.0.1:8134"},
        {"http://127.0.0.1:8134/", "http://127.0.0.1:8134"},
        {"http://example.org//", "http://example.org"},
        {"http://vstup.example-site.ua", "http://vstup.example-site.ua"},
        {"http://localhost:1", "http://localhost:1"},
        {"http://localhost:65535", "http://localhost:65535"},
        {"http://[::1]:8134", "http://[::1]:8134"},
        {"http://localhost:0", nullptr},
        {"http://localhost:65536", nullptr},
        {"http://localhost:", nullptr},
        {"http://localhost:80a", nullptr},
        {"http://", nullptr},
        {"http:///", nullptr},
        {"https://example.org", nullptr},
        {"ftp://example.org", nullptr},
        {"example.org", nullptr},
        {"http://example.org/2010", nullptr},
        {"http://example.org?x=1", nullptr},
        {"http://user@example.org", nullptr},
        {"http://exa mple.org", nullptr},
        {" http://example.org", nullptr},
        {"", nullptr},
    };
    for (const RootCase& c : cases) {
        const std::optional<QString> root = ParseSiteRoot(QString::fromUtf8(c.value));
        if (c.root == nullptr) {
            EXPECT_FALSE(root.has_value()) << c.value;
        } else {
            ASSERT_TRUE(root.has_value()) << c.value;
            EXPECT_EQ(*root, QString::fromUtf8(c.root)) << c.value;
        }
    }
}

TEST(ParseSiteRoot, DefaultIsAccepted) {
    EXPECT_EQ(ParseSiteRoot(QString::fromLatin1(kDefaultSiteRoot)),
              QStringLiteral("http://127.0.0.1:8134"));
}

}  // namespace
}  // namespace vr
