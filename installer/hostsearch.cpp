/*
 * Looks for a file by name on drives C and D. programFolder picks each drive's program-files
 * folder through a newly created file-system object, and searchFolder walks it recursively,
 * collecting matches into the found list up to its capacity. Listing uses stat and opendir
 * directly with a cached wildcard matcher, and folders already entered, known by device and inode,
 * are skipped. m_count follows the number found. A failure while walking shows a message and ends
 * the program through EndProgram.
 */
#include "hostsearch.h"

#include "errors.h"
#include "files.h"
#include "win/msgbox.h"
#include "win/shellfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>

#include <dirent.h>
#include <sys/stat.h>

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
    const QString found = findFile(QStringLiteral("velmora.exe"));
    // The result is taken before the clear, which leaves the count at "0" for the next search.
    clearFound();
    return found;
}

QString HostSearch::findFile(const QString& name)
{
    m_pattern = name;
    // C comes first, so a match there wins over one on D.
    for (const QChar letter : {u'C', u'D'}) {
        const QString folder = programFolder(letter);
        if (folder.isEmpty())
            continue;
        startSearch(folder);
        // After a match the count reads " N"; it stays "0" only while nothing has been found.
        if (m_count != QStringLiteral("0"))
            return m_found.first();
    }
    return kNone;
}

QString HostSearch::programFolder(QChar letter) const
{
    try {
        // A new object is created for each drive; a factory returning null counts as a failure.
        const auto fso = m_fileSystem();
        if (!fso)
            throw Failure("no file-system object");
        if (!fso->DriveExists(letter) || fso->DriveType(letter) != win::kFixedDrive)
            return {};
        const QString root = win::driveRootPath(letter);
        for (const char* name : {"Archivos de programa", "Program files"}) {
            const QString folder = files::existing(files::join(root, QString::fromUtf8(name)));
            // An entry of that name that is a file also counts.
            if (fso->FolderExists(folder) || fso->FileExists(folder))
                return folder;
        }
        return {};
    } catch (const std::exception&) {
        // On any failure the whole drive root is searched instead.
        return win::driveRootPath(letter);
    }
}

void HostSearch::startSearch(const QString& folder)
{
    m_entered.clear();
    searchFolder(folder);
}

int HostSearch::searchFolder(const QString& folder)
{
    try {
        // A folder is known by its device and inode, so no path leads into it twice.
        struct stat st { };
        // A folder that stat cannot read is not recorded but is still listed.
        if (::stat(QFile::encodeName(folder).constData(), &st) == 0) {
            const auto key = std::make_pair(static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino));
            if (m_entered.contains(key))
                return 0;
            m_entered.insert(key);
        }
        const std::optional<Listing> listing = list(folder, m_pattern);
        if (!listing)
            return 0;  // a folder that cannot be listed is passed over
        // Sub-folders run from last to first: with "A" and "B", B is walked before A.
        for (qsizetype k = listing->folders.size(); k > 0; --k) {
            // -1 means the list is full and unwinds every level at once.
            if (searchFolder(listing->folders.at(k - 1)) == -1)
                return -1;
        }
        for (const QString& name : listing->files) {
            // With capacity 32767 the 32768th match shows the message and stops the search. The
            // entries found so far stay, so findFile still returns the first.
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
    // The matcher is rebuilt only when the pattern changes. The members are mutable so list can
    // stay const.
    if (pattern != m_matcherPattern) {
        m_matcherPattern = pattern;
        m_matcher = QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                                       QRegularExpression::CaseInsensitiveOption);
    }
    const QByteArray path = QFile::encodeName(folder);
    struct stat self { };
    // lstat leaves out a link to a folder.
    if (::lstat(path.constData(), &self) != 0 || !S_ISDIR(self.st_mode))
        return std::nullopt;  // missing, not a folder, or a link
    DIR* dir = ::opendir(path.constData());
    if (!dir)
        return std::nullopt;
    // One pass over the folder; the entries' kinds come with the listing.
    Listing listing;
    // The prefix makes sub-folder paths join with one slash.
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        if (name[0] == '.')
            continue;  // hidden, as the file list shows none
        unsigned char type = entry->d_type;
        // When d_type is not filled in, lstat decides. Anything that is neither a folder nor a
        // regular file is skipped.
        if (type == DT_UNKNOWN) {
            struct stat st { };
            if (::lstat((path + '/' + name).constData(), &st) != 0)
                continue;
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_LNK;
        }
        const QString text = QFile::decodeName(name);
        if (type == DT_DIR)
            listing.folders << prefix + text;
        else if (type == DT_REG && m_matcher.match(text).hasMatch())
            listing.files << text;
    }
    ::closedir(dir);
    // Both lists are sorted without regard to case, which sets the walk order.
    const auto byName = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; };
    std::sort(listing.folders.begin(), listing.folders.end(), byName);
    std::sort(listing.files.begin(), listing.files.end(), byName);
    return listing;
}

void HostSearch::clearFound()
{
    m_found.clear();
    m_count = QStringLiteral("0");
}

}  // namespace setup
