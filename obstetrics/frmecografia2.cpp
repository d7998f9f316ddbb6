/*
 * Builds the second ultrasound window: a list-and-detail form over Ecografia2 whose detail frame
 * holds a tab control with the findings on eight pages. TabControl keeps one chosen tab across
 * several Row bars. setTab is the single path that hides and shows pages, moves each bar's current
 * index to its tab or to its hidden none tab, and hands the focus on. While it runs, m_syncing
 * stops the bars' own currentChanged signals from calling it again. The form's constructor places
 * every box from kBoxDefs, then registers the inputs with addInput: the 37 findings and the sex
 * combo as stored, the four biometry copies as not stored.
 */
#include "frmecografia2.h"

#include "frmecografia1.h"
#include "win/controls.h"
#include "win/twips.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>
#include <QWheelEvent>

#include <algorithm>

// ---- TabControl

// One row of tabs: tabs of equal width side by side, so that the rows line up, and a hidden last
// tab that stands current while the chosen tab lies in another row. The arrow keys go on to the
// neighbouring row's tabs. A caption gets its tab's whole width (the style would keep a padding
// that cuts the longer ones).
class TabControl::Row : public QTabBar {
public:
    // A row gets only its slice of the captions, but each tab's size hint is still a perRow-th of
    // the bar's width.
    Row(TabControl* control, const QStringList& captions, int perRow, int height)
        : QTabBar(control), m_control(control), m_perRow(perRow), m_height(height)
    {
        setDrawBase(false);
        setExpanding(true);
        setUsesScrollButtons(false);
        for (const QString& caption : captions)
            addTab(caption);
        // The hidden, disabled extra tab is added after the captions, so a caption's index in the
        // bar is its offset within the row. It becomes the current index of every row that does
        // not hold the chosen tab, so those rows show no tab chosen.
        m_none = addTab(QString());
        setTabVisible(m_none, false);
        setTabEnabled(m_none, false);
        setFixedHeight(height);
    }
    int none() const { return m_none; }

protected:
    QSize tabSizeHint(int index) const override
    {
        // The none tab takes no width, so the visible tabs share the bar.
        if (index == m_none)
            return QSize(0, m_height);
        // Example: a 456-pixel bar with 4 per row gives each tab 114 pixels. The max keeps a tab
        // one pixel wide while the bar has no width yet.
        return QSize(std::max(1, width() / m_perRow), m_height);
    }
    // With the minimum equal to the hint, the style cannot shrink a tab below its share.
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
    void initStyleOption(QStyleOptionTab* option, int index) const override
    {
        QTabBar::initStyleOption(option, index);
        // The base paint then draws only the tab shapes; the caption goes on top of them in
        // paintEvent, without the style's padding.
        option->text.clear();  // drawn by paintEvent
    }
    void paintEvent(QPaintEvent* event) override
    {
        QTabBar::paintEvent(event);
        QPainter painter(this);
        for (int i = 0; i < count(); ++i) {
            if (!isTabVisible(i))
                continue;
            // Three pixels are kept free on each side of the tab; a caption wider than what is
            // left ends in an ellipsis.
            const QRect room = tabRect(i).adjusted(3, 0, -3, 0);
            const QString shown = fontMetrics().elidedText(tabText(i), Qt::ElideRight, room.width());
            style()->drawItemText(&painter, room, Qt::AlignCenter, palette(), isEnabled() && isTabEnabled(i), shown,
                                  QPalette::WindowText);
        }
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
            // step counts over all of the control's tabs, so Right on tab 3 (the end of row 0)
            // goes to tab 4 (the start of row 1). At either end of the control, setTab ignores the
            // out-of-range index.
            m_control->step(event->key() == Qt::Key_Left ? -1 : 1);
            event->accept();
            return;
        }
        QTabBar::keyPressEvent(event);
    }
    // The wheel never changes the tab; the ignored event goes on to the parent.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
    // A click on a tab, of any row, gives the tab control the focus, as a click on one tab control.
    void mousePressEvent(QMouseEvent* event) override
    {
        // The base handles the press first, so the pressed tab is chosen (through currentChanged
        // and showTabOf) before the focus goes to the chosen row.
        QTabBar::mousePressEvent(event);
        if (event->button() == Qt::LeftButton)
            m_control->focusChosenRow();
    }

