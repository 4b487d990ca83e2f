#include "model3d/ui/category_wizard.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "input/field_value.h"
#include "model3d/model3d_input.h"
#include "model3d/ui/geometry3d_form.h"
#include "model3d/ui/model_form_pieces.h"
#include "model3d/ui/node_panel.h"
#include "model3d/ui/node_table_model.h"
#include "model3d/ui/volume_picture.h"
#include "platform/ui/command_triggers.h"
#include "platform/message_box.h"
#include "platform/ui/count_spin_box.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/window_links.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto {

QPointer<TGeneratieCategorien> GeneratieCategorien;

namespace {
QString T(int id) { return QString::fromStdString(LoadTextTableEntry(id)); }
TData3D& D3() { return Model().Data3D; }
QString Num4(double x) { return QString::fromStdString(FormatNumber(x, 8, 8, 4)).trimmed(); }
// A number as the wizard wrote it before the other decimal separator was
// chosen.
QString WithTheOtherSeparator(QString text) {
  for (QChar& ch : text)
    if (ch == '.' || ch == ',') ch = ch == '.' ? ',' : '.';
  return text;
}
// A number of the wizard as its cell or field shows it: the value it stands
// for while the text is the one the wizard wrote (rounded to four decimals,
// so that what the user did not edit keeps every digit), else the number
// typed; nothing for typed text that holds no number. An emptied cell holds 0.
// Text the wizard wrote before the separator was switched is still its own.
std::optional<double> Shown(const QString& text, double stored, bool emptyIsZero) {
  if (text == Num4(stored) || text == WithTheOtherSeparator(Num4(stored))) return stored;
  if (emptyIsZero) return form3d::TypedCellNumber(text);
  return FieldValue(text.toStdString());
}
double Cell(const QTableWidget* t, int r, int c, double stored) {
  const QTableWidgetItem* it = t->item(r, c);
  // Text refused is never stored: its cell shows the value kept again.
  return it ? Shown(it->text(), stored, true).value_or(stored) : 0.0;
}
double& Coordinate(VectorType& p, int c) { return c == 0 ? p.x : c == 1 ? p.y : p.z; }
int BoxNumber(const QComboBox* box) { return LeadingWholeNumber(box->currentText().toStdString()); }
QColor ColourOfCategory(int c) {
  const TData3D& d = D3();
  if (c < 1 || c > static_cast<int>(d.CategorieKleuren.size())) return Qt::white;
  const TColor k = d.CategorieKleuren[c - 1];
  return QColor(k & 0xff, (k >> 8) & 0xff, (k >> 16) & 0xff);
}
void Swatch(QFrame* f, int c) {
  f->setStyleSheet(QString("background: %1; border: 1px solid black").arg(ColourOfCategory(c).name()));
}
}  // namespace

void TGeneratieCategorien::SetGenerationTexts() {
  texts_.SayAgain();
  FitCornerTables();
}

void TGeneratieCategorien::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // A language switched while the wizard is open: every caption anew.
  if (event->type() == QEvent::LanguageChange && built_) {
    SetGenerationTexts();
    FormActivate();
    // The other language's captions may want more room than the wizard
    // was opened with: it grows to its panels, within the workspace, so
    // that nothing hides behind a sideways scroll bar.
    GrowToItsPanels();
  }
}

// ---- creation --------------------------------------------------------------------------------

TGeneratieCategorien::TGeneratieCategorien(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  updating_ = true;
  auto* outer = new QVBoxLayout(this);
  // The panels scroll, whole, above OK and Cancel on a workspace too low
  // for them (a low screen, a large screen format): no button ever lies over
  // a table.
  auto* body = new QWidget(this);
  auto* inner = new QVBoxLayout(body);
  inner->setContentsMargins(0, 0, 0, 0);
  // Every caption is set as it is made and again when the language is
  // switched (SetGenerationTexts).
  BuildHeading(inner);
  auto* grid = new QGridLayout;
  grid->addWidget(BuildLayerPanel(), 0, 0);
  grid->addWidget(BuildEightPointPanel(), 0, 1);
  grid->addWidget(BuildSeriesPanel(), 1, 0);
  grid->addWidget(BuildCylinderPanel(), 1, 1);
  inner->addLayout(grid, 1);
  BuildBottomRow(inner);
  scroll_ = NewFormScrollArea(this, body);
  outer->addWidget(scroll_, 1);
  BuildButtonRow(outer);
  texts_.Say([this] {
    setWindowTitle(T(816));
    for (VolumePicture* picture : {Image1, Image2}) picture->ApplyTexts();
  });
  FitCornerTables();
  ShowTheVolumesOfTheModel();
  ConnectVolumeEditing();
  ConnectButtons();
  StartTimers();
  AddEscape();
  FormActivate();
  opened_ = TakeCategoryWizardState(D3());
  openedProblem_ = Model().ProblemSerial;
  built_ = true;
}

