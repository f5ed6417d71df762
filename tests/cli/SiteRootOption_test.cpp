/*
 * Checks how the address of a site is accepted, chosen for a run and kept between runs.
 * ParseSiteRoot is driven by a table of independent values, while the tests on SiteRootToUse and
 * RememberSite each work on one QSettings object over an ini file in a temporary folder. In those
 * two, the rows build on what earlier rows stored, so their order is part of the test. Values are
 * also written straight to the settings keys, to see that reading checks them again.
 */
#include "cli/SiteRootOption.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/TempFolder.h"

namespace vr {
namespace {

// One value and the exact text expected back, so a row also fixes what the parser may change in an
// accepted value.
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
        {.value = "https://example.org", .root = "https://example.org"},
        {.value = "HTTPS://Example.org:8443/", .root = "HTTPS://Example.org:8443"},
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
            // ASSERT, not EXPECT, because the next line dereferences the optional; a failure here
            // ends the test and leaves the later rows unchecked.
            ASSERT_TRUE(root.has_value()) << c.value;
            EXPECT_EQ(*root, QString::fromUtf8(c.root)) << c.value;
        }
    }
}

// The built-in default has to pass the same check as a typed value and come back unchanged. The
// address is spelled out, so changing the constant means changing this test and the expected
// defaults below.
TEST(ParseSiteRoot, DefaultIsAccepted) {
    EXPECT_EQ(ParseSiteRoot(QString::fromLatin1(kDefaultSiteRoot)),
              QStringLiteral("http://127.0.0.1:8134"));
}

// Each run in turn, on one settings file: what the window remembered, what the run was given
// and what it uses.
TEST(SiteRootToUse, TheRootTheWindowRememberedIsUsedAndTheCommandLineWins) {
    // Declared before the settings and so destroyed after them: QSettings writes pending changes
    // in its destructor and still needs the folder then.
    test::TempFolder folder;
    QSettings settings(QString::fromStdString((folder.path() / "vrediteli.ini").string()),
                       QSettings::IniFormat);
    struct Run {
        const char* remembered;  // by the window before the run; nullptr: nothing new
        // nullopt stands for a run with no root on its command line.
        std::optional<std::string> given;
        const char* uses;
    };
    // The fourth run stores a root with a final slash and gets it back without one. The fifth
    // overrides it with port 9000, and the sixth is back at the fourth's root, which shows that an
    // override is never stored.
    const Run runs[] = {
        {.remembered = nullptr, .given = std::nullopt, .uses = "http://127.0.0.1:8134"},
        {.remembered = nullptr,
         .given = "http://vstup.example.org",
         .uses = "http://vstup.example.org"},
        // The root given before was not remembered.
        {.remembered = nullptr, .given = std::nullopt, .uses = "http://127.0.0.1:8134"},
        {.remembered = "https://vstup.example.org/",
         .given = std::nullopt,
         .uses = "https://vstup.example.org"},
        {.remembered = nullptr, .given = "http://127.0.0.1:9000", .uses = "http://127.0.0.1:9000"},
        {.remembered = nullptr, .given = std::nullopt, .uses = "https://vstup.example.org"},
    };
    for (const Run& run : runs) {
        if (run.remembered != nullptr) {
            // Stops at once if nothing was stored, since this row and the later ones would then be
            // compared with the wrong remembered root.
            ASSERT_TRUE(RememberSite({.root = run.remembered, .access = {}}, settings));
        }
        EXPECT_EQ(SiteRootToUse(run.given, settings), run.uses);
    }
    // A remembered value that is no site root (edited by hand, or let through by an older,
    // looser check) is ignored as if none were remembered.
    for (const char* stored : {"file:///etc", "http://127.0.0.1:9000\n", "http://[:]:1"}) {
        // Set by key because RememberSite refuses a value that is no root. The key must be the one
        // SiteRootToUse reads: under another name the https root from the loop would still be
        // found and the check would fail.
        settings.setValue(QStringLiteral("siteRoot"), QString::fromUtf8(stored));
        EXPECT_EQ(SiteRootToUse(std::nullopt, settings), "http://127.0.0.1:8134") << stored;
    }
}

// Writing and reading go through the same QSettings object, so this covers the keys and the
// conversion of values, not reopening the file.
TEST(RememberSite, TheSiteComesBackAsItWasRemembered) {
    test::TempFolder folder;
    QSettings settings(QString::fromStdString((folder.path() / "vrediteli.ini").string()),
                       QSettings::IniFormat);
    struct Case {
        SiteSettings site;
        bool written;
        // Kept apart from the site given, because after a refusal the settings must still hold the
        // previous row's site.
        SiteSettings readBack;
    };
    const SiteSettings own{
        .root = "https://vstup.example.org:8443",
        .access = {.caFile = "/home/ivan/vstup-ca.pem",
                   .proxy = {.mode = ProxyChoice::Mode::Given, .url = "proxy.school.ua:3128"}}};
    // Its empty CA file and proxy address follow a row that filled both, so a write that skipped
    // empty fields would leave the old values behind and fail here.
    const SiteSettings direct{
        .root = "http://127.0.0.1:9000",
        .access = {.caFile = "", .proxy = {.mode = ProxyChoice::Mode::Direct, .url = ""}}};
    const Case cases[] = {
        {.site = own, .written = true, .readBack = own},
        {.site = direct, .written = true, .readBack = direct},
        // No site root: nothing is written, the last one stays.
        {.site = {.root = "ftp://x", .access = {}}, .written = false, .readBack = direct},
    };
    for (const Case& c : cases) {
        // Names the row in each failure message, as the checks below print only the values.
        SCOPED_TRACE(c.site.root);
        EXPECT_EQ(RememberSite(c.site, settings), c.written);
        const SiteSettings read = RememberedSite(settings);
        // Compared field by field, so a field added to SiteSettings is not covered until it gets a
        // line here.
        EXPECT_EQ(read.root, c.readBack.root);
        EXPECT_EQ(read.access.caFile, c.readBack.access.caFile);
        EXPECT_EQ(read.access.proxy.mode, c.readBack.access.proxy.mode);
        EXPECT_EQ(read.access.proxy.url, c.readBack.access.proxy.url);
    }
    // A proxy edited by hand into no proxy address reads as the environment's proxies.
    settings.setValue(QStringLiteral("proxyMode"), QStringLiteral("given"));
    // The loop left the direct mode stored, so the mode is set to "given" as well as the address.
    settings.setValue(QStringLiteral("proxyUrl"), QStringLiteral("ftp://x"));
    // The expected mode differs from both the "given" just written and the direct one stored
    // before, so a leftover value cannot satisfy it.
    EXPECT_EQ(RememberedSite(settings).access.proxy.mode, ProxyChoice::Mode::FromEnvironment);
}

}  // namespace
}  // namespace vr
