#include "shell/registry.h"

#include "gynecology/frmdiagnostico.h"
#include "gynecology/frmgeneral.h"
#include "obstetrics/frmalgorit.h"
#include "shell/windows.h"

// Every window the tree opens, by the name of the node-to-window table.
void registerModuleWindows()
{
    windows::registerWindow(QStringLiteral("FrmGeneral"), [] { return new FrmGeneral; });
    windows::registerWindow(QStringLiteral("FrmDiagnostico"), [] { return new FrmDiagnostico; });
    windows::registerWindow(QStringLiteral("frmAlgorit"), [] { return new FrmAlgorit; });
}
