// The single-record form: a history window that keeps one row per patient in one table. It opens
// the database itself, shows the patient's row, and "Guardar" writes every column back and closes;
// a save is refused when another user changed the row (or added it) since the window read it.
// A member window gives its parameters, builds its controls, binds each column to a control
// (ColumnBinding) and adds its own steps by overriding saveCheck(), ownLoadSteps() and ownSaveSteps().
#pragma once

#include "records/columnbinding.h"
#include "shell/childwindow.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

namespace jet {
class Database;
class Recordset;
}  // namespace jet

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

    SingleRecordForm(ModuleContext& context, const QString& name, const QString& caption, double widthTw,
                     double heightTw, Params params, Style style = {});
    ~SingleRecordForm() override;

    // Tree disabled, connection and recordset opened, window centred, the row copied into the
    // controls, then the member's own load steps.
    void load() override;
    // "Guardar": the save check, add or edit, every column written, update, own save steps, close.
    void saveRow();

    // The row query as sent to the database.
    QString rowSql() const;
    const Params& params() const { return m_params; }

protected:
    // The columns in the order "Guardar" writes them; the load reads them in loadOrder when one is
    // given (names of bound columns), otherwise in the same order.
    void setBindings(std::vector<ColumnBinding> bindings, QStringList loadOrder = {});

    // The message of the first failing input check, or the empty text when "Guardar" may go on.
    virtual QString saveCheck() { return {}; }
    virtual void ownLoadSteps() { }
    virtual void ownSaveSteps() { }

    // The row test, on the recordset as it stands now.
    bool rowPresent() const;
    // nullptr when the load could not open it.
    jet::Recordset* recordset() const { return m_recordset.get(); }

private:
    void openRow();
    void copyRow();
    void writeRow();

    // The row as this window read it, to tell at "Guardar" whether another user changed it since.
    void keepLoadedRow();
    bool changedSinceLoad(const std::vector<std::pair<QString, QVariant>>& written) const;

    Params m_params;
    std::vector<ColumnBinding> m_bindings;
    QStringList m_loadOrder;
    std::shared_ptr<jet::Database> m_database;
    std::unique_ptr<jet::Recordset> m_recordset;  // declared after the database it reads
    QString m_loadFailure;                        // why the row could not be read; "Guardar" then writes nothing
    std::vector<QVariant> m_loadedRow;            // every field of the row shown, as read; empty: no row
};
