#include "cli/SiteRootOption.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/TempFolder.h"

namespace vr {
namespace {

struct RootCase {
    const char* value;
    const char* root;  // nullptr: refused
};

TEST(ParseSiteRoot, AcceptsSchemeHostAndPortOnly) {
    const RootCase cases[] = {
        {.value = "http://127.0.0.1:8134", .root = "http://127.0.0.1:8134"},
        {.value = "http://127.0.0.1:8134/", .root = "http://127.0.0.1:8134"},
        {.value = "http://example.org//", .root = "http://example.org"},
        {.value = "http://vstup.example-site.ua", .root = "http://vstup.example-site.ua"},
        {.value = "http://localhost:1", .root = "http://localhost:1"},
        {.value = "http://localhost:65535", .root = "http://localhost:65535"},
        {.value = "http://[::1]:8134", .root = "http://[::1]:8134"},
        {.value = "http://localhost:0", .root = nullptr},
        {.value = "http://localhost:65536", .root = nullptr},
        {.value = "http://localhost:", .root = nullptr},
        {.value = "http://localhost:80a", .root = nullptr},
        {.value = "http://", .root = nullptr},
        {.value = "http:///", .root = nullptr},
        {.value = "https://example.org", .root = nullptr},
        {.value = "ftp://example.org", .root = nullptr},
        {.value = "example.org", .root = nullptr},
        {.value = "http://example.org/2010", .root = nullptr},
        {.value = "http://example.org?x=1", .root = nullptr},
        {.value = "http://user@example.org", .root = nullptr},
        {.value = "http://exa mple.org", .root = nullptr},
        {.value = " http://example.org", .root = nullptr},
        {.value = "", .root = nullptr},
        // Anchored at both ends: a final line break is no part of a port or host.
        {.value = "http://127.0.0.1:8134\n", .root = nullptr},
        {.value = "http://127.0.0.1:8134/\n", .root = nullptr},
        {.value = "http://127.0.0.1\r", .root = nullptr},
        {.value = "http://127.0.0.1:8134 ", .root = nullptr},
        {.value = "HTTP://Example.org:81", .root = "HTTP://Example.org:81"},
        {.value = "http://intra_net:8080", .root = "http://intra_net:8080"},
        {.value = "http://-example.org", .root = nullptr},
        {.value = "http://example-.org", .root = nullptr},
        {.value = "http://a..b", .root = nullptr},
        {.value = "http://example.org.", .root = nullptr},
        {.value = "http://999.0.0.1", .root = nullptr},
        {.value = "http://127.0.0", .root = nullptr},
        {.value = "http://example.org#top", .root = nullptr},
        {.value = "http://example.org\\x", .root = nullptr},
        // IPv6 literals: the groups are counted, one "::" at most, no zone.
        {.value = "http://[:]:1", .root = nullptr},
        {.value = "http://[::]:1", .root = "http://[::]:1"},
        {.value = "http://[::ffff:127.0.0.1]", .root = "http://[::ffff:127.0.0.1]"},
        {.value = "http://[1:2:3:4:5:6:7:8]", .root = "http://[1:2:3:4:5:6:7:8]"},
        {.value = "http://[1:2:3:4:5:6:7:8:9]", .root = nullptr},
        {.value = "http://[1::2::3]", .root = nullptr},
        {.value = "http://[12345::1]", .root = nullptr},
        {.value = "http://[fe80::1%25eth0]", .root = nullptr},
        {.value = "http://[::1", .root = nullptr},
        {.value = "http://::1", .root = nullptr},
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

// Each run in turn, on one settings file: what it was given and what it uses.
TEST(SiteRootToUse, TheLastRootGivenIsRememberedAndTheCommandLineWins) {
    test::TempFolder folder;
    QSettings settings(QString::fromStdString((folder.path() / "vrediteli.ini").string()),
                       QSettings::IniFormat);
    struct Run {
        std::optional<std::string> given;
        const char* uses;
    };
    const Run runs[] = {
        {.given = std::nullopt, .uses = "http://127.0.0.1:8134"},  // nothing remembered yet
        {.given = "http://vstup.example.org", .uses = "http://vstup.example.org"},
        {.given = std::nullopt, .uses = "http://vstup.example.org"},
        {.given = "http://127.0.0.1:9000", .uses = "http://127.0.0.1:9000"},
        {.given = std::nullopt, .uses = "http://127.0.0.1:9000"},
    };
    for (const Run& run : runs) {
        EXPECT_EQ(SiteRootToUse(run.given, settings), run.uses);
    }
    // A remembered value that is no site root (edited by hand, or let through by an older,
    // looser check) is ignored as if none were remembered.
    for (const char* stored : {"file:///etc", "http://127.0.0.1:9000\n", "http://[:]:1"}) {
        settings.setValue(QStringLiteral("siteRoot"), QString::fromUtf8(stored));
        EXPECT_EQ(SiteRootToUse(std::nullopt, settings), "http://127.0.0.1:8134") << stored;
    }
}

}  // namespace
}  // namespace vr
