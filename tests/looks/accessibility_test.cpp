// What a screen reader finds in every window of the module: each input is named by the text a
// sighted user reads beside it (not by the frame or the window around it), and option buttons
// are announced as option buttons.
#include "module/nodes.h"

#include "shell/childwindow.h"
#include "shell/context.h"
#include "shell/frmmenu.h"
#include "shell/frmmenuopt.h"
#include "shell/windows.h"
#include "win/accessible.h"
#include "win/controls.h"
#include "win/msgbox.h"
#include "win/twips.h"

#include "demo_host.h"
#include "userinput.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <functional>
#include <tuple>

namespace {

// A window the user reaches: by its node in the tree, or from the window of that node by a
// click on one of its controls (after picking the first item of a list, where one is named).
struct Reached {
    const char* node;
    const char* window;
    const char* pick = nullptr;   // a combo box of the node's window
    const char* click = nullptr;  // then the control clicked there
};

// The inputs a screen reader names: text boxes, combo boxes, spin boxes and date fields.
bool isInput(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    if (qobject_cast<const QLineEdit*>(w))
        return !qobject_cast<const QComboBox*>(parent) && !qobject_cast<const QAbstractSpinBox*>(parent);
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

QString spoken(QString caption)
{
    return caption.remove(u'&').trimmed();
}

// The captions a name must not merely repeat: the window's and those of the frames around w that
// hold other inputs too (a frame around one input alone is its label).
QStringList surroundingCaptions(const QWidget* w, const ChildWindow* window)
{
    QStringList captions{spoken(window->windowTitle())};
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        auto* frame = qobject_cast<const QGroupBox*>(p);
        if (!frame)
            continue;
        const QList<QWidget*> inside = frame->findChildren<QWidget*>();
        if (std::count_if(inside.begin(), inside.end(), [](const QWidget* c) { return isInput(c); }) > 1)
            captions << spoken(frame->title());
    }
    return captions;
}

// The name a screen reader gives the input. A combo box holding a text is named by that text on
// this platform and read with the label it is labelled by; elsewhere its accessible name is its
// name.
QString heardName(QAccessibleInterface* node, const QWidget* w)
{
    if (qobject_cast<const QComboBox*>(w) && !node->text(QAccessible::Value).isEmpty()) {
        if (!w->accessibleName().isEmpty())
            return w->accessibleName();
        for (const auto& [label, relation] : node->relations(QAccessible::Label))
            if (qobject_cast<QLabel*>(label->object()))
                return label->text(QAccessible::Name);
    }
    return node->text(QAccessible::Name);
}

// The faults of one window, one line each: the control's objectName and what it reports.
QStringList faultsOf(const ChildWindow* window)
{
    QStringList faults;
    int inputs = 0;
    const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
        if (!node || !node->isValid())
            return;
        auto* w = qobject_cast<QWidget*>(node->object());
        if (w && isInput(w) && !w->isHidden()) {  // an input hidden for good carries data, no one reads it
            ++inputs;
            const QString heard = heardName(node, w);
            const QString name = spoken(heard);
            const QString value = spoken(node->text(QAccessible::Value));
            if (name.isEmpty() || surroundingCaptions(w, window).contains(name) || (name == value && !value.isEmpty()))
                faults << QStringLiteral("%1: name \"%2\"").arg(w->objectName(), heard);
        }
        if (qobject_cast<QRadioButton*>(w) && node->role() != QAccessible::RadioButton)
            faults << QStringLiteral("%1: role %2, not a radio button").arg(w->objectName()).arg(node->role());
        if (qobject_cast<QCheckBox*>(w) && node->role() != QAccessible::CheckBox)
            faults << QStringLiteral("%1: role %2, not a check box").arg(w->objectName()).arg(node->role());
        if (w && (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)))
            return;  // their parts are the input itself
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i));
    };
    walk(QAccessible::queryAccessibleInterface(const_cast<ChildWindow*>(window)));
    if (inputs == 0 && window->client()->findChildren<QLineEdit*>().size() > 0)
        faults << QStringLiteral("the walk reached none of its inputs");
    return faults;
}