void TGeneratieCategorien::ShowTheVolumesOfTheModel() {
  TData3D& d = D3();
  // The category boxes: 1..NCategorien.
  for (QComboBox* box : {ComboBox1, ComboBox2, ComboBox3, ComboBox4}) {
    for (int c = 1; c <= std::max(1, d.NCategorien); ++c) box->addItem(QString::number(c));
    box->setCurrentText("1");
  }
  if (d.KeuzeCatagorie >= 1 && d.KeuzeCatagorie <= d.NCategorien) ComboBox1->setCurrentText(QString::number(d.KeuzeCatagorie));

  // The volume arrays match their counts.
  d.NVolumes8Point = std::clamp(d.NVolumes8Point, 0, 25);
  d.NVolumesCilinder = std::clamp(d.NVolumesCilinder, 0, 25);
  d.NVolumesLagen = std::clamp(d.NVolumesLagen, 0, 25);
  d.IndexVolumes8Point = d.IndexVolumeCilinder = d.IndexVolumesLagen = 0;
  SpinEdit1->setValue(d.NVolumes8Point);
  SpinEdit2->setValue(d.NVolumesCilinder);
  SpinEdit3->setValue(d.NVolumesLagen);
  updating_ = false;
  SpinEdit1Change();
  SpinEdit2Change();
  SpinEdit3Change();
  Label2->setText(QString::number(static_cast<long long>(d.NX) * d.NY * d.NZ));
  d.LagenGeneren = d.Volume8PuntenGeneren = d.CilinderGeneren = d.AllesTegelijkGenereren = false;
  ChooseCategory(ComboBox2, BoxNumber(ComboBox2));
}

void TGeneratieCategorien::ConnectVolumeEditing() {
  connect(SpinEdit1, &QSpinBox::valueChanged, this, [this] { SpinEdit1Change(); });
  connect(SpinEdit2, &QSpinBox::valueChanged, this, [this] { SpinEdit2Change(); });
  connect(SpinEdit3, &QSpinBox::valueChanged, this, [this] { SpinEdit3Change(); });
  connect(TabControl1, &QTabBar::currentChanged, this, [this](int) {
    if (updating_) return;
    StoreEightPoint();
    ShowEightPoint();
  });
  connect(TabControl2, &QTabBar::currentChanged, this, [this](int) {
    if (updating_) return;
    StoreCylinder();
    ShowCylinder();
  });
  connect(TabControl3, &QTabBar::currentChanged, this, [this](int) {
    if (updating_) return;
    StoreLayer();
    ShowLayer();
  });
  // Leaving a table stores it: every edit of a cell does so at once, unless
  // the cell holds text that reads as no number.
  connect(StringGrid1, &QTableWidget::cellChanged, this, [this](int r, int c) {
    if (!updating_ && CellTaken(StringGrid1, r, c)) StoreEightPoint();
  });
  connect(StringGrid2, &QTableWidget::cellChanged, this, [this](int r, int c) {
    if (!updating_ && CellTaken(StringGrid2, r, c)) StoreCylinder();
  });
  connect(StringGrid3, &QTableWidget::cellChanged, this, [this](int r, int c) {
    if (!updating_ && CellTaken(StringGrid3, r, c)) StoreLayer();
  });
  for (QRadioButton* r : RadioGroup1)
    connect(r, &QRadioButton::clicked, this, [this] {
      if (!updating_) StoreLayer();
    });
  connect(Edit2, &QLineEdit::editingFinished, this, [this] {
    if (!updating_ && RadiusTaken()) StoreCylinder();
  });
  connect(Edit1, &QLineEdit::textChanged, this, [this] { BitBtn4->setEnabled(!Edit1->text().isEmpty()); });
  for (QComboBox* box : {ComboBox1, ComboBox2, ComboBox3, ComboBox4})
    connect(box, &QComboBox::currentTextChanged, this, [this, box] {
      if (!updating_) ChooseCategory(box, BoxNumber(box));
    });
}

void TGeneratieCategorien::ConnectButtons() {
  connect(BitBtn1, &QPushButton::clicked, this, &TGeneratieCategorien::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TGeneratieCategorien::BitBtn2Click);
  connect(BitBtn3, &QPushButton::clicked, this, [] {
    if (Links().showHelp) Links().showHelp(540);
  });
  connect(BitBtn5, &QPushButton::clicked, this, &TGeneratieCategorien::BitBtn5Click);
  connect(BitBtn6, &QPushButton::clicked, this, &TGeneratieCategorien::BitBtn6Click);
  connect(BitBtn7, &QPushButton::clicked, this, &TGeneratieCategorien::BitBtn7Click);
  connect(BitBtn8, &QPushButton::clicked, this, &TGeneratieCategorien::BitBtn8Click);
  connect(BitBtn10, &QPushButton::clicked, this, &TGeneratieCategorien::BitBtn10Click);
  connect(BitBtn4, &QPushButton::clicked, this, &TGeneratieCategorien::BitBtn4Click);
  connect(BitBtn11, &QPushButton::clicked, this, &TGeneratieCategorien::BitBtn11Click);
  connect(BitBtn12, &QPushButton::clicked, this, &TGeneratieCategorien::BitBtn12Click);
  // A mouse press on a generate button makes its click a single-kind run.
  // Each carries its glyph from the start: the blinking only moves it, and
  // the button keeps its size.
  // Each generation shows the mesh it made in the 3D view (ShowGenerationPlot).
  for (QPushButton* b : {BitBtn7, BitBtn8, BitBtn10, BitBtn4, BitBtn12})
    NameProblemCommand(b, ProblemCommand::ModelFormGeneratedGrid);
  for (QPushButton* b : {BitBtn7, BitBtn8, BitBtn10, BitBtn4}) {
    b->installEventFilter(this);
    b->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  }
  // A click on a picture stops its alternation, the next starts it again.
  Image1->clicked = [this] { AnimatiePlaatje = !AnimatiePlaatje; };
  Image2->clicked = [this] { AnimatiePlaatje = !AnimatiePlaatje; };
}

