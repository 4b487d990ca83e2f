#pragma once
// The two axis dialogs of the graph window: the limits of the left and
// bottom axis (or fitted to the data), and some properties of one axis with
// the plot's background colour and font. Both edit the plain plot model of
// a graph window; `refresh` shows the change on the plot.
#include <QDialog>
#include <QHash>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "graphs/graph_setup.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace kalorvisto {

class TFAxisLmtsDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TFAxisLmtsDlg(QWidget* parent = nullptr);
  // Texts and fields for the plot `which` of g.
  void Load(const GraphSetup& g, int which);
  // What OK does.
  void Apply(GraphSetup& g, int which);
  void Spin(QLineEdit* field, double delta);
  // Reads the limits of the fields in use as every form reads a number; a
  // field that holds no number is refused with its message (false).
  bool TakeLimits();

  QGroupBox *GroupBox1, *GroupBox2;
  QCheckBox *cbAutoY, *cbAutoX;
  QLineEdit *rseMaxY, *rseMinY, *rseMaxX, *rseMinX;
  QPushButton *OKBtn, *CancelBtn;

 private:
  void FollowChecks();
  void ApplyTexts();
  std::optional<double> FieldNumber(QLineEdit* field);
  void Show(QLineEdit* field, const std::string& text);
  QList<QWidget*> yFields_, xFields_;
  QHash<QLineEdit*, QString> shown_;  // what the dialog last wrote into each field
  double taken_[4] = {};             // min Y, max Y, min X, max X as read
};

class TFAxisPrptsDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TFAxisPrptsDlg(QWidget* parent = nullptr);
  // Starts on the bottom axis of the plot.
  void Load(PlotModel* plot, std::function<void()> refresh);
  void ChooseAxis(int index);

  QComboBox* AIndex;
  QLineEdit* ACaption;
  QSpinBox *TCount, *Mrgn;
  QCheckBox *TShow, *TLShow, *GShow, *Invrs;
  QPushButton *BGCBtn, *FontBtn, *CloseBtn;

 private:
  void ShowAxis();
  void Changed();
  void ApplyTexts();
  PlotModel* Plot = nullptr;
  PlotAxis* Axis = nullptr;
  std::function<void()> refresh_;
  bool loading_ = false;
  QLabel *captionLabel_, *ticksLabel_, *marginLabel_;
};

// The dialogs of the whole run (created at first use, or by the main window
// at start-up through CreateGraphDialogs).
TFAxisLmtsDlg& FAxisLmtsDlg();
TFAxisPrptsDlg& FAxisPrptsDlg();
void CreateGraphDialogs();

// Shows the limits dialog modally for plot `which`; true when OK changed it.
bool ShowAxisLimitsDialog(GraphSetup& g, int which);
void ShowAxisPropertiesDialog(PlotModel& plot, std::function<void()> refresh);

}  // namespace kalorvisto
