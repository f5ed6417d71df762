#pragma once
// An editable drop-down with the selectors' own completion rules: typed letters complete to
// the first title that begins with them (letter case ignored), and a "changed" signal that
// fires only for what the user does — never for what the program does.

#include <QComboBox>
#include <QString>
#include <string>
#include <vector>

namespace vr {

class Selector : public QComboBox {
    Q_OBJECT
  public:
    explicit Selector(QWidget* parent = nullptr);

    // The program's own changes raise no signal. ClearItems empties the text as well.
    void ClearItems();
    void AddItem(const std::string& title);

    // Selects item `index` as the program does: its title becomes the text, no signal.
    void SelectItem(int index);

    // The edit text as Windows-1251 (the selector accepts no other character).
    std::string Text1251() const;
    // The items' titles as Windows-1251, in list order.
    const std::vector<std::string>& Titles() const { return titles_; }

  signals:
    // A character typed into the text field (13 for Enter, 8 for Backspace, ...), before the
    // selector acts on it. The code is the character's Windows-1251 byte.
    void keyTyped(unsigned char code);
    // The user picked another item, or typing or deleting changed the text.
    void changed();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Keys typed while the list is open still go to the text field.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void TypeCharacter(unsigned char code, QKeyEvent* event);
    void Complete(unsigned char code, QKeyEvent* event);
    void EditByDefault(QKeyEvent* event, QChar typed);
    void PickItem(int index);
    void OnTextEdited(const QString& text);
    // What the text field shows: the text, the caret and the highlight.
    struct EditState {
        QString text;
        int cursor = 0;
        int start = -1;
        int length = 0;
    };
    EditState SaveEdit() const;
    void RestoreEdit(const EditState& state);
    // Moves QComboBox's current item to `selected_`, leaving the text field as it was.
    void SyncCurrentIndex();
    void ShowHighlight(bool shown);

    std::vector<std::string> titles_;
    int selected_ = -1;     // the item selection, which the text may disagree with
    QString lastText_;      // the text before the line edit's latest change
    bool ownEdit_ = false;  // the line edit is changing on our behalf
    bool editedDuringOwn_ = false;
};

}  // namespace vr
