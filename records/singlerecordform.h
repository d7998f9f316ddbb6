// The single-record form: a history window that keeps one row per patient in one table. It opens
// the database itself, shows the patient's row, and "Guardar" writes every column back and closes;
// a save is refused when another user changed the row (or added it) since the window read it.
// A member window gives its parameters, builds its controls, binds each column to a control and
// adds its own steps by overriding saveCheck(), ownLoadSteps() and ownSaveSteps().
#pragma once

#include "shell/childwindow.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;

namespace jet {
class Database;
class Recordset;
}  // namespace jet

namespace win {
class CheckBox;
class ComboBox;
class OptionButton;
}  // namespace win

// One column of the member's table and the control that shows it.
struct Binding {
    QString column;
    // Puts a stored value into the control. Not called for Null unless nullValue is set.
    std::function<void(const QVariant&)> read;
    // The value to store; nullopt leaves the column as it is.
    std::function<std::optional<QVariant>()> write;
    // When set, a Null is read as this value instead of leaving the control unchanged.
    std::optional<QVariant> nullValue;

    Binding readingNullAs(QVariant value) &&
    {
        nullValue = std::move(value);
        return std::move(*this);
    }
};

namespace bind {

Binding text(const QString& column, QLineEdit* box);
Binding text(const QString& column, QPlainTextEdit* box);
Binding comboText(const QString& column, win::ComboBox* combo);
// The picker's date (and time, which a picker may carry).
Binding date(const QString& column, QDateEdit* picker);

// An option group: each option stands for a number. The stored number chooses its option; a
// number of no option chooses `otherwise` (or none when nullptr). Saving writes the chosen
// option's number, or `whenNone` when none is chosen (nullopt: the column is not written).
struct Option {
    win::OptionButton* button;
    int value;
};
Binding options(const QString& column, std::vector<Option> group,
                win::OptionButton* otherwise = nullptr, std::optional<int> whenNone = std::nullopt);

// A check box: ticked when the stored value is true or non-zero. Saved as the number 1 or 0, or
// as yes/no when asBoolean.
Binding checkBox(const QString& column, win::CheckBox* box, bool asBoolean = false);

// Anything else: a window variable, a computed value.
Binding value(const QString& column, std::function<void(const QVariant&)> read,
              std::function<std::optional<QVariant>()> write);

}  // namespace bind

class SingleRecordForm : public ChildWindow {
    Q_OBJECT
public:
    // When the window regards the patient's row as present.
    enum class RowTest {
        AtLeastOneRow,  // the recordset holds a row
        None,           // no test: every read is tried by itself and passed over when it fails
    };
    enum class AddRule { AddWhenNoRow, EditOnly };
    enum class ShownRow { First, Last };

    struct Params {
        QString rowQuery;  // the prefix, used as it stands; numpaciente is appended in decimal
        RowTest rowTest = RowTest::AtLeastOneRow;
        AddRule addRule = AddRule::AddWhenNoRow;
        ShownRow shownRow = ShownRow::First;
    };

    SingleRecordForm(const QString& name, const QString& caption, double widthTw, double heightTw,
                     Params params, Style style = {});
    ~SingleRecordForm() override;

    // Tree disabled, connection and recordset opened, window centred, the row copied into the
    // controls, then the member's own load steps.
    void load() override;
    // The save check, add or edit, every column written, update, own save steps, close.
    void guardar();

    // The row query as sent to the database.
    QString rowSql() const;
    const Params& params() const { return m_params; }

protected:
    // The columns in the order "Guardar" writes them; the load reads them in loadOrder when one is
    // given (names of bound columns), otherwise in the same order.
    void setBindings(std::vector<Binding> bindings, QStringList loadOrder = {});

    // The message of the first failing input check, or the empty text when "Guardar" may go on.
    virtual QString saveCheck() { return {}; }
    virtual void ownLoadSteps() {}
    virtual void ownSaveSteps() {}

    // The row test, on the recordset as it stands now.
    bool rowPresent() const;
    // nullptr when the load could not open it.
    jet::Recordset* recordset() const { return m_recordset.get(); }

private:
    void openRow();
    void copyRow();
    void writeRow();
    void reportSaveFailure(const QString& reason);

    // The row as this window read it, to tell at "Guardar" whether another user changed it since.
    void keepLoadedRow();
    bool changedSinceLoad(const std::vector<std::pair<QString, QVariant>>& written) const;

    Params m_params;
    std::vector<Binding> m_bindings;
    QStringList m_loadOrder;
    std::shared_ptr<jet::Database> m_database;
    std::unique_ptr<jet::Recordset> m_recordset;  // declared after the database it reads
    QString m_loadFailure;  // why the row could not be read; "Guardar" then writes nothing
    std::vector<QVariant> m_loadedRow;  // every field of the row shown, as read; empty: no row
};
