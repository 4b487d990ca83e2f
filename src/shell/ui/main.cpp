// Kalorvisto: transient temperatures in constructions heated on their surfaces.
#include <QApplication>
#include <QLabel>

#include "shell/model.h"

int main(int argc, char** argv) {
  // The model exists before any window does.
  kalorvisto::StartUpModel();
  QApplication app(argc, argv);
  QApplication::setOrganizationName("Kalorvisto");
  QApplication::setApplicationName("Kalorvisto");
  QLabel label("Kalorvisto");
  label.show();
  return app.exec();
}
