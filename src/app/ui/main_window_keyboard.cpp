// The touch keyboard of the main window: shown and hidden by its button,
// zoomed by the spin button, kept at the lower right of the window, and its
// size and visibility in the settings.
#include "app/ui/main_window.h"

#include <QStatusBar>
#include <QWidget>

#include "platform/settings.h"
#include "platform/ui/touch_keyboard.h"
#include "shell/screen_format.h"

namespace kalorvisto {

void TMDIAppForm::ShowKeyboardAt(int width, int height) {
  TouchKeyboard1->resize(width, height);
  TouchKeyboard1->show();
  SpinButton1->show();
  TouchKeyboard1->raise();
  SpinButton1->raise();
  FormResize();
}

void TMDIAppForm::SpeedButton11Click() {
  TouchKeyBoardVisible = !TouchKeyBoardVisible;
  if (TouchKeyBoardVisible) {
    const KeyboardSize size = ZoomedKeyboardSize(ZoomFactorKeyBoard);
    ShowKeyboardAt(size.width, size.height);
  } else {
    TouchKeyboard1->hide();
    SpinButton1->hide();
  }
}

void TMDIAppForm::SpinButton1UpClick() {
  const KeyboardZoom z = ZoomKeyboardUp(ZoomFactorKeyBoard, {TouchKeyboard1->width(), TouchKeyboard1->height()},
                                        width(), height());
  ZoomFactorKeyBoard = z.zoom;
  TouchKeyboard1->resize(z.size.width, z.size.height);
  FormResize();
}

void TMDIAppForm::SpinButton1DownClick() {
  const KeyboardZoom z = ZoomKeyboardDown(ZoomFactorKeyBoard, {TouchKeyboard1->width(), TouchKeyboard1->height()},
                                          width(), height());
  ZoomFactorKeyBoard = z.zoom;
  TouchKeyboard1->resize(z.size.width, z.size.height);
  FormResize();
}

void TMDIAppForm::FormResize() {
  if (!TouchKeyboard1) return;
  const KeyboardPlace place = PlaceKeyboard({TouchKeyboard1->width(), TouchKeyboard1->height()}, width(), height(),
                                            statusBar()->height());
  TouchKeyboard1->move(place.left, place.top);
  SpinButton1->adjustSize();
  SpinButton1->move(place.left - SpinButton1->width() - 2, place.top);
}

void TMDIAppForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

void TMDIAppForm::LoadKeyboardSettings() {
  ZoomFactorKeyBoard = 1.0;
  TouchKeyBoardVisible = false;
  if (Settings().SubkeyExists(kSettingsRoot, "KeyboardAfmetingen")) {
    // A zoom that cannot be right (below 1, absurdly large, not a number)
    // gives the base size rather than a keyboard off the screen.
    ZoomFactorKeyBoard = ReadDoubleSettingInRange("KeyboardAfmetingen", "ZoomFactorKeyBoard", 1.0, 10.0, 1.0, 1.0);
    TouchKeyBoardVisible = ReadBoolSetting("KeyboardAfmetingen", "TouchKeyBoardVisible", false, false);
  }
  if (TouchKeyBoardVisible) {
    const KeyboardSize size = ZoomedKeyboardSize(ZoomFactorKeyBoard);
    ShowKeyboardAt(size.width, size.height);
  }
}

void TMDIAppForm::SaveKeyboardSettings() {
  WriteDoubleSetting("KeyboardAfmetingen", "ZoomFactorKeyBoard", ZoomFactorKeyBoard);
  WriteBoolSetting("KeyboardAfmetingen", "TouchKeyBoardVisible", TouchKeyBoardVisible);
}

}  // namespace kalorvisto