void TGeneratieCategorien::StartTimers() {
  Timer1 = new QTimer(this);
  Timer1->setInterval(2000);
  connect(Timer1, &QTimer::timeout, this, &TGeneratieCategorien::Timer1Timer);
  Timer1->start();
  Timer2 = new QTimer(this);
  Timer2->setInterval(500);
  connect(Timer2, &QTimer::timeout, this, &TGeneratieCategorien::Timer2Timer);
  Timer2->start();
  // The series runs once its list edit holds text.
  BitBtn4->setEnabled(false);
}

void TGeneratieCategorien::AddEscape() {
  // Escape is Cancel.
  auto* escape = new QAction(this);
  escape->setShortcut(Qt::Key_Escape);
  escape->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QAction::triggered, this, &TGeneratieCategorien::BitBtn2Click);
  addAction(escape);
}

TGeneratieCategorien::~TGeneratieCategorien() {
  if (GeneratieCategorien == this) GeneratieCategorien = nullptr;
}

bool TGeneratieCategorien::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) D3().AllesTegelijkGenereren = false;
  return QWidget::eventFilter(watched, event);
}

void TGeneratieCategorien::closeEvent(QCloseEvent* event) {
  // OK has stored the tables; every way of closing leaves a count, a cell
  // or a radius still being typed untaken, also when the model form closes
  // the wizard and then gives the model back.
  updating_ = true;
  ended_ = true;  // nothing more to say about what was typed
  DropCellEditorsAndFocus(this);
  // Cancel, Escape and the close box give the wizard's data back as it
  // opened, the categories its runs gave the nodes with them. Closed with
  // its model form, the wizard leaves the data to that form's OK or Cancel.
  if (!accepted_ && !withItsForm_ && Model().ProblemSerial == openedProblem_) {
    RestoreCategoryWizardState(D3(), opened_);
    RefreshNodeTable();
  }
  // The view that shows the generation goes with the wizard.
  if (Links().close3DView) Links().close3DView();
  QWidget::closeEvent(event);
}

void TGeneratieCategorien::FormActivate() {
  ShowInTheSeparatorChosen();
  const TData3D& d = D3();
  Label5->setText(ComboBox1->currentText());
  Swatch(Shape1, BoxNumber(ComboBox1));
  EnablePanels();
  // The lower bounds stand beside the upper ones: in the same number format
  // and separator, or the pair reads as two kinds of number.
  const QString origin = QString::fromStdString(FormatNumber(0.0, 8, 8, 3)).trimmed();
  Label20->setText("XMin = " + origin + " [m]");
  Label21->setText("YMin = " + origin + " [m]");
  Label22->setText("ZMin = " + origin + " [m]");
  Label17->setText("XMax = " + QString::fromStdString(FormatNumber(d.MaxXCoord, 8, 8, 3)).trimmed() + " [m]");
  Label18->setText("YMax = " + QString::fromStdString(FormatNumber(d.MaxYCoord, 8, 8, 3)).trimmed() + " [m]");
  Label19->setText("ZMax = " + QString::fromStdString(FormatNumber(d.MaxZCoord, 8, 8, 3)).trimmed() + " [m]");
}

void TGeneratieCategorien::ShowInTheSeparatorChosen() {
  // A number the wizard wrote goes over to the separator now chosen; what
  // the user typed stays as typed.
  const bool was = updating_;
  updating_ = true;
  for (QTableWidget* t : {StringGrid1, StringGrid2, StringGrid3})
    for (int r = 0; r < t->rowCount(); ++r)
      for (int c = 0; c < t->columnCount(); ++c) {
        // A cell of no volume (a table greyed) shows 0.
        QTableWidgetItem* item = t->item(r, c);
        const double* stored = StoredOfCell(t, r, c);
        const double value = stored ? *stored : 0.0;
        if (item && item->text() == WithTheOtherSeparator(Num4(value))) item->setText(Num4(value));
      }
  const TData3D& d = D3();
  const int v = d.IndexVolumeCilinder;
  const double radius = v >= 0 && v < d.NVolumesCilinder ? d.CilinderVorm.Straal[v] : 0.0;
  if (Edit2->text() == WithTheOtherSeparator(Num4(radius)) && Edit2->text() != Num4(radius)) {
    const QSignalBlocker quiet(Edit2);
    Edit2->setText(Num4(radius));
  }
  updating_ = was;
}

