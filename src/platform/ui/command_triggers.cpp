#include "platform/ui/command_triggers.h"

#include <QObject>
#include <QVariant>

namespace kalorvisto {

void NameProblemCommand(QObject* trigger, ProblemCommand command) {
  trigger->setProperty(kProblemCommandProperty, static_cast<int>(command));
}

std::optional<ProblemCommand> ProblemCommandOf(const QObject* trigger) {
  const QVariant tagged = trigger ? trigger->property(kProblemCommandProperty) : QVariant();
  if (!tagged.isValid()) return std::nullopt;
  return static_cast<ProblemCommand>(tagged.toInt());
}

}  // namespace kalorvisto
