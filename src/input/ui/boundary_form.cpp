/*
 * Runs the window in which the user sets the fire load on the sides of a 2D problem or the six
 * faces of a 3D one: a temperature course, a radiation course or both, with their numbers and
 * tables. One set of widgets serves every side, so changing the tab first stores the side in
 * shownSide_ and then fills the widgets from the next one. Input goes into Model() as each field
 * is left; opened_ holds the state at opening, which Cancel puts back. The flag showing_ keeps the
 * filling of widgets from being taken for typing, and EmergencyClose tells closeEvent whether OK
 * or Cancel asked for the close. Opening goes through OpenBoundaryConditionsForm, which settles
 * other forms on the same input before it builds this one.
 */
#include "input/ui/boundary_form.h"
#include "input/ui/boundary_face_pages.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <algorithm>

#include "graphs/graph_model.h"
#include "input/boundary_shown_side.h"
#include "platform/ui/count_spin_box.h"
#include "input/ui/boundary_number_cells.h"
#include "input/ui/shown_numbers.h"
#include "platform/message_box.h"
#include "shell/input_parts.h"
#include "shell/number_text.h"
#include "shell/text_table.h"
#include "platform/ui/window_links.h"
#include "platform/ui/window_placement.h"
#include "platform/ui/input_forms.h"
#include "platform/ui/mdi_child.h"

