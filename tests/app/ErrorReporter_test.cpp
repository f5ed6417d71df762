/*
 * Checks how a failure becomes a text for the user. Guarded runs a command's body, stops an
 * exception from going further and hands one finished sentence to the reporter, or nothing when a
 * fetch was cancelled. ErrorText finishes the sentence and replaces control characters, and
 * ShownText limits its length. ShowErrorBox is tested with a real modal box, which a timer has to
 * read and close from inside the box's own event loop.
 */
#include "app/ErrorReporter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <new>
#include <stdexcept>
#include <vector>

#include "text/FileIO.h"

namespace vr {
namespace {

// Both strings are UTF-8: the message as thrown and the text expected on screen.
struct StopCase {
    const char* message;
    const char* shown;
};

TEST(ErrorText, AddsFullStopOnlyAfterCharactersThatSortAfterIt) {
    // The last character decides: above '.' (0x2E) it gets a full stop, otherwise the text stays
    // as it is. '5' is 0x35 and gets one, a quote is 0x22 and does not, and an empty message has
    // no last character. The Ukrainian case ends in "я", whose last UTF-8 byte is 0x8F, negative
    // where char is signed, so comparing raw chars could go wrong there.
    const StopCase cases[] = {
        {.message = "Cannot open file \"/x/in1.txt\". No such file or directory",
         .shown = "Cannot open file \"/x/in1.txt\". No such file or directory."},
        {.message = "'-' is not a valid integer value",
         .shown = "'-' is not a valid integer value."},
        {.message = "Stream write error", .shown = "Stream write error."},
        {.message = "Already stopped.", .shown = "Already stopped."},
        {.message = "Bang!", .shown = "Bang!"},  // '!' sorts before '.'
        {.message = "List,", .shown = "List,"},  // ',' sorts before '.'
        {.message = "Dash-", .shown = "Dash-"},  // '-' sorts before '.'
        {.message = "Trailing blank ", .shown = "Trailing blank "},
        {.message = "Path /", .shown = "Path /."},  // '/' sorts after '.'
        {.message = "Code 5", .shown = "Code 5."},
        {.message = "Ends in a quote \"", .shown = "Ends in a quote \""},
        {.message = "Помилка читання", .shown = "Помилка читання."},
        {.message = "", .shown = ""},
    };
    for (const StopCase& c : cases) {
        EXPECT_EQ(ErrorText(c.message), QString::fromUtf8(c.shown)) << c.message;
    }
}

TEST(ErrorText, ShowsControlCharactersFromASiteAsReplacementCharacters) {
    // Each control character becomes one U+FFFD (bytes EF BF BD), and the printable rest of an
    // escape sequence stays. The bytes C2 9B are the single character U+009B and so give one mark,
    // not two. Tab and line feed are kept because they lay out text.
    const StopCase cases[] = {
        {.message = "Cannot load page \"http://h/\": 500 \x1b]0;owned\x07\x1b[2J",
         .shown = "Cannot load page \"http://h/\": 500 "
                  "\xef\xbf\xbd]0;owned\xef\xbf\xbd\xef\xbf\xbd[2J."},
        {.message = "DEL \x7f and C1 \xc2\x9b here",
         .shown = "DEL \xef\xbf\xbd and C1 \xef\xbf\xbd here."},
        {.message = "Tab\tand line\nfeed stay", .shown = "Tab\tand line\nfeed stay."},
    };
    for (const StopCase& c : cases) {
        EXPECT_EQ(ErrorText(c.message), QString::fromUtf8(c.shown)) << c.message;
    }
}

TEST(ErrorCaption, IsTheProgramFileNameWithoutExtension) {
    // The caption follows the running executable, so renaming the test program means changing this
    // text.
    EXPECT_EQ(ErrorCaption(), QStringLiteral("test_app"));
}

TEST(Guarded, ReportsTheMessageOfAnExceptionOnce) {
    std::vector<QString> shown;
    const ErrorReporter capture = [&](const QString& text) { shown.push_back(text); };
    bool after = false;
    Guarded(capture, [&] {
        throw FileError("Cannot create file \"/r/a.txt\". Permission denied");
        // Must not be reached: the throw leaves the body for good, and Guarded does not resume it.
        after = true;
    });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], QStringLiteral("Cannot create file \"/r/a.txt\". Permission denied."));
    EXPECT_FALSE(after);
}

