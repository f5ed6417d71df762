#include "app/Selector.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QSignalBlocker>
#include <QValidator>
#include <algorithm>
#include <limits>
#include <optional>

#include "session/Choosers.h"
#include "text/CharCase.h"
#include "text/Cp1251.h"
#include "text/TypedText.h"

namespace vr {

namespace {

constexpr unsigned char kBackspace = 8;
constexpr unsigned char kTab = 9;
constexpr unsigned char kEscape = 27;

QString ToQString(std::string_view text1251) {
    return QString::fromStdU16String(Cp1251ToUtf16(text1251));
}

std::string To1251(const QString& text) {
    return Utf16ToCp1251(text.toStdU16String());
}

// The text field holds only what Windows-1251 can hold: whatever else a paste, a drop or an
// input method brings is dropped, and the caret keeps its place among the characters kept.
class Cp1251Validator : public QValidator {
  public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override {
        QString kept;
        kept.reserve(input.size());
        int keptPos = pos;
        bool dropped = false;
        for (qsizetype i = 0; i < input.size();) {
            char32_t cp = input.at(i).unicode();
            qsizetype units = 1;
            if (input.at(i).isHighSurrogate() && i + 1 < input.size() &&
                input.at(i + 1).isLowSurrogate()) {
                cp = QChar::surrogateToUcs4(input.at(i), input.at(i + 1));
                units = 2;
            }
            if (FitsCp1251(cp)) {
                kept.append(input.mid(i, units));
            } else {
                dropped = true;
                if (i < pos)
                    keptPos -= static_cast<int>(std::min<qsizetype>(units, pos - i));
            }
            i += units;
        }
        if (dropped) {
            input = kept;
            pos = std::max(0, keptPos);
        }
        return Acceptable;
    }
};

enum class KeyKind {
    None,     // types no character: arrows, Delete, function keys, Alt shortcuts...
    Char,     // types the character `code`
    Refused,  // types a character Windows-1251 cannot hold
};

struct TypedKey {
    KeyKind kind = KeyKind::None;
    unsigned char code = 0;
};

// Keys with which the open list moves its highlight from item to item.
bool MovesThroughTheList(int key) {
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            return true;
        default:
            return false;
    }
}

TypedKey Classify(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return {KeyKind::Char, kEnter};
        case Qt::Key_Backspace:
            return {KeyKind::Char, kBackspace};
        case Qt::Key_Escape:
            return {KeyKind::Char, kEscape};
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return {KeyKind::Char, kTab};
        default:
            break;
    }
    // The other named keys type nothing, whatever text a platform attaches (X11 gives Delete
    // "\x7f"). Key_unknown is what arrives for characters without a key of their own.
    if (event.key() >= Qt::Key_Escape && event.key() != Qt::Key_unknown)
        return {};
    const QList<uint> chars = event.text().toUcs4();
    if (chars.size() != 1)
        return {};
    char32_t cp = chars.front();
    const Qt::KeyboardModifiers shortcut =
        event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (shortcut == Qt::ControlModifier) {
        // Ctrl+letter types its control character (Ctrl+V is 22), whether the platform
        // reports the letter or the control character itself.
        if ((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z'))
            cp &= 0x1F;
        else if (cp >= 0x20)
            return {};
    } else if (shortcut != Qt::NoModifier &&
               shortcut != (Qt::ControlModifier | Qt::AltModifier)) {  // Ctrl+Alt is AltGr
        return {};
    }
    const std::optional<unsigned char> code = UnicodeToCp1251(cp);
    if (!code)
        return {KeyKind::Refused, 0};
    return {KeyKind::Char, *code};
}

}  // namespace

Selector::Selector(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // Completion is ours, and Enter never adds the text as an item.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(15);
    setValidator(new Cp1251Validator(this));

    QLineEdit* edit = lineEdit();
    // A typed or pasted address is used whole: the field's default limit of 32,767 characters
    // would cut it silently and send another address.
    edit->setMaxLength(std::numeric_limits<int>::max());
    // On focus loss QComboBox would select an item whose title equals the text byte for byte
    // (a later one than completion chose, when two titles differ only in letter case) and
    // report it as activated: a change the user never made.
    disconnect(edit, &QLineEdit::editingFinished, this, nullptr);
    connect(edit, &QLineEdit::textEdited, this, &Selector::OnTextEdited);
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { lastText_ = text; });
    connect(this, &QComboBox::activated, this, &Selector::PickItem);
    view()->installEventFilter(this);
    ShowHighlight(false);
}

