#include "jet/jet.h"
#include "records/singlerecordform.h"
#include "shell/context.h"
#include "shell/frmmenu.h"
#include "shell/frmmenuopt.h"
#include "shell/windows.h"
#include "win/controls.h"
#include "win/msgbox.h"

#include "fixedclock.h"
#include "windowtest.h"

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

namespace {

// A member of the form on a small table of its own: a text of at most 20 characters, a date, an
// option group and a yes/no box.
struct ProbeConfig {
    SingleRecordForm::Params params{QStringLiteral("SELECT * FROM Prueba WHERE ID = ")};
    bool missingColumn = false;  // binds a column the table lacks, between the others
};

class FrmPrueba : public SingleRecordForm {
public:
    static constexpr char kName[] = "FrmPrueba";

    FrmPrueba(ModuleContext& context, const ProbeConfig& config)
        : SingleRecordForm(context, kName, "Prueba", 6000, 3000, config.params)
    {
        texto = new QLineEdit("inicial", client());
        dia = win::datePicker(client(), "Dia");
        optA = new win::OptionButton("A", client());
        optA->setObjectName("OptOpc_0");
        optB = new win::OptionButton("B", client());
        optB->setObjectName("OptOpc_1");
        optVacio = new win::OptionButton("", client());
        optVacio->setObjectName("OptOpc_2");
        optVacio->hide();
        auto* group = new win::OptionGroup(this);
        for (win::OptionButton* option : {optA, optB, optVacio})
            group->add(option);
        optVacio->setValue(true);
        marca = new win::CheckBox("Marca", client());
        marca->setValue(1);

        std::vector<ColumnBinding> bindings;
        bindings.push_back(bind::text("Texto", texto));
        if (config.missingColumn)
            bindings.push_back(bind::value(
                "NoExiste", [this](const QVariant&) { log << "read:NoExiste"; },
                []() -> std::optional<QVariant> { return std::nullopt; }));
        bindings.push_back(bind::date("Dia", dia));
        bindings.push_back(bind::options("Opcion", {{optA, 3}, {optB, 2}}, optVacio));
        bindings.push_back(bind::checkBox("Marca", marca, true).readingNullAs(false));
        setBindings(std::move(bindings));
    }

    QLineEdit* texto;
    QDateEdit* dia;
    win::OptionButton* optA;
    win::OptionButton* optB;
    win::OptionButton* optVacio;
    win::CheckBox* marca;
    QStringList log;
};

class SingleRecordFormTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (HasFatalFailure())
            return;
        jet::TableDef table("Prueba");
        table.appendField(jet::Field("ID", jet::FieldType::Integer));
        jet::Field texto("Texto", jet::FieldType::Text, 20);
        texto.setAllowZeroLength(true);
        table.appendField(texto);
        table.appendField(jet::Field("Dia", jet::FieldType::Date));
        table.appendField(jet::Field("Opcion", jet::FieldType::Integer));
        table.appendField(jet::Field("Marca", jet::FieldType::Boolean));
        database()->appendTable(table);
    }

    template <typename Window = FrmPrueba, typename Config = ProbeConfig> Window* open(const Config& config = {})
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* window = menu->context().windows().load<Window>(config);
        window->show();
        return window;
    }

    std::shared_ptr<jet::Database> database() const { return openDatabase(); }

    void addRow(const QVariantMap& values, int patient = 1) const
    {
        const auto db = database();
        const auto rs = db->openRecordset("SELECT * FROM Prueba WHERE ID = " + QString::number(patient));
        rs->addNew();
        rs->setValue("ID", patient);
        for (auto it = values.begin(); it != values.end(); ++it)
            rs->setValue(it.key(), it.value());
        rs->update();
    }

    std::vector<QVariantMap> rows(int patient = 1) const
    {
        const auto db = database();
        const auto rs = db->openRecordset("SELECT * FROM Prueba WHERE ID = " + QString::number(patient));
        std::vector<QVariantMap> result;
        if (rs->recordCount() == 0)
            return result;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            QVariantMap row;
            for (int i = 0; i < rs->fieldCount(); ++i)
                row.insert(rs->fieldName(i), rs->value(i));
            result.push_back(row);
        }
        return result;
    }
};

TEST_F(SingleRecordFormTest, TheFirstOrTheLastRowIsShownAndSaved)
{
    for (const auto shown : {SingleRecordForm::ShownRow::First, SingleRecordForm::ShownRow::Last}) {
        const bool last = shown == SingleRecordForm::ShownRow::Last;
        SCOPED_TRACE(last ? "last" : "first");
        const int patient = last ? 2 : 3;
        menu->context().numpaciente = static_cast<std::int16_t>(patient);
        for (const char* text : {"uno", "dos", "tres"})
            addRow({{"Texto", text}}, patient);
        ProbeConfig config;
        config.params.shownRow = shown;
        FrmPrueba* w = open(config);
        EXPECT_EQ(w->texto->text(), last ? "tres" : "uno");
        w->texto->setText("cambio");
        w->saveRow();
        QStringList texts;
        for (const QVariantMap& row : rows(patient))
            texts << row.value("Texto").toString();
        EXPECT_EQ(texts, last ? QStringList({"uno", "dos", "cambio"}) : QStringList({"cambio", "dos", "tres"}));
    }
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(SingleRecordFormTest, NullLeavesTheControlUnlessTheBindingReadsItAsAValue)
{
    addRow({}, 1);
    addRow({{"Texto", "guardado"}, {"Dia", QDateTime(QDate(2021, 7, 8), {})}, {"Opcion", 2}, {"Marca", true}}, 2);

    FrmPrueba* w = open();
    EXPECT_EQ(w->texto->text(), "inicial");
    EXPECT_EQ(w->dia->date(), support::testToday());
    EXPECT_TRUE(w->optVacio->value());
    EXPECT_EQ(w->marca->value(), 0);  // read as "no"
    w->unloadAndShowTree();

    menu->context().numpaciente = 2;
    w = open();
    EXPECT_EQ(w->texto->text(), "guardado");
    EXPECT_EQ(w->dia->date(), QDate(2021, 7, 8));
    EXPECT_TRUE(w->optB->value());
    EXPECT_FALSE(w->optVacio->value());
    EXPECT_EQ(w->marca->value(), 1);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(SingleRecordFormTest, AnOptionGroupWithNoneChosenLeavesItsColumn)
{
    addRow({{"Opcion", 5}, {"Marca", true}});
    FrmPrueba* w = open();
    EXPECT_TRUE(w->optVacio->value());
    EXPECT_FALSE(w->optA->value() || w->optB->value());
    w->marca->setValue(0);
    w->saveRow();
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0].value("Opcion").toInt(), 5);
    EXPECT_EQ(rows()[0].value("Marca"), QVariant(false));

    w = open();
    QTest::mouseClick(w->optA, Qt::LeftButton);
    w->saveRow();
    EXPECT_EQ(rows()[0].value("Opcion").toInt(), 3);
}

