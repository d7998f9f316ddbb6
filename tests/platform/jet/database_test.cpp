// Opening and creating database files, passwords, and table definitions.
#include "jet_fixture.h"

#include <QFile>

#include <chrono>
#include <thread>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace jet::testing {
namespace {

QByteArray fileBytes(const QString& path)
{
    // EXPECT rather than ASSERT, so a failed open is recorded and the helper still returns, with
    // empty bytes.
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // ASSERT inside a void helper returns from the helper only; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

using DatabaseFiles = TempDatabase;

TEST_F(DatabaseFiles, OpeningAMissingPathFailsAndCreatesNothing)
{
    const QString missing = filePath("no-existe.mdb");
    try {
        Database::open(missing, "x");
        FAIL() << "opened a missing file";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::FileNotFound);
        EXPECT_EQ(e.message(), "No se encontró la base de datos: " + missing);
    }
    // A failed open must not leave a new file behind.
    EXPECT_FALSE(QFile::exists(missing));
    // A folder and an empty path are both reported as a missing file.
    EXPECT_EQ(errorOf([&] { Database::open(m_dir.path()); }), ErrorKind::FileNotFound) << "a folder is no file";
    EXPECT_EQ(errorOf([&] { Database::open(QString()); }), ErrorKind::FileNotFound);
}

TEST_F(DatabaseFiles, FilesThatAreNotOursAreRefused)
{
    const QString text = filePath("texto.mdb");
    // Files the library did not make: plain text, an empty file, a SQLite file without the
    // library's tables, and a template whose first 16 bytes, the SQLite header string, are
    // overwritten.
    writeFile(text, QByteArray("Esto no es una base de datos, sino un texto cualquiera.\n").repeated(100));
    const QString empty = filePath("vacio.mdb");
    writeFile(empty, {});
    const QString foreign = filePath("ajena.db");
    {
        SQLite::Database raw(foreign.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        raw.exec("CREATE TABLE t (a INTEGER)");
    }
    const QString plain = filePath("plantilla.gio");
    Database::create(plain);
    const QString damaged = filePath("danada.mdb");
    QByteArray bytes = fileBytes(plain);
    bytes.replace(0, 16, "not sqlite here!");
    writeFile(damaged, bytes);

    for (const QString& p : {text, empty, foreign, damaged}) {
        SCOPED_TRACE(p.toStdString());
        // Each one is refused as NotADatabase, with or without a password.
        EXPECT_EQ(errorOf([&] { Database::open(p); }), ErrorKind::NotADatabase);
        EXPECT_EQ(errorOf([&] { Database::open(p, password()); }), ErrorKind::NotADatabase);
    }
    EXPECT_EQ(fileBytes(empty), QByteArray()) << "opening must not write into the file";
}

TEST_F(DatabaseFiles, CreatingOverAnExistingFileIsRefused)
{
    db().appendTable(datedTable());
    // Drops the fixture's connection so nothing holds the file while its bytes are compared.
    m_db.reset();
    const QByteArray before = fileBytes(path());
    EXPECT_EQ(errorOf([&] { Database::create(path()); }), ErrorKind::AlreadyExists);
    EXPECT_EQ(fileBytes(path()), before);
    EXPECT_EQ(reopen()->tableNames(), QStringList{"Diagnostico"});
}

TEST_F(DatabaseFiles, ALockedFileIsReportedAsLocked)
{
    db().appendTable(datedTable());
    const auto other = raw();
    // Another connection holds an exclusive transaction with a pending insert, so both opening and
    // writing must give up after 50 ms.
    other->exec("BEGIN EXCLUSIVE");
    other->exec("INSERT INTO Diagnostico (ID) VALUES (1)");

    EXPECT_EQ(errorOf([&] { Database::open(path(), password(), 50); }), ErrorKind::Locked);
    db().setBusyTimeout(50);
    EXPECT_EQ(errorOf([&] { addDated(1, "01,01,2026", "x"); }), ErrorKind::Locked);

    // Once that lock is released, the same open and write succeed.
    other->exec("ROLLBACK");
    EXPECT_NO_THROW(Database::open(path(), password(), 50));
    EXPECT_NO_THROW(addDated(1, "01,01,2026", "x"));
}

class Passwords : public ::testing::Test {
protected:
    // Creates its own files in a temporary folder, without the fixture's database.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QTemporaryDir m_dir;
};

TEST_F(Passwords, AProtectedDatabaseOpensOnlyWithItsPassword)
{
    const QString path = m_dir.filePath("host.mdb");
    const QString password = QStringLiteral("Tor;v47;Pwd=3K6ñ");  // ";" and what a connect string holds
    Database::create(path, password);

    EXPECT_NO_THROW(Database::open(path, password));
    // An empty password, a prefix, a case change and a trailing space are each refused: only the
    // exact text opens the file.
    for (const QString& wrong :
         {QString(), QStringLiteral("Tor"), QStringLiteral("tor;v47;pwd=3k6ñ"), password + QLatin1Char(' ')}) {
        SCOPED_TRACE(wrong.toStdString());
        try {
            Database::open(path, wrong);
            FAIL() << "opened with a wrong password";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), ErrorKind::WrongPassword);
            EXPECT_TRUE(e.message().startsWith("Contraseña no válida")) << e.message().toStdString();
            // The message must not echo any piece of the password.
            EXPECT_FALSE(e.message().contains("Tor")) << "the text shows the password";
            EXPECT_FALSE(e.message().contains("v47"));
        }
    }
    const QByteArray bytes = fileBytes(path);
    // The file bytes must not hold the password in plain form.
    EXPECT_FALSE(bytes.contains(password.toUtf8())) << "the password is stored in the file";
    EXPECT_FALSE(bytes.contains(QByteArray("v47")));
}

