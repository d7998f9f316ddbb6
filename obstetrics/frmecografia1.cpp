/*
 * Builds the first-ultrasound form on ListDetailForm: a dated list of ecografías and a detail pane
 * of nine text boxes in two frames, each box bound to a column of Ecografia1. The ecografia
 * helpers make a label sized to the room left of its box and give the list parameters this form
 * starts from. The multiple-pregnancy frame is a child of the window, not of the detail frame. For
 * that reason setDetailShown shows and hides it by hand together with the detail.
 */
#include "frmecografia1.h"

#include "win/controls.h"
#include "win/layout.h"
#include "win/twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <vector>

// Places a label so that its right edge ends kGap pixels left of the box, centred on the box's
// height. The room is roomTw in pixels less the gap, and the font is the one fittingFont returns
// for the fits test. The label is as wide as the text's bounding box plus 2 pixels, but never
// wider than the room, and at least one line high plus 2.
QLabel* ecografia::labelLeftOf(QWidget* box, const QString& text, double roomTw, int lines, Qt::Alignment align)
{
    constexpr int kGap = 4;  // pixels between the text and its box
    auto* label = new QLabel(text, box->parentWidget());
    label->setAlignment(align | Qt::AlignVCenter);
    // With more than one line the text wraps inside the room and fits while its height stays under
    // lines + 1 line spacings.
    label->setWordWrap(lines > 1);
    label->setBuddy(box);

    const int room = twips::toPixels(roomTw) - kGap;
    const auto used = [&](const QFont& font) {
        return QFontMetrics(font).boundingRect(QRect(0, 0, room, 10000), lines > 1 ? Qt::TextWordWrap : 0, text);
    };
    const auto fits = [&](const QFont& font) {
        const QFontMetrics metrics(font);
        if (lines == 1)
            return metrics.horizontalAdvance(text) <= room;
        const QRect r = used(font);  // at most `lines` lines, however the face rounds its leading
        return r.width() <= room && r.height() < (lines + 1) * metrics.lineSpacing();
    };
    const QFont font = win::fittingFont(label->font(), fits);
    // The font is set only when it changed, so a label whose text already fits keeps the font it
    // started with.
    if (font != label->font())
        label->setFont(font);
    const QRect r = used(font);
    const int width = std::min(room, r.width() + 2);
    const int height = std::max(r.height(), QFontMetrics(font).lineSpacing()) + 2;
    const QRect b = box->geometry();
    // Worked example: a box at x = 300 and a label width of 120 put the label at x = 300 − 4 − 120
    // = 176, ending 4 pixels before the box.
    label->setGeometry(b.left() - kGap - width, b.top() + (b.height() - height) / 2, width, height);
    return label;
}

ListDetailForm::Params ecografia::sharedParams()
{
    ListDetailForm::Params p;
    // These defaults are shared; each form's own parameters start from them and add their query,
    // layout and buttons.
    p.editRewritesFecha = true;
    p.deleteQuestion = QStringLiteral("¿Realmente desea eliminar esta ecografía?");
    p.grid.caption = QStringLiteral("Ecografías");
    p.grid.columnCaption = QStringLiteral("Fecha Ecografía");
    return p;
}

