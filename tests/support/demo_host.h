// A demo host installation in a temporary folder, made with the host stand-in's own code, and the
// module pointed at it: the system directory, the module's folder, the database.
#pragma once

#include "host/installation.h"

#include <QTemporaryDir>

#include <memory>

class DemoHost {
public:
    explicit DemoHost(host::InstallOptions options = defaultOptions());
    ~DemoHost();

    static host::InstallOptions defaultOptions();
    // The password every test database carries.
    static QString password();
    // The file name of the database made for the options' password and patients.
    static QString fixtureName(const host::InstallOptions& options);
    // The folder where the build puts the default database (made by mkfixture).
    static QString fixtureFolder();

    const host::Layout& layout() const { return m_layout; }
    QString path(const QString& relative) const { return m_dir.filePath(relative); }

private:
    QTemporaryDir m_dir;
    host::Layout m_layout;
    QByteArray m_oldSystemDir;
    bool m_hadSystemDir;
};
