/*
 * Checks how the text of an address becomes a host, a port and a request target, and the helpers
 * that work on those parts. Most of the checks come from a table: every row is resolved by
 * ResolveHttpAddress, either alone or against one shared previous address, and must give either
 * the three parts or one exact error text. The tests after the table cover the Host header value,
 * the directory of a target and the removal of dot segments. No network is used, and the tests
 * share only constant data.
 */
#include "site/HttpAddress.h"

#include <gtest/gtest.h>

namespace vr {
namespace {

// One row of the table. A non-empty `error` means the address must be refused, and then host, port
// and target are not compared; the refused rows leave them empty or 0.
struct AddressCase {
    const char* name;
    std::string text;
    // Whether kPrevious is passed as the address loaded before; otherwise the resolver gets a null
    // pointer, which stands for no previous page.
    bool withPrevious;
    // Expected: host, port and target, or the error.
    std::string host;
    int port;
    std::string target;
    std::string error;
};

// The base of every relative row. Its query holds slashes on purpose: the directory has to be
// "/2010/lists/", taken from the path alone, while a search for the last slash of the whole target
// would end inside the query. The capital in "Site.org" shows that the host is carried over
// unchanged.
const HttpAddress kPrevious{"Site.org", 8134, "/2010/lists/a.html?back=/q/"};

// Absolute rows keep their dot segments, and so do rooted relative ones ("/a/../b.html" stays as
// it is). Only a path joined to the previous directory is reduced: "../c/d.html?x=1" becomes
// "/2010/lists/../c/d.html", then "/2010/c/d.html", and the query is put back untouched. Surplus
// ".." segments stop at the root, so "../../../x.html" gives "/x.html". An empty address or a lone
// query resolves to the directory, not to the previous page.
const AddressCase kAddressCases[] = {
    {.name = "Plain",
     .text = "http://example.org/2010/i2010i134.html",
     .withPrevious = false,
     .host = "example.org",
     .port = 80,
     .target = "/2010/i2010i134.html",
     .error = ""},
    {.name = "SchemeAnyCaseHostCaseKept",
     .text = "HTTP://Example.ORG:8080/a?b=c",
     .withPrevious = false,
     .host = "Example.ORG",
     .port = 8080,
     .target = "/a?b=c",
     .error = ""},
    {.name = "NoPath",
     .text = "http://example.org",
     .withPrevious = false,
     .host = "example.org",
     .port = 80,
     .target = "/",
     .error = ""},
    {.name = "QueryWithoutPath",
     .text = "http://example.org?x=1",
     .withPrevious = false,
     .host = "example.org",
     .port = 80,
     .target = "/?x=1",
     .error = ""},
    {.name = "Port80Given",
     .text = "http://example.org:80/",
     .withPrevious = false,
     .host = "example.org",
     .port = 80,
     .target = "/",
     .error = ""},
    {.name = "RawSpaceAndHighBytes",
     .text = "http://example.org/a b/\xC0\xFF.html?q=\xE0 1",
     .withPrevious = false,
     .host = "example.org",
     .port = 80,
     .target = "/a b/\xC0\xFF.html?q=\xE0 1",
     .error = ""},
    {.name = "DotSegmentsKept",
     .text = "http://example.org/a/./b/../c.html",
     .withPrevious = false,
     .host = "example.org",
     .port = 80,
     .target = "/a/./b/../c.html",
     .error = ""},
    {.name = "FragmentDropped",
     .text = "http://example.org/x.html?y=1#part",
     .withPrevious = false,
     .host = "example.org",
     .port = 80,
     .target = "/x.html?y=1",
     .error = ""},
    {.name = "BackslashesAreSlashes",
     .text = "http:\\\\example.org\\dir\\x.html",
     .withPrevious = false,
     .host = "example.org",
     .port = 80,
     .target = "/dir/x.html",
     .error = ""},
    {.name = "Ipv6Literal",
     .text = "http://[::1]:8080/x",
     .withPrevious = false,
     .host = "[::1]",
     .port = 8080,
     .target = "/x",
     .error = ""},
    {.name = "Https",
     .text = "https://example.org/",
     .withPrevious = false,
     .host = "",
     .port = 0,
     .target = "",
     .error = "only http:// addresses can be loaded"},
    {.name = "OtherScheme",
     .text = "ftp://example.org/",
     .withPrevious = false,
     .host = "",
     .port = 0,
     .target = "",
     .error = "only http:// addresses can be loaded"},
    {.name = "EmptyHost",
     .text = "http:///x",
     .withPrevious = false,
     .host = "",
     .port = 0,
     .target = "",
     .error = "the address has no valid host name"},
    {.name = "EmptyHostWithPort",
     .text = "http://:8080/x",
     .withPrevious = false,
     .host = "",
     .port = 0,
     .target = "",
     .error = "the address has no valid host name"},
    {.name = "PortTooLarge",
     .text = "http://example.org:99999/",
     .withPrevious = false,
     .host = "",
     .port = 0,
     .target = "",
     .error = "the address has no valid port"},
    {.name = "PortZero",
     .text = "http://example.org:0/",
     .withPrevious = false,
     .host = "",
     .port = 0,
     .target = "",
     .error = "the address has no valid port"},
    {.name = "PortEmpty",
     .text = "http://example.org:/",
     .withPrevious = false,
     .host = "",
     .port = 0,
     .target = "",
     .error = "the address has no valid port"},
    {.name = "PortNotANumber",
     .text = "http://example.org:8a/",
     .withPrevious = false,
     .host = "",
     .port = 0,
     .target = "",
     .error = "the address has no valid port"},
    {.name = "SpaceInHost",
     .text = "http://ex ample.org/",
     .withPrevious = false,
     .host = "",
     .port = 0,
     .target = "",
     .error = "the address has no valid host name"},
    {.name = "UserName",
     .text = "http://user@example.org/",
     .withPrevious = false,
     .host = "",
     .port = 0,
     .target = "",
     .error = "user names in addresses are not supported"},
    {.name = "CrLfInTarget",
     .text = "http://example.org/a\r\nX-Injected: 1",
     .withPrevious = false,
     .host = "",
     .port = 0,
     .target = "",
     .error = "the address holds a line break or a NUL character"},
    {.name = "LfInTarget",
     .text = "http://example.org/a\nb",
     .withPrevious = false,
     .host = "",
     .port = 0,
     .target = "",
     .error = "the address holds a line break or a NUL character"},
    {.name = "NulInTarget",
     .text = std::string("http://example.org/a\0b", 22),
     .withPrevious = false,
     .host = "",
     .port = 0,
     .target = "",
     .error = "the address holds a line break or a NUL character"},
    {.name = "RelativeWithoutPrevious",
     .text = "/2010/b.html",
     .withPrevious = false,
     .host = "",
     .port = 0,
     .target = "",
     .error = "the address names no host and no page was loaded before"},
    {.name = "RelativeRooted",
     .text = "/2010/b.html",
     .withPrevious = true,
     .host = "Site.org",
     .port = 8134,
     .target = "/2010/b.html",
     .error = ""},
    {.name = "RelativeRootedKeepsDots",
     .text = "/a/../b.html",
     .withPrevious = true,
     .host = "Site.org",
     .port = 8134,
     .target = "/a/../b.html",
     .error = ""},
    {.name = "RelativeToDirectory",
     .text = "c.html",
     .withPrevious = true,
     .host = "Site.org",
     .port = 8134,
     .target = "/2010/lists/c.html",
     .error = ""},
    {.name = "RelativeUp",
     .text = "../c/d.html?x=1",
     .withPrevious = true,
     .host = "Site.org",
     .port = 8134,
     .target = "/2010/c/d.html?x=1",
     .error = ""},
    {.name = "RelativeNotAboveRoot",
     .text = "../../../x.html",
     .withPrevious = true,
     .host = "Site.org",
     .port = 8134,
     .target = "/x.html",
     .error = ""},
    {.name = "RelativeDotAndSpace",
     .text = "./e f.html",
     .withPrevious = true,
     .host = "Site.org",
     .port = 8134,
     .target = "/2010/lists/e f.html",
     .error = ""},
    {.name = "RelativeBackslash",
     .text = "sub\\g.html",
     .withPrevious = true,
     .host = "Site.org",
     .port = 8134,
     .target = "/2010/lists/sub/g.html",
     .error = ""},
    {.name = "RelativeQueryOnly",
     .text = "?page=2",
     .withPrevious = true,
     .host = "Site.org",
     .port = 8134,
     .target = "/2010/lists/?page=2",
     .error = ""},
    {.name = "RelativeEmpty",
     .text = "",
     .withPrevious = true,
     .host = "Site.org",
     .port = 8134,
     .target = "/2010/lists/",
     .error = ""},
    {.name = "RelativeFragment",
     .text = "x.html#top",
     .withPrevious = true,
     .host = "Site.org",
     .port = 8134,
     .target = "/2010/lists/x.html",
     .error = ""},
    {.name = "RelativeQueryDotsKept",
     .text = "x.html?a=../b",
     .withPrevious = true,
     .host = "Site.org",
     .port = 8134,
     .target = "/2010/lists/x.html?a=../b",
     .error = ""},
};

class AddressResolution : public testing::TestWithParam<AddressCase> {};

// Runs once for each row of kAddressCases.
TEST_P(AddressResolution, Resolves) {
    const AddressCase& c = GetParam();
    const ResolvedAddress resolved =
        ResolveHttpAddress(c.text, c.withPrevious ? &kPrevious : nullptr);
    // A refused address ends the test here, since its other parts have no expected values.
    if (!c.error.empty()) {
        EXPECT_FALSE(resolved.ok);
        EXPECT_EQ(resolved.error, c.error);
        return;
    }
    // ASSERT rather than EXPECT, because the parts of a failed result say nothing; the error text
    // is printed to show why the address was refused.
    ASSERT_TRUE(resolved.ok) << resolved.error;
    EXPECT_EQ(resolved.address.host, c.host);
    EXPECT_EQ(resolved.address.port, c.port);
    EXPECT_EQ(resolved.address.target, c.target);
}

// The row's name becomes part of the test name, so names must be unique and made of letters,
// digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Cases, AddressResolution, testing::ValuesIn(kAddressCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Port 80 is the default of http and is left out, while any other port follows the host after a
// colon. The host keeps its case, and an IPv6 literal keeps its brackets, without which its own
// colons would run into that of the port.
TEST(HostHeaderValue, PortOnlyWhenNot80) {
    EXPECT_EQ(HostHeaderValue({"example.org", 80, "/"}), "example.org");
    EXPECT_EQ(HostHeaderValue({"Example.org", 8080, "/"}), "Example.org:8080");
    EXPECT_EQ(HostHeaderValue({"127.0.0.1", 8134, "/"}), "127.0.0.1:8134");
    EXPECT_EQ(HostHeaderValue({"[::1]", 81, "/"}), "[::1]:81");
}

// The query is cut off before the last slash is looked for: "/a/b.html?x=/y/z" gives "/a/", not
// "/a/b.html?x=/y/". The result keeps its closing slash, so a relative name can be appended
// directly.
TEST(TargetDirectory, UpToTheLastSlashOfThePath) {
    EXPECT_EQ(TargetDirectory("/a/b.html?x=/y/z"), "/a/");
    EXPECT_EQ(TargetDirectory("/"), "/");
    EXPECT_EQ(TargetDirectory("/a/b/"), "/a/b/");
    EXPECT_EQ(TargetPath("/a/b.html?x=/y"), "/a/b.html");
}

// In "/a/b/c/./../../g" the "." disappears and the two ".." take away "c" and then "b", which
// leaves "/a/g". A dot segment at the end leaves a closing slash.
TEST(RemoveDotSegments, AppliesDotsAndDoubleDots) {
    EXPECT_EQ(RemoveDotSegments("/a/b/c/./../../g"), "/a/g");
    EXPECT_EQ(RemoveDotSegments("/../x"), "/x");
    EXPECT_EQ(RemoveDotSegments("/a/.."), "/");
    EXPECT_EQ(RemoveDotSegments("/a/b/."), "/a/b/");
    // The empty segment between the two slashes counts as a segment of its own: ".." removes just
    // "b", and the double slash stays.
    EXPECT_EQ(RemoveDotSegments("/a//b/../c"), "/a//c");
    // Only a segment that is exactly ".." goes up; "..b" is an ordinary name.
    EXPECT_EQ(RemoveDotSegments("/a/..b/c"), "/a/..b/c");
}

}  // namespace
}  // namespace vr
