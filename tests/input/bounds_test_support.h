#pragma once
// What the tests of the layers, boundary-conditions and control-quantities
// input share: a new 1D problem in English with empty recorded messages (a
// question is answered No), and the texts of the messages shown since.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/settings.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto {

class InputTestBase : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetModel();
    Model().Is3D = false;
    NewProblem();
    ResetNumberText();
    ResetInMemorySettings();
    SetLanguage(false);
    RecordedMessages().clear();
    SetRecordedAnswer(mrNo);
  }
  static std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const RecordedMessage& r : RecordedMessages()) out.push_back(r.text);
    return out;
  }
};

}  // namespace kalorvisto