private:
    TabControl* m_control;
    int m_perRow;
    int m_height;
    int m_none = -1;
};

// A tabsPerRow below 1 is raised to 1, so rowOf and indexInRow never divide by zero.
TabControl::TabControl(const QStringList& captions, int tabsPerRow, double rowHeightTw, QWidget* parent)
    : QWidget(parent), m_captions(captions), m_perRow(std::max(1, tabsPerRow)), m_rowHeightTw(rowHeightTw)
{
    // One Row per perRow captions: 8 captions at 4 per row give row 0 with tabs 0-3 and row 1 with
    // tabs 4-7.
    for (int first = 0, r = 0; first < count(); first += m_perRow, ++r) {
        auto* bar = new Row(this, captions.mid(first, m_perRow), m_perRow, rowHeight());
        bar->setObjectName(QStringLiteral("SSTab1_fila%1").arg(r));
        // r is captured so that showTabOf can turn the bar's index back into a control index.
        connect(bar, &QTabBar::currentChanged, this, [this, r](int index) { showTabOf(r, index); });
        m_bars.push_back(bar);
    }
    for (int i = 0; i < count(); ++i) {
        auto* page = new QWidget(this);
        page->setObjectName(QStringLiteral("page_%1").arg(i));
        // The pages start hidden; only setTab shows one.
        page->hide();
        m_pages.push_back(page);
    }
    // m_tab starts at 0 in the class, and setTab(0) would take that as already chosen and return.
    // With -1 it shows page 0 and sets every bar.
    m_tab = -1;
    setTab(0);
    // Ctrl+Tab reaches the control before the main window takes it to go to another window.
    qApp->installEventFilter(this);
}

// Ctrl+Tab and Ctrl+Shift+Tab, with the focus in the control, go round its tabs.
bool TabControl::eventFilter(QObject* watched, QEvent* event)
{
    // Installed on the application, the filter sees every object's key presses; only widgets are
    // considered.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    auto* target = static_cast<QWidget*>(watched);
    // Only Ctrl+Tab or Ctrl+Shift+Tab aimed at the control or at a widget inside it is taken;
    // every other event goes on as usual.
    if (!tab || !(key->modifiers() & Qt::ControlModifier) || !(target == this || isAncestorOf(target)))
        return false;
    // Shift+Tab can arrive as Backtab or as Tab with Shift, so both go back.
    const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
    cycle(back ? -1 : 1);
    focusChosenRow();
    // Returning true consumes the key, so the main window never sees it.
    return true;
}

QTabBar* TabControl::row(int index) const
{
    return m_bars.at(index);
}

// A tab of a row was chosen (by the mouse, or by setTab through the bars).
void TabControl::showTabOf(int row, int indexInRow)
{
    // m_syncing is set while setTab moves the bars' current indexes; their currentChanged signals
    // would otherwise call setTab again. The none tab becoming current only means another row now
    // holds the tab.
    if (m_syncing || indexInRow == m_bars[row]->none())
        return;
    // Example: with 4 per row, tab 1 of row 1 is control tab 1 * 4 + 1 = 5.
    setTab(row * m_perRow + indexInRow);
}

void TabControl::setTab(int index)
{
    // An index out of range, or the one already chosen, changes nothing and emits no tabChanged.
    if (index < 0 || index >= count() || index == m_tab)
        return;
    // This is read before any bar changes, so that the focus can follow to the row that now holds
    // the tab.
    const bool hadFocus =
        m_tab >= 0 && std::any_of(m_bars.begin(), m_bars.end(), [](const Row* bar) { return bar->hasFocus(); });
    if (m_tab >= 0)
        m_pages[m_tab]->hide();
    m_tab = index;
    m_pages[m_tab]->show();
    m_syncing = true;
    for (int r = 0; r < rows(); ++r) {
        Row* bar = m_bars[r];
        const bool holds = r == rowOf(m_tab);
        // Example: for tab 5, row 1 shows its index 1 and row 0 shows its none tab.
        bar->setCurrentIndex(holds ? indexInRow(m_tab) : bar->none());
        // Only the row of the chosen tab takes the focus, from Tab or a click, as one tab control does.
        bar->setFocusPolicy(holds ? Qt::StrongFocus : Qt::NoFocus);
    }
    m_syncing = false;
    if (hadFocus)
        m_bars[rowOf(m_tab)]->setFocus(Qt::TabFocusReason);
    // Emitted once per real change, after the pages and the bars agree.
    emit tabChanged(m_tab);
}

