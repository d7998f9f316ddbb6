// One column of a form's table and the control that shows it: what both shared forms bind, the
// list/detail form's inputs and the single-record form's columns.
#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace win {
class CheckBox;
class ComboBox;
class OptionButton;
}  // namespace win

struct ColumnBinding {
    QWidget* control = nullptr;               // the control that shows it; none for a window variable
    QString column;                           // empty: neither read nor stored
    bool stored = true;                       // false: shown from its column but never written
    QString clearedText;                      // list/detail: what "Agregar" with rows puts in a text input
    QString blankText = QStringLiteral(" ");  // list/detail: what the empty state puts in a text input
    // Puts a stored value into the control.
    std::function<void(const QVariant&)> show;
    // The value to store; nullopt leaves the column as it is.
    std::function<std::optional<QVariant>()> value;
    // A Null read as this value. Without it the single-record form leaves the control as it is
    // on a Null (the list/detail form shows every value, Null included).
    std::optional<QVariant> nullValue;

    ColumnBinding readingNullAs(QVariant v) &&
    {
        nullValue = std::move(v);
        return std::move(*this);
    }
    // Whether a save writes the column.
    bool writes() const { return stored && !column.isEmpty() && value; }
};

namespace bind {

ColumnBinding text(const QString& column, QLineEdit* box);
ColumnBinding text(const QString& column, QPlainTextEdit* box);
ColumnBinding comboText(const QString& column, win::ComboBox* combo);
// The picker's date (and time, which a picker may carry).
ColumnBinding date(const QString& column, QDateEdit* picker);

// An option group: each option stands for a number. The stored number chooses its option; a
// number of no option chooses `otherwise` (or none when nullptr). Saving writes the chosen
// option's number, or `whenNone` when none is chosen (nullopt: the column is not written).
struct Option {
    win::OptionButton* button;
    int value;
};
ColumnBinding options(const QString& column, std::vector<Option> group, win::OptionButton* otherwise = nullptr,
                      std::optional<int> whenNone = std::nullopt);

// A check box: ticked when the stored value is true or non-zero. Saved as the number 1 or 0, or
// as yes/no when asBoolean.
ColumnBinding checkBox(const QString& column, win::CheckBox* box, bool asBoolean = false);

// Anything else: a window variable, a computed value.
ColumnBinding value(const QString& column, std::function<void(const QVariant&)> show,
                    std::function<std::optional<QVariant>()> value);

}  // namespace bind
