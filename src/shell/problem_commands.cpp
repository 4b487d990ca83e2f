#include "shell/problem_commands.h"

#include <cstddef>
#include <stdexcept>

namespace kalorvisto {

const std::vector<ProblemCommandEntry>& ProblemCommands() {
  static const std::vector<ProblemCommandEntry> commands = {
#define KALORVISTO_COMMAND_ENTRY(name, kind) {ProblemCommand::name, CommandKind::kind, #name},
      KALORVISTO_PROBLEM_COMMANDS(KALORVISTO_COMMAND_ENTRY)
#undef KALORVISTO_COMMAND_ENTRY
  };
  return commands;
}

namespace {
const ProblemCommandEntry& EntryOf(ProblemCommand command) {
  const auto& commands = ProblemCommands();
  const auto i = static_cast<std::size_t>(command);
  // A number that names no command (a stored tag gone wrong) would run
  // unsettled: a fault of the program, not of the user.
  if (i >= commands.size()) throw std::logic_error("a command missing from the list of commands");
  return commands[i];
}
}  // namespace

CommandKind KindOf(ProblemCommand command) { return EntryOf(command).kind; }
}  // namespace kalorvisto
