// Encryption at rest: what a protected file holds, who can read it, damaged files, and the
// conversion of protected files of the earlier plain format, stopped or not.
#include "jet_fixture.h"

#include "jet/password.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <sqlite3.h>

#include <csignal>
#include <cstdlib>

namespace jet::detail {

// The steps of the conversion by name, in the names of the cases.
inline void PrintTo(ConversionStep step, std::ostream* os)
{
    static const char* const names[] = {"Locked", "Copied", "Encrypted", "Replaced"};
    *os << names[static_cast<int>(step)];
}

}  // namespace jet::detail

namespace jet::testing {
namespace {

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Stored texts that nobody without the password may find in the file: values, and the names of
// tables and fields.
const QStringList kStoredTexts{"Amenorrea secundaria", "Fernández Quiroga", "nódulo retroareolar",
                               "Diagnostico",          "NotaClinica",       "_jet_meta"};

void fill(Database& db)
{
    db.appendTable(table("Diagnostico",
                         {field("NumExa", FieldType::Long, 0, false, dbAutoIncrField), field("ID", FieldType::Integer),
                          field("Fecha", FieldType::Date), field("NotaClinica", FieldType::Memo, 0, true),
                          field("Paciente", FieldType::Text, 60)}));
    auto rs = db.openRecordset("Diagnostico");
    const QStringList notes{"Amenorrea secundaria", "Sin hallazgos", "nódulo retroareolar"};
    for (int i = 0; i < notes.size(); ++i) {
        rs->addNew();
        rs->setValue("ID", 5);
        rs->setValue("Fecha", QStringLiteral("0%1,03,2026").arg(i + 1));
        rs->setValue("NotaClinica", notes[i]);
        rs->setValue("Paciente", "Fernández Quiroga");
        rs->update();
    }
}

QStringList notes(Database& db)
{
    auto rs = db.openRecordset("SELECT * FROM Diagnostico WHERE ID = 5 ORDER BY Fecha");
    QStringList values;
    for (int i = 0; i < rs->recordCount(); ++i)
        values << QString::number(rs->valueAt(i, "NumExa").toInt()) + " " + rs->valueAt(i, "NotaClinica").toString();
    return values;
}

const QStringList kNotes{"1 Amenorrea secundaria", "2 Sin hallazgos", "3 nódulo retroareolar"};

// The derivation is PBKDF2-HMAC-SHA256 as published: the checks earlier builds stored stay readable.
TEST(KeyDerivation, IsStandardPbkdf2HmacSha256)
{
    const struct {
        QByteArray password;
        QByteArray salt;
        int iterations;
        int length;
        const char* hex;
    } vectors[] = {
        {"passwd", "salt", 1, 64,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645991664b39d77ef317c71b845b1"
         "e30bd509112041d3a19783"},
        {"Password", "NaCl", 80000, 64,
         "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56a1d425a1225833549adb841b51c9b3176a272bdebb"
         "a1d078478f62b397f33c8d"},
        {QStringLiteral("Tor;v47;Pwd=3K6ñ").toUtf8(), QByteArray::fromHex("000102030405060708090a0b0c0d0e0f"), 20000,
         32, "2e22a71474ecd9dbf6a124bffdadce395682ebbc2906fcb4791a7a5f67cbdcd7"},
    };
    for (const auto& v : vectors)
        EXPECT_EQ(detail::pbkdf2Sha256(v.password, v.salt, v.iterations, v.length).toHex(), QByteArray(v.hex))
            << v.password.toStdString();
}

// ---- A protected database as this engine writes it ----

class Encryption : public TempDatabase {
protected:
    void SetUp() override
    {
        TempDatabase::SetUp();
        fill(db());
        m_db.reset();
    }
};

TEST_F(Encryption, TheFileHoldsNoStoredTextInClear)
{
    const QByteArray bytes = fileBytes(path());
    ASSERT_GT(bytes.size(), 4096);
    EXPECT_FALSE(bytes.startsWith("SQLite format 3")) << "the header is in clear";
    for (const QString& text : kStoredTexts) {
        EXPECT_FALSE(bytes.contains(text.toUtf8())) << text.toStdString();
        EXPECT_FALSE(bytes.contains(text.toLatin1())) << text.toStdString();
    }
    EXPECT_FALSE(bytes.contains("CREATE TABLE"));
    EXPECT_FALSE(bytes.contains(password().toUtf8()));
    EXPECT_EQ(notes(*reopen()), kNotes) << "and it reads back whole with the password";
}

TEST_F(Encryption, SqliteAloneCannotReadTheFile)
{
    SQLite::Database plain(path().toStdString(), SQLite::OPEN_READONLY);
    try {
        plain.exec("SELECT count(*) FROM sqlite_schema");
        FAIL() << "read without the key";
    } catch (const SQLite::Exception& e) {
        EXPECT_EQ(e.getErrorCode(), SQLITE_NOTADB);
    }
    // The system's own sqlite3 program, where it is installed.
    const QString program = QStandardPaths::findExecutable("sqlite3");
    if (!program.isEmpty()) {
        QProcess p;
        p.start(program, {path(), "SELECT count(*) FROM sqlite_schema;"});
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_NE(p.exitCode(), 0);
        EXPECT_TRUE(p.readAllStandardError().contains("file is not a database"));
    }
    // SQLite with the key reads it.
    const auto keyed = raw(SQLite::OPEN_READONLY);
    SQLite::Statement count(*keyed, "SELECT count(*) FROM Diagnostico");
    ASSERT_TRUE(count.executeStep());
    EXPECT_EQ(count.getColumn(0).getInt(), 3);
}

TEST_F(Encryption, AWrongOrMissingPasswordIsRefusedOnEveryPathAndWritesNothing)
{
    const QByteArray before = fileBytes(path());
    for (const QString& wrong :
         {QString(), QStringLiteral("torv;473k6"), QStringLiteral("Torv;473K"), password() + QLatin1Char(' ')}) {
        SCOPED_TRACE(wrong.toStdString());
        try {
            Database::open(path(), wrong);
            FAIL() << "opened with a wrong password";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), ErrorKind::WrongPassword);
            EXPECT_TRUE(e.message().startsWith("Contraseña no válida")) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains("473")) << "the text shows the password";
        }
        DataControl control;
        control.setDatabaseName(path());
        control.setPassword(wrong);
        control.setRecordSource("Diagnostico");
        EXPECT_EQ(errorOf([&] { control.refresh(); }), ErrorKind::WrongPassword);
    }
    EXPECT_EQ(fileBytes(path()), before);
}

