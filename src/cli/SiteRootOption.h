#pragma once
// The site root as given on the command line, and what the program remembers of the site
// between runs. Every run reads the remembered site; only the window writes it, once the
// site's catalogue has loaded (RememberSite). The command line never writes settings.

#include <QSettings>
#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "site/SiteAccess.h"

namespace vr {

// The demo site's usual address.
inline constexpr char kDefaultSiteRoot[] = "http://127.0.0.1:8134";

// The site root from the option's value, by the one address rule (SiteRootOf in
// site/HttpAddress.h): "http://" or "https://", a host and an optional ":port" (1-65535),
// nothing else but trailing slashes, which are dropped. Nothing when the value is no such
// address.
std::optional<QString> ParseSiteRoot(const QString& value);

// The site root a run uses: the one given on its command line; without one, the one
// remembered last, else the demo site's. Reads `settings` only. The remembered value is
// checked again as it is read: one that is no site root (edited by hand, or kept from an
// older version with a looser check) is ignored as if none were remembered.
std::string SiteRootToUse(const std::optional<std::string>& given, const QSettings& settings);

// The site remembered last: its root as SiteRootToUse reads it (the demo site's when none),
// the certificate authority file and the proxy choice (an unknown or invalid one reads as
// the environment's proxies).
SiteSettings RememberedSite(const QSettings& settings);

// Remembers `site` for the next runs, the window's and the command line's. `site.root` must
// be a site root (ParseSiteRoot); anything else is not written and false returned. For the
// window, after the site's catalogue has loaded; the command line never calls it.
bool RememberSite(const SiteSettings& site, QSettings& settings);

// Where the program keeps what it remembers between runs (an .ini file in the user's
// configuration folder).
std::unique_ptr<QSettings> OpenProgramSettings();

}  // namespace vr
