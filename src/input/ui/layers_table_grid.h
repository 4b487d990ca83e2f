#pragma once
// One temperature-dependent table of the layers form: its title, the
// point-count field, the grid of (temperature, value) points and its picture
// and Eurocode buttons. The grid shows the table of the form's current layer
// with FormatNumber and stores what the user typed with TextToNumber; a cell
// left as shown keeps its value exactly, and a cell typed with text that
// reads as no number is refused and keeps its value.
#include <QWidget>
#include <utility>
#include <vector>

#include "input/layers_logic.h"
#include "platform/ui/count_spin_box.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kalorvisto {

// A number field of the layer input: it drops every character a number
// cannot hold while the user types.
QLineEdit* NumberField(QWidget* parent);

class LayerTableGrid : public QWidget {
  Q_OBJECT
 public:
  // valueDecimals: the decimals of the value column when a layer is shown.
  LayerTableGrid(LayerTableKind kind, int valueDecimals, QWidget* parent = nullptr);

  LayerTableKind Kind() const { return kind_; }
  // The layer the grid works on.
  void SetLayer(int L) { layer_ = L; }

  // Title, count label, hints and the header texts.
  void SetTexts(const QString& title, const QString& titleHint, const QString& countHint, const QString& gridHint,
                const QString& valueHeader);
  // The headers and "  1" in column 0 of row 1 (at every activation).
  void SetHeaders();

  // Shows the model's table of the current layer (count field and rows).
  void ShowTable();
  // Shows these points with the given formats and makes their number the
  // count, then stores the grid (the Eurocode fill and the material file).
  void ShowPoints(const std::vector<TablePair>& points, int tWidth, int tDecimals, int vWidth, int vDecimals);
  // The cells of rows 1..count into the model.
  void StoreTable();
  // The cells of rows 1..n as text pairs: a cell the user has not edited
  // gives the value it shows with every digit, not its rounded text.
  std::vector<std::pair<std::string, std::string>> Cells(int n) const;
  // The point count the field shows.
  int CountFieldValue() const;
  // A count the program sets (a table filled from the Eurocode dialog or a
  // material file): taken without a question, as the user asked for the
  // change that brings it; the points above it stay in the model.
  void SetCountQuietly(int n);

  // Enable False: the table of a radiation-only cavity, which the
  // calculation does not use. It is off: disabled, shown as one empty row,
  // and it stores nothing, so that the layer keeps the points it holds and
  // shows them again when the table is enabled.
  void EnableTable(bool enable);
  void ClearRowOne();

  CountSpinBox* CountField() const { return count_; }
  QTableWidget* Grid() const { return grid_; }
  QPushButton* PictureButton() const { return picture_; }
  QPushButton* EurocodeButton() const { return eurocode_; }

 signals:
  void pictureClicked();
  void eurocodeClicked();

 private:
  // A count typed in range: lowering it asks first when it drops points
  // that hold data.
  void OnCountChanged(int n);
  void OnCellChanged(int row, int column);
  void UpdatePictureButton();
  void SetRows(int n);
  void ShowOff();

  LayerTableKind kind_;
  int valueDecimals_;
  int layer_ = 1;
  bool updating_ = false;
  bool off_ = false;
  QString valueHeader_;
  QLabel* title_ = nullptr;
  QLabel* countLabel_ = nullptr;
  CountSpinBox* count_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QPushButton* picture_ = nullptr;
  QPushButton* eurocode_ = nullptr;
};

}  // namespace kalorvisto
