// Two module processes on one database file at once.
#include "jet_fixture.h"

#include <QDir>
#include <QProcess>

#include <set>

namespace jet::testing {
namespace {

// Rows each writer adds. Because each added row also raises the counter, the counter should end at
// 2 * kRows.
constexpr int kRows = 60;

// The tables the writers use, and a counter row at 0.
void makeTables(Database& db)
{
    // NumAscult is the auto-number field. The writers fill only ID and Orden, so the engine must
    // hand out every NumAscult.
    db.appendTable(table("AscultaIn",
                         {field("NumAscult", FieldType::Long, 0, false, dbAutoIncrField),
                          field("ID", FieldType::Integer), field("Orden", FieldType::Long)}));
    // One counter row starting at 0. Both writers raise it, each retrying after a WriteConflict
    // until its increment is stored.
    db.appendTable(table("Contador", {field("N", FieldType::Long)}));
    auto counter = db.openRecordset("Contador");
    counter->addNew();
    counter->setValue("N", 0);
    counter->update();
}

// Starts two writers at once on the file, for patients 1 and 2, and waits for both.
void runTwoWriters(const QString& path, const QString& password, int rows)
{
    // Both processes are started before either is awaited, so their writes overlap. The writer's
    // path comes from the JET_WRITER_PATH build macro. Its standard error is forwarded so that a
    // failure message appears in the test output.
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int patient : {1, 2}) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral(JET_WRITER_PATH), {path, password, QString::number(rows), QString::number(patient)});
        ASSERT_TRUE(p->waitForStarted(10000));
        writers.push_back(std::move(p));
    }
    for (auto& p : writers) {
        // Allows up to 120 seconds for each writer, since lock waits and conflict retries can make
        // a run slow.
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
    }
}

// Checks that the 2 * rows NumAscult values are distinct and run from 1 to 2 * rows. Together
// these mean none was skipped or repeated; with rows = 60, the values are exactly 1 to 120. It
// also checks that each patient's Orden values are 0 to rows-1 in order and that the counter lost
// no increment.
void expectEveryRow(const QString& path, const QString& password, int rows)
{
    auto db = Database::open(path, password);
    auto all = db->openRecordset("AscultaIn");
    ASSERT_EQ(all->recordCount(), 2 * rows);
    std::set<int> numbers;
    for (int i = 0; i < all->recordCount(); ++i)
        numbers.insert(all->valueAt(i, "NumAscult").toInt());
    EXPECT_EQ(numbers.size(), static_cast<size_t>(2 * rows)) << "an auto number was given twice";
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), 2 * rows);
    for (int patient : {1, 2}) {
        auto mine =
            db->openRecordset(QStringLiteral("SELECT * FROM AscultaIn WHERE ID = %1 ORDER BY Orden").arg(patient));
        ASSERT_EQ(mine->recordCount(), rows);
        for (int i = 0; i < rows; ++i)
            EXPECT_EQ(mine->valueAt(i, "Orden").toInt(), i);
    }
    EXPECT_EQ(db->openRecordset("Contador")->value("N").toInt(), 2 * rows) << "an increment was lost";
}

TEST(Processes, TwoProcessesWritingAtOnceLoseNothingAndShareTheNumbers)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("clinica.mdb");
    const QString password = "Torv;473K6";
    Database::create(path, password);
    makeTables(*Database::open(path, password));
    runTwoWriters(path, password, kRows);
    expectEveryRow(path, password, kRows);
}

// Both processes find the file in the earlier format: one converts it, the other waits and opens
// the converted file; neither writes into the old one.
TEST(Processes, TwoProcessesOpeningAFileOfTheEarlierFormatAtOnceConvertItOnce)
{
    // The file is created without a password, then gets a password check in the engine's table,
    // which makes it a protected file of the earlier format. Both writers open it with the
    // password at the same moment.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("clinica.mdb");
    const QString password = "Torv;473K6";
    Database::create(path);
    makeTables(*Database::open(path));
    writeEarlierCheck(path, password);
    runTwoWriters(path, password, 20);
    // The conversion happened, and the rows were checked in the converted file.
    EXPECT_EQ(detail::fileFormat(path), detail::FileFormat::Encrypted);
    expectEveryRow(path, password, 20);
    // The folder holds only the database, so the conversion left no other file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"clinica.mdb"});
}

}  // namespace
}  // namespace jet::testing
