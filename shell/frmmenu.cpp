#include "frmmenu.h"

#include "bootstrap.h"
#include "childwindow.h"
#include "failurereason.h"
#include "startup.h"
#include "updater.h"
#include "win/desktop.h"
#include "win/msgbox.h"
#include "win/settings.h"
#include "win/system.h"
#include "win/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QMdiArea>
#include <QScreen>
#include <QTimer>

FrmMenu::FrmMenu(QString commandLine, Frmmenuopt::Nodes nodes, QWidget* parent)
    : QMainWindow(parent), m_commandLine(std::move(commandLine)), m_area(new QMdiArea)
{
    m_context.setMenu(this);
    setObjectName(QStringLiteral("FrmMenu"));
    setWindowTitle(QStringLiteral("Vazora-Durivurezo"));
    // The module's own icon, the symbol of the background picture, on every window and box it shows.
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/vazari.png")));
    win::useDesktop();
    m_area->setObjectName(QStringLiteral("MDIClient"));
    m_area->setBackground(palette().button());
    // A window that closes gives the front back to the one used before it (its opener).
    m_area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    // A window that reaches past the inside can be scrolled into view.
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_area);

    m_dataPrin.setConnect(QStringLiteral("Access 2000;"));
    m_timerPatch.setInterval(30000);
    connect(&m_timerload, &win::OneShotTimer::fired, this, &FrmMenu::fillHeader);
    connect(&m_timerPatch, &QTimer::timeout, this, [this] { updaterTick(QDateTime::currentDateTime()); });

    m_tree = new Frmmenuopt(m_context, std::move(nodes));
    m_area->addSubWindow(m_tree);
    m_fondo = new Fondo;
    m_area->addSubWindow(m_fondo);
    // The background stays behind every window, so a click on it or a disabled tree never
    // brings it over a record window.
    // Queued: the area raises the window it activates after telling.
    connect(
        m_area, &QMdiArea::subWindowActivated, this,
        [this](QMdiSubWindow* window) {
            if (window == m_fondo)
                m_fondo->lower();
            keepFocusInActiveWindow();
        },
        Qt::QueuedConnection);
    // A control with the focus that is hidden (a view left, a button hidden), or a window that
    // takes the focus itself, gives it to the window's first control, once the change is over.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now || !now->isVisible() || qobject_cast<QMdiSubWindow*>(now))
            QTimer::singleShot(0, this, &FrmMenu::keepFocusInActiveWindow);
    });
    // A press anywhere on a window, its frame or its inside, makes it the active one in front.
    QCoreApplication::instance()->installEventFilter(this);
}

FrmMenu::~FrmMenu()
{
    // The windows go before the context they were handed.
    m_context.setMenu(nullptr);
    delete m_area;
}

int FrmMenu::widthTw() const
{
    return twips::fromPixels(frameGeometry().width());
}

bool FrmMenu::start()
{
    // 12000 x 9000 twips, centred, from a screen 15000 twips wide; maximized on a narrower one.
    if (twips::screenWidth() < 15000) {
        showMaximized();
    } else {
        twips::resize(this, 12000, 9000);
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
        show();
    }
    m_tree->show();
    twips::move(m_fondo, twips::width(m_tree) + 50, 300);
    m_fondo->show();
    m_tree->bringForward();
    if (!loading())
        return false;
    m_timerload.switchOn();
    m_context.ultimaact = updater::readLastStart(win::moduleFolder());
    m_timerPatch.start();
    return true;
}

bool FrmMenu::loading()
{
    const auto patient = startup::patientFromCommandLine(m_commandLine);
    if (!patient)
        return false;
    m_context.numpaciente = *patient;

    QString buffer(255, u' ');
    if (win::GetSystemDirectoryA(buffer, 255) == 0) {
        win::MsgBox(QStringLiteral("¡ERROR FATAL  DEL SISTEMA!"), win::vbCritical + win::vbOKOnly,
                    QStringLiteral("Velmora-Vuvazu"));
        return false;
    }
    m_context.dirsistema = StripTerminator(buffer);

    // Resolved once, against the folder the module was started in (the updater later makes the
    // module's folder current), case and separators as the file system has them, for every
    // connection.
    const QString configured = startup::firstLine(m_context.dirsistema + QStringLiteral("\\pconf.vmf"));
    m_context.rutabase =
        startup::resolveDatabasePath(startup::databasePath(configured, win::moduleFolder()), QDir::currentPath());

    bootstrap::run({m_context.rutabase, settings::databasePassword(),
                    QDir(win::moduleFolder()).filePath(QStringLiteral("basegin.gio"))});
    return true;
}

void FrmMenu::fillHeader()
{
    m_timerload.switchOff();
    // The header never reports anything; on a failure the root keeps its text.
    attempt([this] {
        m_dataPrin.setDatabaseName(m_context.rutabase);
        m_dataPrin.setRecordSource(QStringLiteral("SELECT * FROM Pacientes Where Id=")
                                   + QString::number(m_context.numpaciente));
        m_dataPrin.setConnect(QStringLiteral(";Pwd="));
        m_dataPrin.setPassword(settings::databasePassword());
        m_dataPrin.refresh();
        jet::Recordset& row = m_dataPrin.recordset();
        if (row.eof() || row.bof())
            return;
        auto part = [&](const char* column) { return row.value(QString::fromLatin1(column)).toString(); };
        m_tree->setRootText(QStringLiteral("Paciente: ") + part("ApellidoPaterno") + u' ' + part("ApellidoMaterno")
                            + u' ' + part("Nombre"));
    });
}

void FrmMenu::updaterTick(const QDateTime& now)
{
    updater::tick(m_context.ultimaact, win::moduleFolder(), now);
}

bool FrmMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType())
        bringToFront(static_cast<QWidget*>(watched));
    return QMainWindow::eventFilter(watched, event);
}

// The window of the module that holds w comes forward and takes the focus, unless it takes no
// input (the disabled tree, the background).
void FrmMenu::bringToFront(QWidget* w)
{
    QMdiSubWindow* window = nullptr;
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p); sub && sub->mdiArea() == m_area) {
            window = sub;
            break;
        }
    }
    if (!window || !window->isEnabled() || (window->windowFlags() & Qt::WindowDoesNotAcceptFocus))
        return;
    if (m_area->activeSubWindow() != window)
        m_area->setActiveSubWindow(window);
    window->raise();
}

// The active window of the module has a control with the focus: when none of its shown, enabled
// controls has it, its first control that Tab reaches takes it, as on opening a window whose first
// control is disabled.
void FrmMenu::keepFocusInActiveWindow()
{
    auto* window = qobject_cast<ChildWindow*>(m_area->activeSubWindow());
    if (!window || !window->isVisible() || !window->isEnabled() || QApplication::activeModalWidget()
        || QApplication::activePopupWidget())
        return;
    // The focus elsewhere (another window, a box) stays there.
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus != window && (!window->isAncestorOf(focus) || (focus->isVisible() && focus->isEnabled())))
        return;
    QWidget* inside = window->client();
    for (QWidget* w = inside->nextInFocusChain(); w && w != inside; w = w->nextInFocusChain()) {
        if (inside->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)
            && !w->focusProxy()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void FrmMenu::closeEvent(QCloseEvent* event)
{
    // Every open window unloads first, its own unload handling running; nothing is saved.
    for (QMdiSubWindow* sub : m_area->subWindowList()) {
        if (auto* child = qobject_cast<ChildWindow*>(sub))
            child->unload();
    }
    m_timerPatch.stop();
    m_timerload.stop();
    event->accept();
}
