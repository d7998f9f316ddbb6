/*
 * Each free-text report window only passes its name, its title and a third name to FreeTextReport.
 */
#include "frmpapani.h"

frmpapani::frmpapani(ModuleContext& context)
    : FreeTextReport(context, QString::fromUtf8(kName), QStringLiteral("Papanicolaou"), QStringLiteral("Papani"))
{
}

frmecosg::frmecosg(ModuleContext& context)
    : FreeTextReport(context, QString::fromUtf8(kName), QStringLiteral("Ecografía"), QStringLiteral("ecosg"))
{
}