TEST_F(Passwords, TwoDatabasesWithOnePasswordHaveKeysOfTheirOwn)
{
    // Each file has a salt of its own: the same password gives two different keys.
    const QString a = m_dir.filePath("a.mdb");
    const QString b = m_dir.filePath("b.mdb");
    Database::create(a, "clave");
    Database::create(b, "clave");
    QByteArray saltA;
    QByteArray saltB;
    // fileFormat reports the kind of file and fills in the 16-byte salt read from it.
    ASSERT_EQ(detail::fileFormat(a, &saltA), detail::FileFormat::Encrypted);
    ASSERT_EQ(detail::fileFormat(b, &saltB), detail::FileFormat::Encrypted);
    EXPECT_EQ(saltA.size(), 16);
    EXPECT_NE(saltA, saltB);
    // Different salts with one password give different derived keys.
    EXPECT_NE(detail::deriveKey("clave", saltA, false).key, detail::deriveKey("clave", saltB, false).key);
}

TEST_F(Passwords, APlainDatabaseOpensWithoutAPasswordAndIsRefusedWithOne)
{
    // Templates are plain and opened without a password. A protected database is never plain
    // without its check, so a file like that offered as one is taken as tampered with.
    const QString path = m_dir.filePath("basegin.gio");
    Database::create(path);
    EXPECT_EQ(detail::fileFormat(path), detail::FileFormat::Plain);
    EXPECT_NO_THROW(Database::open(path));
    EXPECT_NO_THROW(Database::open(path, QString()));
    // Any non-empty password offered for a plain file gives NotADatabase, not WrongPassword.
    for (const QString& any : {QStringLiteral("Torv473K6"), QStringLiteral(";Pwd=")})
        EXPECT_EQ(errorOf([&] { Database::open(path, any); }), ErrorKind::NotADatabase) << any.toStdString();
}

// ---- Table definitions ----

using TableDefinitions = TempDatabase;

TEST_F(TableDefinitions, TheTableListKeepsCaseAccentsAndOrderAndHidesInternalTables)
{
    // Names with upper and lower case, accents, blanks and a leading digit, given out of
    // alphabetical order: tableNames must give them back exactly and in creation order.
    const QStringList names{"Pacientes", "NacimientoNIño", "ecosg", "Ecografia1", "Tabla con blancos", "1tri"};
    for (const QString& n : names)
        db().appendTable(
            table(n, {field("ID", FieldType::Integer), field("Auto", FieldType::Long, 0, false, dbAutoIncrField)}));
    EXPECT_EQ(db().tableNames(), names);
    EXPECT_EQ(reopen()->tableNames(), names) << "as another connection reads it";
}

