// Opening a file with the program the desktop registers for its type (the shell's "Open" verb),
// through a seam that tests replace to see what was opened.
#pragma once

#include <QString>
#include <QStringList>

namespace win {

class ShellSeam {
public:
    virtual ~ShellSeam() = default;
    virtual bool open(const QString& path) = 0;
};

// Opens the local file (or folder) by its path; false when the desktop could not.
bool ShellExecuteOpen(const QString& path);

// Replaces the seam (nullptr restores the desktop); returns the previous one.
ShellSeam* setShellSeam(ShellSeam* seam);

// The test double: records each path and opens nothing.
class RecordingShell : public ShellSeam {
public:
    RecordingShell() : m_previous(setShellSeam(this)) { }
    ~RecordingShell() override { setShellSeam(m_previous); }
    bool open(const QString& path) override
    {
        m_opened << path;
        return true;
    }
    const QStringList& opened() const { return m_opened; }

private:
    QStringList m_opened;
    ShellSeam* m_previous;
};

}  // namespace win