namespace kalorvisto {

// The form now open, or null. QPointer turns null by itself when the form is destroyed, so code
// that outlives the form can test it.
QPointer<TRandvoorwaarden> Randvoorwaarden;

namespace {

QString T(int id) { return QString::fromStdString(Txt(id)); }

// The graph window is another subsystem's: it is opened through the links.
void OpenGraphIn(QWidget* mdiParent) {
  // A link that was never set is an empty function, and calling one throws; hence the test here
  // and at the other links.
  if (Links().openGraphWindow) Links().openGraphWindow(mdiParent);
}

// The graph window asks the open form for its side and its RWS curve.
void SetBoundaryFormLinks() {
  // The lambdas look up Randvoorwaarden when they are called and capture no form, so they stay
  // valid after this form closes and serve the next one as well.
  WindowLinks& links = Links();
  links.boundaryFormExists = [] { return !Randvoorwaarden.isNull(); };
  links.boundaryFormVisible = [] { return Randvoorwaarden && Randvoorwaarden->isVisible(); };
  links.boundaryFormSide = [] { return ShownBoundarySide(); };
  links.boundaryFormRebuildRws = [] {
    if (Randvoorwaarden) Randvoorwaarden->MaskEdit7Exit();
  };
}

// Faces go in pairs that share a plane, the lower one first: face 3 gives "Y-Z ", the text 749 and
// "; X=Xmax". The index must lie in 0..5, as it is not checked here.
QString FaceTitle(int face) {
  static const char* kPlanes[6] = {"X-Y ", "X-Y ", "Y-Z ", "Y-Z ", "X-Z ", "X-Z "};
  static const char* kPlaces[6] = {"; Z=0", "; Z=Zmax", "; X=0", "; X=Xmax", "; Y=0", "; Y=Ymax"};
  return kPlanes[face] + T(749) + kPlaces[face];
}

}  // namespace

// ---- creation ----------------------------------------------------------------------

TRandvoorwaarden::TRandvoorwaarden(QWidget* parent) : QWidget(parent) {
  // Closing the form also deletes it, so nobody may keep a plain pointer to it past the close.
  setAttribute(Qt::WA_DeleteOnClose);
  // Read once: the form keeps its 2D or 3D layout for its whole life, and nearly every method
  // branches on this copy.
  is3D_ = Model().Is3D;
  setProperty("helpContext", is3D_ ? 530 : 120);  // F1 anywhere in the form
  // The frame comes first because BindFields stores the pointers of the edits, which must exist by
  // then.
  BuildFrame();
  BindFields();

  // 2.
  if (is3D_) {
    LabelEffect13->setText(T(844));
    Zijde->clear();
    // The tabs are added before currentChanged is connected; otherwise the first one would start a
    // side change in a half-built form.
    for (int f = 0; f < 6; ++f) TabControl1->addTab(FaceTitle(f));
  } else {
    Zijde->setText(T(1028));
    Panel20->hide();
  }
  // 3. - 5. (the copy is taken once the first side is shown, below)
  SetGasLoadOnEveryFace();
  ApplyBoundaryFormTexts();
  // From here on a close counts as unasked for, and closeEvent puts its question, until OK or
  // Cancel clears the flag.
  EmergencyClose = true;
  // 6.
  if (is3D_) {
    TabSet1->hide();
    RadioButton13->hide();
    RadioGroup2->hide();
    // Every face carries the gas temperature: no radiation courses here.
    GroupBox2->hide();
    Panel12->hide();
    Panel14->show();
    // Created before the first ShowBoundarySide, which passes the face on to these pages and asks
    // them, through ChooseCourse, whether it is a virtual edge.
    facePages_ = new BoundaryFacePages(this);
    LabelEffect11->setText(T(842) + ": " + TabControl1->tabText(0));
  } else {
    Panel14->hide();
    TabControl1->hide();
    LabelEffect11->hide();
    RadioGroup2->show();
  }
  // 7. - 8.
  showing_ = true;
  // No signal is connected yet, so filling the widgets sets off no handler. ShowBoundarySide
  // restores showing_ to the value it found, here true, so the flag has to be cleared afterwards.
  ShowBoundarySide();
  showing_ = false;
  // The buttons count from 0 and the stored type from 1: type 3 selects item 2. In 3D this call
  // only sets the type to gas.
  RadioGroup2Click(std::max(0, Shown().TypeRandvoorwaarde - 1));
  if (!is3D_) SideSwitch();
  SetBoundaryFormShown(true, shownSide_);

  // Wiring.
  connect(BitBtn1, &QPushButton::clicked, this, &TRandvoorwaarden::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TRandvoorwaarden::BitBtn2Click);
  connect(BitBtn3, &QPushButton::clicked, this, &TRandvoorwaarden::HelpClick);
  connect(BitBtn4, &QPushButton::clicked, this, &TRandvoorwaarden::BitBtn4Click);
  connect(BitBtn5, &QPushButton::clicked, this, &TRandvoorwaarden::BitBtn5Click);
  connect(RadioButton13, &QRadioButton::clicked, this, &TRandvoorwaarden::RadioButton13Click);
  connect(TabSet1, &QTabBar::currentChanged, this, &TRandvoorwaarden::OnSideTab);
  connect(TabControl1, &QTabBar::currentChanged, this, &TRandvoorwaarden::OnSideTab);
  // A click on a tab first ends the edit of the field that has the focus.
  for (QTabBar* bar : {TabSet1, TabControl1})
    connect(bar, &QTabBar::tabBarClicked, this, [this](int) {
      // Losing the focus makes the edit report editingFinished while shownSide_ still names the
      // side the text was typed for.
      if (QWidget* f = focusWidget()) f->clearFocus();
    });
  // The clicked signals come from the user alone; setChecked does not emit them. Code that checks
  // a button must therefore call the handler itself where its effect is wanted.
  connect(courseButtons_, &QButtonGroup::idClicked, this, &TRandvoorwaarden::ChooseCourse);
  connect(radiationButtons_, &QButtonGroup::idClicked, this, &TRandvoorwaarden::ChooseRadiation);
  connect(loadButtons_, &QButtonGroup::idClicked, this, &TRandvoorwaarden::RadioGroup2Click);
  connect(rabtButtons_, &QButtonGroup::idClicked, this, &TRandvoorwaarden::RadioGroup1Click);
  connect(RadioButton9, &QRadioButton::clicked, this, &TRandvoorwaarden::RadioButton9Click);
  connect(RadioButton10, &QRadioButton::clicked, this, &TRandvoorwaarden::RadioButton10Click);
  connect(CheckBox1, &QCheckBox::clicked, this, &TRandvoorwaarden::CheckBox1Click);
  connect(CheckBox2, &QCheckBox::clicked, this, &TRandvoorwaarden::CheckBox2Click);
  connect(CheckBox4, &QCheckBox::clicked, this, &TRandvoorwaarden::CheckBox4Click);
  connect(CheckBox5, &QCheckBox::clicked, this, &TRandvoorwaarden::CheckBox5Click);
  // Unlike clicked, valueChanged is also emitted when code sets the value, so filling the boxes
  // needs a signal blocker or showing_.
  connect(SpinEdit2, &QSpinBox::valueChanged, this, [this] { SpinEdit2Change(); });
  connect(SpinEdit1, &QSpinBox::valueChanged, this, [this] { SpinEdit1Change(); });
  for (QTableWidget* t : {HyperGrid1, HyperGrid2}) {
    // A table has no signal for being left; eventFilter watches its FocusOut events instead.
    t->installEventFilter(this);
    // FillTable raises itemChanged for each cell it places. Without the test on showing_, a
    // half-filled table would be stored over the side's points.
    connect(t, &QTableWidget::itemChanged, this, [this, t] {
      if (!showing_) StoreTable(t, shownSide_, t == HyperGrid2);
    });
  }
  for (const FieldBinding& b : fields_)
    connect(b.edit, &QLineEdit::editingFinished, this, [this, e = b.edit] { LeaveField(e); });
  connect(LabeledEdit2, &QLineEdit::editingFinished, this, &TRandvoorwaarden::LabeledEdit2Exit);
  // The input as the form shows it first, its first side put in the form's
  // order, so that opening alone changes nothing: Cancel gives it back, and
  // a Cancel that leaves it so keeps valid results.
  opened_.Take();
  // Tells later whether the model still holds the problem this form was opened on; Cancel must not
  // put old input into another one.
  openedProblem_ = Model().ProblemSerial;
}

// A newer form may already stand in Randvoorwaarden when this one is finally deleted; the test
// keeps its entry and its shown state untouched.
TRandvoorwaarden::~TRandvoorwaarden() {
  if (Randvoorwaarden == this) {
    Randvoorwaarden = nullptr;
    SetBoundaryFormShown(false, 0);
  }
}

// Builds the table that drives the numeric edits: for each one the kind of storage, the width and
// decimals of its text and whether a change redraws the graph. ShowField and FieldExit work from
// it, so a new numeric field needs an entry here. F::Alfa is a mere filler in entries that are not
// Checked, where the field is never read.
void TRandvoorwaarden::BindFields() {
  using K = FieldKind;
  using F = BoundaryField;
  auto checked = [this](QLineEdit* e, F f, int w, int d) {
    fields_.push_back({e, K::Checked, f, nullptr, w, d, RuleOf(f).refreshesGraph});
  };
  // The accessor returns a reference, so one function serves both to show the value and to store
  // it.
  auto plain = [this](QLineEdit* e, double& (*v)(TTempRandvoorwaarden&), int w, int d, bool refresh) {
    fields_.push_back({e, K::Plain, F::Alfa, v, w, d, refresh});
  };
  // Five course panels each have an edit for the same TEMPTNUL of the side. FieldExit rewrites all
  // five after a change, so they cannot drift apart.
  for (QLineEdit* e : {MaskEdit17, MaskEdit5, MaskEdit8, MaskEdit19, MaskEdit25})
    fields_.push_back({e, K::StartTemperature, F::Alfa, nullptr, 8, 1, true});
  plain(MaskEdit1, [](TTempRandvoorwaarden& r) -> double& { return r.LUCHTTEMP; }, 8, 1, true);
  checked(MaskEdit2, F::BlockDuration, 8, 1);
  checked(MaskEdit6, F::IsoDuration, 8, 1);
  checked(MaskEdit7, F::RwsDuration, 8, 1);
  checked(MaskEdit18, F::EurocodeDuration, 8, 1);
  checked(MaskEdit24, F::ModifiedDuration, 8, 1);
  checked(MaskEdit9, F::SineTotal, 9, 2);
  checked(MaskEdit10, F::SinePeriod, 9, 2);
  checked(MaskEdit20, F::SineTotal2, 9, 2);
  checked(MaskEdit21, F::SinePeriod2, 9, 2);
  plain(MaskEdit11, [](TTempRandvoorwaarden& r) -> double& { return r.SinusvormigTempVerloop.TempGemSinus; }, 9, 2, true);
  plain(MaskEdit12, [](TTempRandvoorwaarden& r) -> double& { return r.SinusvormigTempVerloop.TempAmplSinus; }, 9, 2, true);
  plain(MaskEdit22, [](TTempRandvoorwaarden& r) -> double& { return r.SinusvormigTempVerloop.TempGemSinus2; }, 9, 2, true);
  plain(MaskEdit23, [](TTempRandvoorwaarden& r) -> double& { return r.SinusvormigTempVerloop.TempAmplSinus2; }, 9, 2, true);
  plain(MaskEdit28, [](TTempRandvoorwaarden& r) -> double& { return r.ConstanteTemp; }, 8, 1, false);
  plain(MaskEdit3, [](TTempRandvoorwaarden& r) -> double& { return r.BlokvormigStralingsVerloop.Q; }, 8, 3, false);
  checked(MaskEdit4, F::RadiationDuration, 8, 2);
  checked(MaskEdit13, F::RadiationSineTotal, 9, 2);
  checked(MaskEdit14, F::RadiationSinePeriod, 9, 2);
  plain(MaskEdit15, [](TTempRandvoorwaarden& r) -> double& { return r.HalfSinusStralingsverloop.StralingMaximum; }, 9, 2, false);
  checked(MaskEdit16, F::Alfa, 8, 2);
  // This temperature belongs to the whole model and not to a side, which is why it has a kind of
  // its own without an accessor.
  fields_.push_back({MaskEdit26, K::BackRadiation, F::Alfa, nullptr, 8, 3, false});
  // Typing is reduced to the number characters in these edits.
  for (QLineEdit* e : {MaskEdit9, MaskEdit10, MaskEdit11, MaskEdit12, MaskEdit20, MaskEdit21, MaskEdit22, MaskEdit23,
                       MaskEdit24, MaskEdit25, MaskEdit13, MaskEdit14, MaskEdit15, MaskEdit26})
    FilterToNumberChars(e);
}

// ---- the side shown --------------------------------------------------------------------

TTempRandvoorwaarden& TRandvoorwaarden::Shown() { return Model().BoundaryConditions[shownSide_]; }

// Courses count from 1, so entry 0 is a filler, and a number outside 1..9 gives null. Callers use
// the result unchecked and must keep to that range.
QGroupBox* TRandvoorwaarden::CoursePanel(int course) const {
  QGroupBox* const panels[10] = {nullptr, Panel1, Panel3, Panel4, Panel5, Panel7, Panel10, Panel11, Panel15, Panel18};
  return course >= 1 && course <= 9 ? panels[course] : nullptr;
}

QRadioButton* TRandvoorwaarden::CourseButton(int course) const {
  return qobject_cast<QRadioButton*>(courseButtons_->button(course));
}

// checkedId gives -1 when no button is checked; the maximum turns that into course 1.
int TRandvoorwaarden::CheckedCourse() const { return std::max(1, courseButtons_->checkedId()); }
int TRandvoorwaarden::CheckedRadiation() const { return std::max(1, radiationButtons_->checkedId()); }

// The result points into fields_, so it would dangle if entries were added while it is in use.
const TRandvoorwaarden::FieldBinding* TRandvoorwaarden::BindingOf(const QLineEdit* edit) const {
  for (const FieldBinding& b : fields_)
    if (b.edit == edit) return &b;
  return nullptr;
}

// Writes the stored value back into the edit. setText also clears the edit's modified mark, so
// StoreBoundarySide will not take the text for unsaved typing.
void TRandvoorwaarden::ShowField(const FieldBinding& b, int side) {
  TTempRandvoorwaarden& r = Model().BoundaryConditions[side];
  double x = 0;
  switch (b.kind) {
    case FieldKind::Checked: x = FieldOf(r, b.field); break;
    case FieldKind::Plain: x = b.value(r); break;
    case FieldKind::StartTemperature: x = r.TEMPTNUL; break;
    case FieldKind::BackRadiation: x = Model().BackRadiationTemperature; break;
  }
  b.edit->setText(FormatField(x, b.width, b.decimals));
}

// Fills columns 1 and 2 from arrays whose points count from 1: point 1 goes to row 0, point 5 to
// row 4. The count is first limited to 0..kMaxTablePoints, so a stored count of -2 empties the
// table. The old showing_ is restored at the end because ShowBoundarySide calls this with the flag
// already set.
void TRandvoorwaarden::FillTable(QTableWidget* table, int count, const XYBEL& x, const XYBEL& y, int xDecimals,
                                 int yDecimals) {
  const bool was = showing_;
  showing_ = true;
  count = std::clamp(count, 0, kMaxTablePoints);
  SetTableRowCount(table, count);
  for (int p = 1; p <= count; ++p) {
    // A cell keeps the point's value behind its rounded text.
    table->setItem(p - 1, 1, NumberItem(x[p], 8, xDecimals));
    table->setItem(p - 1, 2, NumberItem(y[p], 8, yDecimals));
  }
  showing_ = was;
}

// Reads all rows of the table as text pairs and hands them to the temperature or the radiation
// course of the side. It runs on a cell change, when the table loses the focus and when the whole
// side is stored.
void TRandvoorwaarden::StoreTable(QTableWidget* table, int side, bool radiation) {
  TTempRandvoorwaarden& r = Model().BoundaryConditions[side];
  std::vector<std::pair<std::string, std::string>> cells;
  for (int row = 0; row < table->rowCount(); ++row)
    cells.emplace_back(CellNumberText(table->item(row, 1)), CellNumberText(table->item(row, 2)));
  if (radiation) {
    WillekeurigStralingVerloopTyp& w = r.WillekeurigStralingVerloop;
    StoreCourseTable(w.XBRANDSTR, w.YBRANDSTR, w.NPUNTENSTR, cells);
  } else {
    WillekeurigTempVerloopTyp& w = r.WillekeurigTempVerloop;
    // A temperature below absolute zero refuses the cells: the table shows
    // the points the side keeps again, once the edit of the cell is over.
    if (!StoreTemperatureTable(w.XBRANDL, w.YBRANDL, w.NPUNTENL, cells) && table == HyperGrid1) {
      // The refill waits in the event queue because this code may be running inside itemChanged,
      // and setItem deletes the very item that signal is reporting.
      QMetaObject::invokeMethod(
          this,
          [this, side] {
            // By the time the queued call runs, the user may have changed sides or the model may
            // hold fewer of them; the table then shows something else and is left alone.
            if (side != shownSide_ || side >= static_cast<int>(Model().BoundaryConditions.size())) return;
            const WillekeurigTempVerloopTyp& kept = Model().BoundaryConditions[side].WillekeurigTempVerloop;
            FillTable(HyperGrid1, kept.NPUNTENL, kept.XBRANDL, kept.YBRANDL, 1, 2);
          },
          Qt::QueuedConnection);
    }
  }
}

// On a change of language the texts are set again while the numbers and choices stay as they are.
// Other change events only go to the base class.
void TRandvoorwaarden::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::LanguageChange) return;
  ApplyBoundaryFormTexts();
  SetCourseGroupTexts();
  SetRadiationGroupTexts();
  SetCoursePanelTexts();
  SetRadiationPanelTexts();
  SetTransitionTexts();
  if (facePages_) facePages_->ApplyTexts();
  if (!is3D_) {
    Zijde->setText(T(shownSide_ == 0 ? 1028 : 1033));
    SetFlameTexts();
  }
}

