// Recordsets: the record sources they accept, and the dynaset behaviour the list/detail and
// single-record windows rely on.
#include "jet_fixture.h"

#include <SQLiteCpp/Database.h>

#include <map>

namespace jet::testing {
namespace {

// A listener notification paired with its position, kept in a list and compared as a whole against
// the expected history.
struct Event {
    Change change;
    int position;
    bool operator==(const Event&) const = default;
};

void PrintTo(const Event& e, std::ostream* os)
{
    // Indexed by the numeric value of Change, so this list must stay in the same order as the
    // enum.
    static const char* const names[] = {"Reset", "RowChanged", "RowRemoved", "RowAppended", "CurrentMoved"};
    *os << names[static_cast<int>(e.change)] << "(" << e.position << ")";
}

// Patient 5 has a, b, b2 (same day as b, added later) and c; patient 7 and patient -3 one row each.
class Rows : public TempDatabase {
protected:
    // Rows go in as c, a, x, b, neg, b2; unsorted sources show that order. b and b2 share a date,
    // and b was added first, which shows whether sorting keeps equal dates in the order they were
    // added.
    void SetUp() override
    {
        TempDatabase::SetUp();
        db().appendTable(datedTable());
        addDated(5, "03,01,2026", "c");
        addDated(5, "01,01,2026", "a");
        addDated(7, "02,01,2026", "x");
        addDated(5, "02,01,2026", "b");
        addDated(-3, "05,01,2026", "neg");
        addDated(5, "02,01,2026", "b2");
    }

    // Sorted by date, this gives a, b, b2, c with a current.
    std::unique_ptr<Recordset> patient5()
    {
        return db().openRecordset("Select * from Diagnostico WHERE ID = 5 order by Fecha asc");
    }

    void listen(Recordset& rs)
    {
        rs.setListener([this](Change c, int p) { events.push_back({c, p}); });
    }

    // Every Nota stored for a patient, read by a connection of its own.
    QStringList stored(int id)
    {
        // A new connection shows what is in the file, not what this connection's recordsets hold.
        // With no ORDER BY, rows come back in the order they were added.
        auto rs = reopen()->openRecordset(QStringLiteral("SELECT * FROM Diagnostico WHERE ID = %1").arg(id));
        return column(*rs, "Nota");
    }

