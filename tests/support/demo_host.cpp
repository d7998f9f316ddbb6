#include "demo_host.h"

#include "win/settings.h"
#include "win/system.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace {

// The clinical databases for one password and set of patients: creating one derives its password's
// key, which costs more than most tests. The build makes the default one (mkfixture); others are
// made once per process. Each test gets a copy.
QString madeDatabase(const host::InstallOptions& options)
{
    const QString name = DemoHost::fixtureName(options);
    const QString built = QDir(DemoHost::fixtureFolder()).filePath(name);
    if (QFileInfo::exists(built))
        return built;
    static QTemporaryDir folder;
    const QString path = folder.filePath(name);
    if (!QFileInfo::exists(path))
        host::createDatabase(path, options.password, options.patients);
    return path;
}

// Puts a copy of the made database where the installation keeps it, so install() finds it there.
void placeDatabase(const QString& root, const host::InstallOptions& options)
{
    const host::Layout layout{QDir(root).absolutePath()};
    const QString target = options.defaultDatabase ? layout.hostFolder() + "/DEFAULT.mdb" : layout.database();
    if (!QDir().mkpath(layout.hostFolder()) || !QFile::copy(madeDatabase(options), target))
        throw std::runtime_error("cannot copy the test database to " + target.toStdString());
}

}  // namespace

DemoHost::DemoHost(host::InstallOptions options)
    : m_oldSystemDir(qgetenv(win::kSystemDirEnv)), m_hadSystemDir(qEnvironmentVariableIsSet(win::kSystemDirEnv))
{
    placeDatabase(m_dir.path(), options);
    m_layout = host::install(m_dir.path(), options);
    qputenv(win::kSystemDirEnv, m_layout.systemFolder().toLocal8Bit());
    win::setModuleFolderOverride(m_layout.moduleFolder());
}

DemoHost::~DemoHost()
{
    win::setModuleFolderOverride(std::nullopt);
    m_hadSystemDir ? qputenv(win::kSystemDirEnv, m_oldSystemDir) : qunsetenv(win::kSystemDirEnv);
}

host::InstallOptions DemoHost::defaultOptions()
{
    host::InstallOptions options;
    options.password = password();
    options.binaryFolder = QStringLiteral(VAZARI_BIN_DIR);
    options.copyPrograms = false;
    return options;
}

QString DemoHost::fixtureName(const host::InstallOptions& options)
{
    QByteArray key = options.password.toUtf8();
    for (const host::Patient& p : options.patients) {
        key += '\n' + QByteArray::number(p.id);
        for (const QVariant& part : {p.apellidoPaterno, p.apellidoMaterno, p.nombre})
            key += '\t' + (part.isNull() ? QByteArray("\0", 1) : part.toString().toUtf8());
    }
    return QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16)) + ".mdb";
}

QString DemoHost::fixtureFolder()
{
    return QStringLiteral(VAZARI_FIXTURE_DIR);
}

QString DemoHost::password()
{
    return settings::databasePassword();
}