// Fills every widget from the side in shownSide_. It also writes to the model: a load type or
// course number out of range is replaced by a valid one, since the numbers serve as button ids.
// The steps depend on their order, as the load type decides which panels show and later steps
// correct that.
void TRandvoorwaarden::ShowBoundarySide() {
  const bool was = showing_;
  showing_ = true;
  ProblemModel& m = Model();
  TTempRandvoorwaarden& r = Shown();
  // 1.
  if (!is3D_) {
    Zijde->setText(T(shownSide_ == 0 ? 1028 : 1033));
    LabelEffect13->setText(T(844));
    SetFlameTexts();
  }
  // 4.
  if (!is3D_) {
    // Only a type below 1 is repaired in the model; one above 3 is limited just for the choice of
    // button, so type 5 checks item 2.
    if (r.TypeRandvoorwaarde < 1) r.TypeRandvoorwaarde = kLoadGas;
    const QSignalBlocker block(loadButtons_);
    LoadItem[std::clamp(r.TypeRandvoorwaarde, 1, 3) - 1]->setChecked(true);
  }
  // 5.
  if (r.TEMPVERLOOP < 1 || r.TEMPVERLOOP > 9) r.TEMPVERLOOP = kCourseBlock;
  // A button is looked up by this number just below, and an unknown id would give a null pointer.
  if (r.VERLOOPSTRALING < 1 || r.VERLOOPSTRALING > 3) r.VERLOOPSTRALING = kRadBlock;
  CourseButton(r.TEMPVERLOOP)->setChecked(true);
  radiationButtons_->button(r.VERLOOPSTRALING)->setChecked(true);
  // 6.
  CheckBox1->setChecked(m.BackRadiation);
  Label30->setEnabled(m.BackRadiation);
  MaskEdit26->setEnabled(m.BackRadiation);
  // 7.
  for (const FieldBinding& b : fields_) ShowField(b, shownSide_);
  {
    // setValue emits valueChanged, and SpinEdit2Change would then write to the model. The handlers
    // also return while showing_ is set.
    const QSignalBlocker b1(SpinEdit2), b2(SpinEdit1);
    SpinEdit2->setValue(r.WillekeurigTempVerloop.NPUNTENL);
    SpinEdit1->setValue(r.WillekeurigStralingVerloop.NPUNTENSTR);
  }
  FillTable(HyperGrid1, r.WillekeurigTempVerloop.NPUNTENL, r.WillekeurigTempVerloop.XBRANDL,
            r.WillekeurigTempVerloop.YBRANDL, 1, 2);
  FillTable(HyperGrid2, r.WillekeurigStralingVerloop.NPUNTENSTR, r.WillekeurigStralingVerloop.XBRANDSTR,
            r.WillekeurigStralingVerloop.YBRANDSTR, 2, 2);
  CheckBox2->setChecked(m.DoubleSine);
  ShowSecondSine();
  CheckBox5->setChecked(r.RWSBrandkromme.InclAfkoelfase);
  {
    const QSignalBlocker block(rabtButtons_);
    // The Train list may be shorter than the number of sides; a side beyond its end counts as
    // false and gets the second button.
    const bool train = shownSide_ < static_cast<int>(m.RabtZtvTimes.Train.size()) && m.RabtZtvTimes.Train[shownSide_];
    RabtItem[train ? 0 : 1]->setChecked(true);
  }
  // 8.
  if (!is3D_) RadioGroup2Click(r.TypeRandvoorwaarde - 1);
  // 9.
  const bool direct = r.DirectOpgelegdeTemp;
  (direct ? RadioButton10 : RadioButton9)->setChecked(true);
  // RadioGroup2Click above judged these panels by the button the previous side had left checked.
  // Now that this side's own button is set, their visibility is decided again.
  Panel9->setVisible(!direct);
  if (!is3D_ && r.TypeRandvoorwaarde == kLoadGas) Panel16->setVisible(!direct);
  // 10.
  ClickCheckedCourseButton();
  // 12.
  if (is3D_) Panel16->hide();
  showing_ = was;
  if (facePages_) facePages_->ShowFace(shownSide_);
  FitWindow();
}

