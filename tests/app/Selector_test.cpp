// The selector driven by real key events and clicks: what each typed character does to the
// text, the highlight and the item selection, and exactly when the two signals fire.

#include "app/Selector.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "text/Cp1251.h"

namespace vr {
namespace {

// The selector takes its titles as code page bytes, while the literals in this file are UTF-8.
std::string W(const char* utf8) {
    return Utf8ToCp1251(utf8);
}

// Five titles of their own, then "Спеціальність 5" to "Спеціальність 34": 35 items.
std::vector<std::string> Titles() {
    // The order matters to the cases below: items 1 and 3 differ only in case, and item 2 shares
    // its first two letters with them, so "пр" stays on item 1 and "при" moves to item 2.
    std::vector<std::string> titles = {
        W("Історія (Історичний)"),
        W("Право (Юридичний)"),
        W("Прикладна математика (Фізико-математичний)"),
        W("ПРАВО (юридичний)"),
        W("Economics (Economic)"),
    };
    // The number in each of these titles equals its index, so item 31 reads "Спеціальність 31".
    for (int i = 5; i < 35; ++i)
        titles.push_back(W("Спеціальність ") + std::to_string(i));
    return titles;
}

// Shows a selector with 35 items beside a plain line edit and writes both signals into one log, so
// a test can check their order as well as their number.
class SelectorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window_ = std::make_unique<QWidget>();
        window_->resize(500, 300);
        // The parent window owns the selector and the line edit; both raw pointers are valid until
        // TearDown resets the window.
        box_ = new Selector(window_.get());
        box_->setGeometry(10, 10, 353, 21);
        other_ = new QLineEdit(window_.get());
        other_->setGeometry(10, 200, 100, 21);
        for (const std::string& title : Titles())
            box_->AddItem(title);
        window_->show();
        QApplication::setActiveWindow(window_.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        box_->setFocus();
        // Connected after the items are in and the box has the focus, so the log starts empty.
        // Codes below 32 are logged as numbers, as in "key #13" for Enter; others are turned back
        // from the code page, so 239 is logged as "key п".
        QObject::connect(box_, &Selector::keyTyped, [this](unsigned char code) {
            log_.push_back(code < 32 ? "key #" + std::to_string(code)
                                     : "key " + Cp1251ToUtf8(std::string(1, char(code))));
        });
        // Logs the text as it stands when the signal fires, which shows that the edit is already
        // complete by then.
        QObject::connect(box_, &Selector::changed,
                         [this] { log_.push_back("changed: " + Text()); });
    }

    void TearDown() override {
        // A test may end with the list still showing, so it is closed before the window that owns
        // the box goes.
        box_->hidePopup();
        window_.reset();
    }

    // Each character is one key event to the box itself; "\b" is Backspace, "\r" Enter,
    // "\x1b" Escape.
    void Type(const QString& keys) {
        // Splitting by code points keeps a character outside the basic plane, such as "😀",
        // together as one key event instead of two surrogate halves.
        for (const uint cp : keys.toUcs4()) {
            if (cp == '\b')
                QTest::keyClick(box_, Qt::Key_Backspace);
            else if (cp == '\r')
                QTest::keyClick(box_, Qt::Key_Return);
            else if (cp == 0x1b)
                QTest::keyClick(box_, Qt::Key_Escape);
            else
                QTest::sendKeyEvent(QTest::Click, box_, Qt::Key_unknown,
                                    QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1),
                                    Qt::NoModifier);
        }
    }

    std::string Text() const { return box_->lineEdit()->text().toStdString(); }
    std::string Highlight() const { return box_->lineEdit()->selectedText().toStdString(); }

    // Opens the list and waits until it shows.
    QAbstractItemView* OpenList() {
        // Key and mouse tests need the list really on screen. A function that returns a value
        // cannot use a fatal assertion, so a failed wait is reported and the view is returned all
        // the same.
        box_->showPopup();
        QAbstractItemView* view = box_->view();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view->window()));
        return view;
    }

    std::unique_ptr<QWidget> window_;
    Selector* box_ = nullptr;
    QLineEdit* other_ = nullptr;
    // What the signals reported, oldest first. Tests clear it after their set-up when earlier
    // entries would disturb the comparison.
    std::vector<std::string> log_;
};

using Log = std::vector<std::string>;