namespace {

ListDetailForm::Params ecografia1Params()
{
    using C = ListDetailForm::Container;
    ListDetailForm::Params p = ecografia::sharedParams();
    p.queryHead = QStringLiteral("Select * FROM Ecografia1 WHERE ID = ");
    p.queryTail = QStringLiteral(" order by Fecha");
    p.rowPickTimerMs = 100;
    p.detail = {8595, 5985, 500, std::nullopt, false};
    p.detailFrameName = win::arrayName(QStringLiteral("FraEco1"), 0);
    p.detailFrame = {120, 0, 8295, 5415};
    p.grid.place = {720, 360, 2415, 5292};
    p.addButton = {QStringLiteral("CmdNue"), QStringLiteral("Agregar"), {1200, 5880, 1575, 375}, C::ListFrame};
    p.deleteButton = {QStringLiteral("cmdEliminar"), QStringLiteral("Eliminar"), {1200, 6360, 1575, 375}, C::ListFrame};
    p.closeButton = {
        win::arrayName(QStringLiteral("CmdSalir"), 0), QStringLiteral("Salir"), {1200, 6840, 1575, 375}, C::ListFrame};
    p.saveNewButton = {
        win::arrayName(QStringLiteral("CmdSalir"), 1), QStringLiteral("Guardar"), {5400, 4560, 1215, 375}, C::Window};
    p.saveShownButton = {
        QStringLiteral("cmdguardar"), QStringLiteral("Guardar"), {5280, 4560, 1215, 375}, C::DetailFrame};
    p.leaveDetailButton = {
        QStringLiteral("cmdCancel"), QStringLiteral("Salir"), {6720, 4560, 1215, 375}, C::DetailFrame};
    return p;
}

struct BoxDef {
    int frame;  // 1 biometry, 2 multiple pregnancy
    const char* label;
    double left, top, width;
    double labelFrom;  // where the room for the label begins, in the frame
    int lines;
    const char* column;
};

// Entry i makes box TxtEco1_i in frame 1 or 2 and binds it to its column. The label's room is left
// − labelFrom: the DBP box at 5400 with labelFrom 4455 leaves 945 twips, less the 4-pixel gap.
const BoxDef kBoxDefs[FrmEcografia1::kBoxes] = {
    {1, "Logitud cefalonalgas (LCN)", 2280, 360, 2055, 120, 2, "LCN"},
    {1, "DBP", 5400, 360, 2055, 4455, 1, "DBP"},
    {1, "Frecuencia cardiaca", 2280, 840, 2055, 120, 1, "FrecCard"},
    {2, "Num. de fetos", 1440, 480, 615, 120, 1, "NumFetos"},
    {2, "Num. de placentas", 3840, 480, 615, 2175, 1, "NumPla"},
    {2, "Corionicidad", 6000, 480, 1815, 4575, 1, "Corionic"},
    {2, "Amnionicidad", 1440, 1080, 1815, 120, 1, "Aminioc"},
    {2, "Signo lambda", 4680, 1080, 1815, 3375, 1, "Siglamb"},
    {2, "Signo T", 960, 1560, 1815, 120, 1, "SigT"},
};

}  // namespace

FrmEcografia1::FrmEcografia1(ModuleContext& context)
    : ListDetailForm(context, QString::fromUtf8(kName), QStringLiteral("1ra Ecografía fetal ó ultrasonido"), 4155, 8040,
                     ecografia1Params())
{
    m_fra[0] = detailFrame();
    m_fra[1] = new QGroupBox(QStringLiteral("Biometría y vitalidad "), detailFrame());
    twips::setGeometry(m_fra[1], 120, 480, 8055, 1455);
    // On the window itself, above the detail frame, and shown and hidden with it.
    m_fra[2] = new QGroupBox(QStringLiteral("Embarazo múltiple "), client());
    twips::setGeometry(m_fra[2], 240, 2040, 8055, 2175);
    m_fra[2]->hide();
    for (int i = 1; i < 3; ++i)
        m_fra[i]->setObjectName(win::arrayName(QStringLiteral("FraEco1"), i));

    for (int i = 0; i < kBoxes; ++i) {
        const BoxDef& d = kBoxDefs[i];
        auto* box = new QLineEdit(m_fra[d.frame]);
        box->setObjectName(win::arrayName(QStringLiteral("TxtEco1"), i));
        twips::setGeometry(box, d.left, d.top, d.width, 285);
        // The LCN label alone may take two lines; every other label must fit on one.
        ecografia::labelLeftOf(box, QString::fromUtf8(d.label), d.left - d.labelFrom, d.lines);
        m_txt[i] = box;
        Input input;
        input.control = box;
        input.column = QString::fromUtf8(d.column);
        addInput(input);
    }

    // From the first box to the last, then the buttons at the foot.
    std::vector<QWidget*> order(m_txt.begin(), m_txt.end());
    // The save-new button is a child of the window and the other two of the detail frame, yet the
    // tab order still runs from the last box to them.
    order.insert(order.end(), {saveShownButton(), saveNewButton(), leaveDetailButton()});
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void FrmEcografia1::setDetailShown(bool shown)
{
    ListDetailForm::setDetailShown(shown);
    // The base shows or hides only what it owns, so the window-level multiple-pregnancy frame
    // follows here.
    m_fra[2]->setVisible(shown);
}
