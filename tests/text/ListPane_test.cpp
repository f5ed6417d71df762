/*
 * Checks a list of text lines held as bytes, with its notifications and its loading and saving.
 * The tests compare two views of the same content: Text, the joined bytes with their line breaks,
 * and the single lines. Content enters by Append, which splits only at CR LF, or by SetFileText,
 * which takes a lone CR or LF as a break too and writes each break as CR LF; both stop at the
 * first NUL. A listener, where one is set, hears of changes, of the close of the outermost update
 * bracket and of caret resets.
 */
#include "text/ListPane.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/ListLines.h"
#include "support/MessageOf.h"
#include "support/TempFolder.h"
#include "text/Cp1251.h"

namespace vr {
namespace {

using namespace std::string_literals;
using test::MessageOf;
using test::PaneLines;
using test::TempFolder;

// Keeps the calls as one letter each, in order, so a single string comparison checks their number,
// kind and sequence.
struct RecordingListener : PaneListener {
    void PaneContentChanged() override { events += "C"; }
    void PaneUpdateEnded() override { events += "E"; }
    void PaneCaretReset() override { events += "R"; }
    std::string events;
};

TEST(ListPane, EmptyPane) {
    ListPane pane;
    EXPECT_EQ(pane.LineCount(), 0u);
    EXPECT_EQ(pane.Text(), "");
    // Reading past the end must throw, even in a pane that has held nothing.
    EXPECT_THROW(pane.Line(0), std::out_of_range);
}

struct AppendCase {
    std::vector<std::string> appended;
    std::string text;
    std::vector<std::string> lines;
};

TEST(ListPane, Append) {
    // Each Append adds one CR LF after its text. "a\r" therefore becomes "a\r\r\n": the first CR
    // is not followed by LF and stays in the line, and the second belongs to the break. An empty
    // text still makes a line.
    const AppendCase cases[] = {
        {.appended = {"a"}, .text = "a\r\n", .lines = {"a"}},
        {.appended = {""}, .text = "\r\n", .lines = {""}},
        {.appended = {"a", "", "b"}, .text = "a\r\n\r\nb\r\n", .lines = {"a", "", "b"}},
        {.appended = {"ab\0cd"s}, .text = "ab\r\n", .lines = {"ab"}},  // up to the first NUL
        {.appended = {"\0cd"s}, .text = "\r\n", .lines = {""}},
        {.appended = {"a\r\nb"},
         .text = "a\r\nb\r\n",
         .lines = {"a", "b"}},  // an embedded break makes two lines
        {.appended = {"a\r\n"}, .text = "a\r\n\r\n", .lines = {"a", ""}},
        {.appended = {"a\rb"},
         .text = "a\rb\r\n",
         .lines = {"a\rb"}},  // lone CR and LF stay inside the line
        {.appended = {"a\nb"}, .text = "a\nb\r\n", .lines = {"a\nb"}},
        {.appended = {"a\r"}, .text = "a\r\r\n", .lines = {"a\r"}},
        {.appended = {"\n", "x"}, .text = "\n\r\nx\r\n", .lines = {"\n", "x"}},
        {.appended = {"\n\r"}, .text = "\n\r\r\n", .lines = {"\n\r"}},
    };
    for (const auto& c : cases) {
        ListPane pane;
        for (const auto& line : c.appended)
            pane.Append(line);
        EXPECT_EQ(pane.Text(), c.text) << testing::PrintToString(c.appended);
        EXPECT_EQ(PaneLines(pane), c.lines) << testing::PrintToString(c.appended);
    }
}

// One file content as read from disk, then the joined text and the lines the pane must make of it.
struct FileTextCase {
    std::string raw;
    std::string text;
    std::vector<std::string> lines;
};

TEST(ListPane, SetFileText) {
    // Breaks are matched from left to right, CR LF before a lone CR. "a\r\r\nb" is thus a CR and a
    // CR LF, two breaks with an empty line between. Empty content has no lines, while a single
    // break makes one empty line.
    const FileTextCase cases[] = {
        {.raw = "", .text = "", .lines = {}},
        {.raw = "a", .text = "a", .lines = {"a"}},
        {.raw = "a\r\n", .text = "a\r\n", .lines = {"a"}},
        {.raw = "a\r\nb",
         .text = "a\r\nb",
         .lines = {"a", "b"}},  // nothing added after the last line
        {.raw = "a\rb\nc\r\n", .text = "a\r\nb\r\nc\r\n", .lines = {"a", "b", "c"}},
        {.raw = "a\r\r\nb", .text = "a\r\n\r\nb", .lines = {"a", "", "b"}},
        {.raw = "a\n\rb", .text = "a\r\n\r\nb", .lines = {"a", "", "b"}},
        {.raw = "\r\n", .text = "\r\n", .lines = {""}},
        {.raw = "\n\n", .text = "\r\n\r\n", .lines = {"", ""}},
        {.raw = "\r", .text = "\r\n", .lines = {""}},
        {.raw = "a\0b\r\nc"s, .text = "a", .lines = {"a"}},  // the first NUL ends the text
        {.raw = "\0abc"s, .text = "", .lines = {}},
        {.raw = "\xC0\xFF\x98\r\n\xB9 1",
         .text = "\xC0\xFF\x98\r\n\xB9 1",
         .lines = {"\xC0\xFF\x98", "\xB9 1"}},
    };
    for (const auto& c : cases) {
        ListPane pane;
        // Old content that must vanish; without it, a SetFileText that added to the pane would
        // pass.
        pane.Append("old");
        pane.SetFileText(c.raw);
        EXPECT_EQ(pane.Text(), c.text) << testing::PrintToString(c.raw);
        EXPECT_EQ(PaneLines(pane), c.lines) << testing::PrintToString(c.raw);
    }
}

TEST(ListPane, AppendAfterALastLineWithoutBreak) {
    ListPane pane;
    pane.SetFileText("a\r\nb");
    pane.Append("c");
    // The open last line "b" first gets its missing CR LF; otherwise the new text would join it as
    // "bc".
    EXPECT_EQ(pane.Text(), "a\r\nb\r\nc\r\n");
    EXPECT_EQ(PaneLines(pane), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(ListPane, ClearEmptiesThePane) {
    ListPane pane;
    pane.Append("a");
    pane.Append("b");
    pane.Clear();
    EXPECT_EQ(pane.LineCount(), 0u);
    EXPECT_EQ(pane.Text(), "");
    pane.Append("c");
    EXPECT_EQ(pane.Text(), "c\r\n");
}

TEST(ListPane, EveryByteValue) {
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        // The byte stands between two letters, so a line cut or split at it shows on either side.
        const std::string line = "x"s + c + "y";
        ListPane pane;
        pane.Append(line);
        if (c == '\0') {
            EXPECT_EQ(PaneLines(pane), std::vector<std::string>{"x"});
        } else {
            EXPECT_EQ(PaneLines(pane), std::vector<std::string>{line}) << b;
            EXPECT_EQ(pane.Text(), line + "\r\n") << b;
        }

        // For byte 13 the two ways in part: Append above keeps "x\ry" as one line, while here it
        // becomes "x" and "y", twice over.
        pane.SetFileText(line + "\r\n" + line);
        if (c == '\0') {
            EXPECT_EQ(PaneLines(pane), std::vector<std::string>{"x"});
        } else if (c == '\r' || c == '\n') {
            EXPECT_EQ(PaneLines(pane), (std::vector<std::string>{"x", "y", "x", "y"})) << b;
        } else {
            EXPECT_EQ(PaneLines(pane), (std::vector<std::string>{line, line})) << b;
            EXPECT_EQ(pane.Text(), line + "\r\n" + line) << b;
        }
    }
}

TEST(ListPane, ListenerHearsChangesBracketsAndCaret) {
    ListPane pane;
    RecordingListener listener;
    pane.SetListener(&listener);

    pane.Append("a");
    pane.Clear();
    pane.SetFileText("x\r\ny");
    pane.ResetCaret();
    // Setting a whole text counts as one change however many lines it brings, and resetting the
    // caret is not a change of content.
    EXPECT_EQ(listener.events, "CCCR");

    listener.events.clear();
    pane.BeginUpdate();
    // Brackets nest by count, so only the second EndUpdate closes the update.
    pane.BeginUpdate();
    EXPECT_TRUE(pane.InUpdate());
    pane.Append("b");
    pane.EndUpdate();
    EXPECT_TRUE(pane.InUpdate());
    pane.Append("c");
    pane.EndUpdate();
    EXPECT_FALSE(pane.InUpdate());
    // Changes are reported at once even inside a bracket; the single E comes when the outermost
    // one closes.
    EXPECT_EQ(listener.events, "CCE");

    // Closing with nothing open does nothing and does not unbalance the next bracket.
    listener.events.clear();
    pane.EndUpdate();
    pane.EndUpdate();
    EXPECT_FALSE(pane.InUpdate());
    pane.BeginUpdate();
    EXPECT_TRUE(pane.InUpdate());
    pane.EndUpdate();
    // The two surplus calls send no event and the count does not drop below zero; at -2 the next
    // BeginUpdate would leave the pane outside an update.
    EXPECT_EQ(listener.events, "E");
}

TEST(ListPane, TakeContentMovesTheLinesInOneChangeOfEach) {
    ListPane from;
    ListPane to;
    RecordingListener heardFrom;
    RecordingListener heardTo;
    to.Append("old");
    from.Reserve(64, 4);
    from.Append("a");
    // The lone CR is a trap for a transfer by way of SetFileText, which would split this line in
    // two.
    from.Append("b\rc");
    // The listeners are attached after the panes are filled, so they record only what TakeContent
    // and later calls cause.
    from.SetListener(&heardFrom);
    to.SetListener(&heardTo);

    to.TakeContent(from);
    EXPECT_EQ(PaneLines(to), (std::vector<std::string>{"a", "b\rc"}));
    EXPECT_EQ(to.Text(), "a\r\nb\rc\r\n");
    EXPECT_EQ(from.LineCount(), 0u);
    EXPECT_EQ(from.Text(), "");
    EXPECT_EQ(heardTo.events, "C");
    // The source reports its emptying too, so a view showing it does not keep lines that have
    // moved away.
    EXPECT_EQ(heardFrom.events, "C");

    // Both go on as panes of their own.
    from.Append("x");
    to.Append("d");
    EXPECT_EQ(PaneLines(from), (std::vector<std::string>{"x"}));
    EXPECT_EQ(PaneLines(to), (std::vector<std::string>{"a", "b\rc", "d"}));
}

TEST(ListPane, WorksWithoutListener) {
    ListPane pane;
    pane.BeginUpdate();
    pane.Append("a");
    pane.EndUpdate();
    pane.ResetCaret();
    pane.Clear();
    EXPECT_EQ(pane.LineCount(), 0u);
}

TEST(ListPane, UpdateBracketClosesWhenAnExceptionPasses) {
    ListPane pane;
    RecordingListener listener;
    pane.SetListener(&listener);
    try {
        UpdateBracket outer(pane);
        {
            UpdateBracket inner(pane);
            pane.Append("a");
        }
        // The inner bracket has closed, but the outer one still holds the update open.
        EXPECT_TRUE(pane.InUpdate());
        throw std::runtime_error("fails halfway");
    } catch (const std::runtime_error&) {
    }
    // Unwinding destroys the outer bracket before the handler runs, so the pane is not left in an
    // update that nobody would end.
    EXPECT_FALSE(pane.InUpdate());
    EXPECT_EQ(listener.events, "CE");
}

TEST(ListPane, LoadFromFile) {
    TempFolder dir;
    // The first line ends in LF and the second in CR LF, so loading must apply the file rules for
    // breaks, not those of Append.
    const std::string raw = Utf8ToCp1251("1    195,5  Іваненко Ґанна\n2    180    Шевчук Ёж\r\n");
    WriteWholeFileAtomic(dir / "in1.txt", raw);

    ListPane pane;
    RecordingListener listener;
    pane.SetListener(&listener);
    pane.LoadFromFile(dir / "in1.txt");
    EXPECT_EQ(listener.events, "C");
    EXPECT_EQ(PaneLines(pane), (std::vector<std::string>{
                                   Utf8ToCp1251("1    195,5  Іваненко Ґанна"),
                                   Utf8ToCp1251("2    180    Шевчук Ёж"),
                               }));

    listener.events.clear();
    EXPECT_EQ(MessageOf<FileError>([&] { pane.LoadFromFile(dir / "in2.txt"); }),
              "Cannot open file \"" + (dir / "in2.txt").string() + "\". No such file or directory");
    // The file has to be read before the old content is given up. A failed load leaves both lines
    // in place and sends no event.
    EXPECT_EQ(pane.LineCount(), 2u);  // unchanged
    EXPECT_EQ(listener.events, "");
}

// Refuses a write without passing on a single byte.
class FailAfter : public ByteSink {
  public:
    bool Write(int, std::string_view) override { return false; }
};

TEST(ListPane, SaveToFile) {
    TempFolder dir;
    ListPane pane;
    pane.Append(Utf8ToCp1251("Коваль Ірина"));
    pane.Append("\x98\xFF");
    pane.SaveToFile(dir / "out.txt");
    // The pane's bytes go to disk as they are, in code page 1251 and with 0x98 unchanged; a
    // conversion to UTF-8 would lengthen them.
    EXPECT_EQ(ReadWholeFile(dir / "out.txt"),
              "\xCA\xEE\xE2\xE0\xEB\xFC \xB2\xF0\xE8\xED\xE0\r\n\x98\xFF\r\n");

    pane.Append("more");
    FailAfter failing;
    EXPECT_THROW(pane.SaveToFile(dir / "out.txt", &failing), FileError);
    // The file still holds the first save, without "more", and the check below shows no temporary
    // file beside it.
    EXPECT_EQ(ReadWholeFile(dir / "out.txt"),
              "\xCA\xEE\xE2\xE0\xEB\xFC \xB2\xF0\xE8\xED\xE0\r\n\x98\xFF\r\n");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"out.txt"});

    ListPane empty;
    empty.SaveToFile(dir / "empty.txt");
    // An empty pane makes an empty file, not one with a single line break.
    EXPECT_EQ(ReadWholeFile(dir / "empty.txt"), "");
}

TEST(ListPane, HundredThousandLines) {
    // Linear by construction; a rescan per append would take minutes here.
    ListPane pane;
    {
        UpdateBracket bracket(pane);
        for (int k = 0; k < 100'000; ++k)
            pane.Append("line " + std::to_string(k));
    }
    // Must hold before Line(99'999) is asked for, which would throw on a shorter pane.
    ASSERT_EQ(pane.LineCount(), 100'000u);
    EXPECT_EQ(pane.Line(0), "line 0");
    EXPECT_EQ(pane.Line(99'999), "line 99999");
    std::size_t total = 0;
    // Each line accounts for its own length plus two bytes of CR LF. The texts hold 5 bytes of
    // "line " and 488,890 digits in all, so both sides come to 1,188,890.
    for (std::size_t i = 0; i < pane.LineCount(); ++i)
        total += pane.Line(i).size() + 2;
    EXPECT_EQ(total, pane.Text().size());
}

}  // namespace
}  // namespace vr