TEST(Guarded, ReportsAnExceptionOfAnyTypeAndNothingWithoutOne) {
    std::vector<QString> shown;
    const ErrorReporter capture = [&](const QString& text) { shown.push_back(text); };
    int ran = 0;
    Guarded(capture, [&] { ++ran; });
    EXPECT_TRUE(shown.empty());
    // An int is not a std::exception and carries no message, so a fixed text stands in for it.
    Guarded(capture, [] { throw 42; });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], QStringLiteral("Unexpected failure."));
    EXPECT_EQ(ran, 1);
}

TEST(Guarded, AFailedMemoryRequestIsSaidPlainly) {
    std::vector<QString> shown;
    // std::bad_alloc is a std::exception whose what() text depends on the library, so it has to be
    // told apart from the general case to get this wording.
    Guarded([&](const QString& text) { shown.push_back(text); }, [] { throw std::bad_alloc(); });
    EXPECT_EQ(shown, std::vector<QString>{QStringLiteral("Not enough memory for this command.")});
}

TEST(Guarded, ACancelledFetchEndsTheBodyWithoutAReport) {
    std::vector<QString> shown;
    bool after = false;
    Guarded([&](const QString& text) { shown.push_back(text); },
            [&] {
                throw FetchCancelled("http://site.test/p.html");
                after = true;
            });
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(after);
}

TEST(ShownText, KeepsTheStartAndTheEndOfALongMessage) {
    const QString shortText =
        QStringLiteral("Cannot load page \"http://h/x\": connection refused.");
    EXPECT_EQ(ShownText(shortText), shortText);
    // Exactly 600 characters is the longest text that is left uncut.
    const QString exact(600, u'a');
    EXPECT_EQ(ShownText(exact), exact);
    const QString longText = QStringLiteral("Cannot load page \"http://h/") + QString(5000, u'x') +
                             QStringLiteral("\": connection refused.");
    const QString shown = ShownText(longText);
    // 399 characters from the start, one ellipsis and 200 from the end make 600. Keeping the end
    // saves the reason, which follows the long address.
    EXPECT_EQ(shown.size(), 600);
    EXPECT_EQ(shown.left(399), longText.left(399));
    EXPECT_EQ(shown.at(399), QChar(0x2026));
    EXPECT_EQ(shown.right(200), longText.right(200));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("x\": connection refused.")));
}

// What the message box showed, read while it is open, then closed.
struct BoxSeen {
    // Starts as a value the tests do not expect, so a box that was never found fails the format
    // check.
    Qt::TextFormat format = Qt::AutoText;
    QString text;
    QString details;
};

BoxSeen ShowAndRead(const QString& message) {
    BoxSeen seen;
    // Queued before the call below because ShowErrorBox returns only once the box is closed; the
    // timer fires inside the box's event loop, while `seen` is still alive.
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        seen = {.format = box->textFormat(), .text = box->text(), .details = box->detailedText()};
        // Ends the box's loop; without it ShowErrorBox would wait for a user.
        box->accept();
    });
    ShowErrorBox(message);
    return seen;
}

TEST(ShowErrorBox, ShowsSiteTextAsPlainTextAndKeepsTheWholeMessage) {
    const QString html = QStringLiteral(
        "Cannot load page \"http://h/x\": HTTP 404 <img src=x><h1>Список збережено</h1>.");
    // With automatic format detection Qt could take the tags for rich text and render the heading,
    // so the format must be plain and the tags must show as typed. The message fits, so there are
    // no details.
    const BoxSeen seen = ShowAndRead(html);
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(seen.text, html);
    EXPECT_EQ(seen.details, QString());

    const QString longText = QStringLiteral("Cannot load page \"") + QString(100000, u'p') +
                             QStringLiteral("\": connection refused.");
    const BoxSeen cut = ShowAndRead(longText);
    EXPECT_EQ(cut.text.size(), 600);
    // The box shows the shortened text, and the details keep all of the message, so nothing is
    // lost by the cut.
    EXPECT_EQ(cut.details, longText);
}

}  // namespace
}  // namespace vr