// Collects everything the widgets hold into the given side. The widgets must still show that side,
// so this has to run before shownSide_ moves on; a side out of range is ignored.
void TRandvoorwaarden::StoreBoundarySide(int side) {
  if (side < 0 || side >= BoundarySideCount()) return;
  // 1. The emissivity first, when it was typed.
  if (!Panel16->isHidden() && LabeledEdit2->isModified()) {
    // LabeledEdit2Exit works on shownSide_, so the given side is put there for the call and the
    // old value restored after it.
    const int shown = shownSide_;
    shownSide_ = side;
    LabeledEdit2Exit();
    shownSide_ = shown;
  }
  // 3.
  if (!is3D_) ChooseLoadType(side, loadButtons_->checkedId() + 1);
  // The radio buttons are read back as they stand, whereas numeric edits are stored only when they
  // carry the modified mark.
  ChooseTemperatureCourse(side, CheckedCourse());
  TTempRandvoorwaarden& r = Model().BoundaryConditions[side];
  r.VERLOOPSTRALING = CheckedRadiation();
  // 4. Edits typed but not yet left are left now, with their checks.
  for (const FieldBinding& b : fields_)
    if (b.edit->isModified()) FieldExit(b, side);
  r.WillekeurigTempVerloop.NPUNTENL = SpinEdit2->value();
  StoreTable(HyperGrid1, side, false);
  r.WillekeurigStralingVerloop.NPUNTENSTR = SpinEdit1->value();
  StoreTable(HyperGrid2, side, true);
  // In 2D a directly imposed temperature goes only with a pure gas load: with the button checked
  // but radiation in the load, false is stored. This reads the type that ChooseLoadType was given
  // above.
  r.DirectOpgelegdeTemp = RadioButton10->isChecked() && (is3D_ || r.TypeRandvoorwaarde == kLoadGas);
  if (facePages_) facePages_->StoreFace(side);
}

// Only moves the tab; the signal it raises runs OnSideTab, which does the storing and showing. If
// the tab is already current there is no signal and nothing happens.
void TRandvoorwaarden::ChooseSide(int side) {
  if (side < 0 || side >= BoundarySideCount()) return;
  (is3D_ ? TabControl1 : TabSet1)->setCurrentIndex(side);
}

