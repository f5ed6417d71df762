#pragma once
// The program's one setting, the site root, as given on the command line.

#include <QSettings>
#include <QString>
#include <memory>
#include <optional>
#include <string>

namespace vr {

// The demo site's usual address.
inline constexpr char kDefaultSiteRoot[] = "http://127.0.0.1:8134";

// The site root from the option's value, by the one address rule (SiteRootOf in
// site/HttpAddress.h): "http://", a host and an optional ":port" (1-65535), nothing else but
// trailing slashes, which are dropped. Nothing when the value is no such address.
std::optional<QString> ParseSiteRoot(const QString& value);

// The site root a run uses: the one given on its command line, which is then remembered in
// `settings`; without one, the one remembered last, else the demo site's. The remembered
// value is checked again as it is read: one that is no site root (edited by hand, or kept
// from an older version with a looser check) is ignored as if none were remembered.
std::string SiteRootToUse(const std::optional<std::string>& given, QSettings& settings);

// Where the program keeps what it remembers between runs (an .ini file in the user's
// configuration folder).
std::unique_ptr<QSettings> OpenProgramSettings();

}  // namespace vr
