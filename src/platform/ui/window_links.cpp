/*
 * Keeps the program's one table of entry points, built empty at first use, so every caller shares
 * it.
 */
#include "platform/ui/window_links.h"

namespace kalorvisto {

WindowLinks& Links() {
  static WindowLinks links;
  return links;
}

bool RunWindowCommand(ProblemCommand command, QWidget* caller, const std::function<void()>& body) {
  if (Links().runCommand) return Links().runCommand(command, caller, body);
  if (body) body();
  return true;
}

}  // namespace kalorvisto