// The order matters: store while shownSide_ still names the old side, then switch, then show.
// Switching first would write the old side's input into the new one. The tab bar reports -1 when
// it has no current tab.
void TRandvoorwaarden::OnSideTab(int index) {
  if (index < 0 || index == shownSide_) return;
  StoreBoundarySide(shownSide_);
  shownSide_ = index;
  SetBoundaryFormShown(true, shownSide_);
  if (is3D_) {
    LabelEffect11->setText(T(842) + ": " + TabControl1->tabText(index));
    static const char* kColours[3] = {"green", "fuchsia", "red"};
    // Two opposite faces share a colour: faces 2 and 3 both give index 1, fuchsia.
    LabelEffect11->setStyleSheet(QString("color: ") + kColours[index / 2]);
    ShowBoundarySide();
  } else {
    SideSwitch();
  }
}

// The 2D way to show a side: the common filling, then the radiation panels and the emissivity with
// its flame switch.
void TRandvoorwaarden::SideSwitch() {
  ShowBoundarySide();
  TTempRandvoorwaarden& r = Shown();
  if (r.TypeRandvoorwaarde == kLoadRadiation || r.TypeRandvoorwaarde == kLoadBoth) {
    // ShowBoundarySide ends by choosing the checked temperature course, which makes its panel
    // visible even under a pure radiation load, so the panels are hidden again here.
    if (r.TypeRandvoorwaarde == kLoadRadiation) HideTemperatureCoursePanels();
    ShowRadiationPanel();
  }
  // isHidden asks whether the panel itself was hidden. isVisible would be false for any panel as
  // long as the form is not on screen, as during construction.
  if (!Panel16->isHidden()) {
    LabeledEdit2->setText(FormatField(SurfaceEmissivity(shownSide_), 8, 3));
    CheckBox4->setChecked(FlameRadiation(shownSide_));
    ApplyFlameSwitch(CheckBox4->isChecked());
  }
}

// ---- courses ------------------------------------------------------------------------------

void TRandvoorwaarden::HideTemperatureCoursePanels() {
  for (int k = 1; k <= 9; ++k) CoursePanel(k)->hide();
}

// Goes by the checked button, not by the stored course, so the button has to be set before this is
// called.
void TRandvoorwaarden::ShowRadiationPanel() {
  const int k = CheckedRadiation();
  Panel2->setVisible(k == kRadBlock);
  Panel6->setVisible(k == kRadTable);
  Panel8->setVisible(k == kRadHalfSine);
}

void TRandvoorwaarden::ClickCheckedCourseButton() { ChooseCourse(CheckedCourse()); }

// Makes a course the side's choice: button, panel, graph button and model together. It serves
// clicks as well as the filling of the form, so showing a side also passes through here and closes
// an open graph window.
void TRandvoorwaarden::ChooseCourse(int course) {
  if (course < 1 || course > 9) return;
  // A virtual edge carries no course.
  if (facePages_ && facePages_->VirtualEdge()) return;
  if (facePages_) facePages_->CourseChosen(CourseButton(course)->text());
  if (!CourseButton(course)->isChecked()) CourseButton(course)->setChecked(true);
  if (Links().closeGraphWindow) Links().closeGraphWindow();
  for (int k = 1; k <= 9; ++k) CoursePanel(k)->setVisible(k == course);
  BitBtn4->setEnabled(course != kCourseConstant);
  ChooseTemperatureCourse(shownSide_, course);
  TTempRandvoorwaarden& r = Shown();
  if (course == kCourseSine) ShowSecondSine();
  if (course == kCourseModifiedHydrocarbon) MaskEdit24->setText(FormatField(r.DuurGemodificeerdeKromme, 8, 1));
  if (course == kCourseRabtZtv) {
    const int item = Model().RabtZtvTimes.Train[shownSide_] ? 0 : 1;
    // Runs only when the button disagrees with the stored choice. Checking it in code emits no
    // click, so the handler is called directly.
    if (!RabtItem[item]->isChecked()) {
      RabtItem[item]->setChecked(true);
      RadioGroup1Click(item);
    }
  }
  FitWindow();
}

// The course is stored whatever the load type, but its panel appears only when the load includes
// radiation; the choice is thus kept for a later change of type.
void TRandvoorwaarden::ChooseRadiation(int course) {
  if (course < 1 || course > 3) return;
  radiationButtons_->button(course)->setChecked(true);
  if (Links().closeGraphWindow) Links().closeGraphWindow();
  TTempRandvoorwaarden& r = Shown();
  if (r.TypeRandvoorwaarde == kLoadRadiation || r.TypeRandvoorwaarde == kLoadBoth) {
    ShowRadiationPanel();
    if (r.TypeRandvoorwaarde == kLoadRadiation) HideTemperatureCoursePanels();
  }
  r.VERLOOPSTRALING = course;
  FitWindow();
}

void TRandvoorwaarden::ShowSecondSine() {
  const bool on = Model().DoubleSine;
  Label27->setVisible(on);
  for (QLineEdit* e : {MaskEdit20, MaskEdit21, MaskEdit22, MaskEdit23}) e->setVisible(on);
}

// The switch belongs to the model, not to the side, so it holds for the other sides too.
void TRandvoorwaarden::CheckBox2Click() {
  Model().DoubleSine = CheckBox2->isChecked();
  ShowSecondSine();
  FitWindow();
}

void TRandvoorwaarden::CheckBox5Click() {
  StoreRwsCooling(shownSide_, CheckBox5->isChecked());
  RefreshOpenGraph();
}

void TRandvoorwaarden::RadioGroup1Click(int item) {
  ChooseRabtZtv(shownSide_, item == 0);
  RefreshOpenGraph();
}

// Also called through the links by the graph window. It runs the full check and storing of the RWS
// duration, even if the text was not touched.
void TRandvoorwaarden::MaskEdit7Exit() {
  if (const FieldBinding* b = BindingOf(MaskEdit7)) FieldExit(*b, shownSide_);
}

// ---- fields -----------------------------------------------------------------------------------

void TRandvoorwaarden::LeaveField(QLineEdit* edit) {
  if (const FieldBinding* b = BindingOf(edit)) FieldExit(*b, shownSide_);
}

