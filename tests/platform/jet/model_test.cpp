// Data controls and the item model that binds a grid to one.
#include "jet/recordset_model.h"

#include "jet_fixture.h"

#include <QAbstractItemModelTester>
#include <QFileInfo>
#include <QLocale>
#include <QSignalSpy>

namespace jet::testing {
namespace {

// Collects what QAbstractItemModelTester reports while it lives.
class ModelTesterLog {
public:
    // Clears the shared list first so that messages from an earlier test are not counted in this
    // one. It keeps the handler that was installed before, so the destructor can put it back.
    ModelTesterLog()
    {
        s_messages.clear();
        m_previous = qInstallMessageHandler(&ModelTesterLog::handle);
    }
    ~ModelTesterLog() { qInstallMessageHandler(m_previous); }
    const QStringList& messages() const { return s_messages; }

private:
    // Keeps only messages in the "qt.modeltest" category. Every other message is dropped here and
    // is not passed on to the handler that was installed before.
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        if (QByteArray(context.category) == "qt.modeltest")
            s_messages << message;
    }
    // Static because a plain function pointer installed as the handler cannot reach an instance.
    // As a result, only one log should be alive at a time.
    static inline QStringList s_messages;
    QtMessageHandler m_previous = nullptr;
};

// Adds three patient-5 rows in the order c, a, b, so sorting by Fecha visibly reorders them to a,
// b, c. Dates are written day first, and one of them has a time. The control is configured but not
// refreshed, so each test decides when it opens.
class DataControls : public TempDatabase {
protected:
    void SetUp() override
    {
        TempDatabase::SetUp();
        db().appendTable(datedTable());
        addDated(5, "03,01,2026", "c");
        addDated(5, "01,01,2026 09:30", "a");
        addDated(5, "02,01,2026", "b");
        control.setDatabaseName(path());
        control.setConnect("Access 2000;");
        control.setPassword(password());
        control.setRecordSource("Select * from Diagnostico WHERE ID = 5 order by Fecha asc");
    }

    DataControl control;
};

// Before refresh, recordset() throws InvalidState. Refresh reports exactly one Reset. Changing
// only the record source keeps the same Database object, compared by pointer. The plain table
// source gives stored order, so c, the first row added, comes first.
TEST_F(DataControls, RefreshOpensTheSourceWithItsFirstRowCurrent)
{
    std::vector<Change> changes;
    control.setListener([&](Change c, int) { changes.push_back(c); });
    EXPECT_FALSE(control.isOpen());
    EXPECT_EQ(errorOf([&] { control.recordset(); }), ErrorKind::InvalidState);
    control.refresh();
    ASSERT_TRUE(control.isOpen());
    EXPECT_EQ(control.recordset().recordCount(), 3);
    EXPECT_EQ(control.recordset().value("Nota").toString(), "a");
    EXPECT_EQ(changes, std::vector<Change>{Change::Reset});

    // A new record source on the same connection.
    Database* const first = control.database();
    // A bare table name is an accepted source, and it reads the rows in the order they were added.
    control.setRecordSource("Diagnostico");
    control.refresh();
    EXPECT_EQ(control.database(), first);
    EXPECT_EQ(control.recordset().value("Nota").toString(), "c");
    control.recordset().moveNext();
    // The listener set on the control is carried over to the new recordset, so a move on that
    // recordset still reaches it.
    EXPECT_EQ(changes.back(), Change::CurrentMoved) << "the control's listener follows its recordsets";
}

// Each failing refresh leaves the control closed rather than on its previous recordset. The
// failures are a wrong password for a new file, an unsupported query and a missing file. The
// database path comes back in absolute form.
TEST_F(DataControls, RefreshReopensWhenTheDatabaseChangesAndKeepsNothingOnFailure)
{
    control.refresh();
    const QString otherPath = filePath("otra.mdb");
    Database::create(otherPath, "clave");
    Database::open(otherPath, "clave")->appendTable(datedTable());

    control.setDatabaseName(otherPath);
    // The control still holds the fixture's password, which is not the new file's password.
    EXPECT_EQ(errorOf([&] { control.refresh(); }), ErrorKind::WrongPassword);
    EXPECT_FALSE(control.isOpen());
    control.setPassword("clave");
    control.refresh();
    EXPECT_EQ(control.database()->path(), QFileInfo(otherPath).absoluteFilePath());
    EXPECT_EQ(control.recordset().recordCount(), 0);

    control.setRecordSource("SELECT * FROM Diagnostico WHERE ID = 5 OR 1=1");
    EXPECT_EQ(errorOf([&] { control.refresh(); }), ErrorKind::UnsupportedSql);
    EXPECT_FALSE(control.isOpen());
    control.setDatabaseName(filePath("no-existe.mdb"));
    EXPECT_EQ(errorOf([&] { control.refresh(); }), ErrorKind::FileNotFound);
    EXPECT_FALSE(control.isOpen());
}

// Both controls get the same shared Database, so one rollback undoes the writes of both
// recordsets. This holds even though control's edit stays pending while marks adds and stores its
// own row.
TEST_F(DataControls, ControlsSharingADatabaseShareItsTransaction)
{
    DataControl marks;
    control.setDatabase(shared());
    marks.setDatabase(shared());
    marks.setRecordSource("SELECT * FROM Diagnostico WHERE ID = 7");
    control.refresh();
    marks.refresh();
    ASSERT_EQ(control.database(), marks.database());

    control.database()->beginTrans();
    control.recordset().edit();
    control.recordset().setValue("Nota", "examen");
    marks.recordset().addNew();
    marks.recordset().setValue("ID", 7);
    marks.recordset().update();
    control.recordset().update();
    control.database()->rollback();

    // Read through a fresh connection, only the original three notes remain. The "examen" edit and
    // the ID 7 row were both rolled back.
    auto check = reopen()->openRecordset("SELECT * FROM Diagnostico ORDER BY Fecha");
    EXPECT_EQ(column(*check, "Nota"), (QStringList{"a", "b", "c"}));
}

// Binds a model over the refreshed control with two captioned columns. QAbstractItemModelTester
// runs in Warning mode, so any broken model rule becomes a logged message that TearDown requires
// to be absent.
class Grid : public DataControls {
protected:
    void SetUp() override
    {
        DataControls::SetUp();
        control.refresh();
        model = std::make_unique<RecordsetModel>(
            control, std::vector<RecordsetModel::Column>{{"Fecha", "Fecha Auscult."}, {"Nota", "Nota"}});
        tester = std::make_unique<QAbstractItemModelTester>(model.get(),
                                                            QAbstractItemModelTester::FailureReportingMode::Warning);
    }

