// The reason a window shows under "¡No se pudo …!": one Spanish sentence of ours for each kind of
// refusal of the database engine. Neither the engine's own text nor SQLite's reaches a window, and
// no reason holds the password.
#pragma once

#include <QString>

#include <exception>

namespace jet {
class Error;
}

QString failureReason(const jet::Error& error);
// An engine refusal by its kind; anything else as an unexpected error.
QString failureReason(const std::exception& error);
// A reason given as text: when it is the text of the engine refusal being handled, the sentence
// for that refusal; any other text of the window's own as it is.
QString failureReason(const QString& given);