// A byte of the file changed: an out-of-bounds cipher header is no file of ours; a changed salt or
// first page no longer matches the key; any other changed page is damaged. Nothing is repaired.
struct Damage {
    const char* what;
    qsizetype offset;  // in the first page; -1: the same byte of every other page
    char value;        // XORed into the byte
    ErrorKind kind;
};

TEST_F(Encryption, ChangedBytesAreRefused)
{
    const QByteArray good = fileBytes(path());
    const Damage cases[] = {
        {"no bytes reserved, which would turn the tags off", 20, 32, ErrorKind::NotADatabase},
        {"a reserve the cipher does not use", 20, char(0xC0), ErrorKind::NotADatabase},
        {"a page size that is no power of two", 16, 0x03, ErrorKind::NotADatabase},
        {"an unknown format version", 18, 0x08, ErrorKind::NotADatabase},
        {"a changed payload fraction", 21, 0x01, ErrorKind::NotADatabase},
        {"a changed salt", 3, 0x01, ErrorKind::WrongPassword},
        {"a changed first page", 200, 0x01, ErrorKind::WrongPassword},
        {"a changed tag of the first page", 4096 - 1, 0x01, ErrorKind::WrongPassword},
        {"every other page changed", -1, 0x01, ErrorKind::NotADatabase},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.what);
        QByteArray bytes = good;
        for (qsizetype at = d.offset < 0 ? 4096 + 200 : d.offset; at < bytes.size(); at += 4096) {
            bytes[at] = static_cast<char>(bytes[at] ^ d.value);
            if (d.offset >= 0)
                break;
        }
        writeFile(path(), bytes);
        EXPECT_EQ(errorOf([&] { notes(*reopen()); }), d.kind);
        EXPECT_EQ(fileBytes(path()), bytes) << "the engine wrote into a damaged file";
    }
    writeFile(path(), good.left(100));
    EXPECT_EQ(errorOf([&] { reopen(); }), ErrorKind::NotADatabase) << "a truncated file";
}