    // Runs before the members are destroyed, so it sees every message logged while the test body
    // ran.
    void TearDown() override { EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join('\n').toStdString(); }

    QString cell(int row, int column) const { return model->index(row, column).data().toString(); }
    // Reads column 1 (Nota) of every row through the model, not the recordset, so it shows what a
    // grid would display.
    QStringList notas() const
    {
        QStringList n;
        for (int r = 0; r < model->rowCount(); ++r)
            n << cell(r, 1);
        return n;
    }

    // Declared before the model and tester so that the handler is installed before the tester is
    // built. It is also removed only after the tester is destroyed, because members are destroyed
    // in reverse order.
    ModelTesterLog log;
    std::unique_ptr<RecordsetModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

// The display role shows the time only when it is not midnight: 01,01,2026 09:30 shows as
// "01/01/2026 09:30". The edit role gives the full QDateTime. Asking for ShortDate drops the time.
// Cells are not editable unless setEditable is called.
TEST_F(Grid, ShowsTheChosenColumnsWithCaptionsAndShortDates)
{
    ASSERT_EQ(model->rowCount(), 3);
    ASSERT_EQ(model->columnCount(), 2);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Fecha Auscult.");
    EXPECT_EQ(cell(0, 0), "01/01/2026 09:30") << "the time when not midnight";
    EXPECT_EQ(cell(1, 0), "02/01/2026");
    EXPECT_EQ(model->index(0, 0).data(Qt::EditRole), QVariant(QDateTime(QDate(2026, 1, 1), QTime(9, 30))));

    model->setColumns({{"Fecha", "Fecha", RecordsetModel::DateFormat::ShortDate}});
    EXPECT_EQ(cell(0, 0), "01/01/2026") << "Short Date: no time";
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Fecha");
    EXPECT_FALSE(model->flags(model->index(0, 0)).testFlag(Qt::ItemIsEditable)) << "read-only by default";
}

// The model follows each recordset change with a matching signal instead of resetting, until
// requery.
TEST_F(Grid, FollowsDeletesAddsEditsAndRequeriesWithoutAReRead)
{
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
    Recordset& rs = control.recordset();

    rs.setAbsolutePosition(1);
    // Deleting row 1 (b) emits one rowsRemoved.
    rs.deleteCurrent();
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(notas(), (QStringList{"a", "c"}));

    rs.addNew();
    rs.setValue("ID", 5);
    rs.setValue("Fecha", "01,12,2025");
    rs.setValue("Nota", "nueva");
    // The added row is appended as row 2 even though its date, 1 December 2025, sorts first. One
    // rowsInserted is emitted.
    rs.update();
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(notas(), (QStringList{"a", "c", "nueva"}));

    rs.moveFirst();
    rs.edit();
    rs.setValue("Nota", "a2");
    // The edit of row 0 emits a single dataChanged, which starts at row 0.
    rs.update();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.front().at(0).toModelIndex().row(), 0);
    EXPECT_EQ(notas(), (QStringList{"a2", "c", "nueva"}));

