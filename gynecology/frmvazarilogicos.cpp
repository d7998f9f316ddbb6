/*
 * Builds and runs the gyneco-obstetric history window over one patient's row. The widgets come
 * from the control table. The option groups and check boxes are then wired, and each column is
 * bound to a control. The bindings are pushed in the order "Guardar" writes them, while a separate
 * column list gives the order the row is read in. ownLoadSteps runs after those reads: it settles
 * the cauterization memory and reruns the Gestas cascade, so the shown blocks match the loaded
 * boxes. The Caut column's saved value comes from that shared memory rather than from the option
 * buttons directly.
 */
#include "frmvazarilogicos.h"

#include "jet/jet.h"
#include "shell/context.h"
#include "win/accessible.h"
#include "win/controls.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <utility>
#include <vector>

namespace {

// The query stops at "ID=", so it is only complete once an identifier follows it. EditOnly matches
// the window's rule that it only edits the patient's row and never adds it.
const SingleRecordForm::Params kParams{
    QStringLiteral("SELECT * from Pacientes where ID="),
    SingleRecordForm::RowTest::None,
    SingleRecordForm::AddRule::EditOnly,
    SingleRecordForm::ShownRow::First,
};

using K = win::ControlDef::Kind;

// The layout, in the order the controls take the focus. A label's width is the room up to the
// control beside it; an option's or a box's room is how far its caption may widen it.
constexpr win::ControlDef kControls[] = {
    {K::CaptionFrame, "CmdAG_0", "Antecedentes Vazarilógicos", {120, 360, 9615, 7095}},
    // Menarche and cycle.
    {K::Label, "Label1", "Menarquia", {360, 480, 1320 - 360}, "CmdAG_0"},
    {K::TextBox, "TxtMen", "", {1320, 480, 1455, 285}, "CmdAG_0"},
    {K::Label, "LblAG_0", "Ciclo menstrual", {3120, 480, 4440 - 3120}, "CmdAG_0"},
    {K::TextBox, "TxtAG_0", "", {4440, 480, 615, 285}, "CmdAG_0"},
    {K::Label, "Label2", "días", {5160, 480, 900}, "CmdAG_0"},
    // Flow: the hidden OptVacio holds the choice while none of the three is chosen.
    {K::Frame, "Frame5", "Flujo", {480, 960, 3735, 1575}, "CmdAG_0"},
    {K::Option, "OptVacio", "", {240, 360, 495, 255}, "Frame5", 495},
    {K::Option, "OptA", "Abundante", {240, 720, 1215, 255}, "Frame5", 1290},
    {K::Option, "OptR", "Regular", {1560, 720, 1000, 255}, "Frame5", 1050},
    {K::Option, "OptE", "Escaso", {2640, 600, 975, 255}, "Frame5", 1035},
    // Sexual activity.
    {K::Frame, "Frame4", "Sexualmente activa", {5040, 960, 3495, 1575}, "CmdAG_0"},
    {K::Option, "OptNo", "No", {480, 240, 1095, 255}, "Frame4", 1410},
    {K::Option, "OptSi", "Si", {1920, 240, 1095, 255}, "Frame4", 1515},
    {K::Label, "LblAG_1", "Primera relación sexual", {240, 600, 2160 - 240}, "Frame4"},
    {K::TextBox, "TxtAG_1", "", {2160, 550, 1095, 285}, "Frame4"},
    {K::Label, "LblAG_3", "No. de compañeros sexuales", {120, 1080, 2280 - 120}, "Frame4"},
    {K::TextBox, "TxtAG_2", "", {2280, 1080, 975, 285}, "Frame4"},
    // Pregnancies: the count and the two dates, then the abortion and birth blocks they lead to.
    {K::CheckBox, "ChkG", "Gestas", {240, 3480, 915, 285}, "CmdAG_0", 930},
    {K::TextBox, "TxtNoG", "", {1200, 3480, 495, 285}, "CmdAG_0", 0, 3},
    {K::Label, "LblAG_9", "Primer embarazo", {240, 3960, 1500}, "CmdAG_0"},
    {K::DatePicker, "DTPickAG_0", "", {240, 4200, 1455, 330}, "CmdAG_0"},
    {K::Label, "LblAG_10", "Último embarazo", {240, 4680, 1500}, "CmdAG_0"},
    {K::DatePicker, "DTPickAG_1", "", {240, 4920, 1455, 330}, "CmdAG_0"},
    {K::Line, "Line1", "", {1800, 3600, 2160, 3240}, "CmdAG_0"},
    {K::Line, "Line2", "", {1800, 3720, 2160, 4080}, "CmdAG_0"},
    {K::CheckBox, "ChkA", "Abortos", {2280, 3120, 915, 285}, "CmdAG_0", 930},
    {K::TextBox, "TxtNoA", "", {3240, 3120, 495, 285}, "CmdAG_0", 0, 3},
    {K::Line, "Line5", "", {4080, 3000, 3840, 3240}, "CmdAG_0"},
    {K::Line, "Line6", "", {4080, 3480, 3840, 3240}, "CmdAG_0"},
    {K::Label, "Label5", "1er. Trimestre", {4200, 2880, 1080}, "CmdAG_0"},
    {K::TextBox, "txt1trim", "", {5280, 2880, 615, 285}, "CmdAG_0", 0, 3},
    {K::Label, "Label6", "2do. Trimestre", {4200, 3360, 1080}, "CmdAG_0"},
    {K::TextBox, "txt2trim", "", {5280, 3360, 615, 285}, "CmdAG_0", 0, 3},
    {K::CheckBox, "ChkP", "Partos", {2280, 3960, 915, 285}, "CmdAG_0", 930},
    {K::TextBox, "TxtNoP", "", {3240, 3960, 495, 285}, "CmdAG_0", 0, 3},
    {K::Line, "Line3", "", {4080, 3960, 3840, 4200}, "CmdAG_0"},
    {K::Line, "Line4", "", {4080, 4440, 3840, 4200}, "CmdAG_0"},
    {K::Label, "Label3", "Eutócicos", {4200, 3840, 1080}, "CmdAG_0"},
    {K::TextBox, "TxtNoE", "", {5280, 3800, 615, 285}, "CmdAG_0", 0, 3},
    {K::Label, "Label4", "Distócicos", {4200, 4320, 1080}, "CmdAG_0"},
    {K::TextBox, "TxtNoD", "", {5280, 4320, 615, 285}, "CmdAG_0", 0, 3},
    {K::Line, "Line7", "", {6240, 4200, 6000, 4440}, "CmdAG_0"},
    {K::Line, "Line8", "", {6240, 4680, 6000, 4440}, "CmdAG_0"},
    {K::Label, "Label7", "Vaginales", {6360, 4080, 1080}, "CmdAG_0"},
    {K::TextBox, "txtDV", "", {7440, 4000, 615, 285}, "CmdAG_0", 0, 3},
    {K::Label, "Label8", "Adbominales", {6360, 4560, 1080}, "CmdAG_0"},
    {K::TextBox, "txtDA", "", {7440, 4500, 615, 285}, "CmdAG_0", 0, 3},
    {K::Label, "Label9", "Prematuros", {2280, 4440, 960}, "CmdAG_0"},
    {K::TextBox, "txtPrem", "", {3240, 4440, 495, 285}, "CmdAG_0", 0, 3},
    {K::Label, "Label10", "Postérmino", {2280, 4800, 960}, "CmdAG_0"},
    {K::TextBox, "txtPos", "", {3240, 4800, 495, 285}, "CmdAG_0", 0, 3},
    {K::Label, "LblAG_5", "Complicaciones", {6360, 4920, 2655}, "CmdAG_0"},
    {K::TextArea, "Txtcom", "", {6360, 5160, 2655, 885}, "CmdAG_0", 0, 50},
    // Cauterizations, in a frame without border.
    {K::Panel, "Frame1", "", {360, 5760, 3615, 255}, "CmdAG_0"},
    {K::Label, "LblAG_11", "Cauterizaciones", {240, 0, 2160 - 240}, "Frame1"},
    {K::Option, "Optcau_1", "Si", {2160, 0, 735, 255}, "Frame1", 810},
    {K::Option, "Optcau_0", "No", {3000, 0, 615, 255}, "Frame1", 615},
    // Menopause.
    {K::CheckBox, "ChkM", "Menopausia", {360, 6480, 1500, 285}, "CmdAG_0", 1920 - 360 - 30},
    {K::TextBox, "TxtAG_3", "", {1920, 6480, 2295, 285}, "CmdAG_0", 0, 50},
    // The buttons lie on the window, over the frame's lower part.
    {K::Button, "CmdGen_0", "Guardar", {4800, 6720, 1575, 375}},
    {K::Button, "Command1", "Salir", {6480, 6720, 1575, 375}},
};

// What each box's cascade shows and hides.
constexpr const char* kGestas[] = {"TxtNoG", "LblAG_9", "LblAG_10", "DTPickAG_0", "DTPickAG_1",
                                   "Line1",  "Line2",   "ChkP",     "ChkA"};
// ChkA, ChkP and these blocks are siblings inside CmdAG_0, so hiding a box through kGestas leaves
// its block visible. ChkG_Click therefore hides kAbortos and kPartos itself.
constexpr const char* kAbortos[] = {"TxtNoA", "Line5", "Line6", "Label5", "Label6", "txt1trim", "txt2trim"};
constexpr const char* kPartos[] = {"Label9", "Label10", "TxtNoP", "txtPrem", "txtPos", "Line3", "Line4",
                                   "Label3", "Label4",  "TxtNoE", "TxtNoD",  "Line7",  "Line8", "Label7",
                                   "Label8", "txtDV",   "txtDA",  "LblAG_5", "Txtcom"};

// The text columns and their boxes, in the order "Guardar" writes them.
constexpr std::pair<const char*, const char*> kTextsBeforeFlow[] = {
    {"menarquia", "TxtMen"}, {"duracion", "TxtAG_0"}, {"Fecha1Rel", "TxtAG_1"}};
// These come after the SexAct binding and before Compli and Caut in the write order.
constexpr std::pair<const char*, const char*> kTextsAfterSexAct[] = {
    {"NoAbortos", "TxtNoA"}, {"NoPartos", "TxtNoP"}, {"NoComp", "TxtAG_2"},  {"MenopData", "TxtAG_3"},
    {"NoDis", "TxtNoD"},     {"NoEu", "TxtNoE"},     {"No1tri", "txt1trim"}, {"No2tri", "txt2trim"},
    {"Noprem", "txtPrem"},   {"Posterm", "txtPos"},  {"NoAbdom", "txtDA"},   {"Novag", "txtDV"},
};

// Options placed near the top of a captioned frame stay below its border, which this style draws
// lower than the caption's middle.
void keepBelowBorder(QGroupBox* frame, const std::vector<QAbstractButton*>& options)
{
    // Polishing first applies the style, so contentsRect reflects the border this style draws.
    // Read earlier, contentsRect could miss that border.
    frame->ensurePolished();
    // The options are children of the frame, so their y and this top use the same coordinates.
    // With a top of 20, an option at y 16 moves to 20 and keeps its x, while one at 25 stays where
    // it is.
    const int border = frame->contentsRect().top();
    for (QAbstractButton* option : options)
        if (option->y() < border)
            option->move(option->x(), border);
}

}  // namespace