// ---- Protected files of the earlier format: plain, with the password's check ----

// A protected database as earlier builds wrote it.
void makeEarlierFormat(const QString& path, const QString& password)
{
    Database::create(path);
    fill(*Database::open(path));
    writeEarlierCheck(path, password);
}

class EarlierFormat : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath("velmora.mdb");
        makeEarlierFormat(m_path, password());
        ASSERT_EQ(detail::fileFormat(m_path), detail::FileFormat::Plain);
        ASSERT_TRUE(fileBytes(m_path).contains("Amenorrea secundaria")) << "the test's file is not plain";
    }

    static QString password() { return QStringLiteral("Torv;473K6"); }
    // No file of a conversion is left beside the database.
    QStringList leftovers() const
    {
        QStringList names = QDir(m_dir.path()).entryList(QDir::Files);
        names.removeAll("velmora.mdb");
        return names;
    }

    QTemporaryDir m_dir;
    QString m_path;
};

TEST_F(EarlierFormat, IsEncryptedByTheFirstOpenWithItsPassword)
{
    // A practice's shared file, writable by its group.
    ASSERT_TRUE(
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup));
    const QFile::Permissions shared = QFile::permissions(m_path);
    {
        auto db = Database::open(m_path, password());
        EXPECT_EQ(notes(*db), kNotes);
        // The connection the open returns is on the new file: what it writes, others read.
        auto rs = db->openRecordset("Diagnostico");
        rs->addNew();
        EXPECT_EQ(rs->value("NumExa").toInt(), 4) << "the auto-number counter moved with the rows";
        rs->setValue("ID", 5);
        rs->setValue("Fecha", "09,03,2026");
        rs->setValue("NotaClinica", "Control");
        rs->update();
    }
    EXPECT_EQ(detail::fileFormat(m_path), detail::FileFormat::Encrypted);
    EXPECT_EQ(QFile::permissions(m_path), shared);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
    const QByteArray bytes = fileBytes(m_path);
    for (const QString& text : kStoredTexts)
        EXPECT_FALSE(bytes.contains(text.toUtf8())) << text.toStdString();

    EXPECT_EQ(notes(*Database::open(m_path, password())), kNotes + QStringList{"4 Control"});
    EXPECT_EQ(errorOf([&] { Database::open(m_path); }), ErrorKind::WrongPassword);
    EXPECT_EQ(errorOf([&] { Database::open(m_path, "otra"); }), ErrorKind::WrongPassword);
    // The old check went with the conversion: the cipher is the check now.
    const auto keyed = rawConnection(m_path, password());
    SQLite::Statement st(*keyed, "SELECT count(*) FROM _jet_meta WHERE key LIKE 'password.%'");
    ASSERT_TRUE(st.executeStep());
    EXPECT_EQ(st.getColumn(0).getInt(), 0);
}

