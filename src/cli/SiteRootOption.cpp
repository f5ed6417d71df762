#include "cli/SiteRootOption.h"

#include <QRegularExpression>

namespace vr {

std::optional<QString> ParseSiteRoot(const QString& value) {
    QString root = value;
    while (root.endsWith(u'/')) {
        root.chop(1);
    }
    // A host name or IPv4 address, or an IPv6 address in brackets; no user, path or query.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^http://([A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?|\[[0-9A-Fa-f:.]+\])(?::([0-9]{1,5}))?$)"));
    const QRegularExpressionMatch match = pattern.match(root);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    if (match.hasCaptured(2)) {
        const int port = match.captured(2).toInt();
        if (port < 1 || port > 65535) {
            return std::nullopt;
        }
    }
    return root;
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