    // Only requery re-sorts, emitting one modelReset. "nueva" now comes first, because its date is
    // the earliest.
    rs.requery();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(notas(), (QStringList{"nueva", "a2", "c"}));

    // The only row of another patient goes, and the grid empties.
    control.setRecordSource("SELECT * FROM Diagnostico WHERE ID = 9");
    control.refresh();
    EXPECT_EQ(model->rowCount(), 0);
}

// currentRow mirrors the recordset's absolutePosition in both directions. setCurrentRow only
// moves, while pickRow moves and then emits rowPicked. Deleting the current row makes both the
// recordset position and the model's current row -1.
TEST_F(Grid, TheCurrentRowFollowsTheRecordsetAndTheGrid)
{
    QSignalSpy current(model.get(), &RecordsetModel::currentRowChanged);
    QSignalSpy picked(model.get(), &RecordsetModel::rowPicked);
    EXPECT_EQ(model->currentRow(), 0);

    control.recordset().moveLast();
    EXPECT_EQ(model->currentRow(), 2);
    ASSERT_EQ(current.count(), 1);
    EXPECT_EQ(current.back().at(0).toInt(), 2);

    model->setCurrentRow(1);
    EXPECT_EQ(control.recordset().absolutePosition(), 1);
    EXPECT_EQ(control.recordset().value("Nota").toString(), "b");
    EXPECT_EQ(picked.count(), 0) << "a move is no pick";

    model->pickRow(0);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.back().at(0).toInt(), 0);
    EXPECT_EQ(control.recordset().value("Nota").toString(), "a") << "the pick made the row current first";

    // Row 7 is past the three rows, so the call changes nothing and no signal is sent.
    model->setCurrentRow(7);  // out of range: ignored
    EXPECT_EQ(model->currentRow(), 0);
    control.recordset().deleteCurrent();
    EXPECT_EQ(model->currentRow(), -1);
    EXPECT_EQ(current.back().at(0).toInt(), -1);
}

// setData makes the edited row current and writes it straight to the file. A refusal is reported
// through editRefused with the error's kind and field. The model then leaves no edit pending,
// unlike a refused Recordset::update, which keeps its edit open.
TEST_F(Grid, InPlaceEditsAreWrittenAndRefusedOnesKeepTheRow)
{
    model->setEditable(true);
    std::vector<Error> refused;
    QObject::connect(model.get(), &RecordsetModel::editRefused, [&](const Error& e) { refused.push_back(e); });
    const QModelIndex nota = model->index(2, 1);
    ASSERT_TRUE(model->flags(nota).testFlag(Qt::ItemIsEditable));

    EXPECT_TRUE(model->setData(nota, "cambio"));
    EXPECT_EQ(cell(2, 1), "cambio");
    EXPECT_EQ(control.recordset().absolutePosition(), 2) << "the edited row became current";
    auto check = reopen()->openRecordset("SELECT * FROM Diagnostico ORDER BY Fecha");
    EXPECT_EQ(column(*check, "Nota"), (QStringList{"a", "b", "cambio"}));

    // Twenty-one characters exceed the size of 20 given to Nota in datedTable, so the value is
    // refused with TooLong.
    EXPECT_FALSE(model->setData(nota, QString(21, 'x')));
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused.front().kind(), ErrorKind::TooLong);
    EXPECT_EQ(refused.front().field(), "Nota");
    // Column 0 is Fecha, so text that is not a date fails with Conversion.
    EXPECT_FALSE(model->setData(model->index(1, 0), "no es fecha"));
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused.back().kind(), ErrorKind::Conversion);
    EXPECT_EQ(cell(2, 1), "cambio");
    // After the refusals the recordset has no pending edit, so the next edit through the grid
    // starts clean.
    EXPECT_EQ(control.recordset().editMode(), Recordset::EditMode::None);
    check->requery();
    EXPECT_EQ(column(*check, "Nota"), (QStringList{"a", "b", "cambio"}));
}

}  // namespace
}  // namespace jet::testing