void TabControl::step(int by)
{
    // setTab ignores a result out of range, so stepping stops at either end instead of wrapping.
    setTab(m_tab + by);
}

void TabControl::focusChosenRow()
{
    m_bars[rowOf(m_tab)]->setFocus(Qt::MouseFocusReason);
}

void TabControl::cycle(int by)
{
    // The result wraps both ways. With 8 tabs, 0 by -1 gives ((-1 % 8) + 8) % 8 = 7, and 7 by 1
    // gives 0. Adding count first keeps the negative remainder out.
    setTab(((m_tab + by) % count() + count()) % count());
}

int TabControl::rowHeight() const
{
    return twips::toPixels(m_rowHeightTw);
}

double TabControl::pageTopTw() const
{
    // Kept in twips so that pages can be placed in the control's twips: 2 rows of 315 give 630.
    return rows() * m_rowHeightTw;
}

QRect TabControl::tabRect(int index) const
{
    const_cast<TabControl*>(this)->layOut();  // also while hidden, when no resize has come yet
    const Row* bar = m_bars.at(rowOf(index));
    // The bar's rectangle is in the bar's own coordinates; moving it by the bar's position gives
    // the control's.
    return bar->tabRect(indexInRow(index)).translated(bar->pos());
}

void TabControl::layOut()
{
    // The rows stack from the top at full width. All the pages share the area below them, and only
    // the chosen one is visible.
    for (int r = 0; r < rows(); ++r)
        m_bars[r]->setGeometry(0, r * rowHeight(), width(), rowHeight());
    const int top = rows() * rowHeight();
    for (QWidget* page : m_pages)
        page->setGeometry(0, top, width(), height() - top);
}

void TabControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

// The frame around the page area; the tabs are the bars'.
void TabControl::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    // The frame begins where the last row ends, so it surrounds only the page area; with drawBase
    // off, the bars draw no line of their own.
    const int top = rows() * rowHeight();
    frame.rect = QRect(0, top, width(), height() - top);
    frame.shape = QTabBar::RoundedNorth;
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
}

// ---- FrmEcografia2

