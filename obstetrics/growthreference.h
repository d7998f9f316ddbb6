// Where the growth charts' reference curves come from: the published standard of each reference
// table of "datagin.gio", and the weeks of the table that lie beyond the ages the standard covers,
// whose values were extrapolated from its equations rather than published.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace growthreference {

struct Source {
    QString line;              // the source, as the chart names it under its plot
    QStringList extrapolated;  // week labels, as the table writes them
};

// The source of the chart of this table; none for a table of no known standard.
std::optional<Source> sourceOf(const QString& table);

}  // namespace growthreference