TEST_F(TableDefinitions, ATableNamedLikeAnExistingOneWithoutRegardToCaseIsRefusedAndTheOldOneKept)
{
    db().appendTable(datedTable("NacimientoNIño"));
    db().appendTable(datedTable("ecosg"));
    const auto before = db().fields("NacimientoNIño");
    // Every spelling that differs only in case, including the case of Ñ, counts as the existing
    // table.
    for (const char* clash : {"NacimientoNIño", "nacimientoniño", "NACIMIENTONIÑO", "ECOSG", "Ecosg"}) {
        SCOPED_TRACE(clash);
        const TableDef other = table(QString::fromUtf8(clash), {field("Otro", FieldType::Memo)});
        EXPECT_EQ(errorOf([&] { db().appendTable(other); }), ErrorKind::AlreadyExists);
    }
    EXPECT_EQ(db().tableNames(), (QStringList{"NacimientoNIño", "ecosg"}));
    EXPECT_EQ(db().fields("NacimientoNIño"), before);
    // Lookups by name also ignore case and give back the stored definition.
    EXPECT_EQ(db().fields("nacimientoniño"), before) << "tables are found without regard to case";

    // A name of other letters may be the same as a plain one: "ſ" is an "s" without regard to case.
    db().appendTable(datedTable(QStringLiteral("Caſo")));
    // "CAſO" matches too: the long s and the s count as one letter when case is ignored.
    for (const char* same : {"CASO", "caso", "CAſO"}) {
        SCOPED_TRACE(same);
        EXPECT_EQ(errorOf([&] { db().appendTable(datedTable(QString::fromUtf8(same))); }), ErrorKind::AlreadyExists);
        EXPECT_EQ(db().fields(QString::fromUtf8(same)), datedTable().fields());
        // Each spelling opens the one existing table, which is still empty.
        EXPECT_EQ(db().openRecordset(QString::fromUtf8(same))->recordCount(), 0);
    }
    // A name given decomposed is the composed one.
    EXPECT_EQ(db().fields(QStringLiteral("NacimientoNIn\u0303o")), before);
}

