// The two free-text report windows: Pap smear reports and gynecological ultrasound reports.
#pragma once

#include "gynecology/freetextreport.h"

class frmpapani : public FreeTextReport {
    Q_OBJECT
public:
    static constexpr char kName[] = "frmpapani";

    frmpapani();
};

class frmecosg : public FreeTextReport {
    Q_OBJECT
public:
    static constexpr char kName[] = "frmecosg";

    frmecosg();
};