// A box without focus keeps its highlighted part (the next letter typed replaces it) but does
// not paint it, as edit fields usually do; otherwise both boxes would look selected at once.
void Selector::ShowHighlight(bool shown) {
    QPalette colors = palette();
    if (!shown) {
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            colors.setColor(group, QPalette::Highlight, colors.color(group, QPalette::Base));
            colors.setColor(group, QPalette::HighlightedText, colors.color(group, QPalette::Text));
        }
    }
    lineEdit()->setPalette(colors);
}

void Selector::focusInEvent(QFocusEvent* event) {
    ShowHighlight(true);
    QComboBox::focusInEvent(event);
}

void Selector::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    ShowHighlight(false);
}

void Selector::ClearItems() {
    const QSignalBlocker block(this);
    clear();
    titles_.clear();
    selected_ = -1;
    setEditText(QString());
}

void Selector::AddItem(const std::string& title) {
    const QSignalBlocker block(this);
    const EditState kept = SaveEdit();
    addItem(ToQString(title));
    titles_.push_back(title);
    // QComboBox makes the first item of an empty list current; ours stays unselected.
    if (currentIndex() != selected_) {
        setCurrentIndex(selected_);
        RestoreEdit(kept);
    }
}

void Selector::SelectItem(int index) {
    if (index < 0 || index >= static_cast<int>(titles_.size())) {
        selected_ = -1;
        SyncCurrentIndex();
        return;
    }
    selected_ = index;
    SyncCurrentIndex();
    const QSignalBlocker block(this);
    lineEdit()->setText(ToQString(titles_[index]));
    lineEdit()->selectAll();
}

std::string Selector::Text1251() const {
    return To1251(currentText());
}

Selector::EditState Selector::SaveEdit() const {
    const QLineEdit* edit = lineEdit();
    return {edit->text(), edit->cursorPosition(), edit->selectionStart(), edit->selectionLength()};
}

void Selector::RestoreEdit(const EditState& state) {
    QLineEdit* edit = lineEdit();
    if (edit->text() != state.text)
        edit->setText(state.text);
    if (state.length > 0 && state.cursor == state.start)
        edit->setSelection(state.start + state.length, -state.length);
    else if (state.length > 0)
        edit->setSelection(state.start, state.length);
    else
        edit->setCursorPosition(state.cursor);
}

void Selector::SyncCurrentIndex() {
    if (currentIndex() != selected_) {
        const EditState kept = SaveEdit();
        const QSignalBlocker block(this);
        // Setting the current item also sets the text field (to "" for none).
        setCurrentIndex(selected_);
        RestoreEdit(kept);
    }
    if (view()->isVisible())
        view()->setCurrentIndex(model()->index(selected_, modelColumn(), rootModelIndex()));
}

void Selector::keyPressEvent(QKeyEvent* event) {
    const TypedKey key = Classify(*event);
    switch (key.kind) {
        case KeyKind::None:
            // Arrows move the item selection (ending in `activated`), Delete edits the text.
            EditByDefault(event, QChar());
            return;
        case KeyKind::Refused:
            event->accept();
            return;
        case KeyKind::Char:
            TypeCharacter(key.code, event);
            return;
    }
}

void Selector::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->preeditString().isEmpty() || event->replacementLength() != 0 ||
        event->commitString().isEmpty()) {
        QComboBox::inputMethodEvent(event);
        return;
    }
    // A finished composition is typed like keys, so that it completes and reports each
    // character. The empty event first takes away any composition still shown.
    QInputMethodEvent clearPreedit;
    QComboBox::inputMethodEvent(&clearPreedit);
    event->accept();
    const QPointer<Selector> alive(this);
    for (const uint cp : event->commitString().toUcs4()) {
        const std::optional<unsigned char> code = UnicodeToCp1251(cp);
        if (!code)
            continue;
        TypeCharacter(*code, nullptr);
        if (!alive)
            return;
    }
}

