#include "registry.h"

#include "gynecology/frmausexterna.h"
#include "gynecology/frmausinterna.h"
#include "gynecology/frmdiagnostico.h"
#include "gynecology/frmexamam.h"
#include "gynecology/frmgeneral.h"
#include "gynecology/frmmamas.h"
#include "gynecology/frmpapani.h"
#include "gynecology/frmvazarilogicos.h"
#include "obstetrics/frmagregmed.h"
#include "obstetrics/frmalgorit.h"
#include "obstetrics/frmcalcindice.h"
#include "obstetrics/frmcalcovulacion.h"
#include "obstetrics/frmcalculana.h"
#include "obstetrics/frmdatgraf.h"
#include "obstetrics/frmecografia1.h"
#include "obstetrics/frmecografia2.h"
#include "obstetrics/frmecografia3.h"
#include "obstetrics/frmgraficos.h"
#include "obstetrics/frmresumen.h"
#include "obstetrics/frmriesgogest.h"
#include "obstetrics/frmrutinaemb.h"
#include "shell/windows.h"

// Every window of the module: those the tree opens and those other windows open.
void registerModuleWindows()
{
    windows::registerWindow<FrmGeneral>();
    windows::registerWindow<FrmVazarilogicos>();
    windows::registerWindow<FrmDiagnostico>();
    windows::registerWindow<FrmAusExterna>();
    windows::registerWindow<frmpapani>();
    windows::registerWindow<frmecosg>();
    windows::registerWindow<FrmRutinaEmb>();
    windows::registerWindow<FrmResumen>();
    windows::registerWindow<FrmEcografia1>();
    windows::registerWindow<FrmEcografia2>();
    windows::registerWindow<FrmEcografia3>();
    windows::registerWindow<FrmCalcOvulacion>();
    windows::registerWindow<FrmCalculaNa>();
    windows::registerWindow<frmriesgogest>();
    windows::registerWindow<FrmCalcIndice>();
    windows::registerWindow<FrmDatGraf>();
    windows::registerWindow<FrmAgregMed>();
    windows::registerWindow<FrmGraficos>();
    windows::registerWindow<FrmAlgorit>();
    windows::registerWindow<FrmMamas>();
    windows::registerWindow<FrmExaMam>();
    windows::registerWindow<FrmAusInterna>();
}