// One run of the typing test. For example, with item 0 wholly highlighted, "п" replaces the title
// and becomes the probe; item 1 is the first title to agree, ignoring case. The text becomes
// "право (Юридичний)" with everything after "п" highlighted and the caret at the end, 17.
struct TypingCase {
    const char* name;
    int item;          // selected by the program first (whole title highlighted); -1: none
    const char* text;  // then this text set by the program (nullptr: keep)
    // With "Прxyz", 2 and 3 highlight "xyz"; typing "а" then completes from "Пра". A length of 0
    // places a bare caret, and the whole text then counts as typed wherever the caret stands.
    int from;          // then the caret put here (-1: keep),
    int length;        // with this many characters after it highlighted
    const char* keys;  // typed
    // Typed letters keep their own case and the title supplies only the rest: "ПрА" and then "в"
    // give "ПрАво (Юридичний)".
    const char* expectText;
    // The completed part stays highlighted, so the next letter replaces it. It is empty once the
    // text agrees with no title.
    const char* expectHighlight;
    int expectCaret;  // -1: not checked
    // Free text leaves the earlier item selected, so "xy" typed over item 1 still expects 1.
    // Backspace clears the selection, so those cases expect -1.
    int expectItem;
    // Each accepted key is logged before its effect. A completion that stays on the same item adds
    // no change: for "пра" the letters "р" and "а" leave only their key entries. Backspace reports
    // a change even when there was nothing to delete.
    Log expectLog;
};

