// The transaction of a block: what is written inside it stays only when commit() ran.
#include "jet_fixture.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <stdexcept>

namespace jet::testing {
namespace {

class Transactions : public TempDatabase {
protected:
    void SetUp() override
    {
        TempDatabase::SetUp();
        db().appendTable(datedTable());
        db().appendTable(datedTable("Marcas"));
        addDated(5, "01,01,2024", "a");
        exams = db().openRecordset("Diagnostico");
        marks = db().openRecordset("Marcas");
    }

    // What another connection reads: the Nota of every row of a table.
    QStringList stored(const QString& table)
    {
        auto rs = reopen()->openRecordset(table);
        return column(*rs, "Nota");
    }
    // An examination edited and a mark added for it: two rows of two tables on one connection.
    void writeExamAndMark()
    {
        exams->edit();
        exams->setValue("Nota", "editado");
        exams->update();
        marks->addNew();
        marks->setValue("ID", 5);
        marks->setValue("Nota", "marca");
        marks->update();
    }

    std::unique_ptr<Recordset> exams, marks;
};

TEST_F(Transactions, ACommittedBlockKeepsEveryRow)
{
    {
        Transaction transaction(db());
        writeExamAndMark();
        transaction.commit();
    }
    EXPECT_EQ(stored("Diagnostico"), QStringList{"editado"});
    EXPECT_EQ(stored("Marcas"), QStringList{"marca"});
    EXPECT_EQ(column(*marks, "Nota"), QStringList{"marca"});
    // Nothing stays open: the next block begins its own.
    EXPECT_NO_THROW({
        Transaction next(db());
        next.commit();
    });
}

// Left without commit(), by its end or by an exception: every row and every set is as before.
TEST_F(Transactions, ABlockLeftWithoutCommitPutsEverythingBack)
{
    for (const bool throws : {false, true}) {
        SCOPED_TRACE(throws ? "by an exception" : "by its end");
        bool propagated = false;
        try {
            Transaction transaction(db());
            writeExamAndMark();
            if (throws)
                throw std::runtime_error("fallo");
        } catch (const std::runtime_error&) {
            propagated = true;
        }
        EXPECT_EQ(propagated, throws);
        EXPECT_EQ(stored("Diagnostico"), QStringList{"a"});
        EXPECT_TRUE(stored("Marcas").isEmpty());
        EXPECT_EQ(column(*exams, "Nota"), QStringList{"a"});
        EXPECT_EQ(marks->recordCount(), 0);
    }
    Transaction again(db());
    writeExamAndMark();
    again.commit();
    EXPECT_EQ(stored("Marcas"), QStringList{"marca"});
}

// A commit the file refuses (another connection is reading) throws; leaving the block then rolls
// back, so neither row is kept, and the database takes a new transaction afterwards.
TEST_F(Transactions, ARefusedCommitIsRolledBack)
{
    const auto other = raw();
    SQLite::Statement reading(*other, "SELECT * FROM Diagnostico");
    ASSERT_TRUE(reading.executeStep());
    db().setBusyTimeout(50);
    {
        Transaction transaction(db());
        writeExamAndMark();
        EXPECT_EQ(errorOf([&] { transaction.commit(); }), ErrorKind::Locked);
    }
    reading.reset();
    EXPECT_EQ(stored("Diagnostico"), QStringList{"a"});
    EXPECT_TRUE(stored("Marcas").isEmpty());
    EXPECT_EQ(marks->recordCount(), 0);
    Transaction again(db());
    writeExamAndMark();
    again.commit();
    EXPECT_EQ(stored("Diagnostico"), QStringList{"editado"});
}

TEST_F(Transactions, ARefusedBeginLeavesNothingToUndo)
{
    // Another connection holds the write lock.
    {
        const auto other = raw();
        other->exec("BEGIN IMMEDIATE");
        db().setBusyTimeout(50);
        EXPECT_EQ(errorOf([&] { Transaction transaction(db()); }), ErrorKind::Locked);
        other->exec("ROLLBACK");
    }
    // A second transaction inside an open one is refused; the open one goes on.
    Transaction outer(db());
    writeExamAndMark();
    EXPECT_EQ(errorOf([&] { Transaction inner(db()); }), ErrorKind::InvalidState);
    outer.commit();
    EXPECT_EQ(stored("Marcas"), QStringList{"marca"});
}

// commit() runs once; a transaction the database already ended is left without a throw.
TEST_F(Transactions, EndsOnceAndNeverThrowsWhenLeft)
{
    {
        Transaction transaction(db());
        writeExamAndMark();
        transaction.commit();
        EXPECT_EQ(errorOf([&] { transaction.commit(); }), ErrorKind::InvalidState);
    }
    EXPECT_EQ(stored("Marcas"), QStringList{"marca"});

    EXPECT_NO_THROW({
        Transaction transaction(db());
        marks->addNew();
        marks->setValue("ID", 6);
        marks->update();
        db().rollback();
    });
    EXPECT_EQ(stored("Marcas"), QStringList{"marca"});
}

// The edit of one row: stored by update(), cancelled by leaving the block otherwise (its end, an
// exception, a refused update), so that no edit stays pending for the next step.
TEST_F(Transactions, APendingEditIsCancelledUnlessUpdated)
{
    QStringList expected{"a"};
    for (const PendingEdit::Kind kind : {PendingEdit::Edit, PendingEdit::AddNew}) {
        const bool adding = kind == PendingEdit::AddNew;
        SCOPED_TRACE(adding ? "add" : "edit");
        {
            PendingEdit row(*exams, kind);
            exams->setValue("Nota", "dejado");
        }
        EXPECT_EQ(exams->editMode(), Recordset::EditMode::None);
        try {
            PendingEdit row(*exams, kind);
            exams->setValue("Nota", "lanzado");
            throw std::runtime_error("fallo");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(exams->editMode(), Recordset::EditMode::None);
        EXPECT_EQ(stored("Diagnostico"), expected);
        {
            PendingEdit row(*exams, kind);
            exams->setValue("Nota", adding ? "nuevo" : "cambiado");
            if (adding)
                exams->setValue("ID", 6);
            row.update();
        }
        EXPECT_EQ(exams->editMode(), Recordset::EditMode::None);
        expected = adding ? QStringList{"cambiado", "nuevo"} : QStringList{"cambiado"};
        EXPECT_EQ(stored("Diagnostico"), expected);
    }
}

// An update the file refuses leaves the edit pending; the guard then cancels it and the row keeps
// what the file holds.
TEST_F(Transactions, APendingEditWhoseUpdateIsRefusedIsCancelled)
{
    const auto other = raw();
    other->exec("BEGIN IMMEDIATE");
    db().setBusyTimeout(50);
    EXPECT_EQ(errorOf([&] {
                  PendingEdit row(*exams, PendingEdit::Edit);
                  exams->setValue("Nota", "bloqueado");
                  row.update();
              }),
              ErrorKind::Locked);
    EXPECT_EQ(exams->editMode(), Recordset::EditMode::None);
    other->exec("ROLLBACK");
    EXPECT_EQ(column(*exams, "Nota"), QStringList{"a"});
    EXPECT_EQ(stored("Diagnostico"), QStringList{"a"});
}

}  // namespace
}  // namespace jet::testing
