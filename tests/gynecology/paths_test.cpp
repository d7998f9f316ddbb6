// The database path of the host's configuration is resolved once at start-up: a line naming the
// file in another case, with the host's backslashes, reaches the same file from every kind of
// connection (the header, a list window, a single-record window, an examination's transaction).
#include "gynecology/frmausinterna.h"
#include "gynecology/frmdiagnostico.h"
#include "gynecology/frmgeneral.h"
#include "module/nodes.h"

#include "shell/context.h"
#include "shell/frmmenu.h"
#include "shell/frmmenuopt.h"
#include "shell/windows.h"
#include "win/msgbox.h"

#include "demo_host.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class ConfiguredPath : public ::testing::TestWithParam<const char*> {
protected:
    // Each run writes the configuration file before the menu starts, so the menu reads a line
    // naming the parameter's spelling of the database file.
    void SetUp() override
    {
        db = jet::Database::open(host.layout().database(), DemoHost::password());
        QString line = host.layout().hostFolder() + "/" + GetParam();
        // The line takes the host's form, with backslashes, e.g. "<hostFolder>\VELMORA.MDB".
        line.replace(u'/', u'\\');
        QFile config(host.layout().configFile());
        ASSERT_TRUE(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Truncate replaces any earlier line, and the line ends with CR LF.
        config.write(line.toLocal8Bit() + "\r\n");
    }
    int rows(const QString& table)
    {
        // Counts the stored records of patient 1 through the fixture's own connection, not the
        // window's.
        return db->openRecordset("SELECT * FROM " + table + " WHERE ID = 1")->recordCount();
    }
    void click(ChildWindow* w, const char* name)
    {
        auto* b = w->findChild<QPushButton*>(name);
        // A failed ASSERT here leaves only this helper, so the test carries on; the button name
        // goes into the failure message.
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    DemoHost host;
    win::ScriptedMessageBoxes boxes;
    std::shared_ptr<jet::Database> db;
};

TEST_P(ConfiguredPath, EveryConnectionReachesTheFile)
{
    FrmMenu menu(host::commandLineFor(1), moduleNodes());
    ASSERT_TRUE(menu.start());
    // Whatever the case of the configured name, start must resolve it to the one database path.
    EXPECT_EQ(menu.context().rutabase, host.layout().database());
    // The patient's name in the tree root shows the header connection read the file.
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu.tree()->rootText().contains("García"); }));

    // The row is added through the fixture's connection, so a count of one in the list window
    // shows that window opened the same file.
    auto seed = db->openRecordset("SELECT * FROM Diagnostico WHERE ID = 1");
    seed->addNew();
    seed->setValue("ID", 1);
    seed->setValue("Fecha", "05,03,2024");
    seed->update();
    menu.tree()->nodeClick("Diagnost");
    auto* diagnostico = menu.context().windows().find<FrmDiagnostico>();
    ASSERT_NE(diagnostico, nullptr);
    EXPECT_EQ(diagnostico->grid()->model()->rowCount(), 1);
    click(diagnostico, "cmdsalir_0");

    menu.tree()->nodeClick("Generales");
    auto* generales = menu.context().windows().find<FrmGeneral>();
    ASSERT_NE(generales, nullptr);
    auto* duracion = generales->findChild<QComboBox*>("CmbGen_0");
    ASSERT_NE(duracion, nullptr);
    duracion->lineEdit()->setText("5");
    click(generales, "CmdGen_0");
    EXPECT_EQ(rows("AntGeneral"), 1);

    menu.tree()->nodeClick("Interna");
    auto* interna = menu.context().windows().find<FrmAusInterna>();
    ASSERT_NE(interna, nullptr);
    click(interna, "CmdNue");
    click(interna, "cmdsalir_1");
    EXPECT_EQ(rows("AscultaIn"), 1);
    // Any message box, such as a failed open, fails the test, and its texts are joined for the
    // report.
    EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Lines, ConfiguredPath, ::testing::Values("velmora.mdb", "VELMORA.MDB", "Velmora.Mdb"));

}  // namespace