// Takes the text of one edit into the given side: refuse what is no number, refuse an impossible
// temperature, store by kind, then show the stored value again. A refusal changes nothing in the
// model and puts the kept value back in the edit. While the form is being filled it does nothing.
void TRandvoorwaarden::FieldExit(const FieldBinding& b, int side) {
  if (showing_ || side < 0 || side >= BoundarySideCount()) return;
  TTempRandvoorwaarden& r = Model().BoundaryConditions[side];
  // Text that is no number is refused with the field's message for it; the
  // field shows the value the side keeps.
  const std::optional<double> typed =
      TakeFieldNumber(b.edit, b.kind == FieldKind::Checked ? RuleOf(b.field).noNumberText : 0);
  if (!typed) {
    ShowField(b, side);
    return;
  }
  const double x = *typed;
  // The temperatures typed here: the start, the block's air, the sines'
  // bases, the constant, the back-radiation temperature.
  const bool temperature = b.kind == FieldKind::StartTemperature || b.kind == FieldKind::BackRadiation ||
                           b.edit == MaskEdit1 || b.edit == MaskEdit11 || b.edit == MaskEdit22 || b.edit == MaskEdit28;
  if (temperature && !TemperatureFieldAccepts(x)) {
    ShowField(b, side);
    return;
  }
  bool refresh = b.refreshesGraph;
  switch (b.kind) {
    case FieldKind::Checked: {
      const FieldInput result = StoreBoundaryField(side, b.field, x);
      refresh = refresh && result != FieldInput::Refused;
      // A clamped entry is shown as the maximum with one decimal, whatever number of decimals the
      // field is bound with; a stored or refused one is read back from the model.
      if (result == FieldInput::Clamped)
        b.edit->setText(FormatField(MaxFireDuration, 8, 1));
      else
        ShowField(b, side);
      break;
    }
    case FieldKind::Plain:
      b.value(r) = x;
      ShowField(b, side);
      break;
    case FieldKind::StartTemperature:
      StoreStartTemperature(side, x);
      for (const FieldBinding& other : fields_)
        if (other.kind == FieldKind::StartTemperature) ShowField(other, side);
      break;
    case FieldKind::BackRadiation:
      Model().BackRadiationTemperature = x;
      ShowField(b, side);
      break;
  }
  // The graph draws the side shown, so storing into another side gives it nothing new to draw.
  if (refresh && side == shownSide_) RefreshOpenGraph();
}

// Whether the text was accepted or not, the edit ends up showing the emissivity that is stored. A
// hidden panel, or a disabled edit in 3D, stores nothing.
void TRandvoorwaarden::LabeledEdit2Exit() {
  if (Panel16->isHidden() || (is3D_ && !LabeledEdit2->isEnabled())) return;
  if (const std::optional<double> x = TakeFieldNumber(LabeledEdit2, kTxtEmissivityOutsideRange))
    StoreSurfaceEmissivity(shownSide_, *x);
  LabeledEdit2->setText(FormatField(SurfaceEmissivity(shownSide_), 8, 3));
}

// Changes only the count and leaves the point arrays alone. Going from 3 to 5 points shows points
// 4 and 5 as the arrays hold them.
void TRandvoorwaarden::SpinEdit2Change() {
  if (showing_) return;
  const int n = SpinEdit2->value();
  WillekeurigTempVerloopTyp& w = Shown().WillekeurigTempVerloop;
  w.NPUNTENL = n;
  // The table shows the points the side holds, so that leaving it stores no
  // rows it never showed.
  FillTable(HyperGrid1, n, w.XBRANDL, w.YBRANDL, 1, 2);
}

void TRandvoorwaarden::SpinEdit1Change() {
  if (showing_) return;
  const int n = SpinEdit1->value();
  WillekeurigStralingVerloopTyp& w = Shown().WillekeurigStralingVerloop;
  w.NPUNTENSTR = n;
  FillTable(HyperGrid2, n, w.XBRANDSTR, w.YBRANDSTR, 1, 2);
}

void TRandvoorwaarden::HyperGrid1Exit() {
  StoreTable(HyperGrid1, shownSide_, false);
  RefreshOpenGraph();
}

void TRandvoorwaarden::HyperGrid2Exit() { StoreTable(HyperGrid2, shownSide_, true); }

// Stores a table when the focus really leaves it. Opening a cell editor also takes the focus from
// the table, but the editor is a child of it and so does not count. No focus widget at all, as
// when another program comes to the front, does count as leaving.
bool TRandvoorwaarden::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && (watched == HyperGrid1 || watched == HyperGrid2)) {
    auto* table = static_cast<QTableWidget*>(watched);
    QWidget* now = QApplication::focusWidget();
    if (!now || (now != table && !table->isAncestorOf(now)))
      table == HyperGrid1 ? HyperGrid1Exit() : HyperGrid2Exit();
  }
  return QWidget::eventFilter(watched, event);
}

// ---- load type and transition ---------------------------------------------------------------

void TRandvoorwaarden::RadioGroup2Click(int item) {
  // Sets panels, buttons and the stored type for one load choice; item 1 gives type 2, and items
  // out of range are limited to types 1..3. In 3D the type is fixed to gas and no panel changes.
  TTempRandvoorwaarden& r = Shown();
  if (is3D_) {
    r.TypeRandvoorwaarde = kLoadGas;
    return;
  }
  const int type = std::clamp(item + 1, 1, 3);
  if (!LoadItem[type - 1]->isChecked()) {
    const QSignalBlocker block(loadButtons_);
    LoadItem[type - 1]->setChecked(true);
  }
  GroupBox2->hide();
  const bool gas = type != kLoadRadiation;
  const bool radiation = type != kLoadGas;
  // Radiation excludes a directly imposed temperature. This comes before the panels below, because
  // two of them go by RadioButton9.
  if (radiation && RadioButton10->isChecked()) RadioButton9->setChecked(true);
  Panel16->setVisible(type == kLoadGas && RadioButton9->isChecked());
  GroupBox1->setEnabled(gas);
  if (gas) {
    courseGroupTitle_ = 337;
    GroupBox1->setTitle(T(courseGroupTitle_));
  }
  HideTemperatureCoursePanels();
  if (gas) CoursePanel(CheckedCourse())->show();
  if (radiation) {
    GroupBox2->show();
    ShowRadiationPanel();
  } else {
    Panel2->hide();
    Panel6->hide();
    Panel8->hide();
  }
  GroupBox3->setVisible(gas);
  Panel9->setVisible(gas && RadioButton9->isChecked());
  BitBtn4->setEnabled(gas && CheckedCourse() != kCourseConstant);
  BitBtn5->setVisible(radiation);
  Panel12->setVisible(radiation);
  if (radiation) MaskEdit26->setText(FormatField(Model().BackRadiationTemperature, 8, 3));
  ChooseLoadType(shownSide_, type);
  RadioButton10->setEnabled(!radiation);
  FitWindow();
}