namespace {

// The height of one tab row in twips; pageTopTw derives the page top from it.
constexpr double kTabRowTw = 315;

ListDetailForm::Params ecografia2Params()
{
    using C = ListDetailForm::Container;
    ListDetailForm::Params p = ecografia::sharedParams();
    // This window's query lists the rows by Fecha.
    p.queryHead = QStringLiteral("Select * FROM Ecografia2 WHERE ID = ");
    p.queryTail = QStringLiteral(" order by Fecha");
    p.detail = {7650, 5880, 500, std::nullopt, false};
    p.listFrameName = QStringLiteral("Framever");
    p.detailFrameName = win::arrayName(QStringLiteral("FraEco2"), 2);
    p.detailFrame = {120, 0, 7335, 5295};
    p.grid.place = {720, 480, 2415, 5295};
    p.addButton = {QStringLiteral("cmdnue"), QStringLiteral("Agregar"), {1080, 6000, 1695, 375}, C::ListFrame};
    p.deleteButton = {QStringLiteral("cmdEliminar"), QStringLiteral("Eliminar"), {1080, 6480, 1695, 375}, C::ListFrame};
    p.closeButton = {
        win::arrayName(QStringLiteral("cmdSalir"), 0), QStringLiteral("Salir"), {1080, 6960, 1695, 375}, C::ListFrame};
    // Both Guardar buttons have the same place in the detail frame.
    p.saveNewButton = {win::arrayName(QStringLiteral("cmdSalir"), 1),
                       QStringLiteral("Guardar"),
                       {4440, 4560, 1215, 375},
                       C::DetailFrame};
    p.saveShownButton = {
        QStringLiteral("cmdguardar"), QStringLiteral("Guardar"), {4440, 4560, 1215, 375}, C::DetailFrame};
    p.leaveDetailButton = {
        QStringLiteral("cmdcancel"), QStringLiteral("Salir"), {5880, 4560, 1215, 375}, C::DetailFrame};
    return p;
}

const char* const kTabs[] = {"Biometría ", "Cabeza/ Genitales", "Cara y Cuello", "Tórax y Columna",
                             "Corazón ",   "Abdomen",           " Extremidades", "Placenta y anexos "};
constexpr int kFirstTab = 5;  // "Abdomen"

// The page 0 boxes lie in the frame "Biometría "; the sex combo in a frame of its own on page 1.
constexpr double kBiometryFrame[] = {480, 840, 5655, 1815};
constexpr double kSexoFrame[] = {3000, 840, 2655, 735};

// index is the box's slot in m_txt and the number in its txtEco3 name. The label's room is left -
// labelFrom: for box 0 that is 1920 - 540 = 1380 twips, on two lines.
struct BoxDef {
    int index;
    int page;
    const char* label;
    double left, top, width;  // on the page, in the tab control's twips
    double labelFrom;         // where the room for the label begins
    int lines;
    const char* column;  // the stored column, or the one a copy repeats
};

// Page by page, top to bottom: the order in which the boxes take the focus.
const BoxDef kBoxDefs[FrmEcografia2::kBoxes - 1] = {
    {0, 0, "Diámetro biparietal (BPD)", 1920, 1320, 1095, 540, 2, "BPD"},
    {1, 0, "Diámetro fronto-occipital (DFO)", 4920, 1320, 1095, 3135, 2, "DFO"},
    {2, 0, "Circunferencia abdominal (CA)", 1920, 1920, 1095, 540, 2, "CA"},
    {3, 0, "Longitud del fémur (LF)", 4920, 1920, 1095, 3135, 2, "LF"},
    {37, 1, "BPD", 2040, 960, 855, 120, 1, "BPD"},
    {38, 1, "DFO", 2040, 1320, 855, 120, 1, "DFO"},
    {4, 1, "Atrio anterior y posterior", 2040, 1800, 855, 60, 2, "AtrAntPost"},
    {5, 1, "Cisterna magna", 2040, 2160, 855, 120, 1, "CistMagna"},
    {6, 1, "Cerebelo", 2040, 2640, 855, 120, 1, "Cerebelo"},
    {7, 2, "Distacia interorbitaria", 2040, 1050, 1095, 120, 1, "DistInteror"},
    {8, 2, "Labio superior", 2040, 1440, 1095, 120, 1, "Labio"},
    {9, 2, "Mentón", 2040, 1830, 1095, 120, 1, "Menton"},
    {10, 2, "Cuello", 2040, 2280, 1095, 120, 1, "Cuello"},
    {11, 3, "Tamaño", 2160, 1080, 855, 120, 1, "Tamaño"},
    {12, 3, "Simetría", 2160, 1440, 855, 120, 1, "Simetria"},
    {13, 3, "Campos pulmonares", 2160, 1800, 855, 120, 1, "CampoPulm"},
    {24, 3, "Evaluación de arcos en plano sagital", 4800, 1080, 1095, 3135, 2, "EvPlanoSag"},
    {25, 3, "Evaluación de arcos en plano transversal", 4800, 1680, 1095, 3135, 2, "EvPlanoTrans"},
    {14, 4, "Posición", 1680, 1080, 1095, 120, 1, "PosicionCo"},
    {15, 4, "Cuatro cámaras", 1680, 1440, 1095, 120, 1, "Camaras"},
    {16, 4, "Tacto de salida", 1680, 1800, 1095, 120, 1, "TactoSal"},
    {39, 5, "CA", 1920, 720, 1095, 120, 1, "CA"},
    {17, 5, "Pared interior", 1920, 1080, 1095, 120, 1, "ParedInt"},
    {18, 5, "Estómago", 1920, 1440, 1095, 120, 1, "Estomago"},
    {19, 5, "Riñones", 1920, 1800, 1095, 120, 1, "Riñones"},
    {20, 5, "Pelvis renal", 1920, 2160, 1095, 120, 1, "PelvisRen"},
    {21, 5, "Vejiga", 1920, 2520, 1095, 120, 1, "Vejiga"},
    {22, 5, "Arterias umbilicales", 1920, 2880, 1095, 120, 1, "ArteriaUm"},
    {23, 5, "Inserción del cordón umbilical", 1920, 3240, 1095, 120, 2, "Insercion"},
    {40, 6, "LF", 1800, 840, 1095, 120, 1, "LF"},
    {26, 6, "Presencia", 1800, 1200, 1095, 120, 1, "Presencia"},
    {27, 6, "Movimiento", 1800, 1560, 1095, 120, 1, "Movimiento"},
    {28, 6, "Posición de manos", 1800, 1920, 1095, 120, 1, "PosiManos"},
    {29, 6, "Posición de pies", 1800, 2280, 1095, 120, 1, "PosiPies"},
    {30, 6, "Eje de piernas", 1800, 2640, 1095, 120, 1, "EjePiernas"},
    {31, 7, "Ubicación", 1560, 840, 855, 120, 1, "Ubicacion"},
    {32, 7, "Núm de vasos del cordon", 1560, 1200, 855, 120, 2, "VasosCordon"},
    {33, 7, "Sitio de inserción", 1560, 1680, 855, 30, 1, "SitioInser"},
    {34, 7, "Cantidad de líquido amiotico", 1560, 2040, 855, 120, 2, "CantLAmiot"},
    {35, 7, "Ubicación", 3480, 960, 975, 2535, 1, "UbicacionP"},
};
// Box 36, "Características", is the multi-line box under its label on page 7.
constexpr double kCaracteri[] = {2640, 2400, 3615, 1215};

}  // namespace

