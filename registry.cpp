#include "shell/registry.h"

#include "gynecology/frmausexterna.h"
#include "gynecology/frmausinterna.h"
#include "gynecology/frmdiagnostico.h"
#include "gynecology/frmexamam.h"
#include "gynecology/frmgeneral.h"
#include "gynecology/frmmamas.h"
#include "gynecology/frmpapani.h"
#include "gynecology/frmvazarilogicos.h"
#include "obstetrics/frmalgorit.h"
#include "obstetrics/frmagregmed.h"
#include "obstetrics/frmcalcindice.h"
#include "obstetrics/frmcalcovulacion.h"
#include "obstetrics/frmcalculana.h"
#include "obstetrics/frmecografia1.h"
#include "obstetrics/frmecografia2.h"
#include "obstetrics/frmdatgraf.h"
#include "obstetrics/frmecografia3.h"
#include "obstetrics/frmgraficos.h"
#include "obstetrics/frmresumen.h"
#include "obstetrics/frmriesgogest.h"
#include "obstetrics/frmrutinaemb.h"
#include "shell/windows.h"

namespace {

template <typename Window>
void add(const char* name)
{
    windows::registerWindow(QString::fromLatin1(name), [] { return new Window; });
}

}  // namespace

// Every window of the module, by its name in the node-to-window table or as its opener loads it.
void registerModuleWindows()
{
    add<FrmGeneral>("FrmGeneral");
    add<FrmVazarilogicos>("FrmVazarilogicos");
    add<FrmDiagnostico>("FrmDiagnostico");
    add<FrmMamas>("FrmMamas");
    add<FrmExaMam>("FrmExaMam");
    add<FrmAusInterna>("FrmAusInterna");
    add<FrmAusExterna>("FrmAusExterna");
    add<frmpapani>("frmpapani");
    add<frmecosg>("frmecosg");
    add<FrmRutinaEmb>("FrmRutinaEmb");
    add<FrmResumen>("FrmResumen");
    add<FrmEcografia1>("FrmEcografia1");
    add<FrmEcografia2>("FrmEcografia2");
    add<FrmEcografia3>("FrmEcografia3");
    add<FrmCalcOvulacion>("FrmCalcOvulacion");
    add<FrmCalculaNa>("FrmCalculaNa");
    add<frmriesgogest>("frmriesgogest");
    add<FrmCalcIndice>("FrmCalcIndice");
    add<FrmDatGraf>("frmdatgraf");
    add<FrmAgregMed>("FrmAgregMed");
    add<FrmGraficos>("frmgraficos");
    add<FrmAlgorit>("frmAlgorit");
}