void TGeneratieCategorien::EnablePanels() {
  const TData3D& d = D3();
  auto enable = [](std::initializer_list<QWidget*> ws, bool on) {
    for (QWidget* w : ws) w->setEnabled(on);
  };
  enable({BitBtn7, StringGrid1, BitBtn5, BitBtn6, ComboBox1}, d.NVolumes8Point > 0);
  enable({BitBtn8, StringGrid2, Edit2, ComboBox3}, d.NVolumesCilinder > 0);
  enable({StringGrid3, BitBtn10, ComboBox4, RadioGroup1[0], RadioGroup1[1], RadioGroup1[2]}, d.NVolumesLagen > 0);
  if (d.NVolumesLagen == 0) RadioGroup1[2]->setChecked(true);
  for (QTableWidget* t : {StringGrid1, StringGrid2, StringGrid3}) {
    const bool on = t->isEnabled();
    for (int r = 0; r < t->rowCount(); ++r)
      for (int c = 0; c < t->columnCount(); ++c)
        if (QTableWidgetItem* it = t->item(r, c)) it->setForeground(on ? Qt::black : QColor(0xC0, 0xC0, 0xC0));
  }
}

// ---- counts ----------------------------------------------------------------------------------

bool TGeneratieCategorien::LeavingForCancel(QSpinBox* count, int stored) {
  // A press on Cancel or on the wizard's own window frame (its close box)
  // takes the focus before the close comes: the typing has not ended yet.
  // The count is neither taken nor asked about; the field keeps what was
  // typed and gets the focus back, so that a close drops it and a press
  // that comes to nothing (a move of the window) lets the typing go on.
  QWidget* now = QApplication::focusWidget();
  if (!now || (now != BitBtn2 && now != parentWidget())) return false;
  QLineEdit* edit = count->findChild<QLineEdit*>();
  const QString typed = edit ? edit->text() : QString();
  {
    const QSignalBlocker b(count);
    count->setValue(stored);
    if (edit) edit->setText(typed);
  }
  QTimer::singleShot(0, count, [count] { count->setFocus(Qt::OtherFocusReason); });
  return true;
}

namespace {
bool Filled(const VectorType& v) { return v.x != 0.0 || v.y != 0.0 || v.z != 0.0; }

// A lower volume count that drops volumes holding data is asked first;
// false when the user keeps them.
bool MayDropVolumes(int count, int now, const std::function<bool(int)>& holdsData) {
  bool data = false;
  for (int v = std::max(count, 0); v < now && !data; ++v) data = holdsData(v);
  if (!data) return true;
  return ShowMessageBox(LoadTextTableEntry(9773) + std::to_string(count) + LoadTextTableEntry(9774) +
                            LoadTextTableEntry(9677),
                        MsgKind::Warning, MbYes | MbNo) == mrYes;
}

void RemakeTabs(QTabBar* bar, int n) {
  while (bar->count() > 0) bar->removeTab(0);
  for (int v = 1; v <= n; ++v) bar->addTab("Volume " + QString::number(v));
}
}  // namespace

void TGeneratieCategorien::SpinEdit1Change() {
  if (updating_) return;
  TData3D& d = D3();
  if (LeavingForCancel(SpinEdit1, d.NVolumes8Point)) return;
  const int count = std::clamp(SpinEdit1->value(), 0, 25);
  if (!MayDropVolumes(count, d.NVolumes8Point, [&d](int v) {
        if (v >= static_cast<int>(d.PrismaVorm.size())) return false;
        for (const VectorType& p : d.PrismaVorm[v])
          if (Filled(p)) return true;
        return false;
      })) {
    const QSignalBlocker b(SpinEdit1);
    SpinEdit1->setValue(d.NVolumes8Point);
    return;
  }
  const bool was = updating_;
  updating_ = true;
  d.NVolumes8Point = count;
  d.PrismaVorm.resize(d.NVolumes8Point);
  d.PrismaVormCategorie.resize(d.NVolumes8Point, 1);
  RemakeTabs(TabControl1, d.NVolumes8Point);
  d.IndexVolumes8Point = 0;
  updating_ = was;
  ShowEightPoint();
  EnablePanels();
}

void TGeneratieCategorien::SpinEdit2Change() {
  if (updating_) return;
  TData3D& d = D3();
  if (LeavingForCancel(SpinEdit2, d.NVolumesCilinder)) return;
  const int count = std::clamp(SpinEdit2->value(), 0, 25);
  if (!MayDropVolumes(count, d.NVolumesCilinder, [&d](int v) {
        const auto& c = d.CilinderVorm;
        const bool ends = v < static_cast<int>(c.Coordinaten.size()) &&
                          (Filled(c.Coordinaten[v][0]) || Filled(c.Coordinaten[v][1]));
        return ends || (v < static_cast<int>(c.Straal.size()) && c.Straal[v] != 0.0);
      })) {
    const QSignalBlocker b(SpinEdit2);
    SpinEdit2->setValue(d.NVolumesCilinder);
    return;
  }
  updating_ = true;
  d.NVolumesCilinder = count;
  d.CilinderVorm.Coordinaten.resize(d.NVolumesCilinder);
  d.CilinderVorm.Straal.resize(d.NVolumesCilinder, 0.0);
  d.CilinderCategorie.resize(d.NVolumesCilinder, 1);
  RemakeTabs(TabControl2, d.NVolumesCilinder);
  d.IndexVolumeCilinder = 0;
  updating_ = false;
  ShowCylinder();
  EnablePanels();
}

