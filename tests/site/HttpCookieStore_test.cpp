/*
 * Checks which cookies a store accepts, which request gets them back, and what is dropped when
 * space runs out. A table covers single rules: each row feeds header values to a new store and
 * compares the Cookie line for one later request. The separate tests after it cover what needs
 * several steps, such as expiry, size limits and the order of removal. The caller passes the time
 * to each call, so no test waits or reads the clock.
 */
#include <gtest/gtest.h>

#include "site/CookieStore.h"
#include "text/Cp1251.h"

namespace vr {
namespace {

// A fixed time keeps the dated cases stable: 1970 is past and 2100 is future whenever the tests
// are run.
constexpr std::time_t kNow = 1'700'000'000;  // 2023-11-14

// A row of the table. Designated initializers must follow the order of the fields, so a new field
// has to be placed with the existing rows in mind.
struct CookieCase {
    const char* name;
    // Stored in this order, which matters: a later value may replace or delete an earlier one, and
    // the order also decides places in the line.
    std::vector<std::string> setCookies;  // Set-Cookie values, answered for /2010/x.html ...
    // Has a default because most cases are set by site.org; only cases about other kinds of host
    // name it.
    std::string setHost = "site.org";     // ... on this host
    std::string host;                     // the later request
    std::string path;
    // Empty means that no cookie may be sent for that request.
    std::string expected;  // its Cookie line
};

const CookieCase kCookieCases[] = {
    {.name = "SentBackToTheSameDirectory",
     .setCookies = {"a=1"},
     .host = "site.org",
     .path = "/2010/y.html",
     .expected = "a=1"},
    {.name = "DefaultPathIsTheDirectory",
     .setCookies = {"a=1"},
     .host = "site.org",
     .path = "/other.html",
     .expected = ""},
    {.name = "DirectoryPrefixIsNoMatch",
     .setCookies = {"a=1"},
     .host = "site.org",
     .path = "/20100/y.html",
     .expected = ""},
    {.name = "PathRootEverywhere",
     .setCookies = {"a=1; Path=/"},
     .host = "site.org",
     .path = "/other.html",
     .expected = "a=1"},
    {.name = "PathAttributeHonoured",
     .setCookies = {"a=1; Path=/2010/lists"},
     .host = "site.org",
     .path = "/2010/x.html",
     .expected = ""},
    {.name = "PathAttributeMatches",
     .setCookies = {"a=1; Path=/2010/lists"},
     .host = "site.org",
     .path = "/2010/lists/z.html",
     .expected = "a=1"},
    {.name = "RelativePathAttributeGivesDefault",
     .setCookies = {"a=1; Path=lists"},
     .host = "site.org",
     .path = "/2010/q",
     .expected = "a=1"},
    {.name = "OtherHostGetsNothing",
     .setCookies = {"a=1; Path=/"},
     .host = "other.org",
     .path = "/",
     .expected = ""},
    {.name = "HostLetterCaseIgnored",
     .setCookies = {"a=1; Path=/"},
     .host = "SITE.Org",
     .path = "/",
     .expected = "a=1"},
    {.name = "HostOnlyNotForSubdomains",
     .setCookies = {"a=1; Path=/"},
     .host = "www.site.org",
     .path = "/",
     .expected = ""},
    {.name = "BlanksTrimmed",
     .setCookies = {"  a = 1 ; Path = / "},
     .host = "site.org",
     .path = "/",
     .expected = "a=1"},
    {.name = "JoinedBySemicolonSpace",
     .setCookies = {"a=1; Path=/", "b=2; Path=/"},
     .host = "site.org",
     .path = "/",
     .expected = "a=1; b=2"},
    {.name = "LongerPathFirst",
     .setCookies = {"a=1; Path=/", "b=2; Path=/2010"},
     .host = "site.org",
     .path = "/2010/z",
     .expected = "b=2; a=1"},
    {.name = "SameNameAndPathReplaced",
     .setCookies = {"a=1; Path=/", "b=2; Path=/", "a=9; Path=/"},
     .host = "site.org",
     .path = "/",
     .expected = "a=9; b=2"},
    {.name = "SameNameOtherPathKept",
     .setCookies = {"a=1; Path=/", "a=2; Path=/2010"},
     .host = "site.org",
     .path = "/2010/z",
     .expected = "a=2; a=1"},
    {.name = "MaxAgeZeroDropsIt",
     .setCookies = {"a=1; Path=/", "a=1; Path=/; Max-Age=0"},
     .host = "site.org",
     .path = "/",
     .expected = ""},
    {.name = "NegativeMaxAgeDropsIt",
     .setCookies = {"a=1; Path=/; max-age=-5"},
     .host = "site.org",
     .path = "/",
     .expected = ""},
    {.name = "ExpiresInThePastDropsIt",
     .setCookies = {"a=1; Path=/", "b=2; Path=/",
                    "a=x; Path=/; Expires=Thu, 01 Jan 1970 00:00:00 GMT"},
     .host = "site.org",
     .path = "/",
     .expected = "b=2"},
    {.name = "ExpiresInTheFutureKept",
     .setCookies = {"a=1; Path=/; Expires=Fri, 01 Jan 2100 00:00:00 GMT"},
     .host = "site.org",
     .path = "/",
     .expected = "a=1"},
    {.name = "MaxAgeWinsOverExpires",
     .setCookies = {"a=1; Path=/; Expires=Thu, 01 Jan 1970 00:00:00 GMT; Max-Age=100"},
     .host = "site.org",
     .path = "/",
     .expected = "a=1"},
    {.name = "UnreadableExpiresIgnored",
     .setCookies = {"a=1; Path=/; Expires=someday"},
     .host = "site.org",
     .path = "/",
     .expected = "a=1"},
    {.name = "DomainCoversSubdomains",
     .setCookies = {"a=1; Path=/; Domain=site.org"},
     .host = "www.site.org",
     .path = "/",
     .expected = "a=1"},
    {.name = "DomainLeadingDot",
     .setCookies = {"a=1; Path=/; Domain=.Site.org"},
     .host = "site.org",
     .path = "/",
     .expected = "a=1"},
    {.name = "ForeignDomainRefused",
     .setCookies = {"a=1; Path=/; Domain=other.org"},
     .host = "other.org",
     .path = "/",
     .expected = ""},
    {.name = "ForeignDomainRefusedForItsHostToo",
     .setCookies = {"a=1; Path=/; Domain=other.org"},
     .host = "site.org",
     .path = "/",
     .expected = ""},
    {.name = "DomainNotOnADotBoundary",
     .setCookies = {"a=1; Path=/; Domain=ite.org"},
     .host = "site.org",
     .path = "/",
     .expected = ""},
    {.name = "SubdomainOfRequestRefused",
     .setCookies = {"a=1; Path=/; Domain=www.site.org"},
     .host = "www.site.org",
     .path = "/",
     .expected = ""},
    {.name = "BareTopLevelDomainRefused",
     .setCookies = {"a=1; Path=/; Domain=org", "b=2; Path=/"},
     .host = "site.org",
     .path = "/",
     .expected = "b=2"},
    {.name = "BareTopLevelDomainWithDotRefused",
     .setCookies = {"a=1; Path=/; Domain=.ORG"},
     .host = "other.org",
     .path = "/",
     .expected = ""},
    // Domains under which unrelated sites live come from the public-suffix list.
    {.name = "PublicSuffixRefused",
     .setCookies = {"a=1; Path=/; Domain=co.uk"},
     .setHost = "shop.co.uk",
     .host = "bank.co.uk",
     .path = "/",
     .expected = ""},
    {.name = "PublicSuffixRefusedForItsSetterToo",
     .setCookies = {"a=1; Path=/; Domain=.CO.UK", "b=2; Path=/"},
     .setHost = "shop.co.uk",
     .host = "shop.co.uk",
     .path = "/",
     .expected = "b=2"},
    {.name = "DomainUnderAPublicSuffixCoversItsSubdomains",
     .setCookies = {"a=1; Path=/; Domain=example.co.uk"},
     .setHost = "shop.example.co.uk",
     .host = "www.example.co.uk",
     .path = "/",
     .expected = "a=1"},
    {.name = "HostingSuffixRefused",
     .setCookies = {"a=1; Path=/; Domain=github.io"},
     .setHost = "shop.github.io",
     .host = "bank.github.io",
     .path = "/",
     .expected = ""},
    {.name = "PlainHostKeepsItsDomainForItself",
     .setCookies = {"a=1; Path=/; Domain=intranet"},
     .setHost = "intranet",
     .host = "intranet",
     .path = "/",
     .expected = "a=1"},
    {.name = "PlainHostDomainNotForOthers",
     .setCookies = {"a=1; Path=/; Domain=intranet"},
     .setHost = "intranet",
     .host = "www.intranet",
     .path = "/",
     .expected = ""},
    {.name = "IpAddressAsItsOwnDomain",
     .setCookies = {"a=1; Path=/; Domain=127.0.0.1"},
     .setHost = "127.0.0.1",
     .host = "127.0.0.1",
     .path = "/",
     .expected = "a=1"},
    {.name = "IpAddressDomainNotForOtherAddresses",
     .setCookies = {"a=1; Path=/; Domain=0.0.1", "b=2; Path=/; Domain=127.0.0.1"},
     .setHost = "127.0.0.1",
     .host = "10.0.0.1",
     .path = "/",
     .expected = ""},
    {.name = "NoEqualsSignIgnored",
     .setCookies = {"lonely", "b=2; Path=/"},
     .host = "site.org",
     .path = "/",
     .expected = "b=2"},
    {.name = "EmptyNameIgnored",
     .setCookies = {"=x; Path=/"},
     .host = "site.org",
     .path = "/",
     .expected = ""},
    {.name = "EmptyValueKept",
     .setCookies = {"a=; Path=/"},
     .host = "site.org",
     .path = "/",
     .expected = "a="},
    {.name = "ControlCharacterRefused",
     .setCookies = {std::string("a=1\x01x; Path=/")},
     .host = "site.org",
     .path = "/",
     .expected = ""},
    {.name = "SecureFlagIgnored",
     .setCookies = {"a=1; Path=/; Secure; HttpOnly"},
     .host = "site.org",
     .path = "/",
     .expected = "a=1"},
    {.name = "ValueWithEqualsSign",
     .setCookies = {"a=b=c; Path=/"},
     .host = "site.org",
     .path = "/",
     .expected = "a=b=c"},
};

// Empty fixture that ties the cookie table to its own test suite.
class CookieCases : public testing::TestWithParam<CookieCase> {};

// Stores every value of the row and then asks once for the line. A refused cookie is noticed only
// by its absence, so some rows add a second, valid one to show that the store still works.
TEST_P(CookieCases, CookieLine) {
    const CookieCase& c = GetParam();
    CookieStore store;
    for (const std::string& value : c.setCookies) {
        // The false marks an ordinary Set-Cookie value holding one cookie. The page path is the
        // same for all rows and gives the default path /2010.
        store.Store(value, false, c.setHost, "/2010/x.html", kNow);
    }
    // Asks at the same moment the cookies were set, so Max-Age=0 must count as expired at once,
    // with no second in between.
    EXPECT_EQ(store.HeaderFor(c.host, c.path, kNow), c.expected);
}

// The row's name ends up in the test name, so it has to be unique and purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(Cases, CookieCases, testing::ValuesIn(kCookieCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A domain without a dot is accepted only when it equals the host, in any letter case, and then
// serves that host alone. Domain=com sent by site.com is a different name, so the whole cookie is
// refused.
TEST(CookieStore, DomainWithoutDotOnlyForTheHostOfThatName) {
    CookieStore store;
    store.Store("a=1; Path=/; Domain=LocalHost", false, "localhost", "/", kNow);
    store.Store("b=2; Path=/; Domain=com", false, "site.com", "/", kNow);
    EXPECT_EQ(store.HeaderFor("localhost", "/", kNow), "a=1");
    // Although Domain was given, it must not widen the cookie to subdomains when the name has no
    // dot.
    EXPECT_EQ(store.HeaderFor("www.localhost", "/", kNow), "");
    EXPECT_EQ(store.HeaderFor("site.com", "/", kNow), "");
    EXPECT_EQ(store.HeaderFor("other.com", "/", kNow), "");
    // Shows that the "com" cookie was never stored; the empty lines above would also be seen if it
    // were kept and merely not sent.
    EXPECT_EQ(store.Size(), 1u);
}

// Expiry is decided when the line is asked for, against the time passed in, without another Store
// call.
TEST(CookieStore, ExpiresDuringTheRun) {
    CookieStore store;
    store.Store("a=1; Path=/; Max-Age=60", false, "site.org", "/", kNow);
    EXPECT_EQ(store.HeaderFor("site.org", "/", kNow + 59), "a=1");
    // Max-Age=60 gives seconds 0 to 59; at exactly 60 the cookie is already gone.
    EXPECT_EQ(store.HeaderFor("site.org", "/", kNow + 60), "");
}

// The true flag selects the form in which one header carries several cookies separated by commas.
TEST(CookieStore, SetCookie2CarriesSeveralCookies) {
    CookieStore store;
    // The comma inside "x,y" is quoted and must not split the cookie. The quotes stay in the value
    // but are removed from the path: if "/" were not understood, the default /2010 would apply and
    // the request for / would get no such cookie. Version is treated as an attribute and not sent.
    store.Store("a=\"x,y\"; Version=\"1\"; Path=\"/\", b=2; Version=1; Path=/", true, "site.org",
                "/2010/x.html", kNow);
    EXPECT_EQ(store.HeaderFor("site.org", "/", kNow), "a=\"x,y\"; b=2");
}

// Name and value both hold Cyrillic letters, one byte each in Windows-1251. They must come back as
// the same bytes, neither refused as control characters nor converted to UTF-8.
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
    // One byte of name and 4096 of value make 4097, so this one is refused and must not push out
    // the first.
    store.Store("b=" + std::string(4096, 'v') + "; Path=/", false, "site.org", "/", kNow);
    const std::string line = store.HeaderFor("site.org", "/", kNow);
    // The name, the equals sign and 4095 bytes of value: the equals sign is sent but does not
    // count towards the limit of 4096.
    EXPECT_EQ(line.size(), 4097u);
    EXPECT_TRUE(line.starts_with("a=vvv"));
}

TEST(CookieStore, LineBoundIsExact) {
    CookieStore store;
    // Each cookie stays below the limit for a single one, at 4091 and 4087 bytes of name and
    // value, so only the limit on the whole line is at work here.
    const std::string a = "a=" + std::string(4090, 'x');
    const std::string b = "b=" + std::string(4086, 'y');
    store.Store(a + "; Path=/", false, "site.org", "/", kNow);
    store.Store(b + "; Path=/", false, "site.org", "/", kNow);
    // 4092 + 2 + 4088 bytes: the whole line "Cookie: ...\r\n" is 8192 bytes.
    EXPECT_EQ(store.HeaderFor("site.org", "/", kNow), a + "; " + b);
    // One byte more, and the cookie set longest ago makes room.
    const std::string longerB = "b=" + std::string(4087, 'y');
    // Replaces b, which has the same name and path. The line would now be 4092 + 2 + 4089 = 8183
    // bytes, or 8193 with "Cookie: " and the line end, so a has to go.
    store.Store(longerB + "; Path=/", false, "site.org", "/", kNow);
    EXPECT_EQ(store.HeaderFor("site.org", "/", kNow), longerB);
    EXPECT_EQ(store.Size(), 1u);
}

// Age and place are kept apart. Setting a again makes it newer than b for removal, yet it still
// stands where it was first stored, ahead of c.
TEST(CookieStore, CookieSetAgainCountsAsNewButKeepsItsPlace) {
    CookieStore store;
    const std::string value(3000, 'v');
    // The second a is the point of the sequence: without it a would be the oldest and would be
    // dropped in place of b.
    for (const char* name : {"a", "b", "a", "c"}) {
        store.Store(std::string(name) + "=" + value + "; Path=/", false, "site.org", "/", kNow);
    }
    // Three would make 9010 bytes: b, set longest ago, goes.
    EXPECT_EQ(store.HeaderFor("site.org", "/", kNow), "a=" + value + "; c=" + value);
}

TEST(CookieStore, AllCookiesShareTheLineBound) {
    // Cookies for other paths and hosts count too: no request can ever carry more.
    CookieStore store;
    const std::string value(3000, 'v');
    store.Store("a=" + value + "; Path=/", false, "site.org", "/", kNow);
    store.Store("b=" + value + "; Path=/2010", false, "site.org", "/2010/x.html", kNow);
    // This third cookie takes the total over the bound, so a, the oldest, is dropped although it
    // belongs to another host.
    store.Store("c=" + value + "; Path=/", false, "other.org", "/", kNow);
    // The path / of a matches this request too, so its absence shows that it was removed and not
    // just filtered out.
    EXPECT_EQ(store.HeaderFor("site.org", "/2010/x.html", kNow), "b=" + value);
    EXPECT_EQ(store.HeaderFor("other.org", "/", kNow), "c=" + value);
    EXPECT_EQ(store.Size(), 2u);
}

// Expired cookies are cleared before a live one is given up. Here b is younger than a, so removal
// by age alone would drop the wrong cookie.
TEST(CookieStore, ExpiredCookiesMakeRoomFirst) {
    CookieStore store;
    const std::string value(3000, 'v');
    store.Store("a=" + value + "; Path=/", false, "site.org", "/", kNow);
    store.Store("b=" + value + "; Path=/; Max-Age=10", false, "site.org", "/", kNow);
    // Stored at kNow + 10, the first moment at which b counts as expired. At kNow all three would
    // still be alive and a would be dropped.
    store.Store("c=" + value + "; Path=/", false, "site.org", "/", kNow + 10);
    EXPECT_EQ(store.HeaderFor("site.org", "/", kNow + 10), "a=" + value + "; c=" + value);
}

// Tests the limit on the number of cookies. The 300 that stay need only 2290 bytes in the line,
// far below the size bound, so it is the count that forces c0 out.
TEST(CookieStore, StaysSmallDroppingTheOldest) {
    CookieStore store;
    // 301 is one more than the store keeps, so exactly one cookie has to be dropped.
    for (int i = 0; i < 301; ++i) {
        // Appended, not "c" + string: GCC 12 at -O3 misreports that as an overlap.
        std::string header = "c";
        header += std::to_string(i);
        header += "=1; Path=/";
        store.Store(header, false, "site.org", "/", kNow);
    }
    EXPECT_EQ(store.Size(), 300u);
    const std::string line = store.HeaderFor("site.org", "/", kNow);
    // The line begins with c1, so the dropped cookie was the oldest and the rest kept the order in
    // which they were set. On failure only the first 40 characters are printed.
    EXPECT_TRUE(line.starts_with("c1=1; c2=1; ")) << line.substr(0, 40);
    EXPECT_TRUE(line.ends_with("; c300=1"));
}

}  // namespace
}  // namespace vr
