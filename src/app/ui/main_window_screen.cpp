// The main window at the screen format and pixel density in force: the
// screen-format command, the bars, menu font and glyphs scaled again, and a
// change of the pixel density.
#include "app/ui/main_window.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "app/ui/main_window_pictures.h"
#include "app/ui/screen_format_dialog.h"
#include "platform/ui/form_scaling.h"
#include "shell/model.h"
#include "shell/scaling.h"
#include "shell/screen_format.h"

namespace kalorvisto {

void TMDIAppForm::Aanpassenformaatschermen1Click() {
  // The window keeps its scale while the dialog is open (each scaling starts
  // from the design size, so nothing needs undoing first); OK scales it to
  // the new choice, Cancel leaves it as it was.
  OpenScreenFormatDialog(mdi_, [this] { ApplyScreenFormat(); });
}

void TMDIAppForm::RedrawHelpPicture() {
  const int side = static_cast<int>(std::lround(24 * AppliedScaleFactor(this)));
  Image2->setPixmap(HelpPicture(side, Model().ScreenState.CurrentDPI / double(DesignDPI)));
}

void TMDIAppForm::ApplyScreenFormat() {
  ScaleFormToScreen(this);
  AanpassenFontMenu();
  RescaleButtonGlyphs(this);
  RedrawHelpPicture();
  // Over the whole screen: maximized, so that its frame is the desktop's
  // business and the status area stays on the screen.
  if (isVisible())
    showMaximized();
  else if (const QScreen* screen = QGuiApplication::primaryScreen())
    resize(screen->availableGeometry().size());
}

void TMDIAppForm::NoteDpi() {
  const int dpi = EffectiveDpi(this);
  if (dpi != Model().ScreenState.CurrentDPI) FormAfterMonitorDpiChanged(dpi);
}

void TMDIAppForm::FormAfterMonitorDpiChanged(int newDpi) {
  Model().ScreenState.CurrentDPI = newDpi;
  Model().ScreenState.DPIChanged = true;
  RescaleButtonGlyphs(this);
  RedrawHelpPicture();
}

void TMDIAppForm::AanpassenFontMenu() {
  if (Model().ScreenState.HDPI_Aware) return;
  const ScreenScalingTyp& s = ScreenScaling();
  const double factor =
      (s.AutomatischeSchermVerhouding ? s.ScreenHeight : s.SchermHoogteVerhouding) / double(DesignScreenHeight);
  const MenuFont font = MenuFontFor(factor);
  QFont f(QString::fromStdString(font.family));
  f.setPointSize(std::max(6, font.pointSize));
  menuBar()->setFont(f);
  // The menus open as windows of their own: they take the font each.
  for (QMenu* menu : menuBar()->findChildren<QMenu*>()) menu->setFont(f);
  // The bar lays itself out again for the new font; the File menu's caption
  // needs no extra blank to make it do so, and keeps the one the language set.
}

}  // namespace kalorvisto
