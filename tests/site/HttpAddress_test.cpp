#include "site/HttpAddress.h"

#include <gtest/gtest.h>

namespace vr {
namespace {

struct AddressCase {
    const char* name;
    std::string text;
    bool withPrevious;
    // Expected: host, port and target, or the error.
    std::string host;
    int port;
    std::string target;
    std::string error;
};

const HttpAddress kPrevious{"Site.org", 8134, "/2010/lists/a.html?back=/q/"};

const AddressCase kAddressCases[] = {
    {"Plain", "http://example.org/2010/i2010i134.html", false, "example.org", 80,
     "/2010/i2010i134.html", ""},
    {"SchemeAnyCaseHostCaseKept", "HTTP://Example.ORG:8080/a?b=c", false, "Example.ORG", 8080,
     "/a?b=c", ""},
    {"NoPath", "http://example.org", false, "example.org", 80, "/", ""},
    {"QueryWithoutPath", "http://example.org?x=1", false, "example.org", 80, "/?x=1", ""},
    {"Port80Given", "http://example.org:80/", false, "example.org", 80, "/", ""},
    {"RawSpaceAndHighBytes", "http://example.org/a b/\xC0\xFF.html?q=\xE0 1", false, "example.org",
     80, "/a b/\xC0\xFF.html?q=\xE0 1", ""},
    {"DotSegmentsKept", "http://example.org/a/./b/../c.html", false, "example.org", 80,
     "/a/./b/../c.html", ""},
    {"FragmentDropped", "http://example.org/x.html?y=1#part", false, "example.org", 80,
     "/x.html?y=1", ""},
    {"BackslashesAreSlashes", "http:\\\\example.org\\dir\\x.html", false, "example.org", 80,
     "/dir/x.html", ""},
    {"Ipv6Literal", "http://[::1]:8080/x", false, "[::1]", 8080, "/x", ""},
    {"Https", "https://example.org/", false, "", 0, "", "only http:// addresses can be loaded"},
    {"OtherScheme", "ftp://example.org/", false, "", 0, "", "only http:// addresses can be loaded"},
    {"EmptyHost", "http:///x", false, "", 0, "", "the address has no valid host name"},
    {"EmptyHostWithPort", "http://:8080/x", false, "", 0, "", "the address has no valid host name"},
    {"PortTooLarge", "http://example.org:99999/", false, "", 0, "",
     "the address has no valid port"},
    {"PortZero", "http://example.org:0/", false, "", 0, "", "the address has no valid port"},
    {"PortEmpty", "http://example.org:/", false, "", 0, "", "the address has no valid port"},
    {"PortNotANumber", "http://example.org:8a/", false, "", 0, "", "the address has no valid port"},
    {"SpaceInHost", "http://ex ample.org/", false, "", 0, "", "the address has no valid host name"},
    {"UserName", "http://user@example.org/", false, "", 0, "",
     "user names in addresses are not supported"},
    {"CrLfInTarget", "http://example.org/a\r\nX-Injected: 1", false, "", 0, "",
     "the address holds a line break or a NUL character"},
    {"LfInTarget", "http://example.org/a\nb", false, "", 0, "",
     "the address holds a line break or a NUL character"},
    {"NulInTarget", std::string("http://example.org/a\0b", 22), false, "", 0, "",
     "the address holds a line break or a NUL character"},
    {"RelativeWithoutPrevious", "/2010/b.html", false, "", 0, "",
     "the address names no host and no page was loaded before"},
    {"RelativeRooted", "/2010/b.html", true, "Site.org", 8134, "/2010/b.html", ""},
    {"RelativeRootedKeepsDots", "/a/../b.html", true, "Site.org", 8134, "/a/../b.html", ""},
    {"RelativeToDirectory", "c.html", true, "Site.org", 8134, "/2010/lists/c.html", ""},
    {"RelativeUp", "../c/d.html?x=1", true, "Site.org", 8134, "/2010/c/d.html?x=1", ""},
    {"RelativeNotAboveRoot", "../../../x.html", true, "Site.org", 8134, "/x.html", ""},
    {"RelativeDotAndSpace", "./e f.html", true, "Site.org", 8134, "/2010/lists/e f.html", ""},
    {"RelativeBackslash", "sub\\g.html", true, "Site.org", 8134, "/2010/lists/sub/g.html", ""},
    {"RelativeQueryOnly", "?page=2", true, "Site.org", 8134, "/2010/lists/?page=2", ""},
    {"RelativeEmpty", "", true, "Site.org", 8134, "/2010/lists/", ""},
    {"RelativeFragment", "x.html#top", true, "Site.org", 8134, "/2010/lists/x.html", ""},
    {"RelativeQueryDotsKept", "x.html?a=../b", true, "Site.org", 8134, "/2010/lists/x.html?a=../b",
     ""},
};

class AddressResolution : public testing::TestWithParam<AddressCase> {};

TEST_P(AddressResolution, Resolves) {
    const AddressCase& c = GetParam();
    const ResolvedAddress resolved =
        ResolveHttpAddress(c.text, c.withPrevious ? &kPrevious : nullptr);
    if (!c.error.empty()) {
        EXPECT_FALSE(resolved.ok);
        EXPECT_EQ(resolved.error, c.error);
        return;
    }
    ASSERT_TRUE(resolved.ok) << resolved.error;
    EXPECT_EQ(resolved.address.host, c.host);
    EXPECT_EQ(resolved.address.port, c.port);
    EXPECT_EQ(resolved.address.target, c.target);
}

INSTANTIATE_TEST_SUITE_P(Cases, AddressResolution, testing::ValuesIn(kAddressCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HostHeaderValue, PortOnlyWhenNot80) {
    EXPECT_EQ(HostHeaderValue({"example.org", 80, "/"}), "example.org");
    EXPECT_EQ(HostHeaderValue({"Example.org", 8080, "/"}), "Example.org:8080");
    EXPECT_EQ(HostHeaderValue({"127.0.0.1", 8134, "/"}), "127.0.0.1:8134");
    EXPECT_EQ(HostHeaderValue({"[::1]", 81, "/"}), "[::1]:81");
}

TEST(TargetDirectory, UpToTheLastSlashOfThePath) {
    EXPECT_EQ(TargetDirectory("/a/b.html?x=/y/z"), "/a/");
    EXPECT_EQ(TargetDirectory("/"), "/");
    EXPECT_EQ(TargetDirectory("/a/b/"), "/a/b/");
    EXPECT_EQ(TargetPath("/a/b.html?x=/y"), "/a/b.html");
}

TEST(RemoveDotSegments, AppliesDotsAndDoubleDots) {
    EXPECT_EQ(RemoveDotSegments("/a/b/c/./../../g"), "/a/g");
    EXPECT_EQ(RemoveDotSegments("/../x"), "/x");
    EXPECT_EQ(RemoveDotSegments("/a/.."), "/");
    EXPECT_EQ(RemoveDotSegments("/a/b/."), "/a/b/");
    EXPECT_EQ(RemoveDotSegments("/a//b/../c"), "/a//c");
    EXPECT_EQ(RemoveDotSegments("/a/..b/c"), "/a/..b/c");
}

}  // namespace
}  // namespace vr