void TGeneratieCategorien::SpinEdit3Change() {
  if (updating_) return;
  TData3D& d = D3();
  if (LeavingForCancel(SpinEdit3, d.NVolumesLagen)) return;
  const int count = std::clamp(SpinEdit3->value(), 0, 25);
  if (!MayDropVolumes(count, d.NVolumesLagen, [&d](int v) {
        const auto& l = d.LagenVorm;
        return (v < static_cast<int>(l.LaagsteWaarde.size()) && l.LaagsteWaarde[v] != 0.0) ||
               (v < static_cast<int>(l.HoogsteWaarde.size()) && l.HoogsteWaarde[v] != 0.0);
      })) {
    const QSignalBlocker b(SpinEdit3);
    SpinEdit3->setValue(d.NVolumesLagen);
    return;
  }
  updating_ = true;
  d.NVolumesLagen = count;
  d.LagenVorm.Richting.resize(d.NVolumesLagen, 2);
  d.LagenVorm.LaagsteWaarde.resize(d.NVolumesLagen, 0.0);
  d.LagenVorm.HoogsteWaarde.resize(d.NVolumesLagen, 0.0);
  d.LagenVormCategorie.resize(d.NVolumesLagen, 1);
  RemakeTabs(TabControl3, d.NVolumesLagen);
  d.IndexVolumesLagen = 0;
  updating_ = false;
  ShowLayer();
  EnablePanels();
}

// ---- per-volume editing ----------------------------------------------------------------------

void TGeneratieCategorien::FillTable(QTableWidget* t, int rows, const VectorType* points) {
  const bool was = updating_;
  updating_ = true;
  for (int r = 0; r < rows; ++r) {
    const VectorType p = points ? points[r] : VectorType{};
    const double v[3] = {p.x, p.y, p.z};
    for (int c = 0; c < 3; ++c) t->setItem(r, c, new QTableWidgetItem(Num4(v[c])));
  }
  updating_ = was;
}

void TGeneratieCategorien::ReadTable(QTableWidget* t, int rows, VectorType* points) const {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < 3; ++c) Coordinate(points[r], c) = Cell(t, r, c, Coordinate(points[r], c));
}

double* TGeneratieCategorien::StoredOfCell(const QTableWidget* t, int row, int column) {
  TData3D& d = D3();
  if (column < 0 || column > 2 || row < 0) return nullptr;
  if (t == StringGrid1) {
    const int v = d.IndexVolumes8Point;
    if (v < 0 || v >= d.NVolumes8Point || row >= 8) return nullptr;
    return &Coordinate(d.PrismaVorm[v][row + 1], column);
  }
  if (t == StringGrid2) {
    const int v = d.IndexVolumeCilinder;
    if (v < 0 || v >= d.NVolumesCilinder || row >= 2) return nullptr;
    return &Coordinate(d.CilinderVorm.Coordinaten[v][row], column);
  }
  if (t == StringGrid3) {
    const int v = d.IndexVolumesLagen;
    if (v < 0 || v >= d.NVolumesLagen || row > 0 || column > 1) return nullptr;
    return column == 0 ? &d.LagenVorm.LaagsteWaarde[v] : &d.LagenVorm.HoogsteWaarde[v];
  }
  return nullptr;
}

bool TGeneratieCategorien::CellTaken(QTableWidget* t, int row, int column) {
  QTableWidgetItem* item = t->item(row, column);
  const double* stored = StoredOfCell(t, row, column);
  if (!item || !stored) return true;
  const QString typed = item->text();
  if (Shown(typed, *stored, true)) return true;
  // Refused as every cell refuses it, its letters not dropped unseen: the
  // cell shows the value the volume keeps again, and the message follows
  // once the edit has ended.
  const bool was = updating_;
  updating_ = true;
  item->setText(Num4(*stored));
  updating_ = was;
  form3d::LaterUnlessEnded(this, ended_, [text = typed.toStdString()] { RefuseNoNumber(text); });
  return false;
}

bool TGeneratieCategorien::RadiusTaken() {
  TData3D& d = D3();
  const int v = d.IndexVolumeCilinder;
  if (v < 0 || v >= d.NVolumesCilinder) return true;
  const QString typed = Edit2->text();
  if (Shown(typed, d.CilinderVorm.Straal[v], false)) return true;
  // The field shows the radius kept before the message takes the focus,
  // so that the message ends no edit a second time.
  {
    const QSignalBlocker block(Edit2);
    Edit2->setText(Num4(d.CilinderVorm.Straal[v]));
  }
  RefuseNoNumber(typed.toStdString());
  return false;
}

