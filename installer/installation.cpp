/*
 * Runs the installation behind the button. click calls install, which finds the program-files and
 * system folders, locates the host by the standard path or by HostSearch, creates the module
 * folders, copies the files and the algorithms folder, and appends the module to the add-on list.
 * It moves the window's progress forward and pauses between steps. Steps pass results through the
 * public fields archivosprograma, dirsistema, origen and rutaejecutable, so their order in install
 * matters. A Failure ends with the installation error box, and EndProgram ends without one.
 */
#include "installation.h"

#include "addonlist.h"
#include "errors.h"
#include "files.h"
#include "win/msgbox.h"
#include "win/shellfolders.h"
#include "win/system.h"

#include <QFileInfo>

#include <array>
#include <exception>
#include <utility>
#include <vector>

namespace setup {

QString text::notFoundQuestion()
{
    // Thirty-three spaces lead the first line, and CR LF separates it from the question.
    return QString(33, u' ') + QStringLiteral("¡Error su Velmora no fue encontrado!") + QStringLiteral("\r\n")
        + QStringLiteral(" ¿Desea buscar el ejecutable 'Velmora.exe' de la carpeta de instalación de Velmora?");
}

QString StripTerminator(const QString& text)
{
    // For "C:\Windows" followed by a NUL and padding, the result is "C:\Windows"; text with no NUL
    // comes back whole.
    const qsizetype p = text.indexOf(QChar(u'\0'));
    return p < 0 ? text : text.left(p);
}

QString specialFolderPath(int csidl)
{
    win::ItemIdList list;
    // A nonzero result means failure and gives an empty path.
    if (win::SHGetSpecialFolderLocation(csidl, list) != 0)
        return {};
    QString buffer(260, u' ');
    if (!win::SHGetPathFromIDListA(list, buffer))
        return {};
    QString path = StripTerminator(buffer);
    // A separator is added only when neither kind ends the path.
    if (!path.endsWith(u'/') && !path.endsWith(u'\\'))
        path += u'/';
    return path;
}

Installation::Installation(InstallerUi& ui, FileSystemFactory fileSystem, int listCapacity)
    : m_ui(ui), m_fileSystem(fileSystem), m_search(std::move(fileSystem), listCapacity)
{
}

Outcome Installation::click()
{
    // After a finished installation resp is 1, so the next click ends the program.
    if (resp == 1)
        return Outcome::End;
    try {
        return install();
    } catch (const EndProgram&) {
        return Outcome::End;
    } catch (const std::exception&) {
        win::MsgBox(text::kInstallError, win::vbCritical, text::kTitle);
        return Outcome::End;
    }
}

QString Installation::moduleFolder() const
{
    return files::existing(files::join(files::join(rutaejecutable, names::kAddOns), names::kModuleFolder));
}

Outcome Installation::install()
{
    m_ui.setWaitCursor(true);
    m_ui.setButtonEnabled(false);
    m_ui.setCaption(text::kInstalling);
    progress(1);
    m_ui.setProgressVisible(true);
    // When this is empty, findHost skips the standard place.
    archivosprograma = specialFolderPath(win::CSIDL_PROGRAM_FILES);
    findSystemDirectory();
    progress(5);
    pause();
    origen = win::moduleFolder();
    // The trailing separator is removed so join adds exactly one.
    if (origen.endsWith(u'/') || origen.endsWith(u'\\'))
        origen.chop(1);
    progress(10);
    pause();
    // Returns before any folder is created.
    if (!findHost())
        return Outcome::WaitForClose;
    makeModuleFolders();
    progress(70);
    pause();
    copyFiles();
    progress(80);
    pause();
    copyAlgorithms();
    progress(90);
    pause();
    registerModule();
    progress(99);
    m_ui.setWaitCursor(false);
    m_ui.setCaption(text::kFinished);
    m_ui.setProgressVisible(false);
    m_ui.setButtonEnabled(true);
    resp = 1;
    return Outcome::Finished;
}

void Installation::progress(int value)
{
    m_ui.setProgress(value);
}

void Installation::pause()
{
    // A window closed during the pause ends the program.
    if (!m_ui.pause())
        throw EndProgram{};
}

void Installation::findSystemDirectory()
{
    QString buffer(255, u' ');
    // A result of 0 means the call failed.
    if (win::GetSystemDirectoryA(buffer, 255) == 0) {
        win::MsgBox(text::kSystemError, win::vbCritical, text::kSystemErrorTitle);
        throw EndProgram{};
    }
    dirsistema = StripTerminator(buffer);
}

// Sets rutaejecutable to the host folder; false when the user chose no valid executable.
bool Installation::findHost()
{
    // Without a program-files folder there is no standard place to look at.
    const QString standard = archivosprograma.isEmpty()
        ? QString()
        : files::join(files::join(archivosprograma, QStringLiteral("Velmora")), names::kHostProgram);
    if (files::exists(standard)) {  // a folder of that name counts as well
        progress(30);
        rutaejecutable = files::existing(standard);
    } else {
        // Loadsearch gives "none" when nothing was found.
        rutaejecutable = m_search.Loadsearch();
        progress(25);
    }
    pause();
    progress(50);
    if (rutaejecutable == QStringLiteral("none")) {
        if (win::MsgBox(text::notFoundQuestion(), win::vbYesNo + win::vbQuestion, text::kTitle) != win::vbYes) {
            progress(0);
            win::MsgBox(text::kInstallError, win::vbCritical, text::kTitle);
            throw EndProgram{};
        }
        const QFileInfo chosen(m_ui.browse());
        // A cancelled dialog gives an empty name. Only an existing file named velmora.exe, in any
        // case, is accepted.
        if (chosen.fileName().isEmpty() || !chosen.isFile()
            || chosen.fileName().compare(names::kHostProgram, Qt::CaseInsensitive) != 0)
            return false;
        rutaejecutable = chosen.absoluteFilePath();
    }
    // For "C:/Archivos de programa/Velmora/velmora.exe" this gives "C:/Archivos de
    // programa/Velmora/".
    rutaejecutable = QFileInfo(rutaejecutable).absolutePath() + u'/';
    return true;
}

void Installation::makeModuleFolders()
{
    const QString addOns = files::existing(files::join(rutaejecutable, names::kAddOns));
    // The parent is made before the child, since makeFolder needs an existing parent.
    if (!files::isFolder(addOns))
        files::makeFolder(addOns);
    const QString module = files::existing(files::join(addOns, names::kModuleFolder));
    if (!files::isFolder(module))
        files::makeFolder(module);
}

void Installation::copyFiles()
{
    const QString module = moduleFolder();
    // The system file goes to the system directory and the rest go to the module folder.
    const std::array<std::pair<QString, QString>, 4> rows{{
        {names::kTemplate, module},
        {names::kReference, module},
        {names::kModuleProgram, module},
        {names::kSystemFile, dirsistema},
    }};
    // Every source is checked before the first target is touched; then all files are replaced or
    // none, so a failure leaves the earlier installation whole.
    std::vector<files::Replacement> replacements;
    for (const auto& [name, folder] : rows) {
        if (!files::isFile(files::join(origen, name)))
            throw Failure("missing " + name.toStdString());
        replacements.push_back({files::join(origen, name), files::join(folder, name)});
    }
    files::replaceFiles(replacements);
}

void Installation::copyAlgorithms()
{
    // A failed copy of the folder is passed over.
    try {
        // A null object skips the copy without a message.
        const auto fso = m_fileSystem();
        if (fso)
            fso->CopyFolder(files::join(origen, names::kAlgorithms), files::join(moduleFolder(), names::kAlgorithms));
    } catch (const std::exception&) {
    }
}

void Installation::registerModule()
{
    const QString list = files::existing(files::join(dirsistema, QString::fromLatin1(addonlist::kFileName)));
    // Without an add-on list there is nothing to register.
    if (!files::exists(list))
        return;
    // The caption is already listed, so the files just replaced count as a reinstallation and the
    // program ends after the message.
    if (addonlist::namesModule(list)) {
        progress(99);
        m_ui.setWaitCursor(false);
        win::MsgBox(text::kReinstalled, win::vbOKOnly);
        throw EndProgram{};
    }
    // The entry is appended only when the caption was absent.
    addonlist::appendModule(list);
}

}  // namespace setup