// Columns: name; the program's set-up (item, text, caret, highlight length); the keys;
// then the text, the highlight, the caret (-1: not checked), the current item and the log.
// clang-format off
const TypingCase kTypingCases[] = {
    {.name = "lower-case first letter completes to the first title",
     .item = 0, .text = nullptr, .from = -1, .length = 0, .keys = "п",
     .expectText = "право (Юридичний)", .expectHighlight = "раво (Юридичний)", .expectCaret = 17, .expectItem = 1,
     .expectLog = {"key п", "changed: право (Юридичний)"}},
    {.name = "further agreeing letters change nothing more",
     .item = 0, .text = nullptr, .from = -1, .length = 0, .keys = "пра",
     .expectText = "право (Юридичний)", .expectHighlight = "во (Юридичний)", .expectCaret = 17, .expectItem = 1,
     .expectLog = {"key п", "changed: право (Юридичний)", "key р", "key а"}},
    {.name = "a letter that agrees with a later title moves to it",
     .item = 0, .text = nullptr, .from = -1, .length = 0, .keys = "прик",
     .expectText = "прикладна математика (Фізико-математичний)", .expectHighlight = "ладна математика (Фізико-математичний)", .expectCaret = -1, .expectItem = 2,
     .expectLog = {"key п", "changed: право (Юридичний)", "key р", "key и",
      "changed: прикладна математика (Фізико-математичний)", "key к"}},
    {.name = "the first of two titles equal but for case is taken",
     .item = 4, .text = nullptr, .from = -1, .length = 0, .keys = "ПРАВО (Ю",
     .expectText = "ПРАВО (Юридичний)", .expectHighlight = "ридичний)", .expectCaret = 17, .expectItem = 1,
     .expectLog = {"key П", "changed: Право (Юридичний)", "key Р", "key А", "key В", "key О", "key  ",
      "key (", "key Ю"}},
    {.name = "the text in front of the highlight is kept as typed",
     .item = 1, .text = "Прxyz", .from = 2, .length = 3, .keys = "а",
     .expectText = "Право (Юридичний)", .expectHighlight = "во (Юридичний)", .expectCaret = 17, .expectItem = 1,
     .expectLog = {"key а"}},
    {.name = "completing to the selected item fires nothing",
     .item = 1, .text = "ПрА", .from = 3, .length = 0, .keys = "в",
     .expectText = "ПрАво (Юридичний)", .expectHighlight = "о (Юридичний)", .expectCaret = 17, .expectItem = 1,
     .expectLog = {"key в"}},
    {.name = "Latin titles complete alike",
     .item = 1, .text = nullptr, .from = -1, .length = 0, .keys = "e",
     .expectText = "economics (Economic)", .expectHighlight = "conomics (Economic)", .expectCaret = 20, .expectItem = 4,
     .expectLog = {"key e", "changed: economics (Economic)"}},
    {.name = "without a highlight the whole text is the probe",
     .item = -1, .text = "Іст", .from = 1, .length = 0, .keys = "о",
     .expectText = "Історія (Історичний)", .expectHighlight = "рія (Історичний)", .expectCaret = 20, .expectItem = 0,
     .expectLog = {"key о", "changed: Історія (Історичний)"}},
    {.name = "a character no title begins with is typed over the highlight",
     .item = 1, .text = nullptr, .from = -1, .length = 0, .keys = "xy",
     .expectText = "xy", .expectHighlight = "", .expectCaret = 2, .expectItem = 1,
     .expectLog = {"key x", "changed: x", "key y", "changed: xy"}},
    {.name = "a character no title begins with is typed at the caret",
     .item = -1, .text = "Істр", .from = 2, .length = 0, .keys = "x",
     .expectText = "Ісxтр", .expectHighlight = "", .expectCaret = 3, .expectItem = -1,
     .expectLog = {"key x", "changed: Ісxтр"}},
    {.name = "Enter after a completion is reported and never typed",
     .item = 0, .text = nullptr, .from = -1, .length = 0, .keys = "п\r",
     .expectText = "право (Юридичний)", .expectHighlight = "раво (Юридичний)", .expectCaret = 17, .expectItem = 1,
     .expectLog = {"key п", "changed: право (Юридичний)", "key #13"}},
    {.name = "Enter after free text is reported and never typed",
     .item = 0, .text = nullptr, .from = -1, .length = 0, .keys = "xz\r",
     .expectText = "xz", .expectHighlight = "", .expectCaret = 2, .expectItem = 0,
     .expectLog = {"key x", "changed: x", "key z", "changed: xz", "key #13"}},
    {.name = "Backspace deletes the highlighted part and clears the selection",
     .item = 0, .text = nullptr, .from = -1, .length = 0, .keys = "п\b",
     .expectText = "п", .expectHighlight = "", .expectCaret = 1, .expectItem = -1,
     .expectLog = {"key п", "changed: право (Юридичний)", "key #8", "changed: п"}},
    {.name = "Backspace deletes a highlight in the middle",
     .item = 1, .text = "abcdef", .from = 1, .length = 3, .keys = "\b",
     .expectText = "aef", .expectHighlight = "", .expectCaret = 1, .expectItem = -1,
     .expectLog = {"key #8", "changed: aef"}},
    {.name = "Backspace deletes the character before the caret",
     .item = 1, .text = "abcd", .from = 2, .length = 0, .keys = "\b",
     .expectText = "acd", .expectHighlight = "", .expectCaret = 1, .expectItem = -1,
     .expectLog = {"key #8", "changed: acd"}},
    {.name = "Backspace at the start changes nothing but still fires",
     .item = 1, .text = "abcd", .from = 0, .length = 0, .keys = "\b",
     .expectText = "abcd", .expectHighlight = "", .expectCaret = 0, .expectItem = -1,
     .expectLog = {"key #8", "changed: abcd"}},
    {.name = "Backspace in an empty text fires once",
     .item = -1, .text = nullptr, .from = -1, .length = 0, .keys = "\b",
     .expectText = "", .expectHighlight = "", .expectCaret = 0, .expectItem = -1,
     .expectLog = {"key #8", "changed: "}},
    {.name = "Escape is reported and changes nothing",
     .item = 0, .text = nullptr, .from = -1, .length = 0, .keys = "\x1b",
     .expectText = "Історія (Історичний)", .expectHighlight = "Історія (Історичний)", .expectCaret = -1, .expectItem = 0,
     .expectLog = {"key #27"}},
    {.name = "characters the code page cannot hold are refused",
     .item = 0, .text = nullptr, .from = -1, .length = 0, .keys = "😀中",
     .expectText = "Історія (Історичний)", .expectHighlight = "Історія (Історичний)", .expectCaret = -1, .expectItem = 0,
     .expectLog = {}},
    {.name = "a page address typed character by character",
     .item = -1, .text = nullptr, .from = -1, .length = 0, .keys = "http://127.0.0.1:1/2010/p1.html",
     .expectText = "http://127.0.0.1:1/2010/p1.html", .expectHighlight = "", .expectCaret = 31, .expectItem = -1,
     .expectLog = {"key h", "changed: h",
      "key t", "changed: ht",
      "key t", "changed: htt",
      "key p", "changed: http",
      "key :", "changed: http:",
      "key /", "changed: http:/",
      "key /", "changed: http://",
      "key 1", "changed: http://1",
      "key 2", "changed: http://12",
      "key 7", "changed: http://127",
      "key .", "changed: http://127.",
      "key 0", "changed: http://127.0",
      "key .", "changed: http://127.0.",
      "key 0", "changed: http://127.0.0",
      "key .", "changed: http://127.0.0.",
      "key 1", "changed: http://127.0.0.1",
      "key :", "changed: http://127.0.0.1:",
      "key 1", "changed: http://127.0.0.1:1",
      "key /", "changed: http://127.0.0.1:1/",
      "key 2", "changed: http://127.0.0.1:1/2",
      "key 0", "changed: http://127.0.0.1:1/20",
      "key 1", "changed: http://127.0.0.1:1/201",
      "key 0", "changed: http://127.0.0.1:1/2010",
      "key /", "changed: http://127.0.0.1:1/2010/",
      "key p", "changed: http://127.0.0.1:1/2010/p",
      "key 1", "changed: http://127.0.0.1:1/2010/p1",
      "key .", "changed: http://127.0.0.1:1/2010/p1.",
      "key h", "changed: http://127.0.0.1:1/2010/p1.h",
      "key t", "changed: http://127.0.0.1:1/2010/p1.ht",
      "key m", "changed: http://127.0.0.1:1/2010/p1.htm",
      "key l", "changed: http://127.0.0.1:1/2010/p1.html"}},
};
// clang-format on