TEST_F(TableDefinitions, FieldDefinitionsReadBackAsTheyWereCreated)
{
    TableDef t("Todos");
    Field autoNumber("NumAscult", FieldType::Long);
    autoNumber.setAttributes(dbAutoIncrField);
    t.appendField(autoNumber);
    Field text("Meato Uretral", FieldType::Text, 80);
    text.setAllowZeroLength(true);
    text.setDefaultValue(QStringLiteral("sin datos"));
    t.appendField(text);
    Field required("1tri", FieldType::Integer);
    required.setRequired(true);
    required.setDefaultValue(0);
    t.appendField(required);
    Field fixed("TamañoI", FieldType::Single);
    fixed.setAttributes(dbFixedField);
    fixed.setDefaultValue(2.5);
    t.appendField(fixed);
    Field flag("Menop", FieldType::Boolean);
    flag.setDefaultValue(false);
    t.appendField(flag);
    Field when("Fecha", FieldType::Date);
    when.setDefaultValue(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    t.appendField(when);
    Field textDefault("Cantidad", FieldType::Long);
    textDefault.setDefaultValue(QStringLiteral("7"));  // a default given as text keeps its type
    t.appendField(textDefault);
    for (FieldType type : {FieldType::Byte, FieldType::Currency, FieldType::Double, FieldType::Memo})
        t.appendField(Field(QStringLiteral("Campo%1").arg(static_cast<int>(type)), type, 50));
    db().appendTable(t);

    const std::vector<FieldDef> read = reopen()->fields("Todos");
    // After reopening, the definitions read back equal the ones given, field by field.
    EXPECT_EQ(read, t.fields());
    // Seven fields appended one by one and four from the loop make eleven; index 10 is the Memo.
    ASSERT_EQ(read.size(), 11u);
    EXPECT_TRUE(read[0].isAutoNumber());
    EXPECT_EQ(read[1].size, 80);
    // The Integer's default 0 reads back typed as Int.
    EXPECT_EQ(read[2].defaultValue.typeId(), QMetaType::Int);
    // The definition keeps "7" as text, while a new row turns it into the Long 7.
    EXPECT_EQ(read[6].defaultValue, QVariant(QStringLiteral("7")));
    EXPECT_EQ(read[10].size, 0) << "a memo's size argument is ignored";

    auto rs = db().openRecordset("Todos");
    ASSERT_EQ(rs->fieldCount(), 11);
    for (int i = 0; i < rs->fieldCount(); ++i)
        EXPECT_EQ(rs->fieldDef(i), read[static_cast<size_t>(i)]);
    // Defaults fill a new row.
    rs->addNew();
    EXPECT_EQ(rs->value("Meato Uretral"), QVariant(QStringLiteral("sin datos")));
    EXPECT_EQ(rs->value("Cantidad"), QVariant(7));
    EXPECT_EQ(rs->value("Fecha").toDateTime(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
}

TEST_F(TableDefinitions, SizesOfEachType)
{
    // Text defaults to 50, and an explicit size may be up to 255; Memo is 0 whatever is passed,
    // and the fixed types have their own sizes (Integer 2, Long 4, Date 8).
    EXPECT_EQ(Field("T", FieldType::Text).def().size, 50) << "a text without size";
    EXPECT_EQ(Field("T", FieldType::Text, 255).def().size, 255);
    EXPECT_EQ(Field("M", FieldType::Memo, 50).def().size, 0);
    EXPECT_EQ(Field("I", FieldType::Integer, 50).def().size, 2);
    EXPECT_EQ(Field("L", FieldType::Long).def().size, 4);
    EXPECT_EQ(Field("D", FieldType::Date).def().size, 8);
    // Text sizes outside 0 to 255, such as 256 or -1, are refused when the field is built.
    EXPECT_EQ(errorOf([] { Field("T", FieldType::Text, 256); }), ErrorKind::PropertyRefused);
    EXPECT_EQ(errorOf([] { Field("T", FieldType::Text, -1); }), ErrorKind::PropertyRefused);
}

TEST_F(TableDefinitions, ARefusedPropertyFailsAloneAndLeavesTheFieldUsable)
{
    Field number("Marca", FieldType::Integer);
    // A number field cannot allow empty text, and a text field cannot be an auto number or take
    // unknown attribute bits.
    EXPECT_EQ(errorOf([&] { number.setAllowZeroLength(true); }), ErrorKind::PropertyRefused);
    Field text("Nota", FieldType::Text, 10);
    EXPECT_EQ(errorOf([&] { text.setAttributes(dbAutoIncrField); }), ErrorKind::PropertyRefused);
    EXPECT_EQ(errorOf([&] { text.setAttributes(0x400); }), ErrorKind::PropertyRefused);
    // A default longer than the text's size of 10, or one that is not a number for an Integer, is
    // refused.
    EXPECT_EQ(errorOf([&] { text.setDefaultValue(QString(11, 'x')); }), ErrorKind::PropertyRefused);
    EXPECT_EQ(errorOf([&] { number.setDefaultValue("abc"); }), ErrorKind::PropertyRefused);
    TableDef t("Diagnostico");
    t.appendField(number);
    t.appendField(text);
    db().appendTable(t);

    // Each refused setter left the field unchanged, so the table is still created with default
    // properties and takes a row.
    const auto read = db().fields("Diagnostico");
    EXPECT_FALSE(read[0].allowZeroLength);
    EXPECT_EQ(read[1].attributes, 0);
    EXPECT_FALSE(read[1].defaultValue.isValid());
    auto rs = db().openRecordset("Diagnostico");
    rs->addNew();
    rs->setValue("Marca", 3);
    rs->setValue("Nota", "ok");
    rs->update();
    EXPECT_EQ(rs->recordCount(), 1);
}

TEST_F(TableDefinitions, NamesTheEngineCannotTakeAreRefused)
{
    // Refused names: the empty one, a leading blank, ". ! [ ] `", the _jet_ prefix in any case,
    // the sqlite_ prefix and a tab, each as a field and as a table.
    for (const char* name : {"", " Inicial", "a.b", "a!b", "a[b", "a]b", "a`b", "_jet_fields", "_JET_row",
                             "sqlite_master", "tab\tulado"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(errorOf([&] { Field(QString::fromUtf8(name), FieldType::Text); }), ErrorKind::InvalidName);
        EXPECT_EQ(errorOf([&] { db().appendTable(table(QString::fromUtf8(name), {field("A", FieldType::Long)})); }),
                  ErrorKind::InvalidName);
    }
    TableDef twice("Doble");
    twice.appendField(Field("Nota", FieldType::Text));
    // A second field with the same name in another case is refused.
    EXPECT_EQ(errorOf([&] { twice.appendField(Field("NOTA", FieldType::Memo)); }), ErrorKind::AlreadyExists);
    // A table without fields cannot be appended, and nothing is created.
    EXPECT_EQ(errorOf([&] { db().appendTable(TableDef("Vacia")); }), ErrorKind::InvalidState);
    EXPECT_TRUE(db().tableNames().isEmpty());
}

TEST_F(TableDefinitions, AppendingATableIsWholeOrNothing)
{
    // A stray field row for the new table makes the last step fail, after the table was created.
    raw()->exec("INSERT INTO _jet_fields (tbl, pos, name, type, size, attributes, allow_zero_length, required)"
                " VALUES ('Rutina', 1, 'x', 'Text', 1, 0, 0, 0)");
    const TableDef rutina = table("Rutina", {field("ID", FieldType::Integer), field("Hgb", FieldType::Text)});
    EXPECT_TRUE(errorOf([&] { db().appendTable(rutina); }).has_value());
    EXPECT_TRUE(db().tableNames().isEmpty());
    // Checked through a read-only SQLite connection that bypasses the library's catalogue.
    EXPECT_FALSE(raw(SQLite::OPEN_READONLY)->tableExists("Rutina")) << "a half-made table was left behind";
}

TEST_F(TableDefinitions, SeveralTablesAppendedAtOnceAreEachWholeOrNothing)
{
    db().appendTable(datedTable("Rutina"));
    TableDef wide("Ancha");  // more columns than SQLite takes: the engine refuses only this one
    for (int i = 0; i < 2001; ++i)
        wide.appendField(Field(QStringLiteral("C%1").arg(i), FieldType::Integer));
    TableDef numbered("Ecografia");
    numbered.appendField(field("Num", FieldType::Long, 0, false, dbAutoIncrField));
    numbered.appendField(field("Nota", FieldType::Memo, 0, true));
    const std::vector<TableDef> tables{datedTable("Diagnostico"),
                                       datedTable("RUTINA"),
                                       table("a.b", {field("A", FieldType::Long)}),
                                       TableDef("Vacia"),
                                       numbered,
                                       datedTable("diagnostico"),
                                       wide,
                                       datedTable("Última")};
    const quint64 before = writeTransactionCount();

    const auto refusals = db().appendTables(tables);

    ASSERT_EQ(refusals.size(), tables.size());
    // Diagnostico, Ecografia and Última are created. RUTINA clashes with the existing Rutina, and
    // diagnostico with the Diagnostico appended earlier in the same call. a.b is an invalid name,
    // Vacia has no fields, and SQLite refuses Ancha.
    const std::vector<std::optional<ErrorKind>> expected{
        std::nullopt, ErrorKind::AlreadyExists, ErrorKind::InvalidName, ErrorKind::InvalidState,
        std::nullopt, ErrorKind::AlreadyExists, ErrorKind::Io,          std::nullopt};
    for (std::size_t i = 0; i < tables.size(); ++i) {
        SCOPED_TRACE(tables[i].name().toStdString());
        // A null refusal means the table was created; otherwise the error kind must match.
        EXPECT_EQ(refusals[i] ? std::optional(refusals[i]->kind()) : std::nullopt, expected[i]);
    }
    EXPECT_EQ(writeTransactionCount(), before + 1) << "one write for them all";
    const auto again = reopen();
    EXPECT_EQ(again->tableNames(), (QStringList{"Rutina", "Diagnostico", "Ecografia", "Última"}));
    EXPECT_EQ(again->fields("Ecografia"), numbered.fields());
    EXPECT_FALSE(raw(SQLite::OPEN_READONLY)->tableExists("Ancha")) << "a refused table was left behind";
    auto rs = again->openRecordset("Ecografia");
    rs->addNew();
    // The auto number of a table made in the batch starts at 1.
    EXPECT_EQ(rs->value("Num"), QVariant(1)) << "the auto number's counter was made";
    rs->update();
}

TEST_F(TableDefinitions, TheCatalogueReadsEveryTableAsTableNamesAndFieldsDo)
{
    TableDef numbered("Ecografía");
    numbered.appendField(field("Num", FieldType::Long, 0, false, dbAutoIncrField));
    numbered.appendField(field("Meato Uretral", FieldType::Text, 80, true));
    for (const TableDef& t : {datedTable("Rutina"), numbered, datedTable("1tri")})
        db().appendTable(t);
    const auto read = reopen();
    const std::vector<TableInfo> catalogue = read->catalogue();
    ASSERT_EQ(catalogue.size(), 3u);
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        // The catalogue lists tables in the order of tableNames, each with the same fields that
        // fields() reads.
        EXPECT_EQ(catalogue[i].name, read->tableNames()[static_cast<int>(i)]);
        EXPECT_EQ(catalogue[i].fields, read->fields(catalogue[i].name));
    }
    Database::create(filePath("vacia.mdb"));
    // A newly created database has an empty catalogue.
    EXPECT_TRUE(Database::open(filePath("vacia.mdb"))->catalogue().empty());

    // An unknown type for one field makes the whole catalogue fail as NotADatabase, while fields()
    // of another table still works.
    raw()->exec("UPDATE _jet_fields SET type = 'Nada' WHERE tbl = 'Rutina' AND pos = 1");
    EXPECT_EQ(errorOf([&] { read->catalogue(); }), ErrorKind::NotADatabase);
    EXPECT_EQ(read->fields("1tri"), datedTable("1tri").fields()) << "the other tables still read";
}

TEST_F(TableDefinitions, FieldsAppendedToAnExistingTable)
{
    db().appendTable(datedTable("Rutina"));
    addDated(5, "01,01,2026", "viejo", "Rutina");

    db().appendField("Rutina", Field("HgbR", FieldType::Memo, 50));
    // The table name is matched without regard to case.
    db().appendField("rutina", Field("Otro", FieldType::Text, 50));
    EXPECT_EQ(errorOf([&] { db().appendField("Rutina", Field("hgbr", FieldType::Memo, 50)); }),
              ErrorKind::AlreadyExists);
    EXPECT_EQ(errorOf([&] { db().appendField("NoHay", Field("HgbR", FieldType::Memo, 50)); }), ErrorKind::NoSuchTable);

    // The old rows hold Null; the new columns take the empty text once allowed.
    EXPECT_EQ(errorOf([&] { addDated(1, "01,01,2026", "x", "Rutina"); }), std::nullopt);
    auto rs = db().openRecordset("SELECT * FROM Rutina WHERE ID = 5");
    ASSERT_EQ(rs->recordCount(), 1);
    // The row written before the columns existed holds Null there.
    EXPECT_FALSE(rs->value("HgbR").isValid());
    rs->edit();
    // Empty text is refused while allow-zero-length is off; cancelUpdate leaves the edit.
    EXPECT_EQ(errorOf([&] { rs->setValue("Otro", QString("")); }), ErrorKind::ZeroLength);
    rs->cancelUpdate();

    // Field names are matched without regard to case as well; an Integer cannot allow empty text.
    db().setAllowZeroLength("Rutina", "OTRO", true);
    db().setAllowZeroLength("Rutina", "HgbR", true);
    EXPECT_EQ(errorOf([&] { db().setAllowZeroLength("Rutina", "ID", true); }), ErrorKind::PropertyRefused);
    EXPECT_EQ(errorOf([&] { db().setAllowZeroLength("Rutina", "Nada", true); }), ErrorKind::NoSuchField);
    // Requery reloads the row so the new allow-zero-length settings apply to the edit.
    rs->requery();
    rs->edit();
    rs->setValue("Otro", QString(""));
    rs->setValue("HgbR", QString(""));
    rs->update();
    EXPECT_EQ(rs->value("Otro"), QVariant(QString("")));

    const auto f = db().fields("Rutina");
    // The four fields of the dated table come first, followed by HgbR and Otro in the order they
    // were appended.
    ASSERT_EQ(f.size(), 6u);
    EXPECT_EQ(f[4].name, "HgbR");
    EXPECT_EQ(f[4].type, FieldType::Memo);
    EXPECT_EQ(f[5].size, 50);
}

TEST_F(TableDefinitions, AnAutoNumberAppendedLaterNumbersTheRowsThere)
{
    db().appendTable(datedTable());
    addDated(5, "01,01,2026", "a");
    addDated(5, "02,01,2026", "b");
    Field number("Num", FieldType::Long);
    number.setAttributes(dbAutoIncrField);
    db().appendField("Diagnostico", number);
    auto rs = db().openRecordset("Diagnostico");
    // Rows that existed before the auto number was added are numbered 1 and 2 in their stored
    // order, and the next new row gets 3.
    EXPECT_EQ(column(*rs, "Num"), (QStringList{"1", "2"}));
    rs->addNew();
    EXPECT_EQ(rs->value("Num"), QVariant(3));
}

TEST_F(TableDefinitions, OddNamesWorkInDefinitionsQueriesAndValues)
{
    // Double quotes, a blank and Ñ in the table name, and quotes in a field name, must work
    // wherever names are used.
    const QString name = QStringLiteral("Tabla \"rara\" Ñ");
    db().appendTable(table(name,
                           {field("Meato Uretral", FieldType::Text, 30, true), field("1tri", FieldType::Integer),
                            field("TamañoI", FieldType::Single), field("dice \"sí\"", FieldType::Text)}));
    auto rs = db().openRecordset(name);
    for (int i : {3, 1, 2}) {
        rs->addNew();
        // Field names in setValue are matched without regard to case, accented letters included.
        rs->setValue("meato uretral", QStringLiteral("valor %1").arg(i));
        rs->setValue("1TRI", i);
        rs->setValue("tamañoi", i * 1.5);
        // SQL text given as a value is stored as data only.
        rs->setValue("DICE \"SÍ\"", "x'); DROP TABLE x; --");
        rs->update();
    }
    auto sorted = db().openRecordset("SELECT * FROM [" + name + "] WHERE [1tri] = 2 ORDER BY [Meato Uretral] DESC");
    ASSERT_EQ(sorted->recordCount(), 1);
    // Row 2 holds 2 * 1.5 = 3.0, read back as a Single (float).
    EXPECT_EQ(sorted->value("TamañoI"), QVariant(3.0f));
    // A value can also be read by the field's position.
    EXPECT_EQ(sorted->value(3), QVariant("x'); DROP TABLE x; --"));
    auto all = db().openRecordset("SELECT * FROM [" + name + "] ORDER BY [1tri]");
    EXPECT_EQ(column(*all, "Meato Uretral"), (QStringList{"valor 1", "valor 2", "valor 3"}));
}

TEST_F(TableDefinitions, TransactionsDoNotNest)
{
    // Commit or rollback with no open transaction, and a second beginTrans, are refused as
    // InvalidState.
    EXPECT_EQ(errorOf([&] { db().commitTrans(); }), ErrorKind::InvalidState);
    EXPECT_EQ(errorOf([&] { db().rollback(); }), ErrorKind::InvalidState);
    db().beginTrans();
    EXPECT_EQ(errorOf([&] { db().beginTrans(); }), ErrorKind::InvalidState);
    db().commitTrans();
}

// A start on a complete database must not write, and must not wait for a lock another process
// holds: every definition step checks before it writes.
TEST_F(TableDefinitions, RefusalsAndPropertiesAlreadySetBeginNoWriteEvenUnderALock)
{
    db().appendTable(datedTable("Rutina"));  // "Nota" allows the empty text
    db().appendField("Rutina", Field("HgbR", FieldType::Memo));
    const auto other = raw();
    // Another connection holds a write lock; every check below must answer without waiting for it.
    other->exec("BEGIN IMMEDIATE");
    db().setBusyTimeout(50);
    const quint64 before = writeTransactionCount();

    EXPECT_EQ(errorOf([&] { db().appendField("Rutina", Field("hgbr", FieldType::Memo)); }), ErrorKind::AlreadyExists);
    EXPECT_EQ(errorOf([&] { db().appendField("NoHay", Field("HgbR", FieldType::Memo)); }), ErrorKind::NoSuchTable);
    EXPECT_EQ(errorOf([&] { db().appendTable(datedTable("RUTINA")); }), ErrorKind::AlreadyExists);
    const auto refusals = db().appendTables({datedTable("rutina"), TableDef("Vacia")});
    ASSERT_EQ(refusals.size(), 2u);
    // The first of the batch clashes with Rutina in another case and is refused before any write.
    EXPECT_EQ(refusals[0]->kind(), ErrorKind::AlreadyExists);
    // Setting allow-zero-length to the value it already has writes nothing and succeeds.
    EXPECT_EQ(errorOf([&] { db().setAllowZeroLength("Rutina", "Nota", true); }), std::nullopt);
    EXPECT_EQ(errorOf([&] { db().setAllowZeroLength("rutina", "hgbr", false); }), std::nullopt);
    EXPECT_EQ(errorOf([&] { db().setAllowZeroLength("Rutina", "Marca", true); }), ErrorKind::PropertyRefused);
    EXPECT_EQ(errorOf([&] { db().setAllowZeroLength("Rutina", "NoHay", true); }), ErrorKind::NoSuchField);
    EXPECT_EQ(writeTransactionCount(), before) << "a check began a write";

    // A change is a write, and waits for the lock like any other.
    EXPECT_EQ(errorOf([&] { db().setAllowZeroLength("Rutina", "HgbR", true); }), ErrorKind::Locked);
    // The refused change still counts as one write transaction begun.
    EXPECT_EQ(writeTransactionCount(), before + 1);
    other->exec("ROLLBACK");
    db().setAllowZeroLength("Rutina", "HgbR", true);
    EXPECT_TRUE(reopen()->fields("Rutina").back().allowZeroLength);
}

class BusyTimeouts : public TempDatabase {
protected:
    // Restores the process default after each test, so a short wait set by a failing test does not
    // carry over to later tests.
    void TearDown() override { setDefaultBusyTimeout(5000); }
};

TEST_F(BusyTimeouts, EveryOpenWithoutATimeoutOfItsOwnWaitsTheProcessDefault)
{
    // The process default wait is 5000 ms.
    EXPECT_EQ(defaultBusyTimeout(), 5000) << "the default of production";
    db().appendTable(datedTable());
    const auto other = raw();
    other->exec("BEGIN EXCLUSIVE");

    setDefaultBusyTimeout(50);
    // Neither reopen nor a DataControl refresh sets a wait of its own, so both use the 50 ms
    // default and report Locked.
    EXPECT_EQ(errorOf([&] { reopen(); }), ErrorKind::Locked);
    DataControl control;
    control.setDatabaseName(path());
    control.setPassword(password());
    control.setRecordSource("Diagnostico");
    EXPECT_EQ(errorOf([&] { control.refresh(); }), ErrorKind::Locked);

    // With the default long enough, the same opens wait the lock out.
    setDefaultBusyTimeout(10000);
    // Releases the lock after 200 ms, well within the 10 s default, so the refresh waits and then
    // succeeds.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        other->exec("ROLLBACK");
    });
    EXPECT_EQ(errorOf([&] { control.refresh(); }), std::nullopt);
    // Joined before the count is checked, so the thread has finished with the other connection.
    release.join();
    EXPECT_EQ(control.recordset().recordCount(), 0);
}

}  // namespace
}  // namespace jet::testing