    std::vector<Event> events;
};

// One accepted record source and the Nota values it must yield, in order.
struct SourceCase {
    const char* source;
    QStringList notas;
};

void PrintTo(const SourceCase& c, std::ostream* os)
{
    *os << '"' << c.source << '"';
}

class RecordSources : public Rows, public ::testing::WithParamInterface<SourceCase> { };

TEST_P(RecordSources, SelectRowsInTheQuerysOrder)
{
    // Each source must give exactly the listed rows. When the set is not empty, it must open with
    // row 0 current.
    auto rs = db().openRecordset(QString::fromUtf8(GetParam().source));
    EXPECT_EQ(column(*rs, "Nota"), GetParam().notas);
    EXPECT_EQ(rs->recordCount(), GetParam().notas.size());
    if (rs->recordCount() > 0) {
        EXPECT_EQ(rs->absolutePosition(), 0) << "the first row is current";
        EXPECT_EQ(rs->value("Nota").toString(), GetParam().notas.front());
    }
}

// Keywords and names are matched regardless of case, with extra spaces, square brackets, a
// negative literal and a trailing semicolon allowed. For ORDER BY Fecha over all rows, the result
// is a (1 Jan), then x, b, b2 (all 2 Jan, in the order added), then c (3 Jan) and neg (5 Jan).
INSTANTIATE_TEST_SUITE_P(
    Forms, RecordSources,
    ::testing::Values(SourceCase{"Select * from Diagnostico WHERE ID = 5 order by Fecha asc", {"a", "b", "b2", "c"}},
                      SourceCase{"Select * from Diagnostico  WHERE ID = 5 order by Fecha ", {"a", "b", "b2", "c"}},
                      SourceCase{"SELECT * FROM diagnostico where id =5 ORDER BY fecha", {"a", "b", "b2", "c"}},
                      // Descending keeps equal dates in the order they were added.
                      SourceCase{"select * from Diagnostico where ID=5 order by Fecha DESC", {"c", "b", "b2", "a"}},
                      SourceCase{"SELECT * from Diagnostico where ID=5", {"c", "a", "b", "b2"}},
                      SourceCase{"SELECT * FROM [Diagnostico] WHERE [ID] = -3", {"neg"}},
                      SourceCase{"SELECT * FROM Diagnostico WHERE ID = 99", {}},
                      SourceCase{"SELECT * FROM Diagnostico ORDER BY Fecha;", {"a", "x", "b", "b2", "c", "neg"}},
                      SourceCase{"Diagnostico", {"c", "a", "x", "b", "neg", "b2"}},
                      SourceCase{"  [DIAGNOSTICO] ", {"c", "a", "x", "b", "neg", "b2"}}));

// Only SELECT * with at most one "field = integer" condition and one ORDER BY field is accepted.
// The refused forms include other operators, quoted or decimal literals, an integer too large to
// read, extra statements, and sources that are not a SELECT. Unknown tables and fields are
// reported with their own kinds.
TEST_F(Rows, SourcesOutsideTheFormsUsedAreRefused)
{
    const struct {
        const char* source;
        ErrorKind kind;
    } refused[] = {
        {"SELECT Nota FROM Diagnostico", ErrorKind::UnsupportedSql},
        {"SELECT * FROM Diagnostico WHERE ID = 5 OR 1 = 1", ErrorKind::UnsupportedSql},
        {"SELECT * FROM Diagnostico WHERE ID = '5'", ErrorKind::UnsupportedSql},
        {"SELECT * FROM Diagnostico WHERE ID = 5.5", ErrorKind::UnsupportedSql},
        {"SELECT * FROM Diagnostico WHERE ID > 5", ErrorKind::UnsupportedSql},
        {"SELECT * FROM Diagnostico WHERE ID = 5; DROP TABLE Diagnostico", ErrorKind::UnsupportedSql},
        {"SELECT * FROM Diagnostico ORDER BY Fecha, ID", ErrorKind::UnsupportedSql},
        {"SELECT * FROM Diagnostico WHERE ID = 99999999999999999999", ErrorKind::UnsupportedSql},
        {"DELETE FROM Diagnostico", ErrorKind::UnsupportedSql},
        {"", ErrorKind::UnsupportedSql},
        {"SELECT * FROM Nada", ErrorKind::NoSuchTable},
        {"Nada", ErrorKind::NoSuchTable},
        {"SELECT * FROM Diagnostico WHERE Nada = 1", ErrorKind::NoSuchField},
        {"SELECT * FROM Diagnostico ORDER BY Nada", ErrorKind::NoSuchField},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.source);
        EXPECT_EQ(errorOf([&] { db().openRecordset(QString::fromUtf8(r.source)); }), r.kind);
    }
    // Patient 5 still has all four rows, so neither the DROP nor the DELETE ran.
    EXPECT_EQ(stored(5).size(), 4) << "nothing was run";
}

// ---- Deletes, edits and adds as Part of the list/detail windows ----

TEST_F(Rows, DeletingARowInTheMiddleLeavesNoCurrentRowUntilAMove)
{
    // Position 1 of the sorted set a, b, b2, c is b. After the delete, b is gone from the set, and
    // there is no current row, yet the recordset is at neither end. moveNext then lands on the row
    // that followed, b2, now at position 1. The events record the move to 1, the removal at 1 and
    // the move to 1.
    auto rs = patient5();
    listen(*rs);
    rs->setAbsolutePosition(1);  // b
    rs->deleteCurrent();
    EXPECT_EQ(rs->recordCount(), 3);
    EXPECT_EQ(rs->absolutePosition(), -1);
    EXPECT_FALSE(rs->bof());
    EXPECT_FALSE(rs->eof());
    EXPECT_EQ(errorOf([&] { rs->value("Nota"); }), ErrorKind::NoCurrentRow);
    EXPECT_EQ(errorOf([&] { rs->edit(); }), ErrorKind::NoCurrentRow);
    EXPECT_EQ(column(*rs, "Nota"), (QStringList{"a", "b2", "c"}));
    rs->moveNext();
    EXPECT_EQ(rs->value("Nota").toString(), "b2") << "the row that followed the deleted one";
    EXPECT_EQ(stored(5), (QStringList{"c", "a", "b2"}));
    EXPECT_EQ(events,
              (std::vector<Event>{{Change::CurrentMoved, 1}, {Change::RowRemoved, 1}, {Change::CurrentMoved, 1}}));

    // Deletes b2, then movePrevious from the gap goes to a, the row before the deleted one.
    rs->deleteCurrent();
    rs->movePrevious();
    EXPECT_EQ(rs->value("Nota").toString(), "a") << "MovePrevious goes to the row before";
}

TEST_F(Rows, DeletingTheLastRowThenMovingNextReachesTheEnd)
{
    // After deleting c, the last row, moveNext reaches EOF. moveLast then finds b2 at position 2.
    // A second moveNext past EOF throws.
    auto rs = patient5();
    rs->moveLast();
    rs->deleteCurrent();
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    ASSERT_GT(rs->recordCount(), 0);
    rs->moveLast();
    EXPECT_EQ(rs->value("Nota").toString(), "b2");
    EXPECT_EQ(rs->absolutePosition(), 2);
    EXPECT_EQ(errorOf([&] {
                  rs->moveNext();
                  rs->moveNext();
              }),
              ErrorKind::NoCurrentRow)
        << "MoveNext past EOF";
}

TEST_F(Rows, DeletingTheOnlyRowEmptiesTheSet)
{
    // Deleting patient 7's one row leaves a set where both bof and eof are true. moveFirst and
    // moveLast on the empty set do not throw.
    auto rs = db().openRecordset("SELECT * FROM Diagnostico WHERE ID = 7");
    ASSERT_EQ(rs->recordCount(), 1);
    rs->deleteCurrent();
    EXPECT_EQ(rs->recordCount(), 0);
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    EXPECT_TRUE(rs->bof());
    EXPECT_NO_THROW(rs->moveFirst());
    EXPECT_NO_THROW(rs->moveLast());
    EXPECT_TRUE(stored(7).isEmpty());
}

TEST_F(Rows, AnEditedRowKeepsItsPlaceUntilARequery)
{
    // Until update, value() shows the pending edit while valueAt shows the stored row. After
    // update, the edited row stays at position 0 even though its new date, 9 September, sorts
    // last. The only notice is RowChanged(0).
    auto rs = patient5();
    listen(*rs);
    rs->moveFirst();  // a
    rs->edit();
    rs->setValue("Fecha", "09,09,2026");
    rs->setValue("Nota", "a-editada");
    EXPECT_EQ(rs->value("Nota").toString(), "a-editada") << "the pending value reads back";
    EXPECT_EQ(rs->valueAt(0, "Nota").toString(), "a") << "the stored row is unchanged until Update";
    rs->update();
    EXPECT_EQ(rs->editMode(), Recordset::EditMode::None);
    EXPECT_EQ(rs->absolutePosition(), 0);
    EXPECT_EQ(column(*rs, "Nota"), (QStringList{"a-editada", "b", "b2", "c"}));
    EXPECT_EQ(events.back(), (Event{Change::RowChanged, 0}));

    // Requery re-sorts, moving "a-editada" to the end, makes the first row current and reports
    // Reset with position -1.
    rs->requery();
    EXPECT_EQ(column(*rs, "Nota"), (QStringList{"b", "b2", "c", "a-editada"}));
    EXPECT_EQ(rs->absolutePosition(), 0);
    EXPECT_EQ(events.back(), (Event{Change::Reset, -1}));
}

TEST_F(Rows, AnAddedRowJoinsTheEndAndTheCurrentRowStays)
{
    // Current is b at position 1. The added row is appended at position 4 although its date sorts
    // first. Row b stays current. The listener gets only RowAppended(4), with no move.
    auto rs = patient5();
    rs->setAbsolutePosition(1);
    listen(*rs);
    rs->addNew();
    rs->setValue("ID", 5);
    rs->setValue("Fecha", "01,12,2025");  // sorts first
    rs->setValue("Nota", "nueva");
    rs->update();
    EXPECT_EQ(rs->recordCount(), 5);
    EXPECT_EQ(column(*rs, "Nota"), (QStringList{"a", "b", "b2", "c", "nueva"}));
    EXPECT_EQ(rs->absolutePosition(), 1) << "the row current before AddNew";
    EXPECT_EQ(rs->value("Nota").toString(), "b");
    EXPECT_EQ(events, (std::vector<Event>{{Change::RowAppended, 4}}));

    rs->requery();
    EXPECT_EQ(column(*rs, "Nota"), (QStringList{"nueva", "a", "b", "b2", "c"}));
    EXPECT_EQ(rs->value("Nota").toString(), "nueva") << "the first row is current after a requery";
}

TEST_F(Rows, ARowThatDoesNotMatchTheWhereIsStoredAllTheSame)
{
    // A row added with ID 9 does not match this set's WHERE. It is still written to the file and
    // shown at the end of the set until a requery drops it.
    auto rs = db().openRecordset("SELECT * FROM Diagnostico WHERE ID = 7");
    rs->addNew();
    rs->setValue("ID", 9);
    rs->setValue("Nota", "otro");
    rs->update();
    EXPECT_EQ(column(*rs, "Nota"), (QStringList{"x", "otro"}));
    EXPECT_EQ(stored(9), QStringList{"otro"});
    rs->requery();
    EXPECT_EQ(column(*rs, "Nota"), QStringList{"x"});
}

TEST_F(Rows, AnAddToAnEmptySetAndCancelledAddsAndEdits)
{
    // After a cancelled add, update and setValue throw InvalidState, while a second cancelUpdate
    // does nothing. Later, a move with an edit pending drops that edit, and the file keeps
    // "primera".
    auto rs = db().openRecordset("SELECT * FROM Diagnostico WHERE ID = 1");
    EXPECT_TRUE(rs->bof() && rs->eof());
    rs->addNew();
    rs->setValue("ID", 1);
    rs->cancelUpdate();
    EXPECT_EQ(errorOf([&] { rs->update(); }), ErrorKind::InvalidState);
    EXPECT_EQ(errorOf([&] { rs->setValue("ID", 1); }), ErrorKind::InvalidState);
    EXPECT_NO_THROW(rs->cancelUpdate()) << "nothing pending";
    EXPECT_TRUE(stored(1).isEmpty());

    rs->addNew();
    rs->setValue("ID", 1);
    rs->setValue("Nota", "primera");
    rs->update();
    EXPECT_EQ(rs->recordCount(), 1);
    rs->moveFirst();
    rs->edit();
    rs->setValue("Nota", "cambiada");
    rs->moveFirst();  // a move drops a pending edit
    EXPECT_EQ(rs->editMode(), Recordset::EditMode::None);
    EXPECT_EQ(stored(1), QStringList{"primera"});
}

TEST_F(Rows, FieldsByNameWithoutRegardToCaseAndByPosition)
{
    // Field lookups ignore case, and an unknown name gives -1 from fieldIndex. value() reads a
    // Null field as an invalid QVariant and a date as a QDateTime at midnight. Index 4 is past the
    // four fields, and row 4 is past the four rows, so those lookups throw.
    auto rs = patient5();
    ASSERT_EQ(rs->fieldCount(), 4);
    EXPECT_EQ(rs->fieldName(0), "ID");
    EXPECT_EQ(rs->fieldName(3), "Marca");
    EXPECT_EQ(rs->fieldIndex("fecha"), 1);
    EXPECT_EQ(rs->fieldIndex("NOTA"), 2);
    EXPECT_EQ(rs->fieldIndex("Nada"), -1);
    EXPECT_EQ(rs->fieldDef(1).type, FieldType::Date);
    EXPECT_EQ(rs->value(2), rs->value("nota"));
    EXPECT_EQ(rs->value("id"), QVariant(5));
    EXPECT_EQ(rs->value("Fecha"), QVariant(QDateTime(QDate(2026, 1, 1), QTime(0, 0))));
    EXPECT_FALSE(rs->value("Marca").isValid()) << "Null is an invalid QVariant";
    EXPECT_EQ(errorOf([&] { rs->value("Nada"); }), ErrorKind::NoSuchField);
    EXPECT_EQ(errorOf([&] { rs->value(4); }), ErrorKind::NoSuchField);
    EXPECT_EQ(errorOf([&] { rs->valueAt(4, "Nota"); }), ErrorKind::NoCurrentRow);
    EXPECT_EQ(errorOf([&] { rs->setAbsolutePosition(-1); }), ErrorKind::NoCurrentRow);
}

TEST_F(Rows, TheFirstMovesAndTheEnds)
{
    // Both loops stop once the cursor has moved off an end. After the backward loop it sits before
    // the first row, where movePrevious and value throw.
    auto rs = patient5();
    QStringList forward;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        forward << rs->value("Nota").toString();
    EXPECT_EQ(forward, (QStringList{"a", "b", "b2", "c"}));
    QStringList backward;
    for (rs->moveLast(); !rs->bof(); rs->movePrevious())
        backward << rs->value("Nota").toString();
    EXPECT_EQ(backward, (QStringList{"c", "b2", "b", "a"}));
    EXPECT_EQ(errorOf([&] { rs->movePrevious(); }), ErrorKind::NoCurrentRow);
    EXPECT_EQ(errorOf([&] { rs->value("Nota"); }), ErrorKind::NoCurrentRow);
}

TEST_F(Rows, ARecordsetOutlivesItsDatabaseObject)
{
    // The recordset keeps working after the fixture releases its Database pointer. The unsorted
    // file order c, a, b, b2 with the last sorted row, c, edited reads "tarde", a, b, b2.
    auto rs = patient5();
    m_db.reset();
    rs->moveLast();
    rs->edit();
    rs->setValue("Nota", "tarde");
    rs->update();
    EXPECT_EQ(stored(5), (QStringList{"tarde", "a", "b", "b2"}));
}

using LargeSets = TempDatabase;

// 700 rows are added in one transaction, with Marca 0 to 699. In the descending set, position p
// holds Marca 699 - p.
TEST_F(LargeSets, KeepEveryRowsValuesThroughDeletesAndRereads)
{
    db().appendTable(datedTable());
    {
        auto rs = db().openRecordset("Diagnostico");
        db().beginTrans();
        for (int i = 0; i < 700; ++i) {
            rs->addNew();
            rs->setValue("ID", 1);
            rs->setValue("Marca", i);
            rs->update();
        }
        db().commitTrans();
    }
    auto rs = db().openRecordset("SELECT * FROM Diagnostico WHERE ID = 1 ORDER BY Marca DESC");
    QList<int> expected;
    for (int i = 699; i >= 0; --i)
        expected << i;
    // Each delete uses positions counted after the previous deletes, and expected.removeAt mirrors
    // that. Position 600 removes 99, 300 removes 399, 256 removes 443, 255 removes 444, and 0
    // removes 699.
    for (int position : {600, 300, 256, 255, 0}) {  // across the cache's chunks
        rs->setAbsolutePosition(position);
        rs->deleteCurrent();
        expected.removeAt(position);
    }
    // A write through another set of this connection, and a delete through another connection,
    // make the rows be read again.
    auto other = db().openRecordset("SELECT * FROM Diagnostico WHERE ID = 1 ORDER BY Marca");
    // The ascending set opens on Marca 0, so "cero" lands on the last row of rs.
    other->edit();
    other->setValue("Nota", "cero");
    other->update();
    // The file's row with Marca 500 is deleted through another connection. rs still counts that
    // row, which now reads as Null.
    reopen()->openRecordset("SELECT * FROM Diagnostico WHERE Marca = 500")->deleteCurrent();

    // 700 rows minus the 5 deleted here leaves 695. The row deleted elsewhere still counts.
    ASSERT_EQ(rs->recordCount(), expected.size());
    QList<int> read;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        read << (rs->value("Marca").isValid() ? rs->value("Marca").toInt() : -1);
    expected[expected.indexOf(500)] = -1;  // gone from the file: its fields read as Null
    EXPECT_EQ(read, expected);
    rs->moveLast();
    EXPECT_EQ(rs->value("Nota").toString(), "cero");
}

// ---- Refused writes ----

TEST_F(Rows, ARefusedUpdateLeavesTheStoredRowAsItWasAndTheEditPending)
{
    // A value too long for Nota is refused by setValue itself, before any update. The other values
    // stay pending.
    auto rs = patient5();  // a is current
    rs->edit();
    EXPECT_EQ(errorOf([&] { rs->setValue("Nota", QString(21, 'x')); }), ErrorKind::TooLong);
    rs->setValue("Nota", "nuevo");
    rs->setValue("Marca", 1);

    // Another process holds the write lock while Update runs.
    const auto other = raw();
    // A raw connection takes the write lock. With a busy timeout of 20 ms, update gives up quickly
    // with Locked instead of waiting.
    other->exec("BEGIN IMMEDIATE");
    db().setBusyTimeout(20);
    EXPECT_EQ(errorOf([&] { rs->update(); }), ErrorKind::Locked);
    EXPECT_EQ(rs->editMode(), Recordset::EditMode::Edit) << "the caller can still cancel or retry";
    EXPECT_EQ(rs->value("Nota").toString(), "nuevo");
    other->exec("ROLLBACK");
    EXPECT_EQ(stored(5), (QStringList{"c", "a", "b", "b2"}));

    // Cancelling restores the stored row: Nota "a" and a Null Marca.
    rs->cancelUpdate();
    EXPECT_EQ(rs->value("Nota").toString(), "a");
    EXPECT_FALSE(rs->value("Marca").isValid());
    EXPECT_EQ(column(*rs, "Nota"), (QStringList{"a", "b", "b2", "c"}));

    // Usable again: the same edit now goes through.
    rs->edit();
    rs->setValue("Nota", "nuevo");
    rs->update();
    EXPECT_EQ(stored(5), (QStringList{"c", "nuevo", "b", "b2"}));
}

TEST_F(Rows, ARefusedAddStoresNothing)
{
    // ID is required, so an add that leaves ID unset is refused at update. The recordset stays in
    // AddNew with nothing stored, and setting ID lets the same add go through.
    TableDef t("Requerida");
    Field id("ID", FieldType::Integer);
    id.setRequired(true);
    t.appendField(id);
    t.appendField(Field("Nota", FieldType::Text));
    db().appendTable(t);
    auto rs = db().openRecordset("Requerida");
    rs->addNew();
    rs->setValue("Nota", "sin ID");
    EXPECT_EQ(errorOf([&] { rs->update(); }), ErrorKind::Required);
    EXPECT_EQ(rs->editMode(), Recordset::EditMode::AddNew);
    EXPECT_EQ(rs->recordCount(), 0);
    rs->setValue("ID", 3);
    rs->update();
    EXPECT_EQ(reopen()->openRecordset("Requerida")->recordCount(), 1);
}

TEST_F(Rows, AnEditOfARowAnotherConnectionDeletedIsRefused)
{
    // Both sets have a as their first row. The other connection deletes it while this set's edit
    // of it is pending.
    auto rs = patient5();
    rs->edit();
    rs->setValue("Nota", "perdida");
    auto other = reopen()->openRecordset("SELECT * FROM Diagnostico WHERE ID = 5 ORDER BY Fecha");
    other->deleteCurrent();
    // The update is refused with NoCurrentRow rather than writing into a row the file no longer
    // has.
    EXPECT_EQ(errorOf([&] { rs->update(); }), ErrorKind::NoCurrentRow);
    rs->cancelUpdate();
    rs->moveNext();
    EXPECT_EQ(rs->value("Nota").toString(), "b") << "the recordset stays usable";
    EXPECT_EQ(stored(5), (QStringList{"c", "b", "b2"}));
}

// A delete of a row another connection deleted first is refused as its edit is, and the set keeps
// its rows; the next row can still be deleted.
TEST_F(Rows, ADeleteOfARowAnotherConnectionDeletedIsRefused)
{
    // Another connection deletes a, the current row here. This set's delete of a is refused and
    // the set keeps its count. Deleting b after moveNext succeeds, so the file has lost two rows,
    // a and b.
    auto rs = patient5();
    reopen()->openRecordset("SELECT * FROM Diagnostico WHERE ID = 5 ORDER BY Fecha")->deleteCurrent();
    const int before = rs->recordCount();
    EXPECT_EQ(errorOf([&] { rs->deleteCurrent(); }), ErrorKind::NoCurrentRow);
    EXPECT_EQ(rs->recordCount(), before);
    rs->moveNext();
    rs->deleteCurrent();
    EXPECT_EQ(rs->recordCount(), before - 1);
    EXPECT_EQ(stored(5).size(), size_t(before - 2));
}

// ---- Several recordsets and connections ----

TEST_F(Rows, AnEditStaysPendingWhileAnotherRecordsetAddsChangesAndDeletes)
{
    // An edit of patient 5 stays pending while another recordset edits, deletes and adds marks,
    // and another connection deletes patient 7's row. The edit is still written at its own update.
    db().appendTable(table("IconoAscultacion",
                           {field("ID", FieldType::Integer), field("NumAscult", FieldType::Long),
                            field("Icono", FieldType::Integer), field("Alto", FieldType::Single)}));
    auto marks = db().openRecordset("Select * from IconoAscultacion WHERE NumAscult = 1");
    for (int slot : {0, 1}) {
        marks->addNew();
        // The text "1" is converted to the Long field's number, so the later findFirst on
        // NumAscult=1 matches this row.
        marks->setValue("NumAscult", "1");
        marks->setValue("Icono", slot);
        marks->update();
    }
    auto exams = patient5();
    exams->edit();
    exams->setValue("Nota", "examen");

    marks->findFirst("NumAscult=1 AND Icono=0");
    marks->edit();
    marks->setValue("Alto", 120.5);
    marks->update();
    marks->findFirst("NumAscult=1 AND Icono=1");
    marks->deleteCurrent();
    marks->addNew();
    marks->setValue("NumAscult", 1);
    marks->setValue("Icono", 2);
    marks->update();
    // The same table through another connection too.
    reopen()->openRecordset("SELECT * FROM Diagnostico WHERE ID = 7")->deleteCurrent();

    EXPECT_EQ(exams->editMode(), Recordset::EditMode::Edit);
    exams->update();
    EXPECT_EQ(stored(5), (QStringList{"c", "examen", "b", "b2"}));
    auto check = reopen()->openRecordset("IconoAscultacion");
    EXPECT_EQ(column(*check, "Icono"), (QStringList{"0", "2"}));
    // Alto is a Single field, so it reads back as a float.
    EXPECT_EQ(check->value("Alto"), QVariant(120.5f));
}

TEST_F(Rows, TwoConnectionsNeverLoseAnUpdate)
{
    // Both connections start an edit of row a, and theirs is stored first.
    auto second = reopen();
    auto mine = patient5();
    auto theirs = second->openRecordset("SELECT * FROM Diagnostico WHERE ID = 5 ORDER BY Fecha");
    mine->edit();
    theirs->edit();
    mine->setValue("Nota", "mía");
    theirs->setValue("Marca", 2);
    theirs->update();
    // Writing now would overwrite their change with what this Edit read before it.
    EXPECT_EQ(errorOf([&] { mine->update(); }), ErrorKind::WriteConflict);
    EXPECT_EQ(mine->editMode(), Recordset::EditMode::Edit);
    mine->cancelUpdate();
    mine->edit();
    EXPECT_EQ(mine->value("Marca"), QVariant(2)) << "Edit reads the row as it is now";
    mine->setValue("Nota", "mía");
    mine->update();

    auto check = reopen()->openRecordset("SELECT * FROM Diagnostico WHERE ID = 5 ORDER BY Fecha");
    EXPECT_EQ(check->value("Nota").toString(), "mía");
    EXPECT_EQ(check->value("Marca"), QVariant(2));
    // The other connection's set learns of the change at its next Edit or requery.
    theirs->requery();
    EXPECT_EQ(theirs->value("Nota").toString(), "mía");
}

TEST_F(Rows, NoStatementStaysOpenBetweenCalls)
{
    // Moves, reads and a findFirst leave no statement open. The proof is that a raw connection
    // gets an exclusive lock at once afterwards.
    auto rs = patient5();
    rs->moveNext();
    rs->value("Nota");
    rs->findFirst("ID=5");
    // Another connection gets the exclusive lock at once: this one holds no read lock.
    const auto other = raw();
    EXPECT_NO_THROW(other->exec("BEGIN EXCLUSIVE"));
    other->exec("ROLLBACK");
}

// ---- Auto numbers ----

class AutoNumbers : public TempDatabase {
protected:
    // NumAscult is the auto-number field, and ID and Fecha are plain fields.
    void SetUp() override
    {
        TempDatabase::SetUp();
        db().appendTable(table("AscultaIn",
                               {field("NumAscult", FieldType::Long, 0, false, dbAutoIncrField),
                                field("ID", FieldType::Integer), field("Fecha", FieldType::Date)}));
    }