FrmEcografia2::FrmEcografia2(ModuleContext& context)
    : ListDetailForm(context, QString::fromUtf8(kName), QStringLiteral("2da Ecografía fetal ó ultrasonido"), 4155, 8040,
                     ecografia2Params())
{
    QStringList captions;
    for (const char* caption : kTabs)
        captions << QString::fromUtf8(caption);
    // Four tabs per row make the eight captions two rows, so the pages begin 630 twips below the
    // control's top.
    m_tabs = new TabControl(captions, 4, kTabRowTw, detailFrame());
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    twips::setGeometry(m_tabs, 240, 360, 6855, 3855);
    // Tab 5 lies in row 1 at index 1, so row 0 starts with its none tab current.
    m_tabs->setTab(kFirstTab);
    // Because it is hidden on its own, showing the detail frame does not show it; setDetailShown
    // does.
    m_tabs->hide();
    const double pageTop = m_tabs->pageTopTw();

    // Places on a page are in the tab control's twips.
    auto onPage = [&](QWidget* w, double left, double top, double width, double height) {
        // Example: the biometry frame's top of 840 becomes 840 - 630 = 210 on the page.
        twips::setGeometry(w, left, top - pageTop, width, height);
    };

    auto* biometry = new QGroupBox(QStringLiteral("Biometría "), m_tabs->page(0));
    biometry->setObjectName(QStringLiteral("Frame1"));
    onPage(biometry, kBiometryFrame[0], kBiometryFrame[1], kBiometryFrame[2], kBiometryFrame[3]);

    for (const BoxDef& d : kBoxDefs) {
        // The page 0 boxes are children of the biometry frame, so they are placed relative to its
        // corner: box 0 at 1920 - 480 = 1440 and 1320 - 840 = 480.
        auto* box = new QLineEdit(d.page == 0 ? biometry : m_tabs->page(d.page));
        box->setObjectName(win::arrayName(QStringLiteral("txtEco3"), d.index));
        if (d.page == 0)
            twips::setGeometry(box, d.left - kBiometryFrame[0], d.top - kBiometryFrame[1], d.width, 285);
        else
            onPage(box, d.left, d.top, d.width, 285);
        // Box 35 alone has its label aligned right.
        ecografia::labelLeftOf(box, QString::fromUtf8(d.label), d.left - d.labelFrom, d.lines,
                               d.index == 35 ? Qt::AlignRight : Qt::AlignLeft);
        m_txt[d.index] = box;

        if (d.index == 6) {  // the sex combo in its frame follows the last box of page 1
            auto* frame = new QGroupBox(m_tabs->page(1));
            frame->setObjectName(win::arrayName(QStringLiteral("FraEco2"), 9));
            QFont bold = frame->font();
            bold.setBold(true);
            frame->setFont(bold);
            onPage(frame, kSexoFrame[0], kSexoFrame[1], kSexoFrame[2], kSexoFrame[3]);
            m_sexo = new win::ComboBox(true, frame);
            m_sexo->setObjectName(QStringLiteral("CmbEco2"));
            m_sexo->setList({QStringLiteral("Femenino"), QStringLiteral("Masculino")});
            // As a child of the frame, the combo is placed less the frame's corner: 3720 - 3000 =
            // 720. Its label gets 720 - 120 = 600 twips.
            twips::setGeometry(m_sexo, 3720 - kSexoFrame[0], 1080 - kSexoFrame[1], 1695, 315);
            ecografia::labelLeftOf(m_sexo, QStringLiteral("Sexo"), 3720 - kSexoFrame[0] - 120);
        }
    }

    auto* caracteri = new QPlainTextEdit(m_tabs->page(7));
    caracteri->setObjectName(win::arrayName(QStringLiteral("txtEco3"), 36));
    caracteri->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the box instead of typing a tab character, so the focus can go on to the buttons.
    caracteri->setTabChangesFocus(true);
    onPage(caracteri, kCaracteri[0], kCaracteri[1], kCaracteri[2], kCaracteri[3]);
    auto* label = new QLabel(QStringLiteral("Características"), m_tabs->page(7));
    label->setBuddy(caracteri);
    label->adjustSize();
    // The label stands 240 twips above the box: 2400 - 630 - 240 = 1530 twips from the page's top.
    twips::move(label, kCaracteri[0], kCaracteri[1] - pageTop - 240);
    m_txt[36] = caracteri;

    // The stored findings in the order of their columns, then the copies of the biometry.
    auto add = [&](QWidget* control, const char* column, bool stored, const QString& blank) {
        Input input;
        input.control = control;
        input.column = QString::fromUtf8(column);
        input.stored = stored;
        input.blankText = blank;
        addInput(input);
    };
    // Filled by box number: the table fills 0-35 and 37-40, and 36 is set next.
    std::array<const char*, kBoxes> columns{};
    for (const BoxDef& d : kBoxDefs)
        columns[d.index] = d.column;
    columns[36] = "Caracteri";
    for (int i = 0; i < kStored; ++i)
        add(m_txt[i], columns[i], true, QStringLiteral(" "));
    add(m_sexo, "Sexo", true, QString());
    // Boxes 37-40 name BPD, DFO, CA and LF again, the same columns as boxes 0-3, and are added as
    // not stored.
    for (int i = kStored; i < kBoxes; ++i)
        add(m_txt[i], columns[i], false, QStringLiteral(" "));

    // The pages' boxes, then the buttons at the foot.
    setTabOrder(caracteri, saveShownButton());
    // After the multi-line box come Guardar for a shown row, Guardar for a new row, then Salir.
    setTabOrder(saveShownButton(), saveNewButton());
    setTabOrder(saveNewButton(), leaveDetailButton());
}

void FrmEcografia2::setDetailShown(bool shown)
{
    ListDetailForm::setDetailShown(shown);
    // The tab control was hidden in the constructor, so it would stay hidden when the detail frame
    // is shown; its visibility is set to match.
    m_tabs->setVisible(shown);
}

void FrmEcografia2::prepareNewEntry(bool noRows)
{
    // Emptied as with rows; without rows also enabled.
    ListDetailForm::prepareNewEntry(false);
    if (noRows)
        ListDetailForm::prepareNewEntry(true);
}
