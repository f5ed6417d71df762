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

}  // namespace

std::string SiteRootToUse(const std::optional<std::string>& given, QSettings& settings) {
    if (given) {
        settings.setValue(kSiteRootKey, QString::fromStdString(*given));
        settings.sync();
        return *given;
    }
    if (const std::optional<QString> remembered =
            ParseSiteRoot(settings.value(kSiteRootKey).toString())) {
        return remembered->toStdString();
    }
    return kDefaultSiteRoot;
}

std::unique_ptr<QSettings> OpenProgramSettings() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("vrediteli"), QStringLiteral("vrediteli"));
}

}  // namespace vr
