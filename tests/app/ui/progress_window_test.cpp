// The progress window of a run beside the messages the run gives: the
// window stays on top, and a message during the run (a divergence, a
// temperature out of range) must still come in front of it.
#include "app/ui/progress_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "platform/message_box.h"
#include "platform/ui/qt_message_box.h"
#include "shell/model.h"

namespace kalorvisto {
namespace {

// The message box on screen, if one is.
QMessageBox* ShownBox() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
  return nullptr;
}

class ProgressWindowMessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetModel();
    InstallQtMessageBox();
  }
  void TearDown() override {
    relay.Close();
    QApplication::processEvents();
    SetMessageBoxPresenter({});
  }
  ProgressRelay relay{nullptr};
};

// What a box on screen looked like, taken while it is open.
struct BoxSeen {
  bool shown = false;
  bool staysOnTop = false;
  bool takesTheInput = false;
};

// Shows a message as the run does and answers it with OK once seen.
BoxSeen ShowAMessage() {
  BoxSeen seen;
  QTimer::singleShot(0, [&seen] {
    QMessageBox* box = ShownBox();
    if (!box) return;
    seen.shown = true;
    seen.staysOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    seen.takesTheInput = QApplication::activeModalWidget() == box;
    box->button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(ShowMessageBox("The calculation diverges", MsgKind::Error, MbOK), mrOK);
  return seen;
}

TEST_F(ProgressWindowMessageTest, AMessageDuringARunComesInFrontOfTheProgressWindow) {
  relay.Start().Step(0.3);
  ASSERT_TRUE(Voortgang);
  ASSERT_TRUE(Voortgang->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  const BoxSeen seen = ShowAMessage();
  ASSERT_TRUE(seen.shown);
  EXPECT_TRUE(seen.staysOnTop);
  EXPECT_TRUE(seen.takesTheInput);
  // The run goes on with its window after the message.
  EXPECT_TRUE(Voortgang);
}

TEST_F(ProgressWindowMessageTest, AMessageWithoutARunIsAnOrdinaryBox) {
  const BoxSeen seen = ShowAMessage();
  ASSERT_TRUE(seen.shown);
  EXPECT_FALSE(seen.staysOnTop);
  EXPECT_TRUE(seen.takesTheInput);
}

}  // namespace
}  // namespace kalorvisto
