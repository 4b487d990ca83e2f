/*
 * Checks which title and caption ids a message box gets for a kind and a button mask, and where
 * ShowMessageBox sends a call. The table cases are plain input and expected output. The dispatch
 * test works on state shared by the whole process (recorded messages, recorded answer, presenter),
 * so the order of its steps matters.
 */
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include "platform/box_case_name.h"

using namespace kalorvisto;

struct BoxCase {
  MsgKind kind;
  unsigned buttons;
  int title;
  // Compared as a whole vector, so order counts: a Yes/No/Cancel warning must give 1134, 1135,
  // 290.
  std::vector<int> captions;
};

class MessageBoxTextsTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxTextsTest, TitleAndCaptionsByKindAndButtons) {
  MessageBoxTexts t = ChooseMessageBoxTexts(GetParam().kind, GetParam().buttons);
  EXPECT_EQ(t.titleId, GetParam().title);
  EXPECT_EQ(t.captionIds, GetParam().captions);
}

INSTANTIATE_TEST_SUITE_P(Table, MessageBoxTextsTest, ::testing::Values(
    BoxCase{MsgKind::Warning, MbYes | MbNo, 1133, {1134, 1135}},
    BoxCase{MsgKind::Warning, MbOK | MbCancel, 1133, {1132, 290}},
    BoxCase{MsgKind::Warning, MbYes | MbNo | MbCancel, 1133, {1134, 1135, 290}},
    BoxCase{MsgKind::Warning, MbOK, 1133, {1132}},
    BoxCase{MsgKind::Error, MbOK, 724, {1132}},
    BoxCase{MsgKind::Error, MbYes | MbNo, 724, {1134, 1135}},
    BoxCase{MsgKind::Error, MbCancel, 724, {}},
    // An information box asking Yes/No is titled "Confirmation".
    BoxCase{MsgKind::Information, MbYes | MbNo, 1131, {1134, 1135}},
    BoxCase{MsgKind::Information, MbOK, 1136, {1132}},
    BoxCase{MsgKind::Information, MbCancel, 0, {}},
    BoxCase{MsgKind::Confirmation, MbYes | MbNo, 1131, {1134, 1135}},
    BoxCase{MsgKind::Confirmation, MbOK, 1131, {1132}},
    BoxCase{MsgKind::Custom, MbOK, 0, {}}),
    [](const auto& info) { return BoxCaseName(info.param.kind, info.param.buttons); });

TEST(MessageBoxDispatch, RecordsWithoutPresenterAndUsesAnInstalledOne) {
  // Messages left by earlier calls in this process would upset the count of 2 below.
  RecordedMessages().clear();
  SetRecordedAnswer(mrYes);
  EXPECT_EQ(ShowMessageBox("q", MsgKind::Confirmation, MbYes | MbNo), mrYes);
  // The recorded answer is still mrYes, but a box offering only OK must return mrOK.
  EXPECT_EQ(ShowMessageBox("e", MsgKind::Error, MbOK), mrOK);
  ASSERT_EQ(RecordedMessages().size(), 2u);
  SetMessageBoxPresenter([](const std::string&, MsgKind, unsigned) { return mrNo; });
  EXPECT_EQ(ShowMessageBox("q", MsgKind::Confirmation, MbYes | MbNo), mrNo);
  // Still 2, since a call answered by the presenter is not recorded.
  EXPECT_EQ(RecordedMessages().size(), 2u);
  SetMessageBoxPresenter(nullptr);
  SetRecordedAnswer(mrNo);
}