void TGeneratieCategorien::StoreEightPoint() {
  TData3D& d = D3();
  const int v = d.IndexVolumes8Point;
  if (v < 0 || v >= d.NVolumes8Point) return;
  ReadTable(StringGrid1, 8, &d.PrismaVorm[v][1]);
  d.PrismaVormCategorie[v] = static_cast<uint8_t>(std::clamp(BoxNumber(ComboBox1), 0, 255));
}

void TGeneratieCategorien::ShowEightPoint() {
  TData3D& d = D3();
  d.IndexVolumes8Point = std::max(0, TabControl1->currentIndex());
  const int v = d.IndexVolumes8Point;
  if (v >= d.NVolumes8Point) {
    FillTable(StringGrid1, 8, nullptr);
    return;
  }
  if (d.PrismaVormCategorie[v] == 0) d.PrismaVormCategorie[v] = 1;
  FillTable(StringGrid1, 8, &d.PrismaVorm[v][1]);
  ChooseCategory(ComboBox1, d.PrismaVormCategorie[v]);
}

void TGeneratieCategorien::StoreCylinder() {
  TData3D& d = D3();
  const int v = d.IndexVolumeCilinder;
  if (v < 0 || v >= d.NVolumesCilinder) return;
  ReadTable(StringGrid2, 2, d.CilinderVorm.Coordinaten[v].data());
  // A radius that holds no number stays as it was (its field's exit says so).
  double& radius = d.CilinderVorm.Straal[v];
  radius = Shown(Edit2->text(), radius, false).value_or(radius);
  d.CilinderCategorie[v] = static_cast<uint8_t>(std::clamp(BoxNumber(ComboBox3), 1, 255));
}

void TGeneratieCategorien::ShowCylinder() {
  TData3D& d = D3();
  d.IndexVolumeCilinder = std::max(0, TabControl2->currentIndex());
  const int v = d.IndexVolumeCilinder;
  const bool was = updating_;
  updating_ = true;
  if (v >= d.NVolumesCilinder) {
    FillTable(StringGrid2, 2, nullptr);
    Edit2->setText(Num4(0));
  } else {
    int c = std::clamp<int>(d.CilinderCategorie[v], 1, std::max(1, d.NCategorien));
    d.CilinderCategorie[v] = static_cast<uint8_t>(c);
    FillTable(StringGrid2, 2, d.CilinderVorm.Coordinaten[v].data());
    Edit2->setText(Num4(d.CilinderVorm.Straal[v]));
    updating_ = was;
    ChooseCategory(ComboBox3, c);
  }
  updating_ = was;
}

void TGeneratieCategorien::StoreLayer() {
  TData3D& d = D3();
  const int v = d.IndexVolumesLagen;
  if (v < 0 || v >= d.NVolumesLagen) return;
  d.LagenVorm.LaagsteWaarde[v] = Cell(StringGrid3, 0, 0, d.LagenVorm.LaagsteWaarde[v]);
  d.LagenVorm.HoogsteWaarde[v] = Cell(StringGrid3, 0, 1, d.LagenVorm.HoogsteWaarde[v]);
  for (int a = 0; a < 3; ++a)
    if (RadioGroup1[a]->isChecked()) d.LagenVorm.Richting[v] = a;
  d.LagenVormCategorie[v] = static_cast<uint8_t>(std::clamp(BoxNumber(ComboBox4), 1, 255));
}

void TGeneratieCategorien::ShowLayer() {
  TData3D& d = D3();
  d.IndexVolumesLagen = std::max(0, TabControl3->currentIndex());
  const int v = d.IndexVolumesLagen;
  const bool was = updating_;
  updating_ = true;
  double lo = 0, hi = 0;
  int axis = 2;
  if (v < d.NVolumesLagen) {
    if (d.LagenVormCategorie[v] == 0) d.LagenVormCategorie[v] = 1;
    lo = d.LagenVorm.LaagsteWaarde[v];
    hi = d.LagenVorm.HoogsteWaarde[v];
    axis = d.LagenVorm.Richting[v] >= 0 && d.LagenVorm.Richting[v] <= 2 ? d.LagenVorm.Richting[v] : 2;
  }
  StringGrid3->setItem(0, 0, new QTableWidgetItem(Num4(lo)));
  StringGrid3->setItem(0, 1, new QTableWidgetItem(Num4(hi)));
  RadioGroup1[axis]->setChecked(true);
  updating_ = was;
  if (v < d.NVolumesLagen) ChooseCategory(ComboBox4, d.LagenVormCategorie[v]);
}

