#pragma once
// "Сайт…": which admissions site the window works with and how it reaches it. The root comes
// from an editable list of the sites chosen lately; the certificate authority file and the
// proxy are the command line's --ca-file, --proxy URL and --no-proxy. The dialog only says
// what was chosen: the window checks it again, loads the site's catalogue and remembers it
// only once that catalogue has loaded.

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <optional>
#include <string>

#include "site/SiteAccess.h"

namespace vr {

// What is wrong with `site` before anything is fetched, as a failure text (UTF-8, full stop
// included): a root that is no "http[s]://host[:port]", a proxy that is no proxy address, a
// certificate authority file that cannot be read. Nothing when it may be tried.
std::optional<std::string> SiteProblem(const SiteSettings& site);

class SiteDialog : public QDialog {
    Q_OBJECT
  public:
    // The sites chosen lately, newest first, and the site in use, whose choices are shown.
    SiteDialog(const QStringList& recentRoots, const SiteSettings& current,
               QWidget* parent = nullptr);

    // The choice as the dialog holds it; the root without trailing slashes when it is one.
    SiteSettings Chosen() const;
    // The list of sites as the user left it (entries may have been removed).
    QStringList RecentRoots() const;

    // Closes only when SiteProblem finds nothing; otherwise says what is wrong in Problem.
    void accept() override;

    // The controls, for reading and driving.
    QComboBox* RootBox = nullptr;         // the site root, typed or chosen from the list
    QPushButton* ForgetButton = nullptr;  // "Убрать из списка": drops the shown entry
    QLineEdit* CaFileEdit = nullptr;      // the certificate authority file; empty: none
    QPushButton* CaFileButton = nullptr;  // "Выбрать…"
    QRadioButton* ProxyFromEnvironment = nullptr;
    QRadioButton* ProxyNone = nullptr;
    QRadioButton* ProxyGiven = nullptr;
    QLineEdit* ProxyEdit = nullptr;  // the proxy of ProxyGiven
    QLabel* Problem = nullptr;       // what keeps the choice from being tried
    QDialogButtonBox* Buttons = nullptr;

  private:
    void ForgetShown();
    void ChooseCaFile();
};

}  // namespace vr
