#include "schema/schema.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QTemporaryDir>

#include <map>
#include <optional>
#include <ostream>

using jet::FieldDef;
using jet::FieldType;

namespace jet {
void PrintTo(const FieldDef& f, std::ostream* os)
{
    *os << f.name.toStdString() << " type " << static_cast<int>(f.type) << " size " << f.size << " attributes "
        << f.attributes << (f.allowZeroLength ? " zero-length" : "") << (f.required ? " required" : "")
        << (f.defaultValue.isValid() ? " default" : "");
}
}  // namespace jet

namespace {

const schema::Table* findTable(const QString& name)
{
    for (const schema::Table& t : schema::moduleTables())
        if (t.name == name)
            return &t;
    return nullptr;
}

std::optional<FieldDef> findColumn(const schema::Table& table, const QString& name)
{
    for (const FieldDef& c : table.columns)
        if (c.name == name)
            return c;
    return std::nullopt;
}

QStringList columnNames(const std::vector<FieldDef>& columns)
{
    QStringList names;
    for (const FieldDef& c : columns)
        names << c.name;
    return names;
}

bool isText(FieldType type)
{
    return type == FieldType::Text || type == FieldType::Memo;
}

std::vector<const schema::Table*> allTables()
{
    std::vector<const schema::Table*> all;
    for (const schema::Table& t : schema::moduleTables())
        all.push_back(&t);
    all.push_back(&schema::pacientesTable());
    return all;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The catalogue

TEST(SchemaCatalogue, HoldsEveryModuleTableWithItsExactName)
{
    const QStringList expected{"AntVazari",
                               "AntGeneral",
                               "Diagnostico",
                               "AscultaEx",
                               "AscultaIn",
                               "IconoAscultacion",
                               "ExaMamas",
                               "Mamas",
                               "Rutina",
                               "Fechasovulacion",
                               QString::fromUtf8("NacimientoNIño"),
                               "Ecografia1",
                               "Ecografia2",
                               "Ecografia3",
                               "ecosg",
                               "Papani",
                               "AltUtero",
                               "CirAbd",
                               "DBP",
                               "Femur",
                               "Intrauterino",
                               "PesoFetal",
                               "PesoMat",
                               "Tallafetal"};
    QStringList actual;
    for (const schema::Table& t : schema::moduleTables())
        actual << t.name;
    EXPECT_EQ(actual, expected);
    EXPECT_FALSE(actual.contains("Pacientes")) << "the host's table is no module table";
}

struct ColumnCase {
    const char* table;
    const char* column;
    FieldType type;
};

// Names the windows address, misspellings, blanks, accents and leading digits included.
const ColumnCase kColumns[] = {
    {"AntGeneral", "DuracionUmen", FieldType::Text},
    {"AntGeneral", "UltReDiafra", FieldType::Date},
    {"AntGeneral", "Result", FieldType::Memo},
    {"Diagnostico", "Amenorrea", FieldType::Integer},
    {"Diagnostico", "Amenorrea2", FieldType::Text},
    {"Diagnostico", "Transtornos", FieldType::Integer},
    {"Diagnostico", "Malformacion2", FieldType::Text},
    {"Diagnostico", "TratoGenital", FieldType::Integer},
    {"Diagnostico", "TratoGenital2", FieldType::Text},
    {"AscultaEx", "Meato Uretral", FieldType::Text},
    {"AscultaEx", "GIBartholin", FieldType::Text},
    {"AscultaEx", "IncontUrinaria", FieldType::Text},
    {"AscultaIn", "Colo", FieldType::Text},
    {"AscultaIn", "Colon2", FieldType::Text},
    {"AscultaIn", "Parametros", FieldType::Text},
    {"AscultaIn", "NumAscult", FieldType::Long},
    {"AscultaIn", "Otro", FieldType::Text},
    {"IconoAscultacion", "NumAscult", FieldType::Long},
    {"IconoAscultacion", "Icono", FieldType::Integer},
    {"IconoAscultacion", "Alto", FieldType::Single},
    {"IconoAscultacion", "Izq", FieldType::Single},
    {"IconoAscultacion", "Imagen", FieldType::Integer},
    {"ExaMamas", "InibiLact", FieldType::Integer},
    {"ExaMamas", "DpI", FieldType::Integer},
    {"ExaMamas", "NaranjaD", FieldType::Integer},
    {"ExaMamas", "GangloiAxI", FieldType::Text},
    {"ExaMamas", "GangAxD", FieldType::Text},
    {"ExaMamas", "TamañoI", FieldType::Text},
    {"ExaMamas", "TamañoD", FieldType::Text},
    {"ExaMamas", "Observ", FieldType::Memo},
    {"ExaMamas", "NumExa", FieldType::Long},
    {"Mamas", "NumExa", FieldType::Long},
    {"Mamas", "Alto", FieldType::Single},
    {"Mamas", "Izq", FieldType::Single},
    {"Rutina", "Hgb", FieldType::Text},
    {"Rutina", "Sereolo", FieldType::Text},
    {"Rutina", "HgbR", FieldType::Memo},
    {"Rutina", "CuartoR", FieldType::Memo},
    {"Fechasovulacion", "Ultimamens", FieldType::Date},
    {"Fechasovulacion", "Ciclomens", FieldType::Text},
    {"Fechasovulacion", "Fecha5", FieldType::Text},
    {"NacimientoNIño", "Ultmens", FieldType::Date},
    {"NacimientoNIño", "5embarazo", FieldType::Text},
    {"NacimientoNIño", "10embarazo1", FieldType::Text},
    {"NacimientoNIño", "27embarazo", FieldType::Text},
    {"Ecografia1", "LCN", FieldType::Text},
    {"Ecografia1", "Aminioc", FieldType::Text},
    {"Ecografia1", "SigT", FieldType::Text},
    {"Ecografia2", "Tamaño", FieldType::Text},
    {"Ecografia2", "Riñones", FieldType::Text},
    {"Ecografia2", "DistInteror", FieldType::Text},
    {"Ecografia2", "CantLAmiot", FieldType::Text},
    {"Ecografia2", "Sexo", FieldType::Text},
    {"Ecografia2", "Caracteri", FieldType::Memo},
    {"Ecografia3", "CurvasPercent", FieldType::Text},
    {"Ecografia3", "PresentFetal", FieldType::Text},
    {"ecosg", "Diagnos", FieldType::Memo},
    {"Papani", "Diagnos", FieldType::Memo},
    {"AntVazari", "1tri", FieldType::Text},
    {"AntVazari", "cantidadG", FieldType::Text},
    {"Tallafetal", "Semana", FieldType::Text},
    {"Tallafetal", "Valor", FieldType::Text},
};

TEST(SchemaCatalogue, ColumnsTheWindowsAddressExistWithTheirTypes)
{
    for (const ColumnCase& c : kColumns) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const schema::Table* t = findTable(QString::fromUtf8(c.table));
        ASSERT_NE(t, nullptr);
        const std::optional<FieldDef> col = findColumn(*t, QString::fromUtf8(c.column));
        ASSERT_TRUE(col.has_value());
        EXPECT_EQ(col->type, c.type);
    }
}

TEST(SchemaCatalogue, EveryTableStartsWithThe16BitPatientId)
{
    for (const schema::Table* t : allTables()) {
        SCOPED_TRACE(t->name.toStdString());
        ASSERT_FALSE(t->columns.empty());
        EXPECT_EQ(t->columns.front().name, "ID");
        EXPECT_EQ(t->columns.front().type, FieldType::Integer);
    }
}

TEST(SchemaCatalogue, DatedTablesHaveADateFechaSecondAndOthersNone)
{
    const QSet<QString> dated{"Diagnostico", "AscultaEx",  "AscultaIn",  "ExaMamas",   "Papani",
                              "ecosg",       "Ecografia1", "Ecografia2", "Ecografia3", "Rutina"};
    for (const schema::Table& t : schema::moduleTables()) {
        SCOPED_TRACE(t.name.toStdString());
        const std::optional<FieldDef> fecha = findColumn(t, "Fecha");
        if (dated.contains(t.name)) {
            ASSERT_TRUE(fecha.has_value());
            EXPECT_EQ(fecha->type, FieldType::Date);
            EXPECT_EQ(t.columns.at(1).name, "Fecha");
        } else {
            EXPECT_FALSE(fecha.has_value());
        }
    }
}

TEST(SchemaCatalogue, OnlyTheTwoExaminationNumbersAreAutoNumbers)
{
    std::map<QString, QString> autos;  // table -> column
    for (const schema::Table& t : schema::moduleTables())
        for (const FieldDef& c : t.columns)
            if (c.isAutoNumber()) {
                EXPECT_EQ(c.type, FieldType::Long) << c.name.toStdString();
                autos[t.name] = c.name;
            }
    const std::map<QString, QString> expected{{"AscultaIn", "NumAscult"}, {"ExaMamas", "NumExa"}};
    EXPECT_EQ(autos, expected);
    for (const FieldDef& c : schema::pacientesTable().columns)
        EXPECT_FALSE(c.isAutoNumber()) << c.name.toStdString();
}

TEST(SchemaCatalogue, MarkTablesHoldTheSameColumnsKeyedByTheirExamination)
{
    const std::vector<std::pair<const char*, QStringList>> cases{
        {"IconoAscultacion", {"ID", "NumAscult", "Icono", "Alto", "Izq", "Imagen"}},
        {"Mamas", {"ID", "NumExa", "Icono", "Alto", "Izq", "Imagen"}},
    };
    for (const auto& [table, columns] : cases) {
        const schema::Table* t = findTable(table);
        ASSERT_NE(t, nullptr) << table;
        EXPECT_EQ(columnNames(t->columns), columns) << table;
    }
}

TEST(SchemaCatalogue, GrowthTablesHoldAWeekLabelAndAValueAsText)
{
    for (const char* name :
         {"AltUtero", "CirAbd", "DBP", "Femur", "Intrauterino", "PesoFetal", "PesoMat", "Tallafetal"}) {
        const schema::Table* t = findTable(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(columnNames(t->columns), (QStringList{"ID", "Semana", "Valor"})) << name;
        EXPECT_EQ(t->columns[1].type, FieldType::Text) << name;
        EXPECT_EQ(t->columns[2].type, FieldType::Text) << name;
    }
}

TEST(SchemaCatalogue, ColumnPropertiesFitWhatTheWindowsWrite)
{
    for (const schema::Table* t : allTables()) {
        for (const FieldDef& c : t->columns) {
            SCOPED_TRACE((t->name + "." + c.name).toStdString());
            EXPECT_FALSE(c.required);
            EXPECT_FALSE(c.defaultValue.isValid());
            EXPECT_EQ(c.allowZeroLength, isText(c.type)) << "zero length on texts only";
            if (c.type == FieldType::Text) {
                EXPECT_GE(c.size, 1);
                EXPECT_LE(c.size, 255);
            }
        }
    }
}

TEST(SchemaCatalogue, NoTableHoldsTwoColumnsOfOneNameInAnyCase)
{
    for (const schema::Table* t : allTables()) {
        QSet<QString> seen;
        for (const FieldDef& c : t->columns) {
            const QString key = c.name.toLower();
            EXPECT_FALSE(seen.contains(key)) << t->name.toStdString() << "." << c.name.toStdString();
            seen.insert(key);
        }
    }
}

TEST(SchemaCatalogue, NoTwoTablesShareANameInAnyCase)
{
    QSet<QString> seen;
    for (const schema::Table* t : allTables()) {
        const QString key = t->name.toLower();
        EXPECT_FALSE(seen.contains(key)) << t->name.toStdString();
        seen.insert(key);
    }
}

// ---------------------------------------------------------------------------------------------
// The host's table

TEST(SchemaPacientes, NameAndHistoryColumnsWithTheKindsOfValueWritten)
{
    const std::vector<std::pair<const char*, FieldType>> expected{
        {"ID", FieldType::Integer},     {"ApellidoPaterno", FieldType::Text}, {"ApellidoMaterno", FieldType::Text},
        {"Nombre", FieldType::Text},    {"menarquia", FieldType::Text},       {"duracion", FieldType::Text},
        {"Fecha1Rel", FieldType::Text}, {"Flujo", FieldType::Integer},        {"Gestas", FieldType::Boolean},
        {"Partos", FieldType::Boolean}, {"Abortos", FieldType::Boolean},      {"Menop", FieldType::Boolean},
        {"Nogestas", FieldType::Text},  {"FechaPartoI", FieldType::Date},     {"FechaPartoU", FieldType::Date},
        {"SexAct", FieldType::Integer}, {"NoAbortos", FieldType::Text},       {"NoPartos", FieldType::Text},
        {"NoComp", FieldType::Text},    {"MenopData", FieldType::Text},       {"NoDis", FieldType::Text},
        {"NoEu", FieldType::Text},      {"No1tri", FieldType::Text},          {"No2tri", FieldType::Text},
        {"Noprem", FieldType::Text},    {"Posterm", FieldType::Text},         {"NoAbdom", FieldType::Text},
        {"Novag", FieldType::Text},     {"Compli", FieldType::Memo},          {"Caut", FieldType::Integer},
    };
    const schema::Table& p = schema::pacientesTable();
    EXPECT_EQ(p.name, "Pacientes");
    ASSERT_EQ(p.columns.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(p.columns[i].name, expected[i].first) << i;
        EXPECT_EQ(p.columns[i].type, expected[i].second) << expected[i].first;
    }
}

// ---------------------------------------------------------------------------------------------
// The version 1.2 upgrade

TEST(SchemaVersion12, TheTwentySixColumnsInUpgradeOrder)
{
    QStringList expected;
    for (const char* c : {"cantidadG", "chkg", "1tri", "2tri", "DA", "DV", "Post", "Pre"})
        expected << QString("AntVazari.") + c;
    expected << "AscultaIn.Otro";
    for (const char* c : {"HgbR", "GluceR", "UrineR", "VDRLR", "ToxoR", "GrupoR", "RubeolaR", "ChagasR", "SereoloR",
                          "HepatitisR", "Eco1R", "Eco2R", "CursoR", "Eco3R", "SegundoR", "TerceroR", "CuartoR"})
        expected << QString("Rutina.") + c;

    QStringList actual;
    for (const schema::UpgradeColumn& u : schema::version12Columns()) {
        actual << u.table + "." + u.column;
        EXPECT_EQ(u.type, u.table == "Rutina" ? FieldType::Memo : FieldType::Text) << u.column.toStdString();
    }
    EXPECT_EQ(actual, expected);
}

TEST(SchemaVersion12, EveryUpgradeColumnIsInItsTemplateTableAsTheUpgradeAddsIt)
{
    for (const schema::UpgradeColumn& u : schema::version12Columns()) {
        SCOPED_TRACE((u.table + "." + u.column).toStdString());
        const schema::Table* t = findTable(u.table);
        ASSERT_NE(t, nullptr);
        const std::optional<FieldDef> c = findColumn(*t, u.column);
        ASSERT_TRUE(c.has_value());
        EXPECT_EQ(c->type, u.type);
        EXPECT_TRUE(c->allowZeroLength);
        if (u.type == FieldType::Text) {
            EXPECT_EQ(c->size, 50);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Table definitions and the template file

TEST(SchemaTableDef, CarriesEveryColumnWithItsProperties)
{
    for (const schema::Table* t : allTables()) {
        SCOPED_TRACE(t->name.toStdString());
        const jet::TableDef def = schema::tableDef(*t);
        EXPECT_EQ(def.name(), t->name);
        EXPECT_EQ(def.fields(), t->columns);
    }
}

class SchemaTemplate : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("basegin.gio");
        schema::writeTemplate(path);
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(SchemaTemplate, ReadsBackAsTheCatalogue)
{
    const auto db = jet::Database::open(path);
    QStringList expected;
    for (const schema::Table& t : schema::moduleTables())
        expected << t.name;
    EXPECT_EQ(db->tableNames(), expected);
    for (const schema::Table& t : schema::moduleTables()) {
        SCOPED_TRACE(t.name.toStdString());
        EXPECT_EQ(db->fields(t.name), t.columns);
        EXPECT_EQ(db->openRecordset(t.name)->recordCount(), 0) << "the template holds no rows";
    }
}

TEST_F(SchemaTemplate, OpensWithoutAPasswordOnly)
{
    EXPECT_NO_THROW(jet::Database::open(path));
    // A plain file offered with a password is no protected database: it is refused as damaged.
    try {
        jet::Database::open(path, "Torv473K6");
        ADD_FAILURE() << "the template opened as a protected database";
    } catch (const jet::Error& e) {
        EXPECT_EQ(e.kind(), jet::ErrorKind::NotADatabase);
    }
}

TEST_F(SchemaTemplate, IsNeverWrittenOverAnExistingFile)
{
    try {
        schema::writeTemplate(path);
        FAIL() << "a second template was written over the first";
    } catch (const jet::Error& e) {
        EXPECT_EQ(e.kind(), jet::ErrorKind::AlreadyExists);
    }
}

namespace {

// A value of the kind each window writes into a column of that type.
QVariant typicalValue(const FieldDef& c)
{
    switch (c.type) {
    case FieldType::Text: return QString(c.size, QLatin1Char('x'));          // full to its size
    case FieldType::Memo: return QString(5000, QLatin1Char('m'));            // long typed text
    case FieldType::Date: return QDateTime(QDate(2024, 3, 1), QTime(0, 0));  // a picker's date
    case FieldType::Single: return 1234.5;
    case FieldType::Boolean: return true;
    default: return 1;
    }
}

}  // namespace

TEST_F(SchemaTemplate, AcceptsAFullRowOfTypicalValuesInEveryTable)
{
    const auto db = jet::Database::open(path);
    for (const schema::Table& t : schema::moduleTables()) {
        SCOPED_TRACE(t.name.toStdString());
        auto rs = db->openRecordset(t.name);
        rs->addNew();
        for (const FieldDef& c : t.columns)
            if (!c.isAutoNumber()) {
                EXPECT_NO_THROW(rs->setValue(c.name, typicalValue(c))) << c.name.toStdString();
            }
        EXPECT_NO_THROW(rs->update());
        EXPECT_EQ(rs->recordCount(), 1);
    }
}

struct WriteCase {
    const char* table;
    const char* column;
    QVariant value;
};

// Values exactly as particular windows write them.
const WriteCase kWrites[] = {
    {"Diagnostico", "Fecha", QString("01,03,2024")},      // the record date as text
    {"AscultaEx", "Fecha", QString("01,03,2024 16:45")},  // with the time of the entry
    {"Diagnostico", "Amenorrea", 1},                      // a check box's value
    {"Diagnostico", "Amenorrea2", QString(" ")},          // an unticked group's blank
    {"AscultaEx", "Meato Uretral", QString()},            // an empty finding
    {"IconoAscultacion", "NumAscult", QString("70000")},  // the number as text, beyond 16 bits
    {"IconoAscultacion", "Alto", 1357.25},                // a mark's top, single precision
    {"Mamas", "Izq", 960},                                // rounded from the pending diagram
    {"ExaMamas", "DpI", 3},                               // an option index
    {"ExaMamas", "GangloiAxI", QString()},
    {"Rutina", "Hgb", QString(" ")},                                             // an untouched date cell
    {"Rutina", "CuartoR", QString(3000, QLatin1Char('r'))},                      // a long routine result
    {"AscultaIn", "Otro", QString(50, QLatin1Char('o'))},                        // the free symbol's name, 50 at most
    {"NacimientoNIño", "Ultmens", QDateTime(QDate(2024, 3, 1), QTime(15, 30))},  // picker with time
    {"Fechasovulacion", "Fecha1", QString("15/03/2024 12:00:00")},
    {"Tallafetal", "Semana", QString()},  // no week picked
    {"AltUtero", "Semana", QString("13-14")},
    {"Papani", "Diagnos", QString()},
};

TEST_F(SchemaTemplate, AcceptsTheValuesTheWindowsWrite)
{
    const auto db = jet::Database::open(path);
    for (const WriteCase& w : kWrites) {
        const QString table = QString::fromUtf8(w.table);
        SCOPED_TRACE((table + "." + w.column).toStdString());
        auto rs = db->openRecordset(table);
        rs->addNew();
        rs->setValue("ID", 5);
        EXPECT_NO_THROW(rs->setValue(QString::fromUtf8(w.column), w.value));
        EXPECT_NO_THROW(rs->update());
    }
}

TEST_F(SchemaTemplate, DatedListsRunInTheOrderOfTimeNotOfTheText)
{
    const auto db = jet::Database::open(path);
    auto rs = db->openRecordset("Papani");
    for (const char* fecha : {"15,02,2024", "01,03,2024", "01,03,2023"}) {
        rs->addNew();
        rs->setValue("ID", 5);
        rs->setValue("Fecha", QString(fecha));
        rs->update();
    }
    auto list = db->openRecordset("Select * from Papani WHERE ID = 5 order by Fecha ");
    QList<QDate> dates;
    for (; !list->eof(); list->moveNext())
        dates << list->value("Fecha").toDateTime().date();
    EXPECT_EQ(dates, (QList<QDate>{QDate(2023, 3, 1), QDate(2024, 2, 15), QDate(2024, 3, 1)}));
}

TEST_F(SchemaTemplate, RefusesAnOtroLongerThanItsSize)
{
    const auto db = jet::Database::open(path);
    auto rs = db->openRecordset("AscultaIn");
    rs->addNew();
    try {
        rs->setValue("Otro", QString(51, QLatin1Char('o')));
        rs->update();
        FAIL() << "51 characters were stored in a column of 50";
    } catch (const jet::Error& e) {
        EXPECT_EQ(e.kind(), jet::ErrorKind::TooLong);
    }
}

TEST_F(SchemaTemplate, ExaminationNumbersAreAssignedWhenARowIsBegun)
{
    const auto db = jet::Database::open(path);
    for (const char* table : {"AscultaIn", "ExaMamas"}) {
        SCOPED_TRACE(table);
        auto rs = db->openRecordset(table);
        const QString number = QString(table) == "AscultaIn" ? "NumAscult" : "NumExa";
        rs->addNew();
        const QVariant first = rs->value(number);
        EXPECT_TRUE(first.isValid());
        rs->update();
        rs->addNew();
        EXPECT_NE(rs->value(number), first);
        rs->cancelUpdate();
    }
}

TEST(SchemaPacientesTable, StoresTheHistoryAsTheGynecologicalWindowWritesIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("host.mdb");
    jet::Database::create(path, "Torv473K6");
    const auto db = jet::Database::open(path, "Torv473K6");
    db->appendTable(schema::tableDef(schema::pacientesTable()));

    auto rs = db->openRecordset("SELECT * FROM Pacientes WHERE ID = 5");
    rs->addNew();
    rs->setValue("ID", 5);
    rs->setValue("ApellidoMaterno", QVariant());  // a Null surname
    rs->setValue("menarquia", QString());
    rs->setValue("Gestas", 1);  // a box's state as a number
    rs->setValue("Abortos", 0);
    rs->setValue("Menop", true);  // yes/no
    rs->setValue("Flujo", 5);     // a value of another program, kept
    rs->setValue("FechaPartoI", QDateTime(QDate(2020, 6, 1), QTime(0, 0)));
    rs->setValue("Compli", QString(50, QLatin1Char('c')));
    ASSERT_NO_THROW(rs->update());

    rs->requery();
    EXPECT_EQ(rs->value("Gestas").toBool(), true);
    EXPECT_EQ(rs->value("Abortos").toBool(), false);
    EXPECT_EQ(rs->value("Menop").toBool(), true);
    EXPECT_EQ(rs->value("Flujo").toInt(), 5);
    EXPECT_FALSE(rs->value("ApellidoMaterno").isValid());
    EXPECT_EQ(rs->value("menarquia").toString(), QString());
}