FrmVazarilogicos::FrmVazarilogicos(ModuleContext& context)
    : SingleRecordForm(context, QString::fromUtf8(kName), QStringLiteral("Antecedentes Vazarilógicos"), 9855, 7560,
                       kParams),
      m_layout(client(), kControls)
{
    // Looks up a layout control by name as an option button.
    auto option = [this](const char* name) { return m_layout.get<win::OptionButton>(QString::fromUtf8(name)); };
    // Groups the given buttons under the named frame, so that choosing one clears the others in
    // the group.
    auto group = [this](const char* frame, std::initializer_list<win::OptionButton*> buttons) {
        auto* g = new win::OptionGroup(m_layout[QString::fromUtf8(frame)]);
        for (win::OptionButton* button : buttons)
            g->add(button);
    };
    group("Frame5", {option("OptVacio"), option("OptA"), option("OptR"), option("OptE")});
    win::keepDataOnly(option("OptVacio"));
    // Starting on OptVacio leaves Flujo at none of the three until the row or the user picks one.
    // The Flujo binding below uses OptVacio as its empty choice.
    option("OptVacio")->setValue(true);
    group("Frame4", {option("OptNo"), option("OptSi")});
    // Frame4's options sit at y 240 under a caption, close enough to meet the border. The buttons
    // are shifted only after the group is made.
    keepBelowBorder(m_layout.get<QGroupBox>(QStringLiteral("Frame4")), {option("OptNo"), option("OptSi")});
    option("OptNo")->setValue(true);
    // Index 0 is "No" and index 1 is "Si", so an index is also the code stored in opcaut.
    Optcau = {option("Optcau_0"), option("Optcau_1")};
    // The buttons are added in the layout's order, "Si" before "No".
    group("Frame1", {Optcau[1], Optcau[0]});
    Optcau[0]->setValue(true);
    // The memory belongs to the context rather than to this window. Its opcaut therefore keeps the
    // last click after the window closes, until ownLoadSteps overwrites it on the next load.
    Memory& memory = context.memory<FrmVazarilogicos>();
    for (std::int16_t i = 0; i < 2; ++i)
        connect(Optcau[i], &win::OptionButton::Click, this, [&memory, i] { memory.opcaut = i; });

    ChkG = m_layout.get<win::CheckBox>(QStringLiteral("ChkG"));
    ChkA = m_layout.get<win::CheckBox>(QStringLiteral("ChkA"));
    ChkP = m_layout.get<win::CheckBox>(QStringLiteral("ChkP"));
    // Only ChkG's click shows or hides the two lower boxes, so its handler must also decide the
    // state of their blocks.
    connect(ChkG, &win::CheckBox::Click, this, &FrmVazarilogicos::ChkG_Click);
    connect(ChkA, &win::CheckBox::Click, this, &FrmVazarilogicos::ChkA_Click);
    connect(ChkP, &win::CheckBox::Click, this, &FrmVazarilogicos::ChkP_Click);
    // Saving goes through the base form, which consults saveCheck before writing.
    connect(m_layout.get<QPushButton>(QStringLiteral("CmdGen_0")), &QPushButton::clicked, this,
            &SingleRecordForm::saveRow);
    connect(m_layout.get<QPushButton>(QStringLiteral("Command1")), &QPushButton::clicked, this,
            &ChildWindow::unloadAndShowTree);

    // The order "Guardar" writes them; Flujo only when one of its options is chosen.
    auto text = [this](const std::pair<const char*, const char*>& t) {
        return bind::text(QString::fromUtf8(t.first), m_layout.get<QLineEdit>(QString::fromUtf8(t.second)));
    };
    // A Null column reads as unticked. Only Menop passes asBoolean as true.
    auto box = [this](const char* column, const char* name, bool asBoolean = false) {
        return bind::checkBox(QString::fromUtf8(column), m_layout.get<win::CheckBox>(QString::fromUtf8(name)),
                              asBoolean)
            .readingNullAs(false);
    };
    auto date = [this](const char* column, const char* name) {
        return bind::date(QString::fromUtf8(column), m_layout.get<QDateEdit>(QString::fromUtf8(name)));
    };
    // "Si" maps to 1, "No" is the fallback choice, and a Null column reads as 0.
    ColumnBinding caut = bind::options(QStringLiteral("Caut"), {{Optcau[1], 1}}, Optcau[0]).readingNullAs(0);
    // The written value is opcaut, not the buttons. For example, a row loaded with Caut 1 shows
    // "Si", and ownLoadSteps sets opcaut to 1. If the user then clicks "No", opcaut becomes 0 and
    // "Guardar" writes 0.
    caut.value = [&memory] { return std::optional<QVariant>(static_cast<int>(memory.opcaut)); };
    std::vector<ColumnBinding> bindings;
    for (const auto& t : kTextsBeforeFlow)
        bindings.push_back(text(t));
    // Abundante writes 3, Regular 2 and Escaso 1. OptVacio is the empty choice, and a Null column
    // reads as 0, which shows OptVacio.
    bindings.push_back(bind::options(QStringLiteral("Flujo"),
                                     {{option("OptA"), 3}, {option("OptR"), 2}, {option("OptE"), 1}},
                                     option("OptVacio"))
                           .readingNullAs(0));
    bindings.push_back(box("Gestas", "ChkG"));
    bindings.push_back(box("Partos", "ChkP"));
    bindings.push_back(box("Abortos", "ChkA"));
    bindings.push_back(box("Menop", "ChkM", true));
    bindings.push_back(text({"Nogestas", "TxtNoG"}));
    bindings.push_back(date("FechaPartoI", "DTPickAG_0"));
    bindings.push_back(date("FechaPartoU", "DTPickAG_1"));
    // "Si" maps to 1 and OptNo is the other choice, given 0. A Null column reads as 0.
    bindings.push_back(
        bind::options(QStringLiteral("SexAct"), {{option("OptSi"), 1}}, option("OptNo"), 0).readingNullAs(0));
    for (const auto& t : kTextsAfterSexAct)
        bindings.push_back(text(t));
    // Compli is bound to a QPlainTextEdit, so it cannot go through the text lambda, which looks up
    // QLineEdits.
    bindings.push_back(bind::text(QStringLiteral("Compli"), m_layout.get<QPlainTextEdit>(QStringLiteral("Txtcom"))));
    // Moved in last, so Caut is the final column "Guardar" writes.
    bindings.push_back(std::move(caut));
    // The load order reads Caut before the boxes and puts the four boxes last. ownLoadSteps then
    // follows both.
    setBindings(std::move(bindings),
                // The load: texts, flow, dates, sexual activity, counts, cauterizations, then the boxes.
                QStringList{"menarquia", "duracion",  "Fecha1Rel", "Flujo",   "Nogestas",  "FechaPartoI", "FechaPartoU",
                            "SexAct",    "NoAbortos", "NoPartos",  "NoComp",  "MenopData", "NoDis",       "NoEu",
                            "No1tri",    "No2tri",    "Noprem",    "Posterm", "NoAbdom",   "Novag",       "Compli",
                            "Caut",      "Gestas",    "Partos",    "Abortos", "Menop"});
}

