// The reason a window shows under "¡No se pudo …!": one Spanish sentence of ours for each kind of
// refusal of the database engine. Neither the engine's own text nor SQLite's reaches a window, and
// no reason holds the password.
#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace jet {
class Error;
}

QString failureReason(const jet::Error& error);
// An engine refusal by its kind; anything else as an unexpected error.
QString failureReason(const std::exception& error);

// Runs an action: the reason of its failure (failureReason), or none when it ran through. The one
// place that catches what the windows' database steps throw.
std::optional<QString> failureOf(const std::function<void()>& action);
// Runs a step whose failure is passed over: true when it ran through.
inline bool attempt(const std::function<void()>& step)
{
    return !failureOf(step);
}