TEST_F(SelectorTest, TypedCharactersCompleteAndFireAsTheyShould) {
    for (const TypingCase& c : kTypingCases) {
        SCOPED_TRACE(c.name);
        // An item of -1 removes the selection left by the case before.
        box_->SelectItem(c.item);
        // Set after the item, because selecting an item writes its title into the text and would
        // overwrite this one.
        if (c.text)
            box_->setEditText(QString::fromUtf8(c.text));
        if (c.from >= 0 && c.length == 0)
            box_->lineEdit()->setCursorPosition(c.from);
        else if (c.from >= 0)
            box_->lineEdit()->setSelection(c.from, c.length);
        // Drops the entries of the previous case, so the log holds only what the typed keys cause.
        log_.clear();

        Type(QString::fromUtf8(c.keys));

        EXPECT_EQ(Text(), c.expectText);
        EXPECT_EQ(Highlight(), c.expectHighlight);
        if (c.expectCaret >= 0) {
            EXPECT_EQ(box_->lineEdit()->cursorPosition(), c.expectCaret);
        }
        EXPECT_EQ(box_->currentIndex(), c.expectItem);
        EXPECT_EQ(log_, c.expectLog);
        // Selecting no item leaves the text alone, so it is emptied here for the cases that start
        // with neither an item nor a text.
        box_->setEditText(QString());
    }
}

TEST_F(SelectorTest, KeyIsReportedBeforeTheSelectorActsOnIt) {
    std::vector<std::string> textsAtKey;
    // Stores the text seen inside the handler, which is the state before the selector has acted on
    // the key.
    QObject::connect(box_, &Selector::keyTyped, [&](unsigned char code) {
        textsAtKey.push_back(std::to_string(code) + " " + Text());
    });
    box_->SelectItem(0);
    Type(QStringLiteral(u"п\b"));
    // 239 is "п" in the code page and 8 is Backspace. The first entry still shows the old title,
    // and the second shows the whole completion that Backspace is about to cut down to "п".
    EXPECT_EQ(textsAtKey,
              (std::vector<std::string>{"239 Історія (Історичний)", "8 право (Юридичний)"}));
}

TEST_F(SelectorTest, CompletionWorksOnWhatTheKeyHandlerLeft) {
    // A handler that puts another text in place: the typed letter is added to that text.
    QObject::connect(box_, &Selector::keyTyped,
                     [this](unsigned char) { box_->setEditText(QStringLiteral(u"Пр")); });
    // The whole title is highlighted, so without the handler "и" would replace it all and have
    // nothing in front of it.
    box_->SelectItem(0);
    Type(QStringLiteral(u"и"));
    // The probe is the handler's "Пр" plus the typed "и", which first agrees with item 2. It shows
    // that the selector reads the text after the signal, not before it.
    EXPECT_EQ(Text(), "Прикладна математика (Фізико-математичний)");
    EXPECT_EQ(Highlight(), "кладна математика (Фізико-математичний)");
    // The text put in place by the handler adds no change of its own; only the completion does.
    EXPECT_EQ(log_, (Log{"key и", "changed: Прикладна математика (Фізико-математичний)"}));
}

