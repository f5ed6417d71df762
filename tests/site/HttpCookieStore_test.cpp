#include <gtest/gtest.h>

#include "site/CookieStore.h"
#include "text/Cp1251.h"

namespace vr {
namespace {

constexpr std::time_t kNow = 1'700'000'000;  // 2023-11-14

struct CookieCase {
    const char* name;
    std::vector<std::string> setCookies;  // Set-Cookie values, answered for site.org/2010/x.html
    std::string host;                     // the later request
    std::string path;
    std::string expected;  // its Cookie line
};

const CookieCase kCookieCases[] = {
    {"SentBackToTheSameDirectory", {"a=1"}, "site.org", "/2010/y.html", "a=1"},
    {"DefaultPathIsTheDirectory", {"a=1"}, "site.org", "/other.html", ""},
    {"DirectoryPrefixIsNoMatch", {"a=1"}, "site.org", "/20100/y.html", ""},
    {"PathRootEverywhere", {"a=1; Path=/"}, "site.org", "/other.html", "a=1"},
    {"PathAttributeHonoured", {"a=1; Path=/2010/lists"}, "site.org", "/2010/x.html", ""},
    {"PathAttributeMatches", {"a=1; Path=/2010/lists"}, "site.org", "/2010/lists/z.html", "a=1"},
    {"RelativePathAttributeGivesDefault", {"a=1; Path=lists"}, "site.org", "/2010/q", "a=1"},
    {"OtherHostGetsNothing", {"a=1; Path=/"}, "other.org", "/", ""},
    {"HostLetterCaseIgnored", {"a=1; Path=/"}, "SITE.Org", "/", "a=1"},
    {"HostOnlyNotForSubdomains", {"a=1; Path=/"}, "www.site.org", "/", ""},
    {"BlanksTrimmed", {"  a = 1 ; Path = / "}, "site.org", "/", "a=1"},
    {"JoinedBySemicolonSpace", {"a=1; Path=/", "b=2; Path=/"}, "site.org", "/", "a=1; b=2"},
    {"LongerPathFirst", {"a=1; Path=/", "b=2; Path=/2010"}, "site.org", "/2010/z", "b=2; a=1"},
    {"SameNameAndPathReplaced",
     {"a=1; Path=/", "b=2; Path=/", "a=9; Path=/"},
     "site.org",
     "/",
     "a=9; b=2"},
    {"SameNameOtherPathKept",
     {"a=1; Path=/", "a=2; Path=/2010"},
     "site.org",
     "/2010/z",
     "a=2; a=1"},
    {"MaxAgeZeroDropsIt", {"a=1; Path=/", "a=1; Path=/; Max-Age=0"}, "site.org", "/", ""},
    {"NegativeMaxAgeDropsIt", {"a=1; Path=/; max-age=-5"}, "site.org", "/", ""},
    {"ExpiresInThePastDropsIt",
     {"a=1; Path=/", "b=2; Path=/", "a=x; Path=/; Expires=Thu, 01 Jan 1970 00:00:00 GMT"},
     "site.org",
     "/",
     "b=2"},
    {"ExpiresInTheFutureKept",
     {"a=1; Path=/; Expires=Fri, 01 Jan 2100 00:00:00 GMT"},
     "site.org",
     "/",
     "a=1"},
    {"MaxAgeWinsOverExpires",
     {"a=1; Path=/; Expires=Thu, 01 Jan 1970 00:00:00 GMT; Max-Age=100"},
     "site.org",
     "/",
     "a=1"},
    {"UnreadableExpiresIgnored", {"a=1; Path=/; Expires=someday"}, "site.org", "/", "a=1"},
    {"DomainCoversSubdomains", {"a=1; Path=/; Domain=site.org"}, "www.site.org", "/", "a=1"},
    {"DomainLeadingDot", {"a=1; Path=/; Domain=.Site.org"}, "site.org", "/", "a=1"},
    {"ForeignDomainRefused", {"a=1; Path=/; Domain=other.org"}, "other.org", "/", ""},
    {"ForeignDomainRefusedForItsHostToo", {"a=1; Path=/; Domain=other.org"}, "site.org", "/", ""},
    {"DomainNotOnADotBoundary", {"a=1; Path=/; Domain=ite.org"}, "site.org", "/", ""},
    {"SubdomainOfRequestRefused", {"a=1; Path=/; Domain=www.site.org"}, "www.site.org", "/", ""},
    {"NoEqualsSignIgnored", {"lonely", "b=2; Path=/"}, "site.org", "/", "b=2"},
    {"EmptyNameIgnored", {"=x; Path=/"}, "site.org", "/", ""},
    {"EmptyValueKept", {"a=; Path=/"}, "site.org", "/", "a="},
    {"ControlCharacterRefused", {std::string("a=1\x01x; Path=/")}, "site.org", "/", ""},
    {"SecureFlagIgnored", {"a=1; Path=/; Secure; HttpOnly"}, "site.org", "/", "a=1"},
    {"ValueWithEqualsSign", {"a=b=c; Path=/"}, "site.org", "/", "a=b=c"},
};

class CookieCases : public testing::TestWithParam<CookieCase> {};

TEST_P(CookieCases, CookieLine) {
    const CookieCase& c = GetParam();
    CookieStore store;
    for (const std::string& value : c.setCookies) {
        store.Store(value, false, "site.org", "/2010/x.html", kNow);
    }
    EXPECT_EQ(store.HeaderFor(c.host, c.path, kNow), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CookieCases, testing::ValuesIn(kCookieCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CookieStore, ExpiresDuringTheRun) {
    CookieStore store;
    store.Store("a=1; Path=/; Max-Age=60", false, "site.org", "/", kNow);
    EXPECT_EQ(store.HeaderFor("site.org", "/", kNow + 59), "a=1");
    EXPECT_EQ(store.HeaderFor("site.org", "/", kNow + 60), "");
}

TEST(CookieStore, SetCookie2CarriesSeveralCookies) {
    CookieStore store;
    store.Store("a=\"x,y\"; Version=\"1\"; Path=\"/\", b=2; Version=1; Path=/", true, "site.org",
                "/2010/x.html", kNow);
    EXPECT_EQ(store.HeaderFor("site.org", "/", kNow), "a=\"x,y\"; b=2");
}

TEST(CookieStore, Windows1251ValueKeptAsBytes) {
    CookieStore store;
    const std::string value = Utf8ToCp1251("город=Київ");
    store.Store(value + "; Path=/", false, "site.org", "/", kNow);
    EXPECT_EQ(store.HeaderFor("site.org", "/", kNow), value);
}

TEST(CookieStore, OversizedCookieRefused) {
    CookieStore store;
    // Name and value together: 4096 bytes pass, 4097 do not.
    store.Store("a=" + std::string(4095, 'v') + "; Path=/", false, "site.org", "/", kNow);
    store.Store("b=" + std::string(4096, 'v') + "; Path=/", false, "site.org", "/", kNow);
    const std::string line = store.HeaderFor("site.org", "/", kNow);
    EXPECT_EQ(line.size(), 4097u);
    EXPECT_TRUE(line.starts_with("a=vvv"));
}

TEST(CookieStore, StaysSmallDroppingTheOldest) {
    CookieStore store;
    for (int i = 0; i < 301; ++i) {
        store.Store("c" + std::to_string(i) + "=1; Path=/", false, "site.org", "/", kNow);
    }
    EXPECT_EQ(store.Size(), 300u);
    const std::string line = store.HeaderFor("site.org", "/", kNow);
    EXPECT_TRUE(line.starts_with("c1=1; c2=1; ")) << line.substr(0, 40);
    EXPECT_TRUE(line.ends_with("; c300=1"));
}

}  // namespace
}  // namespace vr
