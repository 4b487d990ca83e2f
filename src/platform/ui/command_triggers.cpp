/*
 * Stores the command as a plain int property, so a reader converts the number back.
 */
#include "platform/ui/command_triggers.h"

#include <QObject>
#include <QVariant>

namespace kalorvisto {

void NameProblemCommand(QObject* trigger, ProblemCommand command) {
  trigger->setProperty(kProblemCommandProperty, static_cast<int>(command));
}

}  // namespace kalorvisto