const Reached kWindows[] = {
    {"Generales", "FrmGeneral"},
    {"Vazari", "FrmVazarilogicos"},
    {"Diagnost", "FrmDiagnostico"},
    {"Examen", "FrmMamas"},
    {"Interna", "FrmAusInterna"},
    {"Externa", "FrmAusExterna"},
    {"Ovulacion", "FrmCalcOvulacion"},
    {"Papani", "frmpapani"},
    {"Ecografia", "frmecosg"},
    {"Rutina", "FrmRutinaEmb"},
    {"Primera", "FrmEcografia1"},
    {"Segunda", "FrmEcografia2"},
    {"Tercera", "FrmEcografia3"},
    {"RiesgoGest", "frmriesgogest"},
    {"Nacimiento", "FrmCalculaNa"},
    {"Indice Cef", "FrmCalcIndice"},
    {"Grafic", "frmdatgraf"},
    {"Algo", "frmAlgorit"},
    {"Grafic", "FrmAgregMed", "Combo1", "Command1"},
    {"Rutina", "FrmResumen", nullptr, "txtRes_3"},
};

TEST(Accessibility, EveryInputIsNamedByItsLabelAndOptionsAreRadioButtons)
{
    DemoHost host;
    win::ScriptedMessageBoxes boxes;
    FrmMenu menu(host::commandLineFor(1), moduleNodes());
    ASSERT_TRUE(menu.start());
    menu.show();

    // Every window the tree opens is in the table.
    QStringList covered;
    for (const Reached& r : kWindows)
        covered << QString::fromUtf8(r.window);
    for (const Frmmenuopt::NodeWindow& entry : moduleNodes())
        EXPECT_TRUE(covered.contains(QString::fromUtf8(entry.window))) << entry.window;

    QStringList faults;
    for (const Reached& r : kWindows) {
        const QString name = QString::fromUtf8(r.window);
        SCOPED_TRACE(name.toStdString());
        menu.tree()->nodeClick(QString::fromUtf8(r.node));
        ChildWindow* opener = nullptr;
        for (const Frmmenuopt::NodeWindow& entry : moduleNodes())
            if (QString::fromUtf8(entry.key) == QString::fromUtf8(r.node))
                opener = menu.context().windows().find(QString::fromUtf8(entry.window));
        ASSERT_NE(opener, nullptr);
        if (r.pick) {
            auto* combo = opener->findChild<QComboBox*>(QString::fromUtf8(r.pick));
            ASSERT_NE(combo, nullptr);
            ASSERT_GT(combo->count(), 0);
            combo->setCurrentIndex(0);
            emit combo->activated(0);
        }
        if (r.click) {
            auto* control = opener->findChild<QWidget*>(QString::fromUtf8(r.click));
            ASSERT_NE(control, nullptr);
            if (auto* area = qobject_cast<QAbstractScrollArea*>(control))
                control = area->viewport();
            QTest::mouseClick(control, Qt::LeftButton);
        }
        ChildWindow* window = menu.context().windows().find(name);
        ASSERT_NE(window, nullptr);
        for (const QString& fault : faultsOf(window))
            faults << name + u' ' + fault;
        const QPointer<ChildWindow> first(opener);
        if (window != opener)
            window->unload();
        if (first)
            first->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// Everything the accessibility tree of a window holds, by objectName: its name as heard.
QMap<QString, QString> heardNames(QWidget* window)
{
    QMap<QString, QString> names;
    const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
        if (!node || !node->isValid())
            return;
        if (auto* w = qobject_cast<QWidget*>(node->object()); w && !w->objectName().isEmpty())
            names.insert(w->objectName(), heardName(node, w));
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i));
    };
    walk(QAccessible::queryAccessibleInterface(window));
    return names;
}

