#include "frmausexterna.h"

#include "win/controls.h"
#include "win/layout.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace {

struct Finding {
    const char* label;
    const char* column;
    double labelLeft, labelTop;
    double boxLeft, boxTop;
};

const Finding kFindingDefs[FrmAusExterna::kFindings] = {
    {"Pilosidad", "Pilosidad", 240, 480, 1560, 480},
    {"Labios", "Labios", 240, 960, 1560, 960},
    {"Clítoris", "Clitoris", 240, 1440, 1560, 1440},
    {"Meato Uretral", "Meato Uretral", 3840, 480, 5160, 480},
    {"GI. Bartholin", "GIBartholin", 3840, 960, 5160, 960},
    {"Himen", "Himen", 240, 2040, 1560, 2040},
    {"Estática Pélvica", "EstaticaPelvica", 3840, 1440, 5160, 1440},
    {"Incontinencia urinaria", "IncontUrinaria", 3840, 2040, 5160, 2040},
    {"Abdomen", "Abdomen", 240, 2880, 1560, 2760},
};
constexpr int kTwoLineLabel = 7;

ListDetailForm::Params ausExternaParams()
{
    using C = ListDetailForm::Container;
    ListDetailForm::Params p;
    p.queryHead = QStringLiteral("Select * FROM AscultaEx WHERE ID = ");
    p.queryTail = QStringLiteral(" order by Fecha asc");
    p.rowPickTimerMs = 100;
    p.detail = {7770, 4050, 500, std::nullopt, false};
    // The time too, so the examinations of one day stay in the order they were entered.
    p.newRowDateFormat = QStringLiteral("dd,MM,yyyy hh:mm");
    p.deleteQuestion = QStringLiteral("¿Realmente desea eliminar esta auscultación?");
    p.detailFrameName = QStringLiteral("FraAusExt");
    p.detailFrameCaption = QStringLiteral("Auscultación Externa ");
    p.detailFrame = {120, 0, 7455, 3495};
    p.grid = {QStringLiteral("DBGrid1"),
              {600, 360, 2535, 5292},
              QStringLiteral("Auscultaciones Externa"),
              QStringLiteral("Fecha Auscult."),
              jet::RecordsetModel::DateFormat::ShortDate};
    p.addButton = {QStringLiteral("Command1"), QStringLiteral("Agregar"), {1080, 5880, 1575, 375}, C::ListFrame};
    p.deleteButton = {QStringLiteral("CmdEliminar"), QStringLiteral("Eliminar"), {1080, 6360, 1575, 375}, C::ListFrame};
    p.closeButton = {
        win::arrayName(QStringLiteral("CmdAusExt"), 0), QStringLiteral("Salir"), {1080, 6840, 1575, 375}, C::ListFrame};
    p.saveNewButton = {
        win::arrayName(QStringLiteral("CmdAusExt"), 1), QStringLiteral("Guardar"), {6120, 2640, 1215, 495}, C::Window};
    p.saveShownButton = {
        QStringLiteral("cmdguardar"), QStringLiteral("Guardar"), {6000, 2640, 1215, 495}, C::DetailFrame};
    p.leaveDetailButton = {QStringLiteral("CmdCancel"), QStringLiteral("Salir"), {4560, 2640, 1215, 495}, C::Window};
    return p;
}

}  // namespace

FrmAusExterna::FrmAusExterna(ModuleContext& context)
    : ListDetailForm(context, QString::fromUtf8(kName), QStringLiteral("Auscultación Externa"), 7680, 7005,
                     ausExternaParams())
{
    for (int i = 0; i < kFindings; ++i) {
        const Finding& f = kFindingDefs[i];
        // Up to the box, wider than drawn: the captions were measured in a narrower face.
        const bool twoLines = i == kTwoLineLabel;
        auto* label =
            win::make<QLabel>(detailFrame(), win::arrayName(QStringLiteral("LblAusExt"), i), QString::fromUtf8(f.label),
                              {f.labelLeft, f.labelTop, 1305, twoLines ? 435.0 : 285.0});
        label->setWordWrap(twoLines);
        auto* box = win::make<QLineEdit>(detailFrame(), win::arrayName(QStringLiteral("TxtAusExt"), i), {},
                                         {f.boxLeft, f.boxTop, 2055, 285});
        m_lbl[i] = label;
        m_txt[i] = box;

        Input finding;
        finding.control = box;
        finding.column = QString::fromUtf8(f.column);
        addInput(finding);
    }
}
