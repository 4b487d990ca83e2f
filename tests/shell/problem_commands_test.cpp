#include "shell/problem_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace kalorvisto {
namespace {

// Each command stands in the list once, at the place of its number, with its
// kind and its name; every kind has a command.
TEST(ProblemCommandListTest, NamesEachCommandOnceWithAKind) {
  std::vector<std::string> names;
  std::vector<CommandKind> kinds;
  const auto& commands = ProblemCommands();
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const ProblemCommandEntry& e = commands[i];
    EXPECT_EQ(static_cast<std::size_t>(e.command), i) << e.name;
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string(e.name)), 0) << e.name;
    names.emplace_back(e.name);
    kinds.push_back(e.kind);
    EXPECT_EQ(KindOf(e.command), e.kind) << e.name;
  }
  for (CommandKind k : {CommandKind::Reads, CommandKind::Writes, CommandKind::Calculates, CommandKind::Replaces,
                        CommandKind::Ends, CommandKind::ShowsFormInput})
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), k), kinds.end()) << static_cast<int>(k);
  EXPECT_STREQ(commands[static_cast<std::size_t>(ProblemCommand::ResultFigures)].name, "ResultFigures");
  EXPECT_EQ(KindOf(ProblemCommand::Graph), CommandKind::Calculates);
}

// A number that names no command (a tag gone wrong) is a fault of the
// program: it is refused, not run unsettled.
TEST(ProblemCommandListTest, ANumberOutsideTheListIsRefused) {
  const auto outside = static_cast<ProblemCommand>(ProblemCommands().size());
  EXPECT_THROW(KindOf(outside), std::logic_error);
  EXPECT_THROW(KindOf(static_cast<ProblemCommand>(-1)), std::logic_error);
}

}  // namespace
}  // namespace kalorvisto
