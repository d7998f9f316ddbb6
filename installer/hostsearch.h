// The search for the host's executable under the program-files folders of drives C: and D:.
// The walk is depth first: a folder's sub-folders from the last listed to the first, then the
// folder's own matching files; the first file collected is the result. It processes no window
// events while it runs.
#pragma once

#include "filesystemobject.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <optional>

namespace setup {

class HostSearch {
public:
    // The found list takes this many entries; one more abandons the search.
    static constexpr int kListCapacity = 32767;

    explicit HostSearch(FileSystemFactory fileSystem = createFileSystemObject, int listCapacity = kListCapacity);
    virtual ~HostSearch() = default;

    // The host's executable: the first "velmora.exe" found, or "none"; clears the found list.
    QString Loadsearch();

    // The full path of the first file of that name (without regard to case), or "none" (buscar).
    QString findFile(const QString& name);

    // The program-files folder of the drive (tipounidad) ("Archivos de programa", else "Program files"), or an
    // empty text when the drive is missing, not a fixed disk or has neither folder; the drive's
    // root when the file-system object fails.
    QString programFolder(QChar letter) const;

    // lstFoundFiles and lblCount.
    const QStringList& foundFiles() const { return m_found; }
    const QString& count() const { return m_count; }

protected:
    struct Listing {
        QStringList folders;  // full paths, by name
        QStringList files;    // names matching the pattern, by name
    };
    // One folder's sub-folders and matching files, symbolic links left out; nothing when the
    // folder cannot be listed.
    virtual std::optional<Listing> list(const QString& folder, const QString& pattern) const;

private:
    void startSearch(const QString& folder);
    int searchFolder(const QString& folder);
    void clearFound();

    FileSystemFactory m_fileSystem;
    int m_capacity;
    QString m_pattern = QStringLiteral("*.*");  // txtSearchSpec
    QStringList m_found;
    QString m_count = QStringLiteral("0");
    QSet<std::pair<quint64, quint64>> m_entered;  // folders walked: device and inode
    mutable QString m_matcherPattern;
    mutable QRegularExpression m_matcher;
};

}  // namespace setup
