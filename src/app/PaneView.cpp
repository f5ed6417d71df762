#include "app/PaneView.h"

#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>
#include <array>

#include "text/Cp1251.h"

namespace vr {

namespace {

const std::array<char16_t, 256>& UnicodeOfByte() {
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b) {
            // Every Windows-1251 character lies in the Basic Multilingual Plane.
            t[static_cast<std::size_t>(b)] =
                static_cast<char16_t>(Cp1251ToUnicode(static_cast<unsigned char>(b)));
        }
        return t;
    }();
    return table;
}

}  // namespace

PaneView::PaneView(ListPane& pane, QWidget* parent) : QPlainTextEdit(parent), pane_(pane) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setUndoRedoEnabled(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    pane_.SetListener(this);
    if (!pane_.Text().empty()) {
        Refresh();
    }
}

PaneView::~PaneView() {
    pane_.SetListener(nullptr);
}

QString PaneView::DisplayText(std::string_view text) {
    const auto& table = UnicodeOfByte();
    QString out(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    QChar* dst = out.data();
    qsizetype used = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r' && i + 1 < n && text[i + 1] == '\n') {
            dst[used++] = u'\n';
            ++i;
        } else if (c == '\r' || c == '\n') {
            dst[used++] = u' ';  // a lone break stays inside its line
        } else {
            dst[used++] = QChar(table[c]);
        }
    }
    if (n >= 2 && text[n - 2] == '\r' && text[n - 1] == '\n') {
        --used;  // the last line's break is no line of its own
    }
    out.truncate(used);
    return out;
}

void PaneView::Refresh() {
    refreshPending_ = false;
    ++refreshCount_;
    setPlainText(DisplayText(pane_.Text()));
}

void PaneView::PaneContentChanged() {
    if (pane_.InUpdate() || refreshPending_) {
        return;
    }
    refreshPending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (refreshPending_) {
            Refresh();
        }
    });
}

void PaneView::PaneUpdateEnded() {
    Refresh();
}

void PaneView::PaneCaretReset() {
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::Start);
    setTextCursor(cursor);
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

}  // namespace vr
