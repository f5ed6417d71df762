// The one address rule seen from its three doors: a site root, an absolute address and a
// relative one. What one door lets through, the others read the same way.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "site/HttpAddress.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vr::fuzz::Bytes in(data, size);
    const bool withPrevious = (in.Byte() & 1) != 0;
    const std::string_view text = in.Rest();
    const vr::HttpAddress previous{"site.test", 8134, "/2010/a.html"};

    const vr::ResolvedAddress resolved =
        vr::ResolveHttpAddress(text, withPrevious ? &previous : nullptr);
    const bool lineBreak = text.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos;
    if (!lineBreak && !withPrevious) {
        // Only an address with a scheme names its own host.
        VR_FUZZ_CHECK(vr::HasScheme(text) ==
                      (resolved.error != "the address names no host and no page was loaded "
                                         "before"));
    }
    if (resolved.ok) {
        const vr::HttpAddress& address = resolved.address;
        VR_FUZZ_CHECK(address.port >= 1 && address.port <= 65535);
        VR_FUZZ_CHECK(!address.target.empty() && address.target.front() == '/');
        VR_FUZZ_CHECK(address.target.find_first_of(std::string_view("\r\n\0", 3)) ==
                      std::string::npos);
        // A host the fetch takes is a host the site-root option takes.
        const std::string root = "http://" + address.host + ":" + std::to_string(address.port);
        VR_FUZZ_CHECK(vr::SiteRootOf(root) == root);
    }

    if (const std::optional<std::string> root = vr::SiteRootOf(text)) {
        VR_FUZZ_CHECK(!lineBreak);
        VR_FUZZ_CHECK(vr::SiteRootOf(*root) == *root);
        const vr::ResolvedAddress asPage = vr::ResolveHttpAddress(*root, nullptr);
        VR_FUZZ_CHECK(asPage.ok);
        VR_FUZZ_CHECK(asPage.address.target == "/");
        // The catalogue address is made by appending a path to the root.
        const vr::ResolvedAddress catalogue =
            vr::ResolveHttpAddress(*root + "/2010/i2010i134.html", nullptr);
        VR_FUZZ_CHECK(catalogue.ok && catalogue.address.host == asPage.address.host &&
                      catalogue.address.port == asPage.address.port);
    }
    return 0;
}