TEST_F(SelectorTest, DownAfterTheSelectionWasClearedStartsAtTheFirstItem) {
    box_->SelectItem(3);
    // The whole title is highlighted, so Backspace empties the text and sets the current item to
    // -1.
    Type(QStringLiteral(u"\b"));
    log_.clear();
    QTest::keyClick(box_, Qt::Key_Down);
    EXPECT_EQ(log_, Log{"changed: Історія (Історичний)"});
    // Counting goes on from -1 and not from the former item 3, which would have led to item 4.
    EXPECT_EQ(box_->currentIndex(), 0);
}

TEST_F(SelectorTest, DeleteEditsTheTextWithoutAKey) {
    box_->setEditText(QStringLiteral("abc"));
    // With the caret after "a", the first Delete removes "b".
    box_->lineEdit()->setCursorPosition(1);
    QTest::keyClick(box_, Qt::Key_Delete);
    QTest::keyClick(box_, Qt::Key_End);
    // At the end of the text there is nothing to remove, so this press adds no change. Neither
    // press reports a key, since Delete produces none in the log.
    QTest::keyClick(box_, Qt::Key_Delete);
    EXPECT_EQ(Text(), "ac");
    EXPECT_EQ(log_, Log{"changed: ac"});
}

TEST_F(SelectorTest, PickingAnotherItemWithTheMouseFiresOnce) {
    // Far down the list, so the item to be clicked may lie outside the visible part when the list
    // opens.
    box_->SelectItem(31);
    QAbstractItemView* view = OpenList();
    view->scrollTo(view->model()->index(4, 0));
    // Taken after scrolling, because the rectangle is in viewport coordinates and moves with the
    // scroll position.
    const QRect rect = view->visualRect(view->model()->index(4, 0));
    // Item views receive their mouse events in the viewport, so the click goes there and not to
    // the view itself.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(log_, Log{"changed: Economics (Economic)"});
    EXPECT_EQ(box_->currentIndex(), 4);
}

