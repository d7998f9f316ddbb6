// The list/detail record form: a narrow list of the patient's entry dates (the list view) or one
// entry's fields (the detail view) of one table. A member window gives its parameters and its
// inputs, and overrides only the steps in which it departs from the form's. A member whose entries
// own rows of a second table (the marks of an examination) names that table's query, and both
// Guardar buttons write the entry and those rows in one transaction.
#pragma once

#include "records/columnbinding.h"
#include "records/dategrid.h"
#include "shell/childwindow.h"
#include "win/twips.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QGroupBox;
class QPushButton;
namespace win {
class OneShotTimer;
}  // namespace win

class ListDetailForm : public ChildWindow {
    Q_OBJECT
public:
    enum class Container { Window, ListFrame, DetailFrame };
    struct Button {
        QString name;
        QString caption;
        twips::Rect place;
        Container container = Container::Window;
    };
    struct Grid {
        QString name = QStringLiteral("DBGrid1");
        twips::Rect place;
        QString caption;
        QString columnCaption;
        jet::RecordsetModel::DateFormat dateFormat = jet::RecordsetModel::DateFormat::Default;
    };
    enum class RowAfterLoad { First, Last };
    enum class Reread { Requery, Refresh };
    struct DetailGeometry {
        double width = 0, height = 0;
        std::optional<double> top;   // none: the top edge stays
        std::optional<double> left;  // none: by the centring rule
        bool keepLeft = false;       // the left edge stays (overrides left)
    };

    struct Params {
        // The list query: head + the patient identifier in decimal + tail.
        QString queryHead;
        QString queryTail;
        RowAfterLoad rowAfterLoad = RowAfterLoad::First;
        int rowPickTimerMs = 0;  // 0: a pick shows the row at once
        QString rowPickTimerName = QStringLiteral("Timer1");
        DetailGeometry detail;
        QString newRowDateFormat = QStringLiteral("dd,MM,yyyy");
        bool editRewritesFecha = false;
        Reread reread = Reread::Requery;
        QString deleteQuestion;
        // What a refused save says, before the reason.
        QString saveFailure = QStringLiteral("No se pudo guardar el registro");
        // The detail Salir without rows blanks the inputs (one space each); false: it disables them
        // as the load's empty state does.
        bool leaveBlanksInputs = true;
        // The rows that depend on the entries: the query of their data source, head + the patient
        // identifier in decimal. Empty: none. They share the entries' connection.
        QString dependentQueryHead;

        QString listFrameName = QStringLiteral("Frame1");
        twips::Rect listFrame{120, 0, 3855, 7455};
        QString detailFrameName;
        QString detailFrameCaption;
        twips::Rect detailFrame;
        Grid grid;
        Button addButton, deleteButton, closeButton, saveNewButton, saveShownButton, leaveDetailButton;
    };

    // One input of the detail view and the column it shows and saves. The conversions default by
    // the kind of control: texts (line edit, text box, combo) as text, check boxes as 0 or 1.
    using Input = ColumnBinding;

    ListDetailForm(ModuleContext& context, const QString& name, const QString& caption, double widthTw, double heightTw,
                   Params params, Style style = {});
    ~ListDetailForm() override;

    void load() override;

    jet::DataControl& data() { return m_data; }
    // The data source of the rows that depend on the entries (open only when the member has them).
    jet::DataControl& dependentData() { return m_dependentData; }
    DateGrid* grid() const { return m_grid; }
    QGroupBox* listFrame() const { return m_listFrame; }
    QGroupBox* detailFrame() const { return m_detailFrame; }
    QPushButton* addButton() const { return m_addButton; }
    QPushButton* deleteButton() const { return m_deleteButton; }
    QPushButton* closeButton() const { return m_closeButton; }
    QPushButton* saveNewButton() const { return m_saveNewButton; }
    QPushButton* saveShownButton() const { return m_saveShownButton; }
    QPushButton* leaveDetailButton() const { return m_leaveDetailButton; }
    win::OneShotTimer* rowPickTimer() const { return m_rowPickTimer; }
    // A pick that waits for the row-pick timer.
    bool pickPending() const;
    const Params& params() const { return m_params; }
    const std::vector<Input>& inputs() const { return m_inputs; }

