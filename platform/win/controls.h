// Controls with the event rules the windows rely on:
// - a check box or option button set from code raises its Click when its value changes;
// - an editable combo box keeps exactly the text typed or given from code, and raises Click only
//   when an item is picked from its list;
// - selecting an item of a list-only combo box from code raises its Click, as a user's pick does.
// Control arrays: element i of array "ChkDiag" has the objectName "ChkDiag_i" (arrayName()).
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPoint>
#include <QRadioButton>

#include <vector>

class QDateEdit;
class QLineEdit;

namespace win {

QString arrayName(const QString& array, int index);

class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(const QString& caption = {}, QWidget* parent = nullptr);
    int value() const { return isChecked() ? 1 : 0; }  // 0 unticked, 1 ticked
    void setValue(int value) { setChecked(value != 0); }

signals:
    void Click();
};

// A check box whose caption wraps onto more lines when it is wider than the box, as narrow
// columns need; a click anywhere on it toggles it.
class WrappedCheckBox : public CheckBox {
    Q_OBJECT
public:
    using CheckBox::CheckBox;

    // Where the caption begins, in pixels from the indicator's right edge; by default the style's
    // spacing. A layout measured for a tighter caption sets its own.
    void setCaptionOffset(int pixels) { m_offset = pixels; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    int m_offset = -1;
};

class OptionGroup;

// An option button. Its Click follows a change to chosen, by the user or by code; setValue(false)
// is how code un-chooses it. Choosing it un-chooses the other buttons of its OptionGroup; a button
// in no group excludes none.
class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    explicit OptionButton(const QString& caption = {}, QWidget* parent = nullptr);
    bool value() const { return isChecked(); }
    void setValue(bool value);
    OptionGroup* group() const { return m_group; }

signals:
    void Click();

private:
    friend class OptionGroup;
    void unchooseOthers();

    OptionGroup* m_group = nullptr;
};

// The option buttons that exclude each other, named explicitly rather than by their frame: at most
// one is chosen, and none may be (a group starts so, and clear() returns it there). The group
// holds its buttons; a button belongs to one group at most.
class OptionGroup : public QObject {
    Q_OBJECT
public:
    explicit OptionGroup(QObject* parent = nullptr);
    ~OptionGroup() override;

    // Adds a button (taking it out of the group it was in); returns it.
    OptionButton* add(OptionButton* button);
    const std::vector<OptionButton*>& buttons() const { return m_buttons; }
    OptionButton* button(int index) const { return m_buttons.at(std::size_t(index)); }
    int count() const { return int(m_buttons.size()); }

    // The chosen button and its index in the group; nullptr and -1 when none is chosen.
    OptionButton* chosen() const;
    int chosenIndex() const;
    // Chooses the button at index (raising its Click when it was not chosen); an index of no
    // button clears the group.
    void choose(int index);
    // None chosen; raises nothing.
    void clear();

private:
    void remove(OptionButton* button);

    std::vector<OptionButton*> m_buttons;
};
class ComboBox : public QComboBox {
    Q_OBJECT
public:
    // editable: the user may type any text (a drop-down combo); otherwise a list-only combo.
    explicit ComboBox(bool editable, QWidget* parent = nullptr);
    ComboBox(QWidget* parent) = delete;  // a parent is no answer to whether it is editable
    QString text() const;
    // Fills the list; the combo stays empty, nothing chosen, nothing raised.
    void setList(const QStringList& items);
    // Editable combo: sets the text, raises nothing. List-only combo: selects the item of that text
    // (raising Click when found); a text that is no item clears the selection.
    void setText(const QString& text);

    // The list drops down as wide as its widest item needs, wider than the box when it must, so
    // that every item shows whole.
    void showPopup() override;

signals:
    void Click();
};

// A date picker as the forms use it (a win::DatePicker): calendar pop-up, the system's short date
// with a four-digit year, starting at today, typed section by section.
QDateEdit* datePicker(QWidget* parent, const QString& name);

// A text box's MaxLength: the user cannot type past the limit, but a longer text put in by the
// program stays whole (the box would otherwise cut a stored value and the next save would store
// the cut text).
void setMaxLength(QLineEdit* box, int length);

// A multi-line text box with the same limit on what the user types or pastes (0: none).
class TextArea : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextArea(QWidget* parent = nullptr, int maxLength = 0);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    qsizetype room() const;

    int m_maxLength;
};

// A straight line between two points of its container, in twips (its properties X1, Y1, X2, Y2);
// it takes no clicks.
class Line : public QWidget {
    Q_OBJECT
public:
    Line(QWidget* parent, const QString& name, double x1, double y1, double x2, double y2);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint m_from;
    QPoint m_to;
};

}  // namespace win
