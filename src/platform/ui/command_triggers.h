#pragma once
// A menu item or button that runs a command of the list
// (shell/problem_commands.h) names it: the tests of the settling find every
// trigger of a command by its name and walk it, so none is left out.
#include "shell/problem_commands.h"

class QObject;

namespace kalorvisto {

// The property that holds the command's number.
inline constexpr char kProblemCommandProperty[] = "problemCommand";

// Names the command `trigger` runs: the number of the command in the
// property kProblemCommandProperty.
void NameProblemCommand(QObject* trigger, ProblemCommand command);

}  // namespace kalorvisto