// The names that no label beside a control gives: an option group by its frame's caption, the
// palette symbols by their labels (symbol 21 by the box that stands in its label's place), each
// tumour combo with its breast; the hidden boxes that only carry data are not there at all.
TEST(Accessibility, GroupsSymbolsAndTumourCombosAreNamedHiddenDataIsNotExposed)
{
    DemoHost host;
    win::ScriptedMessageBoxes boxes;
    FrmMenu menu(host::commandLineFor(1), moduleNodes());
    ASSERT_TRUE(menu.start());
    auto openDetail = [&](const char* node, const char* window) -> ChildWindow* {
        menu.tree()->setEnabled(true);
        menu.tree()->nodeClick(QString::fromUtf8(node));
        ChildWindow* w = menu.context().windows().find(QString::fromUtf8(window));
        if (!w)
            return nullptr;
        auto* agregar = w->findChild<QPushButton*>(QStringLiteral("CmdNue"));
        if (!agregar)
            agregar = w->findChild<QPushButton*>(QStringLiteral("cmdnue"));
        if (agregar) {
            if (QTest::qWaitFor([agregar] { return agregar->isVisible() && agregar->isEnabled(); }, 1000))
                userinput::click(agregar);
        }
        return w;
    };
    const auto closeAll = [&] {
        for (QMdiSubWindow* sub : menu.mdiArea()->subWindowList())
            if (auto* child = qobject_cast<ChildWindow*>(sub))
                child->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    ChildWindow* history = openDetail("Vazari", "FrmVazarilogicos");
    ASSERT_NE(history, nullptr);
    QMap<QString, QString> heard = heardNames(history);
    EXPECT_EQ(heard.value("Frame5").toStdString(), "Flujo");
    EXPECT_EQ(heard.value("Frame4").toStdString(), "Sexualmente activa");
    for (const char* option : {"OptA", "OptR", "OptE"})
        EXPECT_EQ(QAccessible::queryAccessibleInterface(history->findChild<QWidget*>(option))
                      ->parent()
                      ->text(QAccessible::Name)
                      .toStdString(),
                  "Flujo")
            << option;
    EXPECT_FALSE(heard.contains("OptVacio"));
    closeAll();

    ChildWindow* internal = openDetail("Interna", "FrmAusInterna");
    ASSERT_NE(internal, nullptr);
    heard = heardNames(internal);
    EXPECT_EQ(heard.value("TxtOtro").toStdString(), "Otro");
    const char* const symbols[] = {"Angioma",
                                   "Colpitis",
                                   "Ectopía",
                                   "Ectropión",
                                   "Epitelio blanco",
                                   "Erosión",
                                   "Granuloma",
                                   "Hiper vascularización",
                                   "Imagen en anillo",
                                   "Petequia",
                                   "Pólipo",
                                   "Imagen en gota",
                                   "Leucoplaquia",
                                   "Mosaico",
                                   "Mucosa artrófica",
                                   "Puntilleo",
                                   "SECG",
                                   "Carcinoma",
                                   "Toma de biopsia",
                                   "Ulceración",
                                   "Vasos anómalos",
                                   "Otro",
                                   "Quistes Naboth",
                                   "Zona iodonegativa",
                                   "Condiloma"};
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(heard.value(QStringLiteral("imgimagen_%1").arg(i)).toStdString(), symbols[i]) << i;
    EXPECT_FALSE(heard.contains("Text2"));
    closeAll();

    ChildWindow* breasts = openDetail("Examen", "FrmMamas");
    ASSERT_NE(breasts, nullptr);
    heard = heardNames(breasts);
    EXPECT_EQ(heard.value("CmbMam_1").toStdString(), "Tumor – Mama Izquierda");
    EXPECT_EQ(heard.value("CmbMam_2").toStdString(), "Tumor – Mama Derecha");
    EXPECT_FALSE(heard.contains("Text1"));
    auto* esquema = breasts->findChild<QPushButton*>(QStringLiteral("Command1"));
    ASSERT_NE(esquema, nullptr);
    userinput::click(esquema);
    ChildWindow* diagram = menu.context().windows().find(QStringLiteral("FrmExaMam"));
    ASSERT_NE(diagram, nullptr);
    heard = heardNames(diagram);
    EXPECT_EQ(heard.value("Imgmam_0").toStdString(), "Retracción");
    EXPECT_EQ(heard.value("Imgmam_1").toStdString(), "Nódulo");
    EXPECT_EQ(heard.value("Imgmam_2").toStdString(), "Úlcera");
    closeAll();
}

// The rule on a small form: a label left of its box, a label above it, a check box's caption, a
// table whose cells are named by row and column, a frame around one input alone.
TEST(Accessibility, InputsAreNamedByTheLabelsBesideThem)
{
    QWidget form;
    auto label = [&form](const char* text, double left, double top, double width = 1200) {
        auto* l = new QLabel(QString::fromUtf8(text), &form);
        twips::setGeometry(l, left, top, width, 255);
        return l;
    };
    auto box = [](QWidget* parent, const char* name, double left, double top) {
        auto* b = new QLineEdit(parent);
        b->setObjectName(QString::fromUtf8(name));
        twips::setGeometry(b, left, top, 900, 285);
        return b;
    };
    label("&Peso  ", 120, 120);
    box(&form, "beside", 1440, 120);
    label("Observaciones:", 120, 600);
    box(&form, "below", 120, 900);
    auto* tick = new win::CheckBox(QStringLiteral("Tumor"), &form);
    twips::setGeometry(tick, 120, 1440, 1200, 285);
    auto* combo = new win::ComboBox(true, &form);
    combo->setObjectName(QStringLiteral("afterBox"));
    twips::setGeometry(combo, 1440, 1440, 1500, 315);
    combo->setText(QStringLiteral("Fibroadenoma"));
    label("Derecha", 1440, 2040, 900);
    label("Izquierda", 2520, 2040, 900);
    label("Tamaño", 120, 2400);
    label("Estadío", 120, 2760);
    for (const auto& [name, left, top] :
         {std::tuple{"cell00", 1440, 2400}, {"cell01", 2520, 2400}, {"cell10", 1440, 2760}, {"cell11", 2520, 2760}})
        box(&form, name, left, top);
    auto* frame = new QGroupBox(QStringLiteral("Líquido amniótico "), &form);
    twips::setGeometry(frame, 120, 3240, 2655, 975);
    box(frame, "framed", 240, 360);

    win::nameInputs(&form);

    const std::pair<const char*, const char*> expected[] = {
        {"beside", "Peso"},
        {"below", "Observaciones:"},
        {"afterBox", "Tumor"},
        {"cell00", "Tamaño – Derecha"},
        {"cell01", "Tamaño – Izquierda"},
        {"cell10", "Estadío – Derecha"},
        {"cell11", "Estadío – Izquierda"},
        {"framed", "Líquido amniótico"},
    };
    for (const auto& [name, heard] : expected) {
        auto* input = form.findChild<QWidget*>(QString::fromUtf8(name));
        ASSERT_NE(input, nullptr) << name;
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(input);
        ASSERT_NE(node, nullptr) << name;
        EXPECT_EQ(heardName(node, input).toStdString(), heard) << name;
    }
    // The label that is a box's own is its buddy, which the label's mnemonic reaches.
    EXPECT_EQ(form.findChildren<QLabel*>().first()->buddy(), form.findChild<QWidget*>("beside"));
}

// Option buttons whose group holds no choice, or one, are reported as option buttons with their
// state; check boxes stay check boxes.
TEST(Accessibility, OptionButtonsAreRadioButtonsChosenOrNot)
{
    QWidget form;
    win::OptionGroup group;
    auto* si = group.add(new win::OptionButton(QStringLiteral("&Si "), &form));
    auto* no = group.add(new win::OptionButton(QStringLiteral("No"), &form));
    auto* tick = new win::CheckBox(QStringLiteral("Rubor"), &form);
    form.show();

    QAccessibleInterface* siNode = QAccessible::queryAccessibleInterface(si);
    QAccessibleInterface* noNode = QAccessible::queryAccessibleInterface(no);
    ASSERT_NE(siNode, nullptr);
    ASSERT_NE(noNode, nullptr);
    EXPECT_EQ(siNode->role(), QAccessible::RadioButton);
    EXPECT_EQ(siNode->text(QAccessible::Name).toStdString(), "Si");
    EXPECT_TRUE(siNode->state().checkable);
    EXPECT_FALSE(siNode->state().checked);
    EXPECT_FALSE(noNode->state().checked);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(tick)->role(), QAccessible::CheckBox);

    // Chosen through the interface, as a screen reader's user does.
    QAccessibleActionInterface* action = noNode->actionInterface();
    ASSERT_NE(action, nullptr);
    action->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(noNode->state().checked);
    EXPECT_EQ(group.chosen(), no);
    EXPECT_EQ(noNode->role(), QAccessible::RadioButton);
    group.clear();
    EXPECT_FALSE(noNode->state().checked);
    EXPECT_EQ(noNode->role(), QAccessible::RadioButton);
}

}  // namespace
