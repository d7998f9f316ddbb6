// Damaged clinical databases, and what each one makes the module and vazari-db say: a changed salt
// or first page cannot be told from a wrong password, so both causes are named; any other changed
// page is a damaged file; a journal left by a writer killed in the middle of a commit is no damage
// at all, and the module finishes the write when it opens the file.
#include "shell/failurereason.h"

#include "jet/cipher.h"
#include "jet/jet.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <csignal>
#include <cstdlib>
#include <functional>

namespace {

const QString kPassword = QStringLiteral("Torv;473K6");
constexpr int kRows = 300;
constexpr qsizetype kPageSize = 4096;

QString note(int row, char letter)
{
    return QString::number(row) + QString(400, QLatin1Char(letter));
}

// An encrypted database of many pages: the table's rows lie on the last ones.
void makeDatabase(const QString& path)
{
    jet::Database::create(path, kPassword);
    const auto db = jet::Database::open(path, kPassword);
    jet::TableDef table(QStringLiteral("Diagnostico"));
    table.appendField(jet::Field(QStringLiteral("ID"), jet::FieldType::Integer));
    table.appendField(jet::Field(QStringLiteral("Nota"), jet::FieldType::Memo));
    db->appendTable(table);
    const auto rows = db->openRecordset(QStringLiteral("Diagnostico"));
    db->beginTrans();
    for (int i = 0; i < kRows; ++i) {
        rows->addNew();
        rows->setValue(QStringLiteral("ID"), i);
        rows->setValue(QStringLiteral("Nota"), note(i, 'a'));
        rows->update();
    }
    db->commitTrans();
}

void flipByte(const QString& path, qsizetype offset)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    ASSERT_LT(offset, bytes.size());
    bytes[offset] = static_cast<char>(bytes[offset] ^ 0x01);
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A writer that rewrites every row, spilling pages into the file before its commit, is killed before
// the commit: the file holds some of its pages, the journal beside it the pages as they were.
void killWriterInTheMiddle(const QString& path)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            QByteArray salt;
            jet::detail::fileFormat(path, &salt);
            sqlite3* db = nullptr;
            sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
            jet::detail::applyKey(db, path, jet::detail::deriveKey(kPassword, salt, false));
            sqlite3_exec(db, "PRAGMA cache_size=10; BEGIN; UPDATE Diagnostico SET Nota = upper(Nota)", nullptr, nullptr,
                         nullptr);
            std::raise(SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    ASSERT_GT(QFileInfo(path + "-journal").size(), 0) << "no journal was left";
}

// What the module's windows say when they read the file: nothing when it reads whole, as it was
// before the unfinished write; else the reason under "¡No se pudo ...!".
QString moduleSays(const QString& path, const QString& password = kPassword)
{
    try {
        const auto db = jet::Database::open(path, password);
        const auto rows = db->openRecordset(QStringLiteral("SELECT * FROM Diagnostico ORDER BY ID"));
        if (rows->recordCount() != kRows)
            return QStringLiteral("%1 rows").arg(rows->recordCount());
        for (int i = 0; i < kRows; ++i) {
            if (rows->valueAt(i, QStringLiteral("Nota")).toString() != note(i, 'a'))
                return QStringLiteral("row %1 changed").arg(i);
        }
        return {};
    } catch (const std::exception& e) {
        return failureReason(e);
    }
}

struct ToolOutput {
    int exitCode = -1;
    QString errors;
};

// vazari-db on the file, reading every row.
ToolOutput toolSays(const QString& path, const QString& password = kPassword)
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VAZARI_DB_PASSWORD"), password);
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral(VAZARI_DB_PATH), {path});
    if (!tool.waitForStarted(10000))
        return {};
    tool.write("SELECT count(*), min(length(Nota)) FROM Diagnostico;\n");
    tool.closeWriteChannel();
    if (!tool.waitForFinished(30000))
        return {};
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardError()).trimmed()};
}

TEST(Damage, EachDamageIsNamedForWhatItIs)
{
    const QString wrong = QStringLiteral("La contraseña no es válida o el archivo está dañado");
    const QString damaged =
        QStringLiteral("El archivo de la base de datos está dañado o no es una base de datos válida.");
    const char* kUnfinished =
        "vazari-db: %1 holds an unfinished write, kept in its journal beside it; the module finishes it when it "
        "next opens the file, and vazari-db reads the file after that";
    struct Case {
        const char* what;
        std::function<void(const QString&)> damage;
        QString password;
        QString module;
        const char* tool;
    };
    const Case cases[] = {
        {"sound", [](const QString&) {}, kPassword, QString(), ""},
        {"a wrong password", [](const QString&) {}, QStringLiteral("otra"), wrong,
         "vazari-db: wrong password, or a damaged file"},
        {"a changed byte of the salt", [](const QString& p) { flipByte(p, 3); }, kPassword, wrong,
         "vazari-db: wrong password, or a damaged file"},
        {"a changed byte of the first page", [](const QString& p) { flipByte(p, 200); }, kPassword, wrong,
         "vazari-db: wrong password, or a damaged file"},
        {"a changed byte of a page of rows", [](const QString& p) { flipByte(p, QFileInfo(p).size() - kPageSize / 2); },
         kPassword, damaged, "vazari-db: the file is damaged: a page of it does not pass its check"},
        {"the journal of a writer killed in the middle of a commit", killWriterInTheMiddle, kPassword, QString(),
         kUnfinished},
        {"that journal, and a wrong password", killWriterInTheMiddle, QStringLiteral("otra"), wrong, kUnfinished},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("velmora.mdb"));
        makeDatabase(path);
        c.damage(path);

        // vazari-db first: the module's open finishes an unfinished write.
        const ToolOutput tool = toolSays(path, c.password);
        QString expected = QString::fromUtf8(c.tool);
        expected.replace(QStringLiteral("%1"), path);
        EXPECT_EQ(tool.errors.toStdString(), expected.toStdString());
        EXPECT_EQ(tool.exitCode, expected.isEmpty() ? 0 : 1);
        EXPECT_EQ(moduleSays(path, c.password).toStdString(), c.module.toStdString());
        if (c.password != kPassword) {
            EXPECT_EQ(moduleSays(path).toStdString(), "") << "the wrong password changed the file";
        }
        if (c.module.isEmpty() || c.password != kPassword) {
            EXPECT_EQ(toolSays(path).errors.toStdString(), "") << "vazari-db reads the file the module opened";
        }
    }
}

}  // namespace
