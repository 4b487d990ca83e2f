#pragma once

// The name of a message box case in a table of tests: its kind and buttons.

#include <string>

#include "platform/message_box.h"

inline std::string BoxCaseName(kalorvisto::MsgKind kind, unsigned buttons) {
  using namespace kalorvisto;
  std::string name;
  switch (kind) {
    case MsgKind::Warning: name = "Warning"; break;
    case MsgKind::Error: name = "Error"; break;
    case MsgKind::Information: name = "Information"; break;
    case MsgKind::Confirmation: name = "Confirmation"; break;
    case MsgKind::Custom: name = "Custom"; break;
  }
  name += "_";
  if (buttons & MbYes) name += "Yes";
  if (buttons & MbNo) name += "No";
  if (buttons & MbOK) name += "OK";
  if (buttons & MbCancel) name += "Cancel";
  return name;
}
