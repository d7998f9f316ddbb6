// The main window: the multiple-document frame inside which every window of the module opens. Its
// load settles the patient and the database, runs the bootstrap and arms the header and updater
// timers.
#pragma once

#include "context.h"
#include "frmmenuopt.h"
#include "jet/jet.h"
#include "win/timers.h"

#include <QDateTime>
#include <QMainWindow>

#include <functional>

class QMdiArea;
class Fondo;

class FrmMenu : public QMainWindow {
    Q_OBJECT
public:
    // commandLine: the whole text of the program's arguments; nodes: the windows the tree opens.
    explicit FrmMenu(QString commandLine, Frmmenuopt::Nodes nodes = {}, QWidget* parent = nullptr);
    ~FrmMenu() override;

    // The module's shared variables and open windows, handed to every window it creates.
    ModuleContext& context() { return m_context; }

    // The load of the main window: size, tree and background shown, `loading`, then the timers.
    // Returns false when the process is to end now (a short or unreadable command line, or no
    // system directory after its message).
    bool start();

    // The start-up steps; false when the process is to end now.
    bool loading();

    QMdiArea* mdiArea() const { return m_area; }
    Frmmenuopt* tree() const { return m_tree; }
    Fondo* fondo() const { return m_fondo; }
    int widthTw() const;

    win::OneShotTimer& Timerload() { return m_timerload; }
    QTimer& TimerPatch() { return m_timerPatch; }
    jet::DataControl& DataPrin() { return m_dataPrin; }

    // The patient header: fills the tree's root with the patient's names.
    void fillHeader();
    // One tick of the updater timer, at the given time.
    void updaterTick(const QDateTime& now);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bringToFront(QWidget* w);
    void keepFocusInActiveWindow();

    ModuleContext m_context;
    QString m_commandLine;
    QMdiArea* m_area;
    Frmmenuopt* m_tree;
    Fondo* m_fondo;
    win::OneShotTimer m_timerload{500};
    QTimer m_timerPatch;
    jet::DataControl m_dataPrin;
};
