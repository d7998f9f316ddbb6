#include "nodes.h"

#include "gynecology/frmausexterna.h"
#include "gynecology/frmausinterna.h"
#include "gynecology/frmdiagnostico.h"
#include "gynecology/frmgeneral.h"
#include "gynecology/frmmamas.h"
#include "gynecology/frmpapani.h"
#include "gynecology/frmvazarilogicos.h"
#include "obstetrics/frmalgorit.h"
#include "obstetrics/frmcalcindice.h"
#include "obstetrics/frmcalcovulacion.h"
#include "obstetrics/frmcalculana.h"
#include "obstetrics/frmdatgraf.h"
#include "obstetrics/frmecografia1.h"
#include "obstetrics/frmecografia2.h"
#include "obstetrics/frmecografia3.h"
#include "obstetrics/frmriesgogest.h"
#include "obstetrics/frmrutinaemb.h"

// The windows that other windows open (the breast diagram, the result editor, the measurement
// entry, the chart) are opened by their class from there.
const Frmmenuopt::Nodes& moduleNodes()
{
    using N = Frmmenuopt;
    static const Frmmenuopt::Nodes nodes = {
        N::opens<FrmGeneral>("Generales", 0),
        N::opens<FrmVazarilogicos>("Vazari", 0),
        N::opens<FrmDiagnostico>("Diagnost", 0),
        N::opens<FrmMamas>("Examen", 0),
        N::opens<FrmAusInterna>("Interna", 0),
        N::opens<FrmAusExterna>("Externa", 0),
        N::opens<FrmCalcOvulacion>("Ovulacion", 500),
        N::opens<frmpapani>("Papani", 0, -1, true),
        N::opens<frmecosg>("Ecografia", 0, -1, true),
        N::opens<FrmRutinaEmb>("Rutina", 0),
        N::opens<FrmEcografia1>("Primera", 0),
        N::opens<FrmEcografia2>("Segunda", 0),
        N::opens<FrmEcografia3>("Tercera", 0),
        N::opens<frmriesgogest>("RiesgoGest", 0, 500),
        N::opens<FrmCalculaNa>("Nacimiento", 500),
        N::opens<FrmCalcIndice>("Indice Cef", 1500),
        N::opens<FrmDatGraf>("Grafic", 0),
        N::opens<FrmAlgorit>("Algo", 200, 500, true),
    };
    return nodes;
}
