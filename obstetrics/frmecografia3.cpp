/*
 * Builds the third ultrasound window: a list-and-detail form over Ecografia3 whose detail frame
 * holds a Biometría frame of six line boxes and three frames of one combo each. The constructor
 * places the boxes from kBoxDefs and the combos from kComboDefs, and registers each one with
 * addInput under its column, boxes first. It then sets the focus order explicitly.
 */
#include "frmecografia3.h"

#include "frmecografia1.h"
#include "win/controls.h"
#include "win/layout.h"
#include "win/twips.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

ListDetailForm::Params ecografia3Params()
{
    using C = ListDetailForm::Container;
    ListDetailForm::Params p = ecografia::sharedParams();
    // No ordering: the rows stand as the database lists them.
    p.queryHead = QStringLiteral("Select * from Ecografia3 WHERE ID = ");
    // An empty tail adds nothing after the value that follows "ID = ".
    p.queryTail = QString();
    p.detail = {7530, 5400, 500, std::nullopt, false};
    p.detailFrameName = win::arrayName(QStringLiteral("FraEco3"), 0);
    p.detailFrame = {120, 0, 7215, 4815};
    p.grid.place = {600, 360, 2415, 5295};
    p.addButton = {QStringLiteral("CmdNue"), QStringLiteral("Agregar"), {1080, 5880, 1575, 375}, C::ListFrame};
    p.deleteButton = {QStringLiteral("cmdEliminar"), QStringLiteral("Eliminar"), {1080, 6360, 1575, 375}, C::ListFrame};
    p.closeButton = {
        win::arrayName(QStringLiteral("CmdSalir"), 0), QStringLiteral("Salir"), {1080, 6840, 1575, 375}, C::ListFrame};
    // Both Guardar buttons have the same place in the detail frame.
    p.saveNewButton = {win::arrayName(QStringLiteral("CmdSalir"), 1),
                       QStringLiteral("Guardar"),
                       {4320, 3480, 1215, 375},
                       C::DetailFrame};
    p.saveShownButton = {
        QStringLiteral("cmdguardar"), QStringLiteral("Guardar"), {4320, 3480, 1215, 375}, C::DetailFrame};
    p.leaveDetailButton = {
        QStringLiteral("cmdCancel"), QStringLiteral("Salir"), {5760, 3480, 1215, 375}, C::DetailFrame};
    return p;
}

// Only the top, the label, the line count and the column differ from box to box.
struct BoxDef {
    const char* label;
    double top;
    int lines;
    const char* column;
};

// In the frame "Biometría", each 735 wide at 1560.
const BoxDef kBoxDefs[FrmEcografia3::kBoxes] = {
    {"DBP", 240, 1, "DBP"},
    {"DFO", 600, 1, "DFO"},
    {"CA", 960, 1, "CA"},
    {"LF", 1320, 1, "LF"},
    {"Estimación del peso fetal", 1800, 2, "PesoFetal"},
    {"Curvas percentiles", 2280, 1, "CurvasPercent"},
};

// frame is only the number in the frame's FraEco3 name; the combo's own CmbEco3 number is its
// place in kComboDefs.
struct ComboDef {
    int frame;  // the index of its frame in FraEco3
    const char* caption;
    double frameLeft, frameTop, frameHeight;
    double top, width;  // in the frame, at left 240
    const char* column;
    std::initializer_list<const char*> list;
};

// The first entry stands under the biometry frame at left 240; the other two stand at left 4320.
const ComboDef kComboDefs[FrmEcografia3::kCombos] = {
    {3, "Ubicación placentaria", 240, 3360, 975, 360, 2175, "UbicacionPlac", {"Normo inserta", "Previa"}},
    {4, "Líquido amniótico", 4320, 360, 975, 360, 2175, "LiquAmiot", {"PHA", "OHA"}},
    {2, "Prescentación fetal ", 4320, 1560, 1095, 480, 2055, "PresentFetal", {"Cefálica", "Podálica", "Transversa"}},
};

}  // namespace

FrmEcografia3::FrmEcografia3(ModuleContext& context)
    : ListDetailForm(context, QString::fromUtf8(kName), QStringLiteral("3ra Ecografía fetal ó ultrasonido"), 4155, 8040,
                     ecografia3Params())
{
    auto* biometry = new QGroupBox(QStringLiteral("Biometría"), detailFrame());
    biometry->setObjectName(win::arrayName(QStringLiteral("FraEco3"), 1));
    // The frame's height of 2775 ends it at 3135, above the placenta frame at 3360.
    twips::setGeometry(biometry, 240, 360, 2655, 2775);
    for (int i = 0; i < kBoxes; ++i) {
        const BoxDef& d = kBoxDefs[i];
        auto* box = new QLineEdit(biometry);
        box->setObjectName(win::arrayName(QStringLiteral("TxtEco3"), i));
        twips::setGeometry(box, 1560, d.top, 735, 285);
        // Each label gets at most 1560 - 60 = 1500 twips, from just inside the frame to the box.
        ecografia::labelLeftOf(box, QString::fromUtf8(d.label), 1560 - 60, d.lines);
        m_txt[i] = box;
        Input input;
        input.control = box;
        input.column = QString::fromUtf8(d.column);
        // The boxes keep the Input's default blank text, unlike the combos below.
        addInput(input);
    }

    for (int i = 0; i < kCombos; ++i) {
        const ComboDef& d = kComboDefs[i];
        auto* frame = new QGroupBox(QString::fromUtf8(d.caption), detailFrame());
        frame->setObjectName(win::arrayName(QStringLiteral("FraEco3"), d.frame));
        // Every combo frame is 2655 twips wide, the same as the biometry frame.
        twips::setGeometry(frame, d.frameLeft, d.frameTop, 2655, d.frameHeight);
        auto* combo = new win::ComboBox(true, frame);
        combo->setObjectName(win::arrayName(QStringLiteral("CmbEco3"), i));
        combo->setList(win::texts(d.list));
        twips::setGeometry(combo, 240, d.top, d.width, 315);
        m_cmb[i] = combo;
        Input input;
        input.control = combo;
        input.column = QString::fromUtf8(d.column);
        input.blankText = QString();  // the empty state empties the combos
        addInput(input);
    }

    // The left column (the boxes and the combo under them), the right column, then the buttons.
    win::setTabOrder({m_txt[0], m_txt[1], m_txt[2], m_txt[3], m_txt[4], m_txt[5], m_cmb[0], m_cmb[1], m_cmb[2],
                      saveShownButton(), saveNewButton(), leaveDetailButton()});
}
