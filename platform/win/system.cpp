#include "system.h"

#include "settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdlib>
#include <cstring>

#include <sys/prctl.h>
#include <sys/resource.h>

extern char** environ;

namespace win {

namespace {
std::optional<QString>& moduleFolderOverride()
{
    static std::optional<QString> folder;
    return folder;
}

// This process's environment less the database password, read from the environment block itself so
// that no copy of the password is made on the way.
QProcessEnvironment environmentWithoutPassword()
{
    QProcessEnvironment env;
    const size_t nameLength = std::strlen(settings::kPasswordEnv);
    for (char** entry = environ; entry && *entry; ++entry) {
        const char* text = *entry;
        const char* equals = std::strchr(text, '=');
        if (!equals)
            continue;
        const auto length = static_cast<size_t>(equals - text);
        if (length == nameLength && std::strncmp(text, settings::kPasswordEnv, nameLength) == 0)
            continue;
        env.insert(QString::fromLocal8Bit(text, static_cast<qsizetype>(length)), QString::fromLocal8Bit(equals + 1));
    }
    return env;
}

#if defined(__SANITIZE_ADDRESS__)
// The leak check of a sanitizer build attaches to the process as it ends, which a process that is
// not dumpable refuses to a user without the right to trace.
void dumpableForTheLeakCheck()
{
    prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
}
#endif

}  // namespace

QString systemDirectoryPath()
{
    if (qEnvironmentVariableIsSet(kSystemDirEnv))
        return qEnvironmentVariable(kSystemDirEnv);
    return QDir::homePath() + "/.velmora/system32";
}

int GetSystemDirectoryA(QString& buffer, int size)
{
    const QString path = systemDirectoryPath();
    if (path.isEmpty() || path.size() >= size)
        return 0;
    QString filled = path;
    filled += QChar(u'\0');
    if (buffer.size() > filled.size())
        filled += buffer.mid(filled.size());
    buffer = filled;
    return static_cast<int>(path.size());
}

QString moduleFolder()
{
    if (moduleFolderOverride())
        return *moduleFolderOverride();
    return QCoreApplication::applicationDirPath();
}

void setModuleFolderOverride(std::optional<QString> folder)
{
    moduleFolderOverride() = std::move(folder);
}

QString nativePath(const QString& path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    if (p.isEmpty() || QFileInfo::exists(p))
        return p;
    // Walk the components, matching each one that is missing without regard to case.
    const bool absolute = p.startsWith(u'/');
    const QStringList parts = p.split(u'/', Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QString();
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        QString candidate = current.isEmpty() ? part : QDir(current).filePath(part);
        if (!QFileInfo::exists(candidate)) {
            const QDir dir(current.isEmpty() ? QStringLiteral(".") : current);
            const QStringList entries =
                dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            auto it = std::find_if(entries.begin(), entries.end(),
                                   [&](const QString& e) { return e.compare(part, Qt::CaseInsensitive) == 0; });
            if (it == entries.end())
                return p;  // nothing matches: keep the path as written
            candidate = current.isEmpty() ? *it : dir.filePath(*it);
        }
        current = candidate;
    }
    if (p.endsWith(u'/') && !current.endsWith(u'/'))
        current += u'/';
    return current;
}

bool fileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const bool folder = path.endsWith(u'\\') || path.endsWith(u'/');
    const QFileInfo info(nativePath(path));
    if (folder)
        return info.isDir();
    return info.exists();
}

bool SetCurrentDirectoryA(const QString& folder)
{
    return QDir::setCurrent(nativePath(folder));
}

bool startHidden(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    const QFileInfo info(nativePath(program));
    if (!info.isFile() || !info.isExecutable())
        return false;
    QProcess process;
    process.setProgram(info.absoluteFilePath());
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder.isEmpty() ? info.absolutePath() : nativePath(workingFolder));
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setProcessEnvironment(environmentWithoutPassword());
    return process.startDetached();
}

bool hardenProcess()
{
    const rlimit none{0, 0};
    const bool noCore = setrlimit(RLIMIT_CORE, &none) == 0;
    const bool notDumpable = prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
#if defined(__SANITIZE_ADDRESS__)
    std::atexit(dumpableForTheLeakCheck);
#endif
    return noCore && notDumpable;
}

}  // namespace win
