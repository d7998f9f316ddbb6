/*
 * Lays out a host installation on disk and starts the module from it. install creates the module
 * and system folders and copies the template, the optional data file and the Algoritmos folder,
 * plus the two programs when asked. It creates the database only when it is missing, then writes
 * pconf.vmf, and also velmoradir.vmf if that file is absent. The helpers report each failure
 * through fail, so install stops at the first error with a std::runtime_error and keeps whatever
 * it already wrote. startModule runs the installed module detached from the host folder, with
 * VAZARI_SYSTEM_DIR naming the system folder.
 */
#include "installation.h"

#include "jet/jet.h"
#include "schema/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <stdexcept>

namespace host {

namespace {

void fail(const QString& what)
{
    throw std::runtime_error(what.toStdString());
}

void makeFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        fail("cannot create the folder " + path);
}

// Replaces target with a copy of source, keeping the executable bits.
void copyFile(const QString& source, const QString& target)
{
    if (!QFileInfo::exists(source))
        fail("missing " + source);
    // QFile::copy and QFile::rename both refuse an existing target, hence the two removes. Copying
    // to ".new" first leaves the old target in place when the copy fails.
    const QString temporary = target + ".new";
    QFile::remove(temporary);
    if (!QFile::copy(source, temporary))
        fail("cannot copy " + source);
    QFile::remove(target);
    if (!QFile::rename(temporary, target))
        fail("cannot write " + target);
}

void writeText(const QString& path, const QStringList& lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail("cannot write " + path);
    for (const QString& line : lines)
        file.write(line.toLocal8Bit() + "\r\n");
}

}  // namespace

std::vector<Patient> demoPatients()
{
    return {
        {1, QStringLiteral("García"), QStringLiteral("López"), QStringLiteral("María Fernanda")},
        {2, QStringLiteral("Hernández"), QVariant(), QStringLiteral("Lucía")},
        {3, QStringLiteral("Martínez"), QStringLiteral("Ruiz"), QStringLiteral("Ana Sofía")},
        {5, QStringLiteral("Pérez"), QStringLiteral("Núñez"), QStringLiteral("Carmen")},
    };
}

void createDatabase(const QString& path, const QString& password, const std::vector<Patient>& patients)
{
    // The new database is reopened with the same password so the table and rows can be added. Each
    // patient becomes one row, and null QVariant fields are stored as Null.
    jet::Database::create(path, password);
    const auto db = jet::Database::open(path, password);
    db->appendTable(schema::tableDef(schema::pacientesTable()));
    const auto rows = db->openRecordset(QStringLiteral("Pacientes"));
    for (const Patient& p : patients) {
        rows->addNew();
        rows->setValue(QStringLiteral("ID"), p.id);
        rows->setValue(QStringLiteral("ApellidoPaterno"), p.apellidoPaterno);
        rows->setValue(QStringLiteral("ApellidoMaterno"), p.apellidoMaterno);
        rows->setValue(QStringLiteral("Nombre"), p.nombre);
        rows->update();
    }
}

Layout install(const QString& root, const InstallOptions& options)
{
    Layout layout{QDir(root).absolutePath()};
    makeFolder(layout.moduleFolder());
    makeFolder(layout.systemFolder());
    const QDir bin(options.binaryFolder);
    copyFile(bin.filePath("basegin.gio"), layout.moduleFolder() + "/basegin.gio");
    if (QFileInfo::exists(bin.filePath("datagin.gio")))
        copyFile(bin.filePath("datagin.gio"), layout.moduleFolder() + "/datagin.gio");
    const QDir algorithms(bin.filePath("Algoritmos"));
    if (algorithms.exists()) {
        makeFolder(layout.moduleFolder() + "/Algoritmos");
        for (const QString& name : algorithms.entryList(QDir::Files))
            copyFile(algorithms.filePath(name), layout.moduleFolder() + "/Algoritmos/" + name);
    }
    if (options.copyPrograms) {
        copyFile(bin.filePath("vazari"), layout.moduleFolder() + "/vazari");
        // The host program is installed under the name velmora.exe.
        copyFile(bin.filePath("velmora"), layout.hostFolder() + "/velmora.exe");
    } else if (!QFileInfo::exists(layout.hostFolder() + "/velmora.exe")) {
        // Without the copied programs, an empty velmora.exe is created so the host folder still
        // holds that file. An existing file is left untouched.
        writeText(layout.hostFolder() + "/velmora.exe", {});
    }
    const QString database = options.defaultDatabase ? layout.hostFolder() + "/DEFAULT.mdb" : layout.database();
    if (!QFileInfo::exists(database))
        createDatabase(database, options.password, options.patients);
    // pconf.vmf holds either the literal DEFAULT or the database's full path.
    writeText(layout.configFile(), {options.defaultDatabase ? QStringLiteral("DEFAULT") : database});
    if (!QFileInfo::exists(layout.addOnList()))
        writeText(layout.addOnList(), {QStringLiteral("Agenda"), QStringLiteral("Agenda\\agenda.exe")});
    return layout;
}

QString commandLineFor(int patientId)
{
    // For example, 5 gives "5" with the double quotes included.
    return u'"' + QString::number(patientId) + u'"';
}

bool startModule(const Layout& layout, int patientId)
{
    QProcess process;
    process.setProgram(layout.moduleFolder() + "/vazari");
    process.setArguments({commandLineFor(patientId)});
    process.setWorkingDirectory(layout.hostFolder());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VAZARI_SYSTEM_DIR"), layout.systemFolder());
    process.setProcessEnvironment(env);
    // Returns whether the process could be started; it does not wait for the module to end.
    return process.startDetached();
}

}  // namespace host
