// The updater timer's rules: the time of the last updater start, kept in "Parchex.log" beside the
// module, and the start of "Parchex.exe" when more than 24 hour boundaries have passed.
#pragma once

#include <QDateTime>
#include <QString>

namespace updater {

inline constexpr const char* kDefaultTime = "01/01/2011 12:00";

// The first line of the log in the folder (leerultimaact), or the default time when the log is
// missing, empty or unreadable.
QString readLastStart(const QString& moduleFolder);

// "dd/MMM/yyyy hh:mm" with the month's abbreviation in the system's language.
QString formatTime(const QDateTime& time);

// Whether a start is due at `now` after the start recorded as `last`: more than 24 hour
// boundaries between them. A text that reads as no date makes the start due.
bool isDue(const QString& last, const QDateTime& now);

// One tick at `now`: when due, records the time in `ultimaact` and the log (written whole or not
// at all), makes the folder current and starts "Parchex.exe" from it, hidden. Every failure is
// passed over. Returns whether a start was due.
bool tick(QString& ultimaact, const QString& moduleFolder, const QDateTime& now);

}  // namespace updater
