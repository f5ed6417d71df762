// The window and the command line run the same session: for the same two lists and the same
// two selector texts they write the same three files, byte for byte.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "AppTestUtil.h"
#include "WindowFixture.h"
#include "app/MainWindow.h"
#include "cli/CommandLine.h"
#include "support/TempFolder.h"

namespace vr {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;

TEST(CommandLineAgrees, WindowAndCommandLineWriteTheSameFiles) {
    test::ScratchFolder folder;
    test::WindowFixture fixture;
    test::FakePages& pages = fixture.pages;
    const test::CapturedReports& reports = fixture.reports;
    std::vector<test::CatalogueRow> rows = test::NumberedRows(40);
    // A catalogue row's index is the number in its page's address, so rows 3 and 7 must change
    // together with p3.html and p7.html below. The lists share Коваль and Шевчук, while Лис is
    // only in the first and Ткач only in the second, which gives each of the three result files a
    // row.
    rows[3] = {"Право", "Юридичний", "120", "35"};
    rows[7] = {"Історія", "Історичний", "60", "25"};
    pages.pages["http://site.test/2010/p3.html"] = test::ListPage(
        {{"1", "Коваль Іван", "195"}, {"2", "Лис Олег", "180"}, {"3", "Шевчук Марія", "187"}});
    pages.pages["http://site.test/2010/p7.html"] = test::ListPage(
        {{"1", "Ткач Ольга", "201"}, {"2", "Коваль Іван", "195"}, {"3", "Шевчук Марія", "187"}});

    // The window: both titles picked, then "Задержать вредителей!".
    fs::create_directory(folder.path() / "window");
    {
        // The window writes its results under the current folder, so the folder is switched for
        // this block only and the command line later runs outside it.
        const test::CurrentFolder inWindowFolder(folder.path() / "window");
        fixture.Open(rows);
        TForm1& window = *fixture.window;
        window.ComboBox1()->lineEdit()->setText(QStringLiteral("Право (Юридичний)"));
        window.ComboBox1Change();
        window.ComboBox2()->lineEdit()->setText(QStringLiteral("Історія (Історичний)"));
        window.ComboBox2Change();
        window.N1()->trigger();
        // The front() in the message is evaluated only when the assertion fails, that is, when
        // there is a text to show.
        ASSERT_TRUE(reports.texts.empty()) << reports.texts.front().toStdString();
        fixture.window.reset();  // done with, inside its folder
    }

    // The command line, on the same site.
    std::ostringstream parseOut, parseErr, out, err;
    // Unlike "window", the "cli" folder is not created here: the command has to make its own
    // output folder.
    Invocation invocation = ParseCommandLine(
        {QStringLiteral("vrediteli"), QStringLiteral("match"), QStringLiteral("Право (Юридичний)"),
         QStringLiteral("Історія (Історичний)"), QStringLiteral("--output-dir"),
         QString::fromStdString((folder.path() / "cli").string())},
        parseOut, parseErr);
    invocation.siteRoot = test::kRoot;
    ASSERT_EQ(RunCommand(invocation, out, err, pages.Source()), 0) << err.str();

    const fs::path fromWindow = folder.path() / "window" / "Результаты поиска";
    const fs::path fromCli = folder.path() / "cli" / "Результаты поиска";
    const std::vector<std::string> names = test::Entries(fromWindow);
    EXPECT_EQ(names, (std::vector<std::string>{"Історія (Історичний) --- Право (Юридичний).txt",
                                               "Право (Юридичний) --- Історія (Історичний).txt",
                                               "Право (Юридичний) AND Історія (Історичний).txt"}));
    EXPECT_EQ(test::Entries(fromCli), names);
    for (const std::string& name : names) {
        EXPECT_EQ(ReadFile(fromCli / name), ReadFile(fromWindow / name)) << name;
        // Equality alone would also hold for two empty files. In a "---" file the header is 28
        // characters plus CR LF, so at one byte a character more than 30 bytes means that a row
        // follows it.
        EXPECT_GT(ReadFile(fromWindow / name).size(), 30u) << name;
    }
}

}  // namespace
}  // namespace vr
