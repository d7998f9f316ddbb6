// The two free-text report windows: Pap smear reports and gynecological ultrasound reports.
#pragma once

#include "gynecology/freetextreport.h"

class frmpapani : public FreeTextReport {
    Q_OBJECT
public:
    static constexpr char kName[] = "frmpapani";

    explicit frmpapani(ModuleContext& context);
};

class frmecosg : public FreeTextReport {
    Q_OBJECT
public:
    static constexpr char kName[] = "frmecosg";

    explicit frmecosg(ModuleContext& context);
};
