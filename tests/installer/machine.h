// A temporary machine for the installer: a program-files folder, a system directory, the drives
// C: and D: and the installer's own folder, all below one temporary folder, with the environment
// pointed at them and restored afterwards.
#pragma once

#include "installation.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// Restores an environment variable when it goes.
class EnvGuard {
public:
    explicit EnvGuard(const char* name);
    ~EnvGuard();
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    const char* m_name;
    bool m_set;
    QByteArray m_value;
};

class Machine {
public:
    Machine();
    ~Machine();

    QString path(const QString& relative) const { return m_dir.filePath(relative); }
    QString programFiles() const { return path("pf"); }
    QString systemDir() const { return path("system32"); }
    QString origen() const { return path("setup"); }
    QString hostFolder() const { return path("pf/Velmora"); }
    QString moduleFolder() const { return hostFolder() + "/Complementos/Varoze_Raz"; }
    QString addOnList() const { return systemDir() + "/velmoradir.vmf"; }

    // Writes a file, creating its folders; a relative path ending in "/" makes a folder.
    void write(const QString& relative, const QByteArray& content = {}) const;
    QByteArray read(const QString& relative) const;
    bool exists(const QString& relative) const;

    // velmora.exe in the host folder (relative to the temporary folder).
    void makeHost(const QString& folder = "pf/Velmora") const;
    // The installer's files beside it, each holding its name and the version.
    void makeSources(const QString& version = "1") const;
    // Maps a drive onto a folder below the temporary folder; an empty folder removes the drive.
    void setDrive(char letter, const QString& relative) const;

private:
    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<EnvGuard>> m_env;
};

// The installer's window as the sequence sees it: records every change.
class RecordingUi : public setup::InstallerUi {
public:
    void setProgress(int value) override { progress << value; }
    void setProgressVisible(bool v) override { visible = v; }
    void setCaption(const QString& c) override { caption = c; }
    void setWaitCursor(bool w) override { wait = w; }
    void setButtonEnabled(bool e) override { enabled = e; }
    bool pause() override { return ++pauses != closeAtPause; }
    QString browse() override
    {
        ++browsed;
        return chosen;
    }

    QList<int> progress;
    int pauses = 0;
    int closeAtPause = -1;  // the window is closed during this pause
    int browsed = 0;
    QString chosen;
    QString caption;
    bool visible = false;
    bool wait = false;
    bool enabled = true;
};