TEST_F(EarlierFormat, AWrongPasswordOrALockLeavesTheFileAsItWas)
{
    const QByteArray before = fileBytes(m_path);
    EXPECT_EQ(errorOf([&] { Database::open(m_path); }), ErrorKind::WrongPassword);
    EXPECT_EQ(errorOf([&] { Database::open(m_path, "otra"); }), ErrorKind::WrongPassword);
    {
        SQLite::Database other(m_path.toStdString(), SQLite::OPEN_READWRITE);
        other.exec("BEGIN IMMEDIATE");
        EXPECT_EQ(errorOf([&] { Database::open(m_path, password(), 50); }), ErrorKind::Locked);
    }
    EXPECT_EQ(fileBytes(m_path), before);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
    EXPECT_NO_THROW(Database::open(m_path, password(), 50)) << "once the lock is gone";
    EXPECT_EQ(detail::fileFormat(m_path), detail::FileFormat::Encrypted);
}

// A file in write-ahead mode (no build of ours makes one) is not converted: its bytes alone are not
// the database. It stays as it was, and nothing of it is lost.
TEST_F(EarlierFormat, AFileInWriteAheadModeIsLeftAsItWas)
{
    {
        SQLite::Database raw(m_path.toStdString(), SQLite::OPEN_READWRITE);
        raw.exec("PRAGMA journal_mode=WAL");
    }
    EXPECT_EQ(errorOf([&] { Database::open(m_path, password()); }), ErrorKind::Io);
    EXPECT_EQ(detail::fileFormat(m_path), detail::FileFormat::Plain);
    SQLite::Database raw(m_path.toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement st(raw, "SELECT count(*) FROM Diagnostico");
    ASSERT_TRUE(st.executeStep());
    EXPECT_EQ(st.getColumn(0).getInt(), 3);
}

// The check's rows deleted or altered: no row makes a wrong password work, and a file that lost its
// check is refused as damaged. None of these is converted.
TEST_F(EarlierFormat, DeletedOrAlteredCheckRowsAreRefused)
{
    const QByteArray good = fileBytes(m_path);
    const struct {
        const char* sql;
        ErrorKind kind;
    } cases[] = {
        {"DELETE FROM _jet_meta WHERE key LIKE 'password.%'", ErrorKind::NotADatabase},
        {"DELETE FROM _jet_meta WHERE key = 'password.hash'", ErrorKind::NotADatabase},
        {"UPDATE _jet_meta SET value = zeroblob(32) WHERE key = 'password.hash'", ErrorKind::WrongPassword},
        {"UPDATE _jet_meta SET value = x'00112233445566778899aabbccddeeff' WHERE key = 'password.salt'",
         ErrorKind::WrongPassword},
        {"UPDATE _jet_meta SET value = x'00112233' WHERE key = 'password.salt'", ErrorKind::NotADatabase},
        {"DELETE FROM _jet_meta WHERE key = 'password.salt'", ErrorKind::NotADatabase},
        {"UPDATE _jet_meta SET value = value + 1 WHERE key = 'password.iterations'", ErrorKind::WrongPassword},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        writeFile(m_path, good);
        SQLite::Database(m_path.toStdString(), SQLite::OPEN_READWRITE).exec(c.sql);
        const QByteArray altered = fileBytes(m_path);
        EXPECT_EQ(errorOf([&] { Database::open(m_path, password()); }), c.kind);
        EXPECT_EQ(fileBytes(m_path), altered) << "a refused file was written";
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
    }
}

// The check's cost comes from the file: only counts near the engine's own are taken, and the rest
// are refused as damaged before any derivation runs, so a crafted file cannot stall the open.
TEST_F(EarlierFormat, ACheckAskingForACostFarFromTheEnginesIsRefusedWithoutADerivation)
{
    const QByteArray good = fileBytes(m_path);
    for (const qint64 iterations :
         {10'000'000LL, 2'000'000'000LL, 4'294'987'296LL /* 20000 + 2^32 */, 80'001LL, 4'999LL, 0LL, -20'000LL}) {
        SCOPED_TRACE(iterations);
        writeFile(m_path, good);
        {
            SQLite::Database raw(m_path.toStdString(), SQLite::OPEN_READWRITE);
            SQLite::Statement set(raw, "UPDATE _jet_meta SET value = ? WHERE key = 'password.iterations'");
            set.bind(1, static_cast<int64_t>(iterations));
            set.exec();
        }
        const quint64 before = detail::derivationsRun();
        EXPECT_EQ(errorOf([&] { Database::open(m_path, password()); }), ErrorKind::NotADatabase);
        EXPECT_EQ(errorOf([&] { Database::open(m_path, "otra"); }), ErrorKind::NotADatabase);
        EXPECT_EQ(detail::derivationsRun(), before) << "a derivation ran";
        EXPECT_EQ(detail::fileFormat(m_path), detail::FileFormat::Plain);
    }
    // A count within the bounds is taken as it is.
    const QString other = m_dir.filePath("otra.mdb");
    Database::create(other);
    fill(*Database::open(other));
    writeEarlierCheck(other, password(), 2 * detail::kPasswordIterations);
    EXPECT_EQ(notes(*Database::open(other, password())), kNotes);
    EXPECT_EQ(detail::fileFormat(other), detail::FileFormat::Encrypted);
}

// An encrypted file carries no cost of its own: the key's derivation is the engine's, and rows of
// a check inside it, whatever they ask for, are not read.
TEST_F(Encryption, NothingInTheFileSetsTheCostOfTheDerivation)
{
    raw()->exec("INSERT INTO _jet_meta (key, value) VALUES ('password.iterations', 10000000),"
                " ('password.salt', x'00112233445566778899aabbccddeeff'), ('password.hash', zeroblob(32))");
    const quint64 before = detail::derivationsRun();
    EXPECT_EQ(notes(*reopen()), kNotes);
    EXPECT_EQ(errorOf([&] { Database::open(path(), "otra"); }), ErrorKind::WrongPassword);
    EXPECT_EQ(detail::derivationsRun(), before + 1) << "only the wrong password's key was derived";

    // A cipher header out of bounds is refused before anything is derived, even with a new salt.
    QByteArray bytes = fileBytes(path());
    bytes[0] = static_cast<char>(bytes[0] ^ 0x5a);
    bytes[20] = 0;
    writeFile(path(), bytes);
    const quint64 refused = detail::derivationsRun();
    EXPECT_EQ(errorOf([&] { reopen(); }), ErrorKind::NotADatabase);
    EXPECT_EQ(detail::derivationsRun(), refused);
}

// The process stopped between two steps of the conversion: the path names the old file, whole, or
// the new one, whole, and the next open with the password goes on from there.
class InterruptedConversion : public EarlierFormat, public ::testing::WithParamInterface<detail::ConversionStep> { };

detail::ConversionStep g_killAt;

void killAt(detail::ConversionStep step)
{
    if (step == g_killAt)
        std::raise(SIGKILL);
}

TEST_P(InterruptedConversion, LeavesAFileThatOpensWithItsPassword)
{
    // The child shares this process's files: it stops in the middle of converting them.
    GTEST_FLAG_SET(death_test_style, "fast");
    const QByteArray before = fileBytes(m_path);
    g_killAt = GetParam();
    EXPECT_EXIT(
        {
            detail::setConversionHook(killAt);
            Database::open(m_path, password());
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");

    if (GetParam() == detail::ConversionStep::Replaced) {
        EXPECT_EQ(detail::fileFormat(m_path), detail::FileFormat::Encrypted);
    } else {
        EXPECT_EQ(fileBytes(m_path), before) << "the old file was changed";
    }
    EXPECT_EQ(notes(*Database::open(m_path, password())), kNotes);
    EXPECT_EQ(detail::fileFormat(m_path), detail::FileFormat::Encrypted);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
    EXPECT_EQ(errorOf([&] { Database::open(m_path, "otra"); }), ErrorKind::WrongPassword);
}

INSTANTIATE_TEST_SUITE_P(Steps, InterruptedConversion,
                         ::testing::Values(detail::ConversionStep::Locked, detail::ConversionStep::Copied,
                                           detail::ConversionStep::Encrypted, detail::ConversionStep::Replaced),
                         ::testing::PrintToStringParamName());

}  // namespace
}  // namespace jet::testing
