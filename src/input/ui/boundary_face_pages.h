#pragma once
// The 3D face pages of the boundary-conditions form: the virtual-edge switch
// with its explanatory picture, and the loaded part of the face shown (the
// corner fractions of a quadrilateral with copy arrows, the entire-surface
// switch and an indicative drawing; the polygon page; the load on the rest of
// the face). Values go into Model() as they are typed or left, and once more
// when the face is stored; the rules live in input/face_load_logic.h.
#include <QObject>
#include <QString>
#include <array>
#include <optional>

#include "input/face_load_logic.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QWidget;

namespace kalorvisto {

class TRandvoorwaarden;
class FaceFractionPicture;
class FaceExplanationPicture;

class BoundaryFacePages : public QObject {
  Q_OBJECT
 public:
  // Builds the pages into the form's Panel14 and Panel20.
  explicit BoundaryFacePages(TRandvoorwaarden* form);

  // The face shown changed or the form shows it again.
  void ShowFace(int face);
  // Stores what the pages hold for a face (edits typed but not yet left).
  void StoreFace(int face);
  // The shown face is a virtual edge: its course buttons do nothing.
  bool VirtualEdge() const;
  // The caption of the chosen temperature course (empty for a virtual edge).
  void CourseChosen(const QString& caption);
  void ApplyTexts();

  // The handlers, under the names of the program's design.
  void CheckBox3Click();
  void ShowFacePart(int face);
  void ShowLoadedPart();
  void ControleBrandOpp(int face);
  void PageControl1Change(int page);
  void LabeledEditChange(int index);  // 0..7: α1..α4, β1..β4
  // The edit of a corner fraction ended: text that holds no number is
  // refused and the fraction before the edit stays.
  void LabeledEditExit(int index);
  void CopyArrow(int arrow, bool leftHalf);  // 0 UpDown4, 1 UpDown1, 2 UpDown2, 3 UpDown3
  void CheckBox6Click();
  void Edit1Change();
  void Edit1Exit();
  void RadioGroup3Click(int item);
  void RestFieldExit(QLineEdit* edit);
  void PolygonCellChanged(int row, int column);

  // components
  QCheckBox* CheckBox3 = nullptr;  // virtual edge
  QLabel* LabelEffect12 = nullptr;
  FaceExplanationPicture* Image1 = nullptr;
  QLabel *Label38 = nullptr, *LabelEffect16 = nullptr, *Label45 = nullptr, *Label41 = nullptr, *Label42 = nullptr,
         *Label39 = nullptr, *Label40 = nullptr, *Label47 = nullptr, *Label48 = nullptr, *Label49 = nullptr,
         *Label43 = nullptr, *Label44 = nullptr, *Label46 = nullptr;
  FaceFractionPicture* Image6 = nullptr;  // what the fractions mean
  FaceFractionPicture* Image7 = nullptr;  // the indicative drawing
  // The polygon page's drawing: the polygon entered over the quadrilateral
  // that is loaded, and the note under it.
  QWidget* Image8 = nullptr;
  QLabel* Label50 = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QLineEdit* LabeledEdit[8] = {};  // LabeledEdit3..LabeledEdit10
  QToolButton* Arrow[4][2] = {};    // UpDown4, UpDown1, UpDown2, UpDown3: left, right half
  QCheckBox* CheckBox6 = nullptr;
  QTableWidget* StringGrid1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QGroupBox* Panel21 = nullptr;  // RadioGroup3
  QRadioButton* RestItem[3] = {};
  QFrame *Panel22 = nullptr, *Panel23 = nullptr;
  QLineEdit *MaskEdit27 = nullptr, *MaskEdit31 = nullptr, *MaskEdit29 = nullptr;

 private:
  int Face() const;
  // A corner fraction or polygon point as the edits show it.
  static QString FormatNumberText(double x);
  void ShowRestFields();
  void FillPolygonGrid(int face);

  TRandvoorwaarden* form_;
  FaceFractionPicture* polygonDrawing_ = nullptr;  // Image8
  bool showing_ = false;
  bool inCountExit_ = false;
  // The fraction a corner had when the user began to type in its edit: the
  // edit stores what it holds while typing, and a refusal gives this back.
  std::array<std::optional<double>, 8> fractionBeforeEdit_{};
  QString courseCaption_;
};

// Puts the face check of the open form into Links().
void RegisterBoundaryFaceLinks();

}  // namespace kalorvisto
