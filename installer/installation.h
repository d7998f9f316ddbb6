// The installation sequence behind the installer's one button, apart from its window: the window
// is an InstallerUi that shows progress, pauses and asks for the host's executable.
#pragma once

#include "filesystemobject.h"
#include "hostsearch.h"

#include <QString>

namespace setup {

// Captions, texts and titles of the installer.
namespace text {
inline const QString kTitle = QStringLiteral("Instalación Velmora-Vazora-Durivurezo");
inline const QString kWindowCaption = QStringLiteral("Velmora-Vazora-Durivurezo");
inline const QString kStart = QStringLiteral("Comenzar instalación");
inline const QString kInstalling = QStringLiteral("Instalando...");
inline const QString kFinished = QStringLiteral("Fin de instalación.\r\nOprima para salir");
inline const QString kInstallError = QStringLiteral("Error de instalación");
inline const QString kSystemError = QStringLiteral("¡ERROR FATAL  DEL SISTEMA!");
inline const QString kSystemErrorTitle = QStringLiteral("Orvelane (Velmora)");
inline const QString kReinstalled = QStringLiteral("Velmora-Vazora-Durivurezo se ha reinstalado....");
QString notFoundQuestion();
}  // namespace text

// The file names of the installation.
namespace names {
inline const QString kHostProgram = QStringLiteral("velmora.exe");
inline const QString kModuleProgram = QStringLiteral("vazari");  // "vazari.exe" in the texts
inline const QString kTemplate = QStringLiteral("Basegin.gio");
inline const QString kReference = QStringLiteral("datagin.gio");
inline const QString kSystemFile = QStringLiteral("blockgin.csg");
inline const QString kAlgorithms = QStringLiteral("Algoritmos");
inline const QString kAddOns = QStringLiteral("Complementos");
inline const QString kModuleFolder = QStringLiteral("Varoze_Raz");
}  // namespace names

class InstallerUi {
public:
    virtual ~InstallerUi() = default;
    virtual void setProgress(int value) = 0;
    virtual void setProgressVisible(bool visible) = 0;
    virtual void setCaption(const QString& caption) = 0;  // the button's caption
    virtual void setWaitCursor(bool wait) = 0;
    virtual void setButtonEnabled(bool enabled) = 0;  // the frame around the button
    // The one-second pause; false when the window was closed meanwhile.
    virtual bool pause() = 0;
    // The open-file dialog: the chosen file, or an empty text when cancelled.
    virtual QString browse() = 0;
};

// What follows a click.
enum class Outcome {
    Finished,      // installed; the next click ends the program
    End,           // the program ends
    WaitForClose,  // no valid host chosen: the window waits, unchanged, to be closed
};

// Cuts the text at its first NUL.
QString StripTerminator(const QString& text);

// The path of a special folder of the shell with a trailing separator, or an empty text (rutaespecial).
QString specialFolderPath(int csidl);

class Installation {
public:
    explicit Installation(InstallerUi& ui, FileSystemFactory fileSystem = createFileSystemObject,
                          int listCapacity = HostSearch::kListCapacity);

    // The click of the button.
    Outcome click();

    // The installer's state.
    QString archivosprograma;  // program-files folder, with a trailing separator
    QString dirsistema;        // system directory
    QString origen;            // the installer's folder: the source of every file
    QString rutaejecutable;    // the host's executable, then the host folder with a separator
    int resp = 0;              // 1 once an installation has finished

    HostSearch& search() { return m_search; }

    // The host folder's module folder, "Complementos/Varoze_Raz".
    QString moduleFolder() const;

private:
    Outcome install();
    void progress(int value);
    void pause();
    void findSystemDirectory();
    bool findHost();
    void makeModuleFolders();
    void copyFiles();
    void copyAlgorithms();
    void registerModule();

    InstallerUi& m_ui;
    FileSystemFactory m_fileSystem;
    HostSearch m_search;
};

}  // namespace setup
