// The host stand-in's installation: a host folder with "velmora.exe", the add-on folder
// "Complementos/Varoze_Raz" holding the module and its data files, a system directory with the
// configuration file "pconf.vmf", and the clinical database with its table Pacientes.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace host {

struct Patient {
    int id = 0;
    QVariant apellidoPaterno;  // a null QVariant stores Null
    QVariant apellidoMaterno;
    QVariant nombre;
};

// The demo's patients; one of them has no maternal surname.
std::vector<Patient> demoPatients();

struct Layout {
    QString root;
    QString hostFolder() const { return root + "/Velmora"; }
    QString moduleFolder() const { return hostFolder() + "/Complementos/Varoze_Raz"; }
    QString systemFolder() const { return root + "/system32"; }
    QString database() const { return hostFolder() + "/velmora.mdb"; }
    QString configFile() const { return systemFolder() + "/pconf.vmf"; }
    QString addOnList() const { return systemFolder() + "/velmoradir.vmf"; }
};

// Creates the clinical database with the password and the table Pacientes holding the patients.
void createDatabase(const QString& path, const QString& password, const std::vector<Patient>& patients);

struct InstallOptions {
    QString password;              // the database password
    QString binaryFolder;          // where the built module, its template and the host program lie
    bool copyPrograms = true;      // copy the module and the host program (tests need only the data)
    bool defaultDatabase = false;  // write "DEFAULT" into pconf.vmf, with DEFAULT.mdb as database
    std::vector<Patient> patients = demoPatients();
};

// Lays out the installation under root. The database is created only when missing; the module's
// files are refreshed every time. Throws std::runtime_error on failure.
Layout install(const QString& root, const InstallOptions& options);

// The command line the host gives the module: the identifier between double quotes.
QString commandLineFor(int patientId);

// Starts the module of the installation for the patient as the host does, not waiting for it.
bool startModule(const Layout& layout, int patientId);

}  // namespace host