void TGeneratieCategorien::ChooseCategory(QComboBox* box, int category) {
  TData3D& d = D3();
  const int c = std::min(category, std::max(1, d.NCategorien));
  const bool was = updating_;
  updating_ = true;
  if (box->currentText() != QString::number(c)) box->setCurrentText(QString::number(c));
  updating_ = was;
  d.KeuzeCatagorie = c;
  Label5->setText(QString::number(c));
  if (box == ComboBox1) {
    Swatch(Shape1, c);
    if (!updating_ && d.IndexVolumes8Point < d.NVolumes8Point)
      d.PrismaVormCategorie[d.IndexVolumes8Point] = static_cast<uint8_t>(std::max(c, 0));
  } else if (box == ComboBox2) {
    Swatch(Shape4, c);
  } else if (box == ComboBox3) {
    Swatch(Shape3, c);
    if (!updating_ && d.IndexVolumeCilinder < d.NVolumesCilinder)
      d.CilinderCategorie[d.IndexVolumeCilinder] = static_cast<uint8_t>(std::max(c, 1));
  } else if (box == ComboBox4) {
    Swatch(Shape2, c);
    if (!updating_ && d.IndexVolumesLagen < d.NVolumesLagen)
      d.LagenVormCategorie[d.IndexVolumesLagen] = static_cast<uint8_t>(std::max(c, 1));
  }
}

void TGeneratieCategorien::BitBtn5Click() {
  const TData3D& d = D3();
  const int v = d.IndexVolumes8Point;
  if (v >= d.NVolumes8Point) return;
  updating_ = true;
  for (int m = 1; m <= 4; ++m) {
    StringGrid1->setItem(m + 3, 0, new QTableWidgetItem(Num4(d.PrismaVorm[v][m].x)));
    StringGrid1->setItem(m + 3, 1, new QTableWidgetItem(Num4(d.PrismaVorm[v][m].y)));
  }
  updating_ = false;
  StoreEightPoint();
}

void TGeneratieCategorien::BitBtn6Click() {
  const TData3D& d = D3();
  const int v = d.IndexVolumes8Point;
  if (v >= d.NVolumes8Point) return;
  updating_ = true;
  for (int r = 1; r <= 3; ++r) StringGrid1->setItem(r, 2, new QTableWidgetItem(Num4(d.PrismaVorm[v][1].z)));
  for (int r = 5; r <= 7; ++r) StringGrid1->setItem(r, 2, new QTableWidgetItem(Num4(d.PrismaVorm[v][5].z)));
  updating_ = false;
  StoreEightPoint();
}

// ---- runs ------------------------------------------------------------------------------------

int TGeneratieCategorien::BaseCategory() const {
  const TData3D& d = D3();
  if (Geometrie3D && Geometrie3D->ComboBox1->isEnabled())
    return std::clamp(LeadingWholeNumber(Geometrie3D->ComboBox1->currentText().toStdString()), 1,
                      std::max(1, d.NCategorien));
  return 1;
}

bool TGeneratieCategorien::BaseMesh() {
  if (!Geometrie3D) return GenerateMeshFromBlocks(D3(), true);
  Geometrie3D->RasterGrafischWeergeven = false;
  const bool made = Geometrie3D->GenerateMesh(false);
  Geometrie3D->RasterGrafischWeergeven = true;
  return made;
}

GenerationInput TGeneratieCategorien::Input() {
  GenerationInput in;
  in.SeriesText = Edit1->text().toStdString();
  in.SeriesCategory = BoxNumber(ComboBox2);
  in.BaseMesh = [this] { return BaseMesh(); };
  return in;
}

void TGeneratieCategorien::RefreshNodeTable() {
  if (!Geometrie3D) return;
  NodePanel* nodes = Geometrie3D->NodePart();
  nodes->NodeTable()->CategoriesChanged();
  nodes->CategoryNodes()->Refresh();
}

void TGeneratieCategorien::ShowGenerationPlot() {
  TData3D& d = D3();
  const bool outer = d.AlleenBuitenOmtrek, volumes = d.VolumeEntiteitenTonen;
  d.AlleenBuitenOmtrek = false;
  d.VolumeEntiteitenTonen = true;
  d.RegisterGebruiken = false;
  // The mesh of the form this wizard belongs to, through the roads of the
  // commands, which settle the other open forms first.
  RunWindowCommand(ProblemCommand::ModelFormGeneratedGrid, Geometrie3D ? static_cast<QWidget*>(Geometrie3D.data()) : this, [] {
    if (Links().open3DView) Links().open3DView();
  });
  d.AlleenBuitenOmtrek = outer;
  d.VolumeEntiteitenTonen = volumes;
  d.RegisterGebruiken = true;
}

void TGeneratieCategorien::AfterRun(bool single) {
  RefreshNodeTable();
  if (single) ShowGenerationPlot();
}

namespace {
struct WaitCursor {
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};
}  // namespace

void TGeneratieCategorien::BitBtn7Click() {
  StoreEightPoint();
  WaitCursor wait;
  const bool single = !D3().AllesTegelijkGenereren;
  if (RunGenerationKind(D3(), GenerationKind::EightPoint, Input())) AfterRun(single);
}

void TGeneratieCategorien::BitBtn8Click() {
  StoreCylinder();
  const bool single = !D3().AllesTegelijkGenereren;
  WaitCursor wait;
  D3().IndexVolumeCilinder = std::max(0, TabControl2->currentIndex());
  if (RunGenerationKind(D3(), GenerationKind::Cylinders, Input())) AfterRun(single);
}

