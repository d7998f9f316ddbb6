// The only SQL the module's windows write: "SELECT * FROM T [WHERE C = n] [ORDER BY C [ASC|DESC]]"
// or a bare table name as a record source, and "A=1 AND B=2" as FindFirst criteria. Names come back
// as written (brackets removed); the caller resolves them.
#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace jet::detail {

struct RecordSource {
    QString table;
    bool bare = false;  // a table name alone, not a SELECT
    std::optional<QString> whereField;
    qint64 whereValue = 0;
    std::optional<QString> orderField;
    bool descending = false;
};

// UnsupportedSql for anything else.
RecordSource parseRecordSource(const QString& source);

struct Criterion {
    QString field;
    qint64 value = 0;
};
std::vector<Criterion> parseCriteria(const QString& criteria);

}  // namespace jet::detail