QString FrmVazarilogicos::saveCheck()
{
    // A recordset with no row means the patient has no row in Pacientes, so there is nothing to
    // update.
    if (recordset() && recordset()->recordCount() < 1)
        return QStringLiteral("¡No se pudo guardar el registro!\n"
                              "La paciente no tiene registro en la tabla Pacientes.");
    // An empty string raises no objection, including when there is no recordset at all.
    return {};
}

// After the reads: opcaut is the option shown, whatever an earlier opening left in it, and the
// boxes' final state settles what the cascades showed while they were set.
void FrmVazarilogicos::ownLoadSteps()
{
    // Taken from the loaded "Si" state, so a value left in opcaut by an earlier opening cannot be
    // written back over this row's Caut.
    context().memory<FrmVazarilogicos>().opcaut = Optcau[1]->value() ? 1 : 0;
    // Rebuilds the whole cascade from the three boxes' final loaded states.
    ChkG_Click();
}

template <std::size_t N> void FrmVazarilogicos::setShown(const char* const (&names)[N], bool shown)
{
    for (const char* name : names)
        m_layout[QString::fromUtf8(name)]->setVisible(shown);
}

// Shows or hides the blocks from the current states of the three boxes, so it also serves the
// load. For example, with ChkG and ChkA ticked and ChkP unticked, kGestas and kAbortos are shown
// and kPartos is hidden.
void FrmVazarilogicos::ChkG_Click()
{
    if (ChkG->value() == 1) {
        setShown(kGestas, true);
        // Each sub-block follows its own box once Gestas is shown.
        ChkA_Click();
        ChkP_Click();
    } else {
        // Unticking Gestas hides both sub-blocks even if ChkA or ChkP stays ticked. Their ticks
        // remain for when Gestas is ticked again.
        setShown(kGestas, false);
        setShown(kAbortos, false);
        setShown(kPartos, false);
    }
}

void FrmVazarilogicos::ChkA_Click()
{
    // The block follows the box even when Gestas is off. In this window, only ChkG_Click calls
    // this while ChkA is hidden.
    setShown(kAbortos, ChkA->value() == 1);
}

void FrmVazarilogicos::ChkP_Click()
{
    setShown(kPartos, ChkP->value() == 1);
}