bool Selector::eventFilter(QObject* watched, QEvent* event) {
    if (watched != view() || !view()->isVisible())
        return QComboBox::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        // Keep the list from acting on Enter or Escape before the key press arrives.
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        if (keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter ||
            keyEvent->key() == Qt::Key_Escape) {
            keyEvent->accept();
            return true;
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const TypedKey key = Classify(*keyEvent);
    if (key.kind == KeyKind::Refused) {
        keyEvent->accept();
        return true;
    }
    if (key.code == kTab && key.kind == KeyKind::Char)
        return false;
    if (key.kind == KeyKind::None) {
        if (!MovesThroughTheList(keyEvent->key()))
            return false;
        // Moving to another item selects it, as the same key does in the closed box.
        const int before = view()->currentIndex().row();
        static_cast<QObject*>(view())->event(keyEvent);
        const QModelIndex now = view()->currentIndex();
        if (now.isValid() && now.row() != before && (now.flags() & Qt::ItemIsEnabled))
            PickItem(now.row());
        return true;
    }
    if (key.code == kEnter) {
        // Typed as in the closed box, then the list closes.
        const QPointer<Selector> alive(this);
        TypeCharacter(key.code, keyEvent);
        if (alive && view()->isVisible())
            hidePopup();
        return true;
    }
    TypeCharacter(key.code, keyEvent);
    return true;
}

void Selector::TypeCharacter(unsigned char code, QKeyEvent* event) {
    const QPointer<Selector> alive(this);
    emit keyTyped(code);
    // The handler may have done anything, even run a dialog: read everything afresh.
    if (!alive)
        return;
    QLineEdit* edit = lineEdit();
    switch (code) {
        case kBackspace: {
            selected_ = -1;
            SyncCurrentIndex();
            const bool wasOwn = ownEdit_;
            ownEdit_ = true;
            edit->backspace();  // the highlighted part, or the character before the caret
            ownEdit_ = wasOwn;
            if (event)
                event->accept();
            emit changed();
            return;
        }
        case kTab:
            if (event)
                QComboBox::keyPressEvent(event);
            return;
        case kEscape:
            if (view()->isVisible()) {
                hidePopup();
                if (event)
                    event->accept();
            } else if (event) {
                QComboBox::keyPressEvent(event);
            }
            return;
        default:
            Complete(code, event);
            return;
    }
}

void Selector::Complete(unsigned char code, QKeyEvent* event) {
    QLineEdit* edit = lineEdit();
    const QString text = edit->text();
    const QString probe = (edit->hasSelectedText() ? text.left(edit->selectionStart()) : text) +
                          ToQString(std::string(1, static_cast<char>(code)));
    const std::string probe1251 = To1251(probe);
    const auto found = std::find_if(titles_.begin(), titles_.end(), [&](const std::string& t) {
        return StartsWithIgnoreCase(t, probe1251);
    });
    if (found != titles_.end()) {
        if (event)
            event->accept();
        const int index = static_cast<int>(found - titles_.begin());
        const bool another = index != selected_;
        selected_ = index;
        SyncCurrentIndex();
        // The typed part keeps its letters as typed; the completed rest is highlighted.
        const QString rest = ToQString(std::string_view(*found).substr(probe1251.size()));
        edit->setText(probe + rest);
        edit->setSelection(static_cast<int>(probe.size()), static_cast<int>(rest.size()));
        if (another)
            emit changed();
        return;
    }
    if (code == kEnter) {
        if (event)
            event->accept();
        if (view()->isVisible())
            hidePopup();
        return;
    }
    EditByDefault(event, probe.back());
}

void Selector::EditByDefault(QKeyEvent* event, QChar typed) {
    QLineEdit* edit = lineEdit();
    const QString before = edit->text();
    const bool wasOwn = ownEdit_;
    const bool wasEdited = editedDuringOwn_;
    ownEdit_ = true;
    editedDuringOwn_ = false;
    const QPointer<Selector> alive(this);
    if (event)
        QComboBox::keyPressEvent(event);
    else if (typed.isPrint())
        edit->insert(QString(typed));
    if (!alive)
        return;
    const bool edited = editedDuringOwn_ && edit->text() != before;
    ownEdit_ = wasOwn;
    editedDuringOwn_ = wasEdited;
    if (edited)
        emit changed();
}

void Selector::PickItem(int index) {
    if (index < 0 || index >= static_cast<int>(titles_.size()))
        return;
    const bool another = index != selected_;
    selected_ = index;
    SyncCurrentIndex();
    {
        const QSignalBlocker block(this);
        lineEdit()->setText(ToQString(titles_[index]));
        lineEdit()->selectAll();
    }
    if (another)
        emit changed();
}

void Selector::OnTextEdited(const QString& text) {
    if (ownEdit_) {
        editedDuringOwn_ = true;
        return;
    }
    // A paste from the context menu, a drop or an input method's edit.
    if (text != lastText_)
        emit changed();
}

}  // namespace vr