void TGeneratieCategorien::BitBtn10Click() {
  StoreLayer();
  const bool single = !D3().AllesTegelijkGenereren;
  WaitCursor wait;
  if (RunGenerationKind(D3(), GenerationKind::Layers, Input())) AfterRun(single);
}

void TGeneratieCategorien::BitBtn4Click() {
  const bool single = !D3().AllesTegelijkGenereren;
  WaitCursor wait;
  if (RunGenerationKind(D3(), GenerationKind::Series, Input())) {
    AfterRun(single);
    if (single) D3().LagenGeneren = D3().Volume8PuntenGeneren = D3().CilinderGeneren = false;
  }
}

void TGeneratieCategorien::BitBtn12Click() {
  StoreEightPoint();
  StoreCylinder();
  StoreLayer();
  WaitCursor wait;
  ActiveKinds kinds;
  kinds.Layers = BitBtn10->isEnabled();
  kinds.EightPoint = BitBtn7->isEnabled();
  kinds.Cylinders = BitBtn8->isEnabled();
  kinds.Series = BitBtn4->isEnabled();
  const bool done = GenerateAllAtOnce(D3(), BaseCategory(), kinds, Input());
  RefreshNodeTable();
  if (done) ShowGenerationPlot();
}

void TGeneratieCategorien::BitBtn11Click() {
  if (ShowMessageBox(Txt(824), MsgKind::Warning, MbYes | MbNo) != mrYes) return;
  EraseGeneratedCategories(D3(), BaseCategory());
  RefreshNodeTable();
}

// ---- OK, Cancel, timers ----------------------------------------------------------------------

void TGeneratieCategorien::BitBtn1Click() {
  // A count typed out of range and not yet refused is refused now.
  if (SayCountRefusalsBeforeOk(this)) return;
  // The volumes taken belong to the model form's input: they change the
  // problem at the form's OK, and its Cancel gives them back.
  Model().ResultsValid = false;
  StoreEightPoint();
  StoreCylinder();
  StoreLayer();
  accepted_ = true;
  CloseWorkspaceChild(this);
}

void TGeneratieCategorien::BitBtn2Click() {
  CloseWorkspaceChild(this);
}

void TGeneratieCategorien::CloseWithItsForm() {
  withItsForm_ = true;
  CloseWorkspaceChild(this);
}

void TGeneratieCategorien::Timer1Timer() {
  if (!AnimatiePlaatje) return;
  AlgemeenPlaatje = !AlgemeenPlaatje;
  Image1->SetAlternate(AlgemeenPlaatje);
}

void TGeneratieCategorien::Timer2Timer() {
  blink_ = !blink_;
  for (QPushButton* b : {BitBtn10, BitBtn7, BitBtn8, BitBtn4})
    if (b->isEnabled()) b->setLayoutDirection(blink_ ? Qt::LeftToRight : Qt::RightToLeft);
}

void TGeneratieCategorien::GrowToItsPanels() {
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  if (!sub) return;
  // The room the captions now want, taken at once rather than when the
  // layouts next settle: every control's wish anew, and the nested layouts
  // of the panels with them.
  for (QWidget* w : findChildren<QWidget*>()) w->updateGeometry();
  scroll_->widget()->layout()->activate();
  SizeToItsBody(sub, scroll_, sub->size());
}

void TGeneratieCategorien::FitToWorkspace() {
  // As large as its panels want, within the workspace.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) SizeToItsBody(sub, scroll_);
}

TGeneratieCategorien* OpenCategoryWizard(QMdiArea* area) {
  // An open wizard holds what the user typed into its cells and not yet
  // stored: it comes to the front as it is rather than giving way to a new
  // one that would drop those cells. One already closed and not yet freed
  // gives way.
  TGeneratieCategorien* open = GeneratieCategorien.data();
  auto* openSub = open ? qobject_cast<QMdiSubWindow*>(open->parentWidget()) : nullptr;
  if (open && !(openSub ? openSub->isHidden() : open->isHidden())) {
    if (QMdiSubWindow* sub = openSub) {
      if (sub->isMinimized()) sub->showNormal();
      if (QMdiArea* its = sub->mdiArea()) its->setActiveSubWindow(sub);
      sub->raise();
    } else {
      open->raise();
      open->activateWindow();
    }
    return open;
  }
  CloseOpenSingleChild(GeneratieCategorien);
  auto* form = new TGeneratieCategorien;
  GeneratieCategorien = form;
  if (area) {
    QMdiSubWindow* sub = AddWorkspaceChild(area, form, [form] { form->FormActivate(); });
    sub->show();
    form->FitToWorkspace();
    sub->move(0, 0);
  } else {
    form->show();
  }
  return form;
}

void RegisterCategoryWizardLinks() {
  Links().openCategoryWizard = [] {
    QMdiArea* area = Links().workspace ? Links().workspace() : nullptr;
    OpenCategoryWizard(area);
  };
}

}  // namespace kalorvisto