// In 3D the choice reaches the model only through StoreBoundarySide; in 2D it is stored at once.
// The same holds for RadioButton10Click.
void TRandvoorwaarden::RadioButton9Click() {
  LabeledEdit2->setText(FormatField(SurfaceEmissivity(shownSide_), 8, 3));
  if (!is3D_) {
    Panel16->show();
    Shown().DirectOpgelegdeTemp = false;
  }
  Panel9->show();
}

void TRandvoorwaarden::RadioButton10Click() {
  Panel16->hide();
  Panel9->hide();
  if (!is3D_) Shown().DirectOpgelegdeTemp = true;
}

void TRandvoorwaarden::CheckBox1Click() {
  ProblemModel& m = Model();
  m.BackRadiation = CheckBox1->isChecked();
  Label30->setEnabled(m.BackRadiation);
  MaskEdit26->setEnabled(m.BackRadiation);
}

void TRandvoorwaarden::CheckBox4Click() {
  SetFlameRadiation(shownSide_, CheckBox4->isChecked());
  ApplyFlameSwitch(CheckBox4->isChecked());
}

// The picture and label for flame radiation on and the picture for off take turns, so exactly one
// of the two pictures is unhidden.
void TRandvoorwaarden::ApplyFlameSwitch(bool on) {
  for (QWidget* w : std::initializer_list<QWidget*>{LabeledEdit1, LabeledEdit2, Label32, Label33}) w->setEnabled(on);
  Image4->setVisible(on);
  Label36->setVisible(on);
  Image5->setVisible(!on);
}

// ---- commands ---------------------------------------------------------------------------------

QMdiSubWindow* TRandvoorwaarden::SubWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

// Null when the form runs as a window of its own, outside a workspace; callers have to allow for
// that.
QMdiArea* TRandvoorwaarden::Area() const {
  QMdiSubWindow* sub = SubWindow();
  return sub ? sub->mdiArea() : nullptr;
}

// The pages hold one face at a time, so a request for any other face is dropped.
void TRandvoorwaarden::ControleBrandOpp(int face) {
  if (facePages_ && face == shownSide_) facePages_->ControleBrandOpp(face);
}

// Opening goes through the same link as the first time, but only if the window exists, so leaving
// a field never brings up a graph nobody asked for.
void TRandvoorwaarden::RefreshOpenGraph() {
  if (Links().graphWindowExists && Links().graphWindowExists()) OpenGraphIn(Area());
}

void TRandvoorwaarden::BitBtn4Click() {
  if (is3D_) StoreBoundarySide(shownSide_);
  Model().GraphKind = 3;
  OpenGraphIn(Area());
}

void TRandvoorwaarden::BitBtn5Click() {
  if (is3D_) StoreBoundarySide(shownSide_);
  Model().GraphKind = 4;
  OpenGraphIn(Area());
}

void TRandvoorwaarden::RadioButton13Click() {
  if (RadioButton13->isChecked() && !is3D_ &&
      ShowMessageBox(Txt(kTxtBoundaryCopyQuestion), MsgKind::Warning, MbYes | MbNo) == mrYes) {
    // Side 0 is shown and stored first so that the copy includes what was just typed. Side 1 is
    // shown only after the copy; otherwise the form would hold its old values and store them over
    // the copied ones at the next change.
    ChooseSide(0);
    StoreBoundarySide(0);
    CopyBoundarySide(0, 1);
    ChooseSide(1);
  }
  RadioButton13->setChecked(false);
}

void TRandvoorwaarden::BitBtn1Click() {
  // A count typed out of range and not yet refused is refused now.
  if (SayCountRefusalsBeforeOk(this)) return;
  StoreBoundarySide(shownSide_);
  const int empty = CheckBoundaryConditionsForOk();
  if (empty >= 0) {
    // The form stays open on the side that failed the check; nothing has been confirmed yet.
    ChooseSide(empty);
    return;
  }
  ApplyBoundaryOk();
  InputFormConfirmed(this);
  // A polygon typed on a face is not what the calculation loads: say so
  // before the form goes.
  if (is3D_) {
    const std::string note = PolygonNotLoadedNote(Model());
    if (!note.empty()) ShowMessageBox(note, MsgKind::Information, MbOK);
  }
  // Must be cleared before the close, or closeEvent would ask its question after a proper OK.
  EmergencyClose = false;
  if (QMdiSubWindow* sub = SubWindow()) sub->close();
  else close();
}

// Another form has confirmed these parts, so they are taken into the state at opening again; a
// Cancel here then no longer undoes them.
void TRandvoorwaarden::KeepConfirmedInput(unsigned parts) { opened_.TakeAgain(parts); }

// Not a mere question: typed text and the table in use are stored first, so that the comparison
// sees them. If another problem has been loaded since, the answer is false.
bool TRandvoorwaarden::HoldsUnconfirmedInput() {
  if (Model().ProblemSerial != openedProblem_) return false;
  // A course table is stored when it is left, not when a cell is.
  const QWidget* focus = QApplication::focusWidget();
  auto in = [focus](const QWidget* table) { return focus && (focus == table || table->isAncestorOf(focus)); };
  // Noted before TakeTypedInput, so that the result does not depend on where the focus is after
  // it.
  const bool inTable1 = in(HyperGrid1), inTable2 = in(HyperGrid2);
  TakeTypedInput(this);
  if (inTable1) HyperGrid1Exit();
  if (inTable2) HyperGrid2Exit();
  return !opened_.InputAsAtOpening();
}

void TRandvoorwaarden::BitBtn2Click() {
  // Only into the problem the form opened on.
  if (Model().ProblemSerial == openedProblem_) opened_.GiveBack();
  EmergencyClose = false;
  if (QMdiSubWindow* sub = SubWindow()) sub->close();
  else close();
}

void TRandvoorwaarden::FitWindow() {
  QMdiSubWindow* sub = SubWindow();
  if (!sub) return;
  // Panels were just shown or hidden; activating the layout brings the size hint up to date before
  // it is used.
  if (layout()) layout()->activate();
  // Only grows: a window of 700 by 600 with a hint of 650 by 640 becomes 700 by 640. Switching to
  // a smaller panel thus does not make the window jump.
  sub->resize(sub->size().expandedTo(sub->sizeHint()));
  // Never past the workspace's edge: OK, Cancel and Help stay in sight.
  FitIntoWorkspace(sub);
}

