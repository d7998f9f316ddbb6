#include "frmpapani.h"

frmpapani::frmpapani()
    : FreeTextReport(QString::fromUtf8(kName), QStringLiteral("Papanicolaou"), QStringLiteral("Papani"))
{
}

frmecosg::frmecosg() : FreeTextReport(QString::fromUtf8(kName), QStringLiteral("Ecografía"), QStringLiteral("ecosg"))
{
}
