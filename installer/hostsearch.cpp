#include "hostsearch.h"

#include "errors.h"
#include "files.h"
#include "win/msgbox.h"
#include "win/shellfolders.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

namespace setup {

namespace {
const QString kListFull = QStringLiteral("Se ha llenado el cuadro de lista. Abandonando la búsqueda...");
const QString kComputerError = QStringLiteral("¡Error es su equipo de computo!");
const QString kNone = QStringLiteral("none");
}  // namespace

HostSearch::HostSearch(FileSystemFactory fileSystem, int listCapacity)
    : m_fileSystem(std::move(fileSystem)), m_capacity(listCapacity)
{
}

QString HostSearch::Loadsearch()
{
    const QString found = buscar(QStringLiteral("velmora.exe"));
    clearFound();
    return found;
}

QString HostSearch::buscar(const QString& name)
{
    m_pattern = name;
    for (const QChar letter : {u'C', u'D'}) {
        const QString folder = tipounidad(letter);
        if (folder.isEmpty())
            continue;
        iniciabusqueda(folder);
        if (m_count != QStringLiteral("0"))
            return m_found.first();
    }
    return kNone;
}

QString HostSearch::tipounidad(QChar letter) const
{
    try {
        const auto fso = m_fileSystem();
        if (!fso)
            throw Failure("no file-system object");
        if (!fso->DriveExists(letter) || fso->DriveType(letter) != win::kFixedDrive)
            return {};
        const QString root = win::driveRootPath(letter);
        for (const char* name : {"Archivos de programa", "Program files"}) {
            const QString folder = files::existing(files::join(root, QString::fromUtf8(name)));
            if (fso->FolderExists(folder) || fso->FileExists(folder))
                return folder;
        }
        return {};
    } catch (const std::exception&) {
        return win::driveRootPath(letter);
    }
}

void HostSearch::iniciabusqueda(const QString& folder)
{
    m_entered.clear();
    recorredir(folder);
}

int HostSearch::recorredir(const QString& folder)
{
    try {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        const QString key = canonical.isEmpty() ? folder : canonical;
        if (m_entered.contains(key))
            return 0;
        m_entered.insert(key);
        const std::optional<Listing> listing = list(folder, m_pattern);
        if (!listing)
            return 0;  // a folder that cannot be listed is passed over
        for (qsizetype k = listing->folders.size(); k > 0; --k) {
            if (recorredir(listing->folders.at(k - 1)) == -1)
                return -1;
        }
        for (const QString& name : listing->files) {
            if (m_found.size() >= m_capacity) {
                win::MsgBox(kListFull, win::vbOKOnly);
                return -1;
            }
            m_found << files::join(folder, name);
            m_count = u' ' + QString::number(m_found.size());
        }
        return 0;
    } catch (const std::exception&) {
        win::MsgBox(kComputerError, win::vbOKOnly);
        throw EndProgram{};
    }
}

std::optional<HostSearch::Listing> HostSearch::list(const QString& folder, const QString& pattern) const
{
    const QFileInfo info(folder);
    if (info.isSymLink() || !info.isDir() || !info.isReadable() || !info.isExecutable())
        return std::nullopt;
    const QDir dir(folder);
    Listing listing;
    const QFileInfoList folders =
        dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& sub : folders)
        listing.folders << sub.filePath();
    listing.files = dir.entryList({pattern}, QDir::Files | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
    return listing;
}

void HostSearch::clearFound()
{
    m_found.clear();
    m_count = QStringLiteral("0");
}

}  // namespace setup
