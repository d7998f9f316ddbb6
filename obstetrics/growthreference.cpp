/*
 * Maps the name of a reference table to the source line its chart prints and to the week labels of
 * that table whose values are extrapolated. Names match only exactly, case included; any other
 * name gives no source.
 */
#include "growthreference.h"

namespace growthreference {

namespace {

const QString kFetalGrowth = QStringLiteral(
    "Fuente: INTERGROWTH-21st, estándares de crecimiento fetal (Papageorghiou et al., Lancet 2014;384:869-79).");
// Appended to two different opening phrases, one for birth weight and one for birth length.
const QString kNewborn = QStringLiteral("(Villar et al., Lancet 2016;387:844-5 y Lancet 2014;384:857-68).");

}  // namespace

std::optional<Source> sourceOf(const QString& table)
{
    // The labels keep the table's own spelling, so "13-14" is one label, not two weeks.
    if (table == QLatin1String("AltUtero"))
        return Source{QStringLiteral("Fuente: INTERGROWTH-21st, estándar de altura uterina "
                                     "(Papageorghiou et al., BMJ 2016;355:i5662)."),
                      {QStringLiteral("13-14"), QStringLiteral("15-16")}};
    if (table == QLatin1String("CirAbd"))
        return Source{kFetalGrowth,
                      {QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("41"), QStringLiteral("42")}};
    if (table == QLatin1String("DBP"))
        return Source{kFetalGrowth, {QStringLiteral("41")}};
    // An empty list: no week of this table is extrapolated.
    if (table == QLatin1String("Femur"))
        return Source{kFetalGrowth, {}};
    if (table == QLatin1String("Intrauterino"))
        return Source{QStringLiteral("Fuente: INTERGROWTH-21st, peso al nacer ") + kNewborn, {}};
    if (table == QLatin1String("PesoFetal"))
        return Source{QStringLiteral("Fuente: Hadlock 1991, peso fetal estimado "
                                     "(Hadlock et al., Radiology 1991;181:129-33)."),
                      {QStringLiteral("41"), QStringLiteral("42"), QStringLiteral("43")}};
    if (table == QLatin1String("PesoMat"))
        return Source{QStringLiteral("Fuente: INTERGROWTH-21st, ganancia de peso gestacional "
                                     "(Cheikh Ismail et al., BMJ 2016;352:i555)."),
                      {QStringLiteral("13-14")}};
    if (table == QLatin1String("Tallafetal"))
        return Source{QStringLiteral("Fuente: INTERGROWTH-21st, longitud al nacer ") + kNewborn,
                      {QStringLiteral("43")}};
    // Also reached for a known name in another case, such as "dbp".
    return std::nullopt;
}

}  // namespace growthreference