    // The list's record count; 0 when the data source could not be opened.
    int recordCount();

    // The conversions of a column's value for a text input (the default conversion to text) and
    // for a check box (ticked when not zero; no value: unticked).
    static QString columnText(const QVariant& value);
    static int columnTick(const QVariant& value);

protected:
    void addInput(Input input);
    QWidget* container(Container c) const;

    // The form's steps, in the order in which the user meets them.
    virtual void bindData();  // the data sources opened on their queries
    virtual void rowPick();   // a row picked: shown at once, or the timer switched on
    // "Agregar", "Eliminar" and "Salir" drop a pick still waiting for its timer.
    void cancelPendingPick();
    virtual void showCurrentRow();    // the current row in the detail view
    virtual void addEntry();          // "Agregar": an empty detail view for a new entry
    virtual void saveNewEntry();      // "Guardar" of a new entry: added as a row, then back to the list
    virtual void saveShownEntry();    // "Guardar" of the shown entry: saved into its row, then back to the list
    virtual void leaveDetail();       // "Salir" of the detail view: back to the list without saving
    virtual void deleteEntry();       // "Eliminar": the current row deleted after the question
    virtual void returnToListView();  // the list view after either Guardar

    // The parts of the steps that touch the inputs.
    virtual void showInputs(jet::Recordset& rs);   // every column into its input
    virtual void prepareNewEntry(bool noRows);     // the inputs of a new entry
    virtual void writeInputs(jet::Recordset& rs);  // every input into its column, by both Guardar
    virtual void disableInputs();                  // the empty state at load
    virtual void blankInputs();                    // the empty state after a delete or Salir
    // The rows that depend on the entry, written by both Guardar inside the entry's transaction,
    // while the entry is still pending in mainRow (a new entry's auto number is readable there). A
    // throw undoes the entry too.
    virtual void saveDependentRows(jet::Recordset& mainRow);
    // The detail frame shown, or hidden when the detail view is left by either Guardar or the
    // detail Salir (a member with more than one frame shows them together; one that keeps more in
    // the detail view drops it on leaving).
    virtual void setDetailShown(bool shown);

    // The list view's size, the top edge when given, the centring rule; the member's detail view.
    virtual void setListView(std::optional<double> top);
    virtual void setDetailView();
    // The detail view of a stored row, its inputs filled: the geometry, the detail frame, the edit
    // Guardar and the detail Salir.
    void showStoredRowView();
    // The empty state of a delete or a detail Salir: inputs blank and disabled, no delete, no grid.
    void enterEmptyState();
    void reread();

    // The row the detail view shows, as read, so that its save can tell whether another user
    // changed it since (kept by the row display).
    void keepShownRow();
    // During the edit of the current row: refused with WriteConflict when another user changed
    // the row after the detail view showed it, so the save never puts back what the other stored.
    void refuseChangedShownRow(const jet::Recordset& rs) const;

    bool hasCurrentRow();

private:
    QPushButton* makeButton(const Button& def);
    void rowPickTick();

    Params m_params;
    jet::DataControl m_data;
    jet::DataControl m_dependentData;
    std::vector<Input> m_inputs;
    QGroupBox* m_listFrame = nullptr;
    QGroupBox* m_detailFrame = nullptr;
    DateGrid* m_grid = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QPushButton* m_saveNewButton = nullptr;
    QPushButton* m_saveShownButton = nullptr;
    QPushButton* m_leaveDetailButton = nullptr;
    win::OneShotTimer* m_rowPickTimer = nullptr;
    std::vector<QVariant> m_shownRow;  // every field of the row shown; empty: none read
};
