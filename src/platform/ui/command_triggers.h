#pragma once
// A menu item or button that runs a command of the list
// (shell/problem_commands.h) names it: the tests of the settling find every
// trigger of a command by its name and walk it, so none is left out.
#include <optional>

#include "shell/problem_commands.h"

class QObject;

namespace kalorvisto {

// The property that holds the command's number.
inline constexpr char kProblemCommandProperty[] = "problemCommand";

// Names the command `trigger` runs.
void NameProblemCommand(QObject* trigger, ProblemCommand command);
// The command a trigger names, if any.
std::optional<ProblemCommand> ProblemCommandOf(const QObject* trigger);

}  // namespace kalorvisto