void TRandvoorwaarden::HelpClick() {
  if (Links().showHelp) Links().showHelp(is3D_ ? 530 : 120);
}

// Every way of closing ends here. After OK or Cancel the flag is false and the form just leaves;
// otherwise the user is asked, and any answer but yes keeps it open.
void TRandvoorwaarden::closeEvent(QCloseEvent* event) {
  if (EmergencyClose &&
      ShowMessageBox(Txt(kTxtBoundaryEmergencyClose), MsgKind::Warning, MbYes | MbNo) != mrYes) {
    event->ignore();
    return;
  }
  // Closed without its checks, the form leaves what it holds in the problem:
  // a changed problem, to be saved or asked about like any other change.
  if (EmergencyClose && Model().ProblemSerial == openedProblem_ && !opened_.InputAsAtOpening()) {
    Model().ProblemModified = true;
    Model().ExampleLoaded = false;
  }
  EmergencyClose = true;
  InputFormClosed(this);
  if (Links().closeGraphWindow) Links().closeGraphWindow();
  if (Links().close3DView) Links().close3DView();
  if (QMdiSubWindow* sub = SubWindow()) SaveWindowPosition(sub, "Randvoorwaarden");
  if (Randvoorwaarden == this) SetBoundaryFormShown(false, 0);
  event->accept();
}

// Opens the form, in the workspace or as a window of its own when area is null. Returns null if
// the user chose to go back to another open form; the model is then still untouched by this
// function.
TRandvoorwaarden* OpenBoundaryConditionsForm(QMdiArea* area) {
  // The sides edit the surfaces' emissivities that the layers form edits
  // too, and a face's loaded part shows the mesh that the 3D model form
  // edits: a form open over them is settled first, and the user may go back
  // to it.
  const unsigned parts = BoundaryFormInput::kParts;
  const unsigned shows = Model().Is3D ? unsigned(kInputPartModel3D) : 0u;
  if (!SettleInputFormsOver(parts | shows)) return nullptr;
  CloseOpenSingleChild(Randvoorwaarden, &TRandvoorwaarden::EmergencyClose);
  ProblemModel& m = Model();
  // Remembered because the results are marked invalid before the form takes its copy of the input.
  // The old state is handed to opened_ after construction, so that Cancel can bring it back.
  const bool resultsValid = m.ResultsValid;
  m.ResultsValid = false;
  m.GraphForInput = true;
  SetBoundaryFormLinks();
  auto* form = new TRandvoorwaarden;
  form->Opened().validAtOpening = resultsValid;
  Randvoorwaarden = form;
  InputFormHooks hooks;
  hooks.parts = parts;
  hooks.shows = shows;
  // The hooks hold the bare form pointer, so they may be called only while the form exists.
  hooks.holdsUnconfirmedInput = [form] { return form->HoldsUnconfirmedInput(); };
  hooks.confirm = [form] { form->BitBtn1Click(); };
  hooks.giveUp = [form] { form->BitBtn2Click(); };
  // The layers form's OK confirmed the surfaces' emissivities.
  hooks.rebase = [form](unsigned p) { form->KeepConfirmedInput(p); };
  RegisterInputForm(form, std::move(hooks));
  SetBoundaryFormShown(true, form->ShownSide());
  if (area) {
    QMdiSubWindow* sub = AddWorkspaceChild(area, form, nullptr, ChildLayout::Fixed);
    sub->resize(sub->sizeHint().expandedTo(QSize(742 - 100, 660)));
    RestoreWindowPosition(sub, "Randvoorwaarden");
    sub->show();
    // Never lower than the workspace allows: the rest scrolls within it.
    FitIntoWorkspace(sub);
  } else {
    form->show();
  }
  return form;
}

// Finds a place next to the form: right of it, else left, else below, else an empty rectangle.
// QRect's right edge is left + width - 1, so in a room 1200 wide with a form 700 wide at 0, right
// is 1199 - 699 = 500. A window wanting 600 by 900 in a room 800 high gets 500 by 800 at x = 700.
QRect PlaceBesideForm(const QRect& room, const QRect& form, const QSize& wanted, const QSize& least) {
  const int right = room.right() - form.right();  // the columns right of the form
  const int left = form.left() - room.left();
  const int below = room.bottom() - form.bottom();
  const int height = std::min(wanted.height(), room.height());
  const int width = std::min(wanted.width(), room.width());
  if (right >= least.width() && room.height() >= least.height())
    return QRect(form.right() + 1, room.top(), std::min(wanted.width(), right), height);
  if (left >= least.width() && room.height() >= least.height()) {
    const int w = std::min(wanted.width(), left);
    return QRect(form.left() - w, room.top(), w, height);
  }
  if (below >= least.height() && room.width() >= least.width())
    return QRect(room.left(), form.bottom() + 1, width, std::min(wanted.height(), below));
  return {};
}

void PlaceWindowBesideBoundaryForm(QMdiSubWindow* other) {
  TRandvoorwaarden* form = Randvoorwaarden;
  QMdiSubWindow* sub = form ? form->SubWindow() : nullptr;
  if (!other || !sub || other == sub || other->mdiArea() != sub->mdiArea() || !sub->mdiArea()) return;
  if (other->isMaximized()) other->showNormal();
  // Subwindow geometry is relative to the viewport of the workspace, so the room starts at 0,0 and
  // both rectangles share one origin.
  const QRect room(QPoint(0, 0), sub->mdiArea()->viewport()->size());
  const QSize least = other->minimumSizeHint().expandedTo(other->minimumSize()).expandedTo(QSize(320, 240));
  const QRect place = PlaceBesideForm(room, sub->geometry(), other->size(), least);
  if (!place.isEmpty()) {
    other->setGeometry(place);
    return;
  }
  // No room beside the form: the window where it shows most, the form in
  // front of it.
  const QSize size = other->size().boundedTo(room.size());
  // Takes the side with more free space. In a room 1000 wide with a form from 200 to 899, 100
  // remain right and 200 left, so the window goes to x = 0; on the right a window 400 wide would
  // start at 600.
  const int spaceRight = room.right() - sub->geometry().right(), spaceLeft = sub->geometry().left() - room.left();
  other->setGeometry(QRect(QPoint(spaceRight >= spaceLeft ? room.right() + 1 - size.width() : 0, 0), size));
  sub->mdiArea()->setActiveSubWindow(sub);
  sub->raise();
}

}  // namespace kalorvisto
