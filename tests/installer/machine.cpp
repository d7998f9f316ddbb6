#include "machine.h"

#include "win/shellfolders.h"
#include "win/system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

EnvGuard::EnvGuard(const char* name) : m_name(name), m_set(qEnvironmentVariableIsSet(name)), m_value(qgetenv(name))
{
}

EnvGuard::~EnvGuard()
{
    m_set ? qputenv(m_name, m_value) : qunsetenv(m_name);
}

Machine::Machine()
{
    for (const char* name : {win::kProgramFilesEnv, win::kSystemDirEnv, "VAZARI_DRIVE_C", "VAZARI_DRIVE_D"})
        m_env.push_back(std::make_unique<EnvGuard>(name));
    QDir().mkpath(programFiles());
    QDir().mkpath(systemDir());
    QDir().mkpath(origen());
    qputenv(win::kProgramFilesEnv, QFile::encodeName(programFiles()));
    qputenv(win::kSystemDirEnv, QFile::encodeName(systemDir()));
    qunsetenv("VAZARI_DRIVE_C");
    qunsetenv("VAZARI_DRIVE_D");
    win::setModuleFolderOverride(origen());
}

Machine::~Machine()
{
    win::setModuleFolderOverride(std::nullopt);
}

void Machine::write(const QString& relative, const QByteArray& content) const
{
    const QString full = path(relative);
    if (relative.endsWith(u'/')) {
        QDir().mkpath(full);
        return;
    }
    QDir().mkpath(QFileInfo(full).path());
    QFile file(full);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        throw std::runtime_error("cannot write " + full.toStdString());
}

QByteArray Machine::read(const QString& relative) const
{
    QFile file(path(relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool Machine::exists(const QString& relative) const
{
    return QFileInfo::exists(path(relative));
}

void Machine::makeHost(const QString& folder) const
{
    write(folder + "/velmora.exe", "host");
}

void Machine::makeSources(const QString& version) const
{
    for (const char* name : {"Basegin.gio", "datagin.gio", "vazari", "blockgin.csg"})
        write(QStringLiteral("setup/") + name, QByteArray(name) + " v" + version.toUtf8());
    QFile::setPermissions(path("setup/vazari"), QFile::permissions(path("setup/vazari")) | QFile::ExeOwner);
    write("setup/Algoritmos/DC.htm", "page v" + version.toUtf8());
    write("setup/Algoritmos/fotos/Aborto.jpg", "picture v" + version.toUtf8());
}

void Machine::setDrive(char letter, const QString& relative) const
{
    const QByteArray name = QByteArray("VAZARI_DRIVE_") + letter;
    if (relative.isEmpty()) {
        qunsetenv(name.constData());
        return;
    }
    QDir().mkpath(path(relative));
    qputenv(name.constData(), QFile::encodeName(path(relative)));
}
