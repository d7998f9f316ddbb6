// The installer's window "Setup": a background picture, one graphical button in a white frame and
// a progress bar. A click runs the installation; closing the window ends the program, also in the
// middle of the installation.
#pragma once

#include "installation.h"
#include "win/timers.h"

#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QProgressBar;
class QToolButton;

class SetupWindow : public QWidget, private setup::InstallerUi {
    Q_OBJECT
public:
    // pauseMs: the interval of the pause timer (one second; tests shorten it).
    explicit SetupWindow(int pauseMs = 1000, setup::FileSystemFactory fileSystem = setup::createFileSystemObject);

    // The open-file dialog; tests replace it.
    using Browser = std::function<QString(QWidget* parent)>;
    void setBrowser(Browser browser) { m_browser = std::move(browser); }

    setup::Installation& installation() { return m_installation; }
    QLabel* Image1() const { return m_image; }
    QFrame* Frame1() const { return m_frame; }
    QToolButton* Command2() const { return m_command2; }
    QProgressBar* ProgressBar1() const { return m_progress; }

signals:
    // The program is to end now.
    void programEnded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Command2Click();

    void setProgress(int value) override;
    void setProgressVisible(bool visible) override;
    void setCaption(const QString& caption) override;
    void setWaitCursor(bool wait) override;
    void setButtonEnabled(bool enabled) override;
    bool pause() override;
    QString browse() override;

    QLabel* m_image = nullptr;
    QFrame* m_frame = nullptr;
    QToolButton* m_command2 = nullptr;
    QProgressBar* m_progress = nullptr;
    win::OneShotTimer m_timer2;
    Browser m_browser;
    setup::Installation m_installation;
    bool m_closed = false;
};