TEST_F(SelectorTest, PickingTheSelectedItemFiresNothing) {
    box_->SelectItem(2);
    QAbstractItemView* view = OpenList();
    const QRect rect = view->visualRect(view->model()->index(2, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_FALSE(view->isVisible());
    // Picking what is already selected still closes the list, but as the item does not change
    // there is nothing to report.
    EXPECT_EQ(log_, Log{});
    EXPECT_EQ(Text(), "Прикладна математика (Фізико-математичний)");
}

// The list open or closed makes no difference: an arrow selects the next item and fires the
// change; Enter is reported as a key ("while open" when the list was still showing then) and
// then the list closes.
struct ListKeyCase {
    const char* name;
    bool open;
    int item;  // selected by the program first
    // Sent one after another to the list's view when it is open, otherwise to the box. At least
    // one key is needed, because the test looks at the last one.
    std::vector<Qt::Key> keys;
    // Open and closed variants of a case differ only in the " while open" suffix on the Enter
    // entry.
    Log expectLog;
    int expectItem;
};

// Past the end, Down on item 34 stays there and logs nothing, so the following Up gives the only
// entry, for item 33. A selection that wrapped round would show up as an extra change.
const ListKeyCase kListKeyCases[] = {
    {.name = "three downs, closed",
     .open = false,
     .item = 31,
     .keys = {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down},
     .expectLog = {"changed: Спеціальність 32", "changed: Спеціальність 33",
                   "changed: Спеціальність 34"},
     .expectItem = 34},
    {.name = "three downs, open",
     .open = true,
     .item = 31,
     .keys = {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down},
     .expectLog = {"changed: Спеціальність 32", "changed: Спеціальність 33",
                   "changed: Спеціальність 34"},
     .expectItem = 34},
    {.name = "past the last item, closed",
     .open = false,
     .item = 34,
     .keys = {Qt::Key_Down, Qt::Key_Up},
     .expectLog = {"changed: Спеціальність 33"},
     .expectItem = 33},
    {.name = "past the last item, open",
     .open = true,
     .item = 34,
     .keys = {Qt::Key_Down, Qt::Key_Up},
     .expectLog = {"changed: Спеціальність 33"},
     .expectItem = 33},
    {.name = "enter, closed",
     .open = false,
     .item = 1,
     .keys = {Qt::Key_Return},
     .expectLog = {"key #13"},
     .expectItem = 1},
    {.name = "enter, open",
     .open = true,
     .item = 1,
     .keys = {Qt::Key_Return},
     .expectLog = {"key #13 while open"},
     .expectItem = 1},
    {.name = "downs then enter, closed",
     .open = false,
     .item = 0,
     .keys = {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return},
     .expectLog = {"changed: Право (Юридичний)",
                   "changed: Прикладна математика (Фізико-математичний)", "key #13"},
     .expectItem = 2},
    {.name = "downs then enter, open",
     .open = true,
     .item = 0,
     .keys = {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return},
     .expectLog = {"changed: Право (Юридичний)",
                   "changed: Прикладна математика (Фізико-математичний)", "key #13 while open"},
     .expectItem = 2},
};

TEST_F(SelectorTest, ArrowsAndEnterFollowTheSameRulesWithTheListOpenOrClosed) {
    // Slots run in the order they were connected, so the fixture's handler has already added the
    // key entry and back() is the one to extend. The suffix appears only if the key is reported
    // before the list closes.
    QObject::connect(box_, &Selector::keyTyped, [this](unsigned char) {
        if (box_->view()->isVisible())
            log_.back() += " while open";
    });
    for (const ListKeyCase& c : kListKeyCases) {
        SCOPED_TRACE(c.name);
        // A case that ends with an arrow leaves the list open, and the next one must not inherit
        // that.
        box_->hidePopup();
        box_->SelectItem(c.item);
        log_.clear();
        QWidget* target = box_;
        // An open list takes the keyboard, so the keys go to the view, as they would for a person.
        if (c.open)
            target = OpenList();
        for (const Qt::Key key : c.keys)
            QTest::keyClick(target, key);
        EXPECT_EQ(log_, c.expectLog);
        EXPECT_EQ(box_->currentIndex(), c.expectItem);
        // Arrow selection replaces the text with the item's title, so text and item must agree at
        // the end of each case.
        EXPECT_EQ(Text(), box_->itemText(c.expectItem).toStdString());
        const bool endsWithEnter = c.keys.back() == Qt::Key_Return;
        // Arrows keep an open list open and Enter closes it; a list that was closed must not be
        // opened by either.
        EXPECT_EQ(box_->view()->isVisible(), c.open && !endsWithEnter);
    }
}

TEST_F(SelectorTest, TypingWhileTheListIsOpenGoesToTheText) {
    box_->SelectItem(0);
    QAbstractItemView* view = OpenList();
    // Highlights the whole title so that the next letter replaces it, whatever opening the list
    // did to the highlight.
    box_->lineEdit()->selectAll();
    // This is the Cyrillic letter, so it does not agree with "Economics" and stays as free text.
    QTest::sendKeyEvent(QTest::Click, view, Qt::Key_unknown, QStringLiteral(u"е"), Qt::NoModifier);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(Text(), "е");
    EXPECT_EQ(log_, (Log{"key е", "changed: е"}));
    // Here Backspace arrives only as a character in the event's text, without its key code, and
    // must still delete the "е" so that "С" begins a new text.
    QTest::sendKeyEvent(QTest::Click, view, Qt::Key_unknown, QStringLiteral("\b"), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Click, view, Qt::Key_unknown, QStringLiteral(u"С"), Qt::NoModifier);
    EXPECT_EQ(Text(), "Спеціальність 5");
    // The open list follows the completion: item 5 is the first title that begins with "С".
    EXPECT_EQ(view->currentIndex().row(), 5);

    log_.clear();
    // Escape closes the list and is reported as key 27, but the completed text is kept and not
    // taken back to the earlier title.
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(log_, Log{"key #27"});
    EXPECT_EQ(Text(), "Спеціальність 5");
}

TEST_F(SelectorTest, PasteKeepsOnlyWhatTheCodePageHolds) {
    box_->setEditText(QStringLiteral("ab"));
    QApplication::clipboard()->setText(QStringLiteral(u"x😀中y"));
    // Ctrl+V carries the control character 22, so it is reported as a key before the paste changes
    // the text.
    QTest::keyClick(box_, Qt::Key_V, Qt::ControlModifier);
    // The two characters outside the code page are dropped and the others go in at the caret,
    // behind "ab".
    EXPECT_EQ(Text(), "abxy");
    EXPECT_EQ(log_, (Log{"key #22", "changed: abxy"}));

    // The context menu's paste: nothing to keep, nothing changes.
    log_.clear();
    QApplication::clipboard()->setText(QStringLiteral(u"😀"));
    // Called directly, without a key event, so no key entry is expected. With every character
    // dropped the text stays the same and no change fires either.
    box_->lineEdit()->paste();
    EXPECT_EQ(Text(), "abxy");
    EXPECT_EQ(log_, Log{});
    QApplication::clipboard()->setText(QStringLiteral(u"є"));
    box_->lineEdit()->paste();
    EXPECT_EQ(Text(), "abxyє");
    // "є" is in the code page, so the same path now inserts it and fires a single change.
    EXPECT_EQ(log_, Log{"changed: abxyє"});
}

TEST_F(SelectorTest, InputMethodTextIsTypedLikeKeys) {
    box_->SelectItem(0);
    QInputMethodEvent commit;
    // The committed string is handled one character at a time: "п" completes to item 1, "р" agrees
    // with it and only shortens the highlight, and the last character is refused without an entry.
    commit.setCommitString(QStringLiteral(u"пр中"));
    QApplication::sendEvent(box_, &commit);
    EXPECT_EQ(Text(), "право (Юридичний)");
    EXPECT_EQ(Highlight(), "аво (Юридичний)");
    EXPECT_EQ(log_, (Log{"key п", "changed: право (Юридичний)", "key р"}));
}

TEST_F(SelectorTest, LeavingTheBoxChangesNothing) {
    // The text is item 3's title exactly, but completion chose item 1, the first one.
    box_->SelectItem(0);
    // The final letters are typed in lower case, so the text equals item 3 to the letter while
    // still agreeing with item 1 apart from case.
    Type(QStringLiteral(u"ПРАВО (юридичний)"));
    EXPECT_EQ(box_->currentIndex(), 1);
    log_.clear();
    other_->setFocus();
    // Delivers events still waiting after the focus change, so a late reaction would be caught by
    // the checks below.
    QApplication::processEvents();
    EXPECT_TRUE(other_->hasFocus());
    EXPECT_EQ(Text(), "ПРАВО (юридичний)");
    // Losing the focus must not look the text up again, as an exact match would move the selection
    // to item 3.
    EXPECT_EQ(box_->currentIndex(), 1);
    EXPECT_EQ(log_, Log{});
}

TEST_F(SelectorTest, ProgramChangesFireNothing) {
    box_->SelectItem(31);
    EXPECT_EQ(Text(), "Спеціальність 31");
    EXPECT_EQ(box_->currentIndex(), 31);
    box_->setEditText(QStringLiteral("free"));
    // The list ends at 34. An index out of range clears the selection but does not touch the text,
    // unlike a valid one.
    box_->SelectItem(99);  // no such item: no selection, the text stays
    EXPECT_EQ(Text(), "free");
    EXPECT_EQ(box_->currentIndex(), -1);

    // Clearing removes the text together with the items, even text that matched no title.
    box_->ClearItems();
    EXPECT_EQ(box_->count(), 0);
    EXPECT_TRUE(box_->Titles().empty());
    EXPECT_EQ(Text(), "");
    // The first item of an empty list does not become selected.
    box_->AddItem(W("Право (Юридичний)"));
    // The same title twice makes two separate items, which can be selected by index although their
    // texts are equal.
    box_->AddItem(W("Право (Юридичний)"));
    EXPECT_EQ(box_->count(), 2);
    EXPECT_EQ(box_->currentIndex(), -1);
    EXPECT_EQ(Text(), "");
    box_->SelectItem(1);
    // The text comes back as the same code page bytes that were passed to AddItem.
    EXPECT_EQ(box_->Text1251(), W("Право (Юридичний)"));
    // The log was not cleared in this test, so it covers each call above: selecting, setting text,
    // clearing and adding.
    EXPECT_EQ(log_, Log{});
}

}  // namespace
}  // namespace vr
