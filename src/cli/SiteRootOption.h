#pragma once
// The program's one setting, the site root, as given on the command line.

#include <QString>
#include <optional>

namespace vr {

// The demo site's usual address.
inline constexpr char kDefaultSiteRoot[] = "http://127.0.0.1:8134";

// The site root from the option's value: trailing slashes dropped, then it must be "http://"
// followed by a host and an optional ":port" (1-65535) and nothing else. Nothing when the
// value is no such address.
std::optional<QString> ParseSiteRoot(const QString& value);

}  // namespace vr
