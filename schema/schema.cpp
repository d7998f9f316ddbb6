#include "schema.h"

#include <initializer_list>

namespace schema {
namespace {

using jet::FieldDef;
using jet::FieldType;

// The storage size of the types other than Text, as the engine reports it (a memo has none).
int fixedSize(FieldType type)
{
    switch (type) {
    case FieldType::Boolean:
    case FieldType::Byte: return 1;
    case FieldType::Integer: return 2;
    case FieldType::Long:
    case FieldType::Single: return 4;
    case FieldType::Currency:
    case FieldType::Double:
    case FieldType::Date: return 8;
    case FieldType::Text:
    case FieldType::Memo: break;
    }
    return 0;
}

// Column builders. Texts and memos accept the empty text; nothing is required.
FieldDef column(const QString& name, FieldType type, int size = 0, int attributes = 0)
{
    FieldDef def;
    def.name = name;
    def.type = type;
    def.size = type == FieldType::Text ? size : fixedSize(type);
    def.attributes = attributes;
    def.allowZeroLength = type == FieldType::Text || type == FieldType::Memo;
    def.required = false;
    return def;
}

FieldDef text(const QString& name, int size = 255)
{
    return column(name, FieldType::Text, size);
}
FieldDef memo(const QString& name)
{
    return column(name, FieldType::Memo);
}
FieldDef integer(const QString& name)
{
    return column(name, FieldType::Integer);
}
FieldDef longInt(const QString& name)
{
    return column(name, FieldType::Long);
}
FieldDef autoNumber(const QString& name)
{
    return column(name, FieldType::Long, 0, jet::dbAutoIncrField);
}
FieldDef single(const QString& name)
{
    return column(name, FieldType::Single);
}
FieldDef date(const QString& name)
{
    return column(name, FieldType::Date);
}
FieldDef yesNo(const QString& name)
{
    return column(name, FieldType::Boolean);
}

// The patient identifier, a 16-bit number in every table.
FieldDef id()
{
    return integer(QStringLiteral("ID"));
}
// The entry's date. A date type keeps the dated lists in the order of time.
FieldDef fecha()
{
    return date(QStringLiteral("Fecha"));
}

void append(std::vector<FieldDef>& columns, std::initializer_list<FieldDef> more)
{
    columns.insert(columns.end(), more.begin(), more.end());
}

void appendTexts(std::vector<FieldDef>& columns, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        columns.push_back(text(QString::fromUtf8(name)));
}

// The columns of version 1.2, in the order of the upgrade; each also belongs to its table below.
const std::vector<UpgradeColumn>& upgradeList()
{
    static const std::vector<UpgradeColumn> list = [] {
        std::vector<UpgradeColumn> l;
        for (const char* name : {"cantidadG", "chkg", "1tri", "2tri", "DA", "DV", "Post", "Pre"})
            l.push_back({QStringLiteral("AntVazari"), QString::fromUtf8(name), FieldType::Text});
        l.push_back({QStringLiteral("AscultaIn"), QStringLiteral("Otro"), FieldType::Text});
        for (const char* name :
             {"HgbR", "GluceR", "UrineR", "VDRLR", "ToxoR", "GrupoR", "RubeolaR", "ChagasR", "SereoloR", "HepatitisR",
              "Eco1R", "Eco2R", "CursoR", "Eco3R", "SegundoR", "TerceroR", "CuartoR"})
            l.push_back({QStringLiteral("Rutina"), QString::fromUtf8(name), FieldType::Memo});
        return l;
    }();
    return list;
}

// The upgrade's columns of one table, as the template holds them: texts of 50, memos.
void appendUpgradeColumns(std::vector<FieldDef>& columns, const QString& table)
{
    for (const UpgradeColumn& c : upgradeList()) {
        if (c.table != table)
            continue;
        columns.push_back(c.type == FieldType::Memo ? memo(c.column) : text(c.column, 50));
    }
}

Table antVazari()
{
    Table t{QStringLiteral("AntVazari"), {id()}};
    appendUpgradeColumns(t.columns, t.name);
    return t;
}

Table antGeneral()
{
    Table t{QStringLiteral("AntGeneral"), {id()}};
    append(t.columns,
           {
               text(QStringLiteral("DuracionUmen")), text(QStringLiteral("MetAnti")), date(QStringLiteral("UltMens")),
               date(QStringLiteral("UltExMama")), date(QStringLiteral("UltMamo")), date(QStringLiteral("UltPapani")),
               date(QStringLiteral("UltReDiafra")),
               memo(QStringLiteral("Result")),  // a multi-line box
           });
    return t;
}

Table diagnostico()
{
    Table t{QStringLiteral("Diagnostico"), {id(), fecha()}};
    // Each group: a 0/1 flag and the chosen or typed text, named as the flag followed by "2".
    for (const char* group :
         {"Amenorrea", "Endocrinologia", "Infeccion", "Metrorragias", "Transtornos", "Anticoncep", "Esterilidad",
          "Malformacion", "Oncologia", "Distropias", "Gestacional", "Mamaria", "TratoGenital"}) {
        const QString flag = QString::fromUtf8(group);
        t.columns.push_back(integer(flag));
        t.columns.push_back(text(flag + QLatin1Char('2')));
    }
    return t;
}

Table ascultaEx()
{
    // Fecha holds the date and the time of the entry.
    Table t{QStringLiteral("AscultaEx"), {id(), fecha()}};
    appendTexts(t.columns,
                {"Pilosidad", "Labios", "Clitoris", "Meato Uretral", "GIBartholin", "Himen", "EstaticaPelvica",
                 "IncontUrinaria", "Abdomen"});
    return t;
}

Table ascultaIn()
{
    Table t{QStringLiteral("AscultaIn"), {id(), fecha()}};
    appendTexts(t.columns,
                {"Vagina", "Colo", "MucoCervical", "Vagina2", "Colon2", "AnexDer", "AnexIzq", "Recto", "Parametros"});
    t.columns.push_back(autoNumber(QStringLiteral("NumAscult")));
    appendUpgradeColumns(t.columns, t.name);  // Otro
    return t;
}

// One row per mark of a diagram: the examination's number, the slot, the place in twips, the symbol.
Table marks(const QString& name, const QString& numberColumn)
{
    return Table{name,
                 {
                     id(),
                     longInt(numberColumn),
                     integer(QStringLiteral("Icono")),
                     single(QStringLiteral("Alto")),
                     single(QStringLiteral("Izq")),
                     integer(QStringLiteral("Imagen")),
                 }};
}

Table exaMamas()
{
    Table t{QStringLiteral("ExaMamas"), {id(), fecha()}};
    append(t.columns,
           {
               text(QStringLiteral("NumLact")),      text(QStringLiteral("Duracion")),
               integer(QStringLiteral("InibiLact")), text(QStringLiteral("TrauMama")),
               text(QStringLiteral("OtroProbl")),    text(QStringLiteral("InspecEstat")),
               text(QStringLiteral("InspecDina")),   text(QStringLiteral("Palpado")),
               text(QStringLiteral("PapilaAlv")),    text(QStringLiteral("Axilas")),
               memo(QStringLiteral("Observ")),  // the tall observations box
               integer(QStringLiteral("RuborI")),    integer(QStringLiteral("CalorI")),
               integer(QStringLiteral("NaranjaI")),  integer(QStringLiteral("RuborD")),
               integer(QStringLiteral("CalorD")),    integer(QStringLiteral("NaranjaD")),
               integer(QStringLiteral("DpI")),       integer(QStringLiteral("DpD")),
               integer(QStringLiteral("TumorI")),    text(QStringLiteral("TipoI")),
               text(QString::fromUtf8("TamañoI")),   text(QStringLiteral("EstadioI")),
               text(QStringLiteral("GangloiAxI")),   integer(QStringLiteral("TumorD")),
               text(QStringLiteral("TipoD")),        text(QString::fromUtf8("TamañoD")),
               text(QStringLiteral("EstadioD")),     text(QStringLiteral("GangAxD")),
               autoNumber(QStringLiteral("NumExa")),
           });
    return t;
}

Table rutina()
{
    // The 17 date cells are free text; their results are the memos of the upgrade.
    Table t{QStringLiteral("Rutina"), {id(), fecha()}};
    appendTexts(t.columns,
                {"Hgb", "Gluce", "Urine", "VDRL", "Toxo", "Grupo", "Rubeola", "Chagas", "Sereolo", "Hepatitis", "Eco1",
                 "Eco2", "Curso", "Eco3", "Segundo", "Tercero", "Cuarto"});
    appendUpgradeColumns(t.columns, t.name);
    return t;
}

Table fechasOvulacion()
{
    // The five results are kept as the texts the window shows, not as dates.
    Table t{QStringLiteral("Fechasovulacion"), {id(), date(QStringLiteral("Ultimamens"))}};
    appendTexts(t.columns, {"Ciclomens", "Fecha1", "Fecha2", "Fecha3", "Fecha4", "Fecha5"});
    return t;
}

Table nacimientoNino()
{
    Table t{QString::fromUtf8("NacimientoNIño"), {id(), date(QStringLiteral("Ultmens"))}};
    appendTexts(t.columns,
                {"Fecundacion", "Probparto", "5embarazo", "10embarazo1", "11embarazo", "14embarazo", "23embarazo",
                 "27embarazo"});
    return t;
}

Table ecografia1()
{
    Table t{QStringLiteral("Ecografia1"), {id(), fecha()}};
    appendTexts(t.columns, {"LCN", "DBP", "FrecCard", "NumFetos", "NumPla", "Corionic", "Aminioc", "Siglamb", "SigT"});
    return t;
}

Table ecografia2()
{
    // In the order of the window's pages; the biometry copies are never stored.
    Table t{QStringLiteral("Ecografia2"), {id(), fecha()}};
    appendTexts(t.columns,
                {"BPD",        "DFO",         "CA",           "LF",         "AtrAntPost", "CistMagna",   "Cerebelo",
                 "Sexo",       "DistInteror", "Labio",        "Menton",     "Cuello",     "Tamaño",      "Simetria",
                 "CampoPulm",  "EvPlanoSag",  "EvPlanoTrans", "PosicionCo", "Camaras",    "TactoSal",    "ParedInt",
                 "Estomago",   "Riñones",     "PelvisRen",    "Vejiga",     "ArteriaUm",  "Insercion",   "Presencia",
                 "Movimiento", "PosiManos",   "PosiPies",     "EjePiernas", "Ubicacion",  "VasosCordon", "SitioInser",
                 "CantLAmiot", "UbicacionP"});
    t.columns.push_back(memo(QStringLiteral("Caracteri")));  // the one multi-line box
    return t;
}

Table ecografia3()
{
    Table t{QStringLiteral("Ecografia3"), {id(), fecha()}};
    appendTexts(t.columns,
                {"DBP", "DFO", "CA", "LF", "PesoFetal", "CurvasPercent", "UbicacionPlac", "LiquAmiot", "PresentFetal"});
    return t;
}

// A free-text report: its date and one multi-line text.
Table report(const QString& name)
{
    return Table{name, {id(), fecha(), memo(QStringLiteral("Diagnos"))}};
}

// A growth measurement: the week label ("20" or "13-14", or empty) and the value as typed.
Table growth(const QString& name)
{
    return Table{name, {id(), text(QStringLiteral("Semana")), text(QStringLiteral("Valor"))}};
}

}  // namespace

const std::vector<Table>& moduleTables()
{
    static const std::vector<Table> tables = [] {
        std::vector<Table> t{
            antVazari(),
            antGeneral(),
            diagnostico(),
            ascultaEx(),
            ascultaIn(),
            marks(QStringLiteral("IconoAscultacion"), QStringLiteral("NumAscult")),
            exaMamas(),
            marks(QStringLiteral("Mamas"), QStringLiteral("NumExa")),
            rutina(),
            fechasOvulacion(),
            nacimientoNino(),
            ecografia1(),
            ecografia2(),
            ecografia3(),
            report(QStringLiteral("ecosg")),
            report(QStringLiteral("Papani")),
        };
        for (const char* name :
             {"AltUtero", "CirAbd", "DBP", "Femur", "Intrauterino", "PesoFetal", "PesoMat", "Tallafetal"})
            t.push_back(growth(QString::fromUtf8(name)));
        return t;
    }();
    return tables;
}

const Table& pacientesTable()
{
    static const Table table = [] {
        Table t{QStringLiteral("Pacientes"), {id()}};
        appendTexts(t.columns, {"ApellidoPaterno", "ApellidoMaterno", "Nombre"});
        // The history columns, in the order the gynecological history writes them.
        append(t.columns,
               {
                   text(QStringLiteral("menarquia")),   text(QStringLiteral("duracion")),
                   text(QStringLiteral("Fecha1Rel")),
                   integer(QStringLiteral("Flujo")),  // 1, 2 or 3
                   yesNo(QStringLiteral("Gestas")),   // written as 1/0
                   yesNo(QStringLiteral("Partos")),     yesNo(QStringLiteral("Abortos")),
                   yesNo(QStringLiteral("Menop")),  // written as yes/no
                   text(QStringLiteral("Nogestas")),    date(QStringLiteral("FechaPartoI")),
                   date(QStringLiteral("FechaPartoU")),
                   integer(QStringLiteral("SexAct")),  // 0 or 1
                   text(QStringLiteral("NoAbortos")),   text(QStringLiteral("NoPartos")),
                   text(QStringLiteral("NoComp")),      text(QStringLiteral("MenopData")),
                   text(QStringLiteral("NoDis")),       text(QStringLiteral("NoEu")),
                   text(QStringLiteral("No1tri")),      text(QStringLiteral("No2tri")),
                   text(QStringLiteral("Noprem")),      text(QStringLiteral("Posterm")),
                   text(QStringLiteral("NoAbdom")),     text(QStringLiteral("Novag")),
                   memo(QStringLiteral("Compli")),   // a multi-line box
                   integer(QStringLiteral("Caut")),  // 0 or 1
               });
        return t;
    }();
    return table;
}

const std::vector<UpgradeColumn>& version12Columns()
{
    return upgradeList();
}

jet::TableDef tableDef(const Table& table)
{
    jet::TableDef def(table.name);
    for (const FieldDef& c : table.columns) {
        jet::Field field(c.name, c.type, c.size);
        if (c.type == FieldType::Text || c.type == FieldType::Memo)
            field.setAllowZeroLength(c.allowZeroLength);
        field.setRequired(c.required);
        if (c.attributes != 0)
            field.setAttributes(c.attributes);
        if (c.defaultValue.isValid())
            field.setDefaultValue(c.defaultValue);
        def.appendField(field);
    }
    return def;
}

void writeTemplate(const QString& path)
{
    jet::Database::create(path);
    const std::shared_ptr<jet::Database> db = jet::Database::open(path);
    for (const Table& table : moduleTables())
        db->appendTable(tableDef(table));
}

}  // namespace schema