    // Reads the number given at addNew, before update stores the row, and returns it so the caller
    // can compare it with what was stored.
    int add(Recordset& rs)
    {
        rs.addNew();
        const int number = rs.value("NumAscult").toInt();
        rs.setValue("ID", 5);
        rs.update();
        return number;
    }
};

// The first add shows number 1 before update. Setting the auto number by hand is refused. The
// stored row, read here and through another connection, keeps the number shown at addNew.
TEST_F(AutoNumbers, AreReadableAtAddNewAndStoredAsRead)
{
    auto rs = db().openRecordset("Select * from AscultaIn WHERE ID = 5 order by Fecha asc");
    rs->addNew();
    const QVariant number = rs->value("NumAscult");
    EXPECT_EQ(number, QVariant(1));
    EXPECT_EQ(errorOf([&] { rs->setValue("NumAscult", 9); }), ErrorKind::InvalidState);
    rs->setValue("ID", 5);
    rs->setValue("Fecha", "15,12,2026");
    rs->update();
    rs->moveLast();
    EXPECT_EQ(rs->value("NumAscult"), number);
    EXPECT_EQ(reopen()->openRecordset("AscultaIn")->value("NumAscult"), number);
}

// Numbers are never reused. The cancelled add uses 3, and deleting 2, the highest stored number,
// still leads to 4. The counter is shared by connections and kept in the file, so 5, 6 and then 7
// follow, even after every earlier connection is closed.
TEST_F(AutoNumbers, AreNeverGivenTwice)
{
    auto rs = db().openRecordset("AscultaIn");
    EXPECT_EQ(add(*rs), 1);
    EXPECT_EQ(add(*rs), 2);
    rs->addNew();  // 3, abandoned
    rs->cancelUpdate();
    rs->moveLast();
    rs->deleteCurrent();  // the highest stored number, 2
    EXPECT_EQ(add(*rs), 4);

    // Another connection, and one opened later, go on from the same counter.
    auto other = reopen()->openRecordset("AscultaIn");
    EXPECT_EQ(add(*other), 5);
    EXPECT_EQ(add(*rs), 6);
    m_db.reset();
    rs.reset();
    other.reset();
    auto later = reopen()->openRecordset("AscultaIn");
    EXPECT_EQ(add(*later), 7);
    EXPECT_EQ(column(*later, "NumAscult"), (QStringList{"1", "4", "5", "6", "7"}));
}

// ---- FindFirst ----

class Marks : public TempDatabase {
protected:
    // Rows are stored as (NumExa, Icono, Imagen): (12,1,0), (12,3,1), (13,3,2), (12,3,9). Two rows
    // share NumExa 12 and Icono 3.
    void SetUp() override
    {
        TempDatabase::SetUp();
        db().appendTable(table("Mamas",
                               {field("ID", FieldType::Integer), field("NumExa", FieldType::Long),
                                field("Icono", FieldType::Integer), field("Imagen", FieldType::Integer)}));
        auto rs = db().openRecordset("Mamas");
        const int rows[][3] = {{12, 1, 0}, {12, 3, 1}, {13, 3, 2}, {12, 3, 9}};  // NumExa, Icono, Imagen
        for (const auto& [exa, icono, imagen] : rows) {
            rs->addNew();
            rs->setValue("ID", 5);
            rs->setValue("NumExa", exa);
            rs->setValue("Icono", icono);
            rs->setValue("Imagen", imagen);
            rs->update();
        }
    }
};

TEST_F(Marks, FindFirstMovesToTheFirstMatchOrReportsNoMatch)
{
    // Of the two rows with NumExa 12 and Icono 3, findFirst stops on the earlier one, at position
    // 1 with Imagen 1. Names and AND match regardless of case and spacing. A failed search sets
    // noMatch and leaves the current row where it was. Only equalities joined by AND are accepted.
    auto rs = db().openRecordset("Select * FROM Mamas WHERE ID = 5");
    rs->findFirst("NumExa=12 AND Icono=3");
    EXPECT_FALSE(rs->noMatch());
    EXPECT_EQ(rs->absolutePosition(), 1) << "the first of two matches";
    EXPECT_EQ(rs->value("Imagen"), QVariant(1));

    rs->findFirst(" numexa = 13  and  ICONO=3 ");
    EXPECT_FALSE(rs->noMatch());
    EXPECT_EQ(rs->absolutePosition(), 2);

    rs->findFirst("NumExa=12 AND Icono=7");
    EXPECT_TRUE(rs->noMatch());
    EXPECT_EQ(rs->absolutePosition(), 2) << "no match leaves the current row";

    rs->findFirst("Icono=-1");
    EXPECT_TRUE(rs->noMatch());
    EXPECT_EQ(errorOf([&] { rs->findFirst("NumExa=12 OR Icono=3"); }), ErrorKind::UnsupportedSql);
    EXPECT_EQ(errorOf([&] { rs->findFirst("NumExa>12"); }), ErrorKind::UnsupportedSql);
    EXPECT_EQ(errorOf([&] { rs->findFirst("Nada=1"); }), ErrorKind::NoSuchField);
}

TEST_F(Marks, TheMarkSaveFindsEditsDeletesAndAdds)
{
    // One pass of the stored marks' save: slot 1 moves, slot 3 is removed, slot 5 is new.
    auto rs = db().openRecordset("Select * FROM Mamas WHERE NumExa =12");
    // Slot 1 has a row, so it is edited to Imagen 7. Slot 3 has no image, so its first row (Imagen
    // 1) is deleted. Slot 5 has no row, so one is added with Imagen 4. The second slot-3 row, with
    // Imagen 9, remains.
    const std::map<int, std::optional<int>> marks{{1, 7}, {3, std::nullopt}, {5, 4}};
    for (const auto& [slot, image] : marks) {
        rs->findFirst(QStringLiteral("NumExa=12 AND Icono=%1").arg(slot));
        if (image && rs->noMatch()) {
            rs->addNew();
            rs->setValue("ID", 5);
            rs->setValue("NumExa", 12);
            rs->setValue("Icono", slot);
            rs->setValue("Imagen", *image);
            rs->update();
        } else if (image) {
            rs->edit();
            rs->setValue("Imagen", *image);
            rs->update();
        } else if (!rs->noMatch()) {
            rs->deleteCurrent();
        }
    }
    auto check = reopen()->openRecordset("SELECT * FROM Mamas WHERE NumExa = 12");
    EXPECT_EQ(column(*check, "Icono"), (QStringList{"1", "3", "5"})) << "only the first slot-3 row was deleted";
    EXPECT_EQ(column(*check, "Imagen"), (QStringList{"7", "9", "4"}));
}

// ---- Transactions ----

TEST_F(Rows, ARolledBackSaveChangesNoRowAndRestoresTheSets)
{
    // On rollback, the file is unchanged. Each set opened before beginTrans returns to its rows
    // and position at that moment. A set opened inside the transaction is read again. The list
    // reports Reset(-1).
    auto list = patient5();
    auto other = db().openRecordset("SELECT * FROM Diagnostico WHERE ID = 7");
    listen(*list);
    db().beginTrans();
    list->edit();
    list->setValue("Nota", "en curso");
    list->update();
    list->moveLast();
    list->deleteCurrent();
    other->addNew();
    other->setValue("ID", 7);
    other->update();
    auto opened = db().openRecordset("SELECT * FROM Diagnostico WHERE ID = 7");
    EXPECT_EQ(opened->recordCount(), 2);
    db().rollback();

    EXPECT_EQ(stored(5), (QStringList{"c", "a", "b", "b2"}));
    EXPECT_EQ(stored(7), QStringList{"x"});
    EXPECT_EQ(column(*list, "Nota"), (QStringList{"a", "b", "b2", "c"}));
    EXPECT_EQ(list->absolutePosition(), 0) << "back where it was when the transaction began";
    EXPECT_EQ(column(*other, "Nota"), QStringList{"x"});
    EXPECT_EQ(opened->recordCount(), 1) << "a set opened inside the transaction is read again";
    EXPECT_EQ(events.back(), (Event{Change::Reset, -1}));
}

TEST_F(Rows, ACommittedSaveKeepsEveryRow)
{
    // After commit the file holds both the edit and the addition. The list keeps the edited row in
    // place and the added row at its end, and does not re-sort.
    auto list = patient5();
    db().beginTrans();
    list->edit();
    list->setValue("Nota", "uno");
    list->update();
    list->addNew();
    list->setValue("ID", 5);
    list->setValue("Nota", "dos");
    list->update();
    db().commitTrans();
    EXPECT_EQ(stored(5), (QStringList{"c", "uno", "b", "b2", "dos"}));
    EXPECT_EQ(column(*list, "Nota"), (QStringList{"uno", "b", "b2", "c", "dos"}));
}

}  // namespace
}  // namespace jet::testing
