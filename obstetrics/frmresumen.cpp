#include "frmresumen.h"

#include "frmrutinaemb.h"
#include "shell/context.h"
#include "win/layout.h"
#include "win/numbers.h"

#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <optional>

namespace {

// Opened by the routine, which keeps the tree disabled; placed where the main window puts a new
// window.
ChildWindow::Style resumenStyle()
{
    ChildWindow::Style style;
    style.sizable = true;
    style.movable = true;
    style.captionButtons = false;
    style.disableTreeOnLoad = false;
    style.enableTreeOnUnload = false;
    style.centreOnLoad = false;
    return style;
}

constexpr double kWidth = 5370;
constexpr double kHeight = 4710;

}  // namespace

FrmResumen::FrmResumen(ModuleContext& context)
    : ChildWindow(context, QString::fromUtf8(kName), QStringLiteral("Resumen"), kWidth, kHeight, resumenStyle()),
      m_text1(win::make<QPlainTextEdit>(client(), QStringLiteral("Text1"), {}, {360, 360, 4455, 2775})),
      m_command1(win::make<QPushButton>(client(), QStringLiteral("Command1"), QStringLiteral("Cerrar"),
                                        {3120, 3600, 1455, 375}))
{
    m_text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text1->setTabChangesFocus(true);
    connect(m_command1, &QPushButton::clicked, this, &FrmResumen::Command1_Click);
}

void FrmResumen::load()
{
    ChildWindow::load();
    setSizeTw(kWidth, kHeight);
}

// The main window places the editor; where that place runs past the edge of its area, the editor is
// moved back inside so that its text and "Cerrar" can be reached.
void FrmResumen::showEvent(QShowEvent* event)
{
    ChildWindow::showEvent(event);
    const QMdiArea* area = mdiArea();
    if (!area)
        return;
    const QRect room = area->viewport()->rect();
    const int left = std::max(0, std::min(x(), room.width() - width()));
    const int top = std::max(0, std::min(y(), room.height() - height()));
    if (left != x() || top != y())
        move(left, top);
}

void FrmResumen::Command1_Click()
{
    if (auto* rutina = context().windows().find<FrmRutinaEmb>()) {
        const std::optional<double> number = win::toDouble(context().indiceres);
        const std::optional<std::int16_t> row = number ? win::toInteger(*number) : std::nullopt;
        if (row && *row >= 0 && *row < FrmRutinaEmb::kRows)
            rutina->txtRes(*row)->setPlainText(m_text1->toPlainText());
        rutina->setEnabled(true);
    }
    unload();
}
