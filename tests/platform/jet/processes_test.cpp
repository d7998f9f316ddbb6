// Two module processes on one database file at once.
#include "jet_fixture.h"

#include <QProcess>

#include <set>

namespace jet::testing {
namespace {

TEST(Processes, TwoProcessesWritingAtOnceLoseNothingAndShareTheNumbers)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("clinica.mdb");
    const QString password = "Torv;473K6";
    Database::create(path, password);
    {
        auto db = Database::open(path, password);
        db->appendTable(table("AscultaIn", {field("NumAscult", FieldType::Long, 0, false, dbAutoIncrField),
                                            field("ID", FieldType::Integer), field("Orden", FieldType::Long)}));
        db->appendTable(table("Contador", {field("N", FieldType::Long)}));
        auto counter = db->openRecordset("Contador");
        counter->addNew();
        counter->setValue("N", 0);
        counter->update();
    }

    constexpr int kRows = 60;
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int patient : {1, 2}) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral(JET_WRITER_PATH), {path, password, QString::number(kRows), QString::number(patient)});
        ASSERT_TRUE(p->waitForStarted(10000));
        writers.push_back(std::move(p));
    }
    for (auto& p : writers) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
    }

    auto db = Database::open(path, password);
    auto all = db->openRecordset("AscultaIn");
    ASSERT_EQ(all->recordCount(), 2 * kRows);
    std::set<int> numbers;
    for (int i = 0; i < all->recordCount(); ++i)
        numbers.insert(all->valueAt(i, "NumAscult").toInt());
    EXPECT_EQ(numbers.size(), static_cast<size_t>(2 * kRows)) << "an auto number was given twice";
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), 2 * kRows);
    for (int patient : {1, 2}) {
        auto mine = db->openRecordset(QStringLiteral("SELECT * FROM AscultaIn WHERE ID = %1 ORDER BY Orden").arg(patient));
        ASSERT_EQ(mine->recordCount(), kRows);
        for (int i = 0; i < kRows; ++i)
            EXPECT_EQ(mine->valueAt(i, "Orden").toInt(), i);
    }
    EXPECT_EQ(db->openRecordset("Contador")->value("N").toInt(), 2 * kRows) << "an increment was lost";
}

}  // namespace
}  // namespace jet::testing
