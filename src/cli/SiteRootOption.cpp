/*
 * Decides which site root a run uses and carries the site's settings to and from the settings
 * file. A remembered root passes ParseSiteRoot both when written and when read, so a bad value in
 * the file falls back to the default.
 */
#include "cli/SiteRootOption.h"

#include "site/HttpAddress.h"

namespace vr {

std::optional<QString> ParseSiteRoot(const QString& value) {
    if (const std::optional<std::string> root = SiteRootOf(value.toStdString())) {
        return QString::fromStdString(*root);
    }
    return std::nullopt;
}

namespace {

const QString kSiteRootKey = QStringLiteral("siteRoot");
const QString kCaFileKey = QStringLiteral("caFile");
const QString kProxyModeKey = QStringLiteral("proxyMode");
const QString kProxyUrlKey = QStringLiteral("proxyUrl");

// The proxy modes as the settings file spells them.
const QString kFromEnvironment = QStringLiteral("environment");
const QString kDirect = QStringLiteral("direct");
const QString kGiven = QStringLiteral("given");

}  // namespace

std::string SiteRootToUse(const std::optional<std::string>& given, const QSettings& settings) {
    // Returned without a check here, so a caller must have parsed it already.
    if (given) {
        return *given;
    }
    if (const std::optional<QString> remembered =
            ParseSiteRoot(settings.value(kSiteRootKey).toString())) {
        return remembered->toStdString();
    }
    return kDefaultSiteRoot;
}

SiteSettings RememberedSite(const QSettings& settings) {
    SiteSettings site;
    site.root = SiteRootToUse(std::nullopt, settings);
    site.access.caFile = settings.value(kCaFileKey).toString().toStdString();
    const QString mode = settings.value(kProxyModeKey).toString();
    const std::string url = settings.value(kProxyUrlKey).toString().toStdString();
    // An unknown mode, or "given" with an address that does not parse, matches neither branch and
    // leaves the proxy choice as SiteSettings sets it up.
    if (mode == kDirect) {
        site.access.proxy.mode = ProxyChoice::Mode::Direct;
    } else if (mode == kGiven && ParseProxyAddress(url)) {
        site.access.proxy = {.mode = ProxyChoice::Mode::Given, .url = url};
    }
    return site;
}

bool RememberSite(const SiteSettings& site, QSettings& settings) {
    // Checked before the first setValue, so a refused site leaves the earlier settings untouched.
    const std::optional<QString> root = ParseSiteRoot(QString::fromStdString(site.root));
    if (!root) {
        return false;
    }
    settings.setValue(kSiteRootKey, *root);
    settings.setValue(kCaFileKey, QString::fromStdString(site.access.caFile));
    const ProxyChoice& proxy = site.access.proxy;
    settings.setValue(kProxyModeKey, proxy.mode == ProxyChoice::Mode::Direct  ? kDirect
                                     : proxy.mode == ProxyChoice::Mode::Given ? kGiven
                                                                              : kFromEnvironment);
    // Stored in every mode, though RememberedSite takes it up only when the mode is "given".
    settings.setValue(kProxyUrlKey, QString::fromStdString(proxy.url));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

std::unique_ptr<QSettings> OpenProgramSettings() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("vrediteli"), QStringLiteral("vrediteli"));
}

}  // namespace vr
