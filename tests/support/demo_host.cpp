#include "demo_host.h"

#include "shell/state.h"
#include "win/settings.h"
#include "win/system.h"

DemoHost::DemoHost(host::InstallOptions options)
    : m_oldSystemDir(qgetenv(win::kSystemDirEnv)),
      m_hadSystemDir(qEnvironmentVariableIsSet(win::kSystemDirEnv))
{
    state::reset();
    m_layout = host::install(m_dir.path(), options);
    qputenv(win::kSystemDirEnv, m_layout.systemFolder().toLocal8Bit());
    win::setModuleFolderOverride(m_layout.moduleFolder());
}

DemoHost::~DemoHost()
{
    win::setModuleFolderOverride(std::nullopt);
    m_hadSystemDir ? qputenv(win::kSystemDirEnv, m_oldSystemDir) : qunsetenv(win::kSystemDirEnv);
    state::reset();
}

host::InstallOptions DemoHost::defaultOptions()
{
    host::InstallOptions options;
    options.password = password();
    options.binaryFolder = QStringLiteral(VAZARI_BIN_DIR);
    options.copyPrograms = false;
    return options;
}

QString DemoHost::password()
{
    return settings::databasePassword();
}

void DemoHost::selectPatient(int id) const
{
    state::rutabase = m_layout.database();
    state::numpaciente = static_cast<std::int16_t>(id);
}
