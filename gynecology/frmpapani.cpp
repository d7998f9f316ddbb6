#include "frmpapani.h"

frmpapani::frmpapani()
    : FreeTextReport(QStringLiteral("frmpapani"), QStringLiteral("Papanicolaou"), QStringLiteral("Papani"))
{
}

frmecosg::frmecosg()
    : FreeTextReport(QStringLiteral("frmecosg"), QStringLiteral("Ecografía"), QStringLiteral("ecosg"))
{
}
