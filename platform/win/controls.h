// Controls with the event rules the windows rely on:
// - a check box or option button set from code raises its Click when its value changes;
// - an editable combo box keeps exactly the text typed or given from code, and raises Click only
//   when an item is picked from its list;
// - selecting an item of a list-only combo box from code raises its Click, as a user's pick does.
// Control arrays: element i of array "ChkDiag" has the objectName "ChkDiag_i" (arrayName()).
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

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

// An option button of a group in which no option may be chosen. Its Click follows a change to
// chosen, by the user or by code; setValue(false) is how code clears it.
class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    explicit OptionButton(const QString& caption = {}, QWidget* parent = nullptr);
    bool value() const { return isChecked(); }
    void setValue(bool value);

signals:
    void Click();
};

class ComboBox : public QComboBox {
    Q_OBJECT
public:
    // editable: the user may type any text (a drop-down combo); otherwise a list-only combo.
    explicit ComboBox(bool editable, QWidget* parent = nullptr);
    QString text() const;
    // Fills the list; the combo stays empty, nothing chosen, nothing raised.
    void setList(const QStringList& items);
    // Editable combo: sets the text, raises nothing. List-only combo: selects the item of that text
    // (raising Click when found); a text that is no item clears the selection.
    void setText(const QString& text);

signals:
    void Click();
};

}  // namespace win