// Load: the columns, then the member's own steps. Save: the check before anything is written,
// the columns in order, and the own steps after the row is committed.
class FrmOrden : public SingleRecordForm {
public:
    static constexpr char kName[] = "FrmPrueba";

    FrmOrden(ModuleContext& context, const ProbeConfig& config)
        : SingleRecordForm(context, kName, "Prueba", 6000, 3000, config.params)
    {
        auto column = [this](const QString& name) {
            return bind::value(
                name, [this, name](const QVariant& v) { log << "read:" + name + "=" + v.toString(); },
                [this, name]() -> std::optional<QVariant> {
                    log << "write:" + name;
                    return name == "Opcion" ? QVariant(4) : QVariant("hecho");
                });
        };
        setBindings({column("Texto"), column("Opcion")}, {"Opcion", "Texto"});
    }
    QString check;
    QStringList log;
    std::function<int()> storedRows;

protected:
    QString saveCheck() override
    {
        log << "check";
        return check;
    }
    void ownLoadSteps() override { log << QString("ownLoad row=%1").arg(rowPresent()); }
    void ownSaveSteps() override { log << QString("ownSave stored=%1").arg(storedRows()); }
};

TEST_F(SingleRecordFormTest, StepsRunInTheFormsOrder)
{
    addRow({{"Texto", "a"}, {"Opcion", 1}}, 2);
    menu->context().numpaciente = 2;
    auto* w = open<FrmOrden>();
    EXPECT_EQ(w->log, QStringList({"read:Opcion=1", "read:Texto=a", "ownLoad row=1"}));
    w->unloadAndShowTree();

    menu->context().numpaciente = 1;
    w = open<FrmOrden>();
    w->storedRows = [this] { return static_cast<int>(rows().size()); };
    EXPECT_EQ(w->log, QStringList({"ownLoad row=0"}));
    w->check = "¡Falta un dato!";
    w->saveRow();
    EXPECT_EQ(w->log.mid(1), QStringList({"check"}));
    EXPECT_EQ(boxes.texts(), QStringList({"¡Falta un dato!"}));
    EXPECT_TRUE(rows().empty());

    w->log.clear();
    w->check.clear();
    w->saveRow();
    EXPECT_EQ(w->log, QStringList({"check", "write:Texto", "write:Opcion", "ownSave stored=1"}));
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0].value("ID").toInt(), 1);
    EXPECT_EQ(rows()[0].value("Texto"), "hecho");
    EXPECT_EQ(rows()[0].value("Opcion").toInt(), 4);
    EXPECT_EQ(window<FrmOrden>(), nullptr);
}

TEST_F(SingleRecordFormTest, GuardedReadsPassOverFailuresAndEditOnlyNeverAdds)
{
    ProbeConfig config;
    config.params.rowTest = SingleRecordForm::RowTest::None;
    config.params.addRule = SingleRecordForm::AddRule::EditOnly;
    config.missingColumn = true;

    addRow({{"Texto", "x"}, {"Opcion", 3}, {"Marca", true}});
    FrmPrueba* w = open(config);
    EXPECT_EQ(w->texto->text(), "x");
    EXPECT_TRUE(w->optA->value());  // read after the failing column
    EXPECT_EQ(w->marca->value(), 1);
    EXPECT_TRUE(w->log.isEmpty());
    EXPECT_TRUE(boxes.shown().empty());
    w->texto->setText("y");
    w->saveRow();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(rows()[0].value("Texto"), "y");

    menu->context().numpaciente = 5;  // no row for this patient
    w = open(config);
    EXPECT_EQ(w->texto->text(), "inicial");
    EXPECT_TRUE(boxes.shown().empty());
    w->saveRow();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("¡No se pudo guardar el registro!\n"));
    EXPECT_TRUE(rows(5).empty());
    EXPECT_EQ(window<FrmPrueba>(), w);
}

TEST_F(SingleRecordFormTest, ARefusedAddLeavesNoRowAndTheNextSaveAddsOne)
{
    FrmPrueba* w = open();
    w->texto->setText(QString(30, u'z'));
    w->saveRow();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("¡No se pudo guardar el registro!\n"));
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(window<FrmPrueba>(), w);
    EXPECT_FALSE(menu->tree()->isEnabled());

    w->texto->setText("corto");
    w->saveRow();
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0].value("Texto"), "corto");
    EXPECT_EQ(window<FrmPrueba>(), nullptr);
    EXPECT_TRUE(menu->tree()->isEnabled());
}

}  // namespace
