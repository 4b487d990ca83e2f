/*
 * Puts the control quantities of the current problem on a form and writes them back as the user
 * edits. FormActivate copies the model into the widgets; the handlers then store a field as it is
 * left or a choice as it is made, so the model, not the form, holds the working input. The first
 * activation on a problem also keeps a copy of the input, which Cancel writes back and the change
 * checks compare with. OK checks first, then applies. Closing depends on EmergencyClose: while it
 * is set, closeEvent asks before it lets the form go.
 */
#include "input/ui/control_form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>

#include "calc1d/calc1d.h"
#include "input/ui/boundary_number_cells.h"
#include "input/ui/shown_numbers.h"
#include "input/ui/time_step_estimate_window.h"
#include "platform/message_box.h"
#include "shell/text_table.h"
#include "platform/ui/command_triggers.h"
#include "platform/ui/window_links.h"
#include "platform/ui/window_placement.h"
#include "platform/ui/input_forms.h"
#include "platform/ui/mdi_child.h"

namespace kalorvisto {

// Qt empties this pointer by itself when the form is deleted, so it has to be tested before each
// use.
QPointer<TStuurgrootheden> Stuurgrootheden;

namespace {

QString T(int id) { return QString::fromStdString(Txt(id)); }

// A template because the output-time count needs a CountSpinBox and the other fields a plain
// QSpinBox. The range is set here, before any value, since a spin box forces later values into it.
template <typename SpinBox>
SpinBox* Spin(QWidget* parent, int min, int max) {
  auto* s = new SpinBox(parent);
  s->setRange(min, max);
  s->setFixedWidth(110);
  s->setAlignment(Qt::AlignRight);
  return s;
}

QLabel* Caption(QWidget* parent) { return new QLabel(parent); }

}  // namespace

TStuurgrootheden::TStuurgrootheden(QWidget* parent) : QWidget(parent) {
  // An accepted close deletes the form, and the destructor then takes the estimate window along; a
  // refused close leaves both as they are.
  setAttribute(Qt::WA_DeleteOnClose);
  setProperty("helpContext", 140);  // F1 anywhere in the form
  auto* outer = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  outer->addLayout(columns, 1);

  // Left: the output times.
  auto* left = new QVBoxLayout;
  LabelEffect1 = Caption(this);
  LabelEffect1->setWordWrap(true);
  QFont bold = LabelEffect1->font();
  bold.setBold(true);
  LabelEffect1->setFont(bold);
  left->addWidget(LabelEffect1);
  auto* countRow = new QHBoxLayout;
  Label3 = Caption(this);
  // The count is taken when typing ends, never digit by digit; a count out
  // of range is refused and changes nothing.
  SpinEdit1 = Spin<CountSpinBox>(this, 1, kMaxOutputTimes);
  SayCountRefusals(SpinEdit1);
  countRow->addWidget(Label3, 1);
  countRow->addWidget(SpinEdit1);
  left->addLayout(countRow);
  HyperGrid1 = new QTableWidget(0, 2, this);
  HyperGrid1->verticalHeader()->hide();
  HyperGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  HyperGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  // The table does not take ownership of a delegate, so the table is made its parent to have it
  // freed.
  HyperGrid1->setItemDelegate(new NumberCellDelegate(HyperGrid1));
  HyperGrid1->setMinimumSize(240, 300);
  left->addWidget(HyperGrid1, 1);
  columns->addLayout(left);

  // Right: time steps, interval, method, generator.
  auto* right = new QVBoxLayout;
  Panel2 = new QFrame(this);
  Panel2->setFrameShape(QFrame::StyledPanel);
  auto* p2 = new QGridLayout(Panel2);
  Label1 = Caption(Panel2);
  MaskEdit1 = new QLineEdit(Panel2);
  MaskEdit1->setFixedWidth(110);
  MaskEdit1->setAlignment(Qt::AlignRight);
  FilterToNumberChars(MaskEdit1);
  Label2 = Caption(Panel2);
  // Wide ranges, so that a value beyond the limits reaches its message.
  SpinEdit2 = Spin<QSpinBox>(Panel2, 0, 999999999);
  Button1 = new QPushButton(Panel2);
  NameProblemCommand(Button1, ProblemCommand::TimeStepAdvice);
  p2->addWidget(Label1, 0, 0);
  p2->addWidget(MaskEdit1, 0, 1);
  p2->addWidget(Label2, 1, 0);
  p2->addWidget(SpinEdit2, 1, 1);
  p2->addWidget(Button1, 2, 1);
  p2->setColumnStretch(0, 1);
  right->addWidget(Panel2);

  auto* interval = new QGridLayout;
  Label4 = Caption(this);
  SpinEdit3 = Spin<QSpinBox>(this, 0, 999);  // a wide range, as above
  Label11 = Caption(this);
  interval->addWidget(Label4, 0, 0);
  interval->addWidget(SpinEdit3, 0, 1);
  interval->addWidget(Label11, 1, 0, 1, 2);
  interval->setColumnStretch(0, 1);
  right->addLayout(interval);

  RadioGroup1 = new QGroupBox(this);
  auto* rg = new QVBoxLayout(RadioGroup1);
  methods_ = new QButtonGroup(this);
  for (int i = 0; i < 3; ++i) {
    MethodItem[i] = new QRadioButton(RadioGroup1);
    // The id given here is what idClicked passes to RadioGroup1Click and on to ChooseMethod, so
    // the order in MethodItem is the method number, 0 to 2.
    methods_->addButton(MethodItem[i], i);
    rg->addWidget(MethodItem[i]);
  }
  right->addWidget(RadioGroup1);

  Panel3 = new QFrame(this);
  Panel3->setFrameShape(QFrame::StyledPanel);
  auto* p3 = new QGridLayout(Panel3);
  Label9 = Caption(Panel3);
  Label9->setFont(bold);
  Image1 = new QLabel(Panel3);
  Image1->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(24, 24));
  Label5 = Caption(Panel3);
  Edit1 = new QLineEdit(Panel3);
  Label6 = Caption(Panel3);
  Label7 = Caption(Panel3);
  Edit2 = new QLineEdit(Panel3);
  Label8 = Caption(Panel3);
  // No exit handler is connected to these two fields; BitBtn4Click reads their texts when the
  // generator is pressed.
  for (QLineEdit* e : {Edit1, Edit2}) {
    e->setFixedWidth(110);
    e->setAlignment(Qt::AlignRight);
    FilterToNumberChars(e);
  }
  BitBtn4 = new QPushButton(Panel3);
  p3->addWidget(Image1, 0, 0);
  p3->addWidget(Label9, 0, 1, 1, 3);
  p3->addWidget(Label5, 1, 1);
  p3->addWidget(Edit1, 1, 2);
  p3->addWidget(Label6, 1, 3);
  p3->addWidget(Label7, 2, 1);
  p3->addWidget(Edit2, 2, 2);
  p3->addWidget(Label8, 2, 3);
  p3->addWidget(BitBtn4, 3, 2);
  p3->setColumnStretch(1, 1);
  right->addWidget(Panel3);
  right->addStretch(1);
  columns->addLayout(right, 1);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = new QPushButton(this);
  BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  BitBtn2 = new QPushButton(this);
  BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  BitBtn3 = new QPushButton(this);
  BitBtn3->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  buttons->addWidget(BitBtn3);
  outer->addLayout(buttons);

  // The signals are connected after all fields are set up. Setting the range lifts a new spin box
  // from 0 to its minimum of 1, and with this connection in place that would already have stored a
  // count of 1 in the model.
  connect(SpinEdit1, &QSpinBox::valueChanged, this, &TStuurgrootheden::SpinEdit1Change);
  connect(HyperGrid1, &QTableWidget::itemChanged, this, [this] {
    // While FillTable sets the items one by one the changes come from the program. Storing in the
    // middle of that loop would read rows that are not filled yet and put them over the model's
    // times.
    if (!filling_) HyperGrid1Exit();
  });
  HyperGrid1->installEventFilter(this);
  connect(MaskEdit1, &QLineEdit::editingFinished, this, &TStuurgrootheden::MaskEdit1Exit);
  connect(SpinEdit2, &QSpinBox::editingFinished, this, &TStuurgrootheden::SpinEdit2Exit);
  connect(SpinEdit3, &QSpinBox::editingFinished, this, &TStuurgrootheden::SpinEdit3Exit);
  // idClicked comes only from a click of the user, not from setChecked, which is why FormActivate
  // calls the handler itself.
  connect(methods_, &QButtonGroup::idClicked, this, &TStuurgrootheden::RadioGroup1Click);
  connect(Button1, &QPushButton::clicked, this, &TStuurgrootheden::Button1Click);
  connect(BitBtn4, &QPushButton::clicked, this, &TStuurgrootheden::BitBtn4Click);
  connect(BitBtn1, &QPushButton::clicked, this, &TStuurgrootheden::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TStuurgrootheden::BitBtn2Click);
  connect(BitBtn3, &QPushButton::clicked, this, [] {
    if (Links().showHelp) Links().showHelp(140);
  });
  // The flag makes closeEvent ask its question. OK and Cancel clear it just before they close the
  // form.
  EmergencyClose = true;
}

TStuurgrootheden::~TStuurgrootheden() {
  CloseEstimateWindow();
  // Deletion after a close can come late, when a newer form already stands in the global pointer;
  // only the form's own entry may be cleared.
  if (Stuurgrootheden == this) Stuurgrootheden = nullptr;
}

// Sets captions only, so it can run at any time without touching typed values or the model. It
// looks at Is3D on each call, because the third method has another name in a 3D problem.
void TStuurgrootheden::ApplyControlQuantityTexts() {
  const bool is3D = Model().Is3D;
  setWindowTitle(T(392));
  LabelEffect1->setText(T(393));
  Label3->setText(T(394));
  Label1->setText(T(395) + " M ( >= 2.0)");
  Label2->setText(T(396));
  Label4->setText(T(397));
  Label11->setText(T(1166));
  BitBtn1->setText(T(1179));
  BitBtn2->setText(T(290));
  BitBtn3->setText(T(33));
  BitBtn3->setToolTip(T(1223));
  Button1->setText(T(398));
  Button1->setToolTip(T(399));
  RadioGroup1->setTitle(T(728));
  MethodItem[0]->setText(T(729));
  MethodItem[1]->setText(T(730));
  MethodItem[2]->setText(T(is3D ? 1194 : 736));
  Label9->setText(T(930));
  Label5->setText(T(931));
  Label7->setText(T(932));
  Label6->setText(T(933));
  Label8->setText(T(933));
  BitBtn4->setText(T(934));
  Image1->setToolTip(T(935));
  HyperGrid1->setHorizontalHeaderLabels({"Nr.", T(400) + " [min.]"});
}

void TStuurgrootheden::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) ApplyControlQuantityTexts();
}

// Rebuilds the rows from the model; cells that were typed but not stored are lost, so callers
// store first.
void TStuurgrootheden::FillTable() {
  const ProblemModel& m = Model();
  filling_ = true;
  // The count is held between 0 and kMaxOutputTimes, so the loop below keeps to that range
  // whatever the model contains.
  const int n = std::clamp(m.OutputTimeCount, 0, kMaxOutputTimes);
  SetTableRowCount(HyperGrid1, n);
  // OutputTimes counts from 1 and the rows from 0: with a count of 3, OutputTimes[1] to
  // OutputTimes[3] go to rows 0 to 2.
  for (int i = 1; i <= n; ++i) HyperGrid1->setItem(i - 1, 1, NumberItem(m.OutputTimes[i], 8, 1));
  filling_ = false;
}

// Runs at each activation of the sub-window and once directly from OpenControlQuantitiesForm, so
// running it again must do no harm: it shows the model anew and keeps an existing copy of the same
// problem.
void TStuurgrootheden::FormActivate() {
  const ProblemModel& m = Model();
  ApplyControlQuantityTexts();
  {
    // Without the blocker, showing the count would run SpinEdit1Change and store it as if the user
    // had typed it.
    const QSignalBlocker block(SpinEdit1);
    SpinEdit1->setValue(m.OutputTimeCount);
  }
  FillTable();
  ShowNumber(MaskEdit1, m.StabilityParameter, 8, 1);
  // These two fields are connected through editingFinished, which setValue does not send, so they
  // need no blocker.
  SpinEdit2->setValue(m.TimeStepCount);
  SpinEdit3->setValue(m.ReportPlaceInterval);
  // The result is used as an index into MethodItem below and must therefore be 0, 1 or 2.
  const int item = ShowMethodChoice();
  {
    const QSignalBlocker block(methods_);
    MethodItem[item]->setChecked(true);
  }
  // Called by hand because setChecked sends no idClicked; without it the stability field would not
  // be shown or hidden to suit the method.
  RadioGroup1Click(item);
  // The generator fields return to 120.0 and 5.0 at each activation; what was typed there without
  // generating is not kept.
  Edit1->setText(FormatField(120.0, 8, 1));
  Edit2->setText(FormatField(5.0, 8, 1));
  // Taken once the first activation has shown the method, so that opening
  // alone changes nothing.
  if (!opened_ || Model().ProblemSerial != openedProblem_) {
    // A later activation on the same problem leaves the copy alone, so Cancel goes back to the
    // state at opening. A different ProblemSerial means the form now shows another problem, for
    // which the old copy is worthless.
    opened_ = ControlFormInput::Of(Model());
    openedProblem_ = Model().ProblemSerial;
  }
}

bool TStuurgrootheden::InputChangedSinceOpening() const {
  // Without a copy, or with a copy of another problem, there is nothing to compare with and the
  // answer is no.
  return opened_ && Model().ProblemSerial == openedProblem_ && !opened_->SameAs(Model());
}

// Not a plain question: it first stores what is still being typed, and so can change the model
// before it compares.
bool TStuurgrootheden::HoldsUnconfirmedInput() {
  if (!opened_ || Model().ProblemSerial != openedProblem_) return false;
  // A time typed in the table is stored when the table is left, not when a
  // cell is.
  const QWidget* focus = QApplication::focusWidget();
  // Looked up before TakeTypedInput, so that the answer does not depend on where the focus is
  // afterwards. An open cell editor is a descendant of the table, hence the second test.
  const bool inTable = focus && (focus == HyperGrid1 || HyperGrid1->isAncestorOf(focus));
  TakeTypedInput(this);
  if (inTable) HyperGrid1Exit();
  return InputChangedSinceOpening();
}

// ---- fields ------------------------------------------------------------------------

void TStuurgrootheden::SpinEdit1Change(int n) {
  // The count is stored before the table is refilled, since FillTable takes the number of rows
  // from the model. When the table already has n rows, its cells are left untouched.
  TakeOutputTimeCount(n);
  if (HyperGrid1->rowCount() != n) FillTable();
}

void TStuurgrootheden::HyperGrid1Exit() {
  // A time the user left as shown keeps every digit, not its rounding.
  std::vector<std::string> cells;
  // The whole column is collected and stored in one go, in row order, so changing one cell passes
  // on all times again.
  for (int row = 0; row < HyperGrid1->rowCount(); ++row) cells.push_back(CellNumberText(HyperGrid1->item(row, 1)));
  StoreOutputTimes(cells);
}

void TStuurgrootheden::MaskEdit1Exit() {
  // A field still showing the model's M stores nothing: its rounding never
  // replaces the value.
  if (!Edited(MaskEdit1)) return;
  const std::optional<double> typed = TakeFieldNumber(MaskEdit1, kTxtStabilityTooSmall);
  if (!typed) {
    ShowNumber(MaskEdit1, Model().StabilityParameter, 8, 3);
    return;
  }
  // The store returns the value the model now holds. If that is the typed number, the text stays
  // as typed and is only marked as shown; otherwise the field is rewritten with the model's value
  // to three decimals.
  const double stored = StoreStabilityParameter(*typed);
  if (stored != *typed) ShowNumber(MaskEdit1, stored, 8, 3);
  else MarkShown(MaskEdit1, stored);
}

void TStuurgrootheden::SpinEdit2Exit() {
  if (storingTimeSteps_) return;
  storingTimeSteps_ = true;
  // The text is passed on as typed and the count that comes back is shown, so field and model
  // agree even if the typed one was not taken.
  const int n = StoreTimeStepCount(SpinEdit2->text().toStdString());
  storingTimeSteps_ = false;
  const QSignalBlocker block(SpinEdit2);
  SpinEdit2->setValue(n);
}

void TStuurgrootheden::SpinEdit3Exit() {
  // As with the time steps, the field shows the interval the store returns, whether or not it is
  // the one typed.
  const int n = StorePlaceInterval(SpinEdit3->text().toStdString());
  const QSignalBlocker block(SpinEdit3);
  SpinEdit3->setValue(n);
}

void TStuurgrootheden::RadioGroup1Click(int item) {
  // This also runs when FormActivate shows the model's own method, not just after a click. The
  // result says whether the stability field is to be hidden.
  const bool compact = ChooseMethod(item);
  LayoutTimeStepPanel(compact);
}

void TStuurgrootheden::LayoutTimeStepPanel(bool compact) {
  // The stability parameter belongs to the explicit scheme only; the advice
  // stays within reach for every method, as it has an estimate for each.
  Label1->setVisible(!compact);
  MaskEdit1->setVisible(!compact);
}

bool TStuurgrootheden::eventFilter(QObject* watched, QEvent* event) {
  if (watched == HyperGrid1 && event->type() == QEvent::FocusOut) {
    QWidget* now = QApplication::focusWidget();
    // When FocusOut arrives, Qt already reports the widget that receives the focus. Opening a cell
    // editor moves it to a descendant of the table, which is not leaving the table; no focus
    // widget at all does count as leaving, and the times are stored.
    if (!now || (now != HyperGrid1 && !HyperGrid1->isAncestorOf(now))) HyperGrid1Exit();
  }
  return QWidget::eventFilter(watched, event);
}

// ---- commands -----------------------------------------------------------------------

void TStuurgrootheden::BitBtn4Click() {
  // When the generator refuses its two fields, the count and the table keep showing what they did.
  if (!GenerateOutputTimesFromFields(Edit1->text().toStdString(), Edit2->text().toStdString())) return;
  {
    const QSignalBlocker block(SpinEdit1);
    SpinEdit1->setValue(Model().OutputTimeCount);
  }
  // Refilled even if the number of rows is unchanged, because the same rows may now stand for
  // other times.
  FillTable();
}

void TStuurgrootheden::Button1Click() {
  // The trial runs calculate the whole problem: input another form holds
  // unconfirmed is taken or given up first, or the advice would count the
  // steps for input the user may still cancel.
  RunWindowCommand(ProblemCommand::TimeStepAdvice, this, [this] { ShowAdvice(); });
}

void TStuurgrootheden::ShowAdvice() {
  const std::optional<TimeStepAdviceResult> advice = AdviseTimeSteps();
  // Without advice an estimate window that is already open stays as it is.
  if (!advice) return;
  NTotaalTijdstappenSchatting = advice->Steps;
  Fout = advice->Fout;
  // The previous estimate goes first: closing it saves its position, which the new window then
  // takes over under the same name.
  CloseEstimateWindow();
  std::function<QString()> refusal;
  if (const std::optional<ExplicitStability> s = advice->NoCountServes)
    refusal = [s] { return QString::fromStdString(ExplicitRefusal(*s)); };
  auto* window = new TSchattingTijdstappen(NTotaalTijdstappenSchatting, Fout, refusal, nullptr,
                                           advice->WithinErrorBound, advice->Predicted);
  SchattingTijdstappen = window;
  if (QMdiArea* area = Area()) {
    QMdiSubWindow* sub = AddWorkspaceChild(area, window, [window] { window->FormActivate(); }, ChildLayout::Fixed);
    RestoreWindowPosition(sub, "SchattingTijdstappen");
    sub->show();
  } else {
    window->show();
  }
}

void TStuurgrootheden::CloseEstimateWindow() {
  // Does nothing without an estimate window, so OK, closeEvent and the destructor can each call it
  // in turn.
  if (!SchattingTijdstappen) return;
  QWidget* w = SchattingTijdstappen;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
    SaveWindowPosition(sub, "SchattingTijdstappen");
    // The sub-window is the parent of the estimate window and deletes it too. Its position has to
    // be read before that.
    delete sub;
  } else {
    delete w;
  }
}

void TStuurgrootheden::CloseForm() {
  // Closing the sub-window first closes the form inside it, so closeEvent runs either way and can
  // still refuse.
  if (QMdiSubWindow* sub = SubWindow()) sub->close();
  else close();
}

void TStuurgrootheden::BitBtn1Click() {
  // A count typed out of range and not yet refused is refused now.
  if (SayCountRefusalsBeforeOk(this)) return;
  // A failed check returns with EmergencyClose still set: the form stays open, and closing it
  // later still asks.
  if (!CheckControlQuantitiesForOk()) return;
  EmergencyClose = false;
  ApplyControlOk();
  InputFormConfirmed(this);
  CloseEstimateWindow();
  CloseForm();
}

void TStuurgrootheden::BitBtn2Click() {
  EmergencyClose = false;
  // Only into the problem the form opened on.
  if (opened_ && Model().ProblemSerial == openedProblem_) opened_->GiveBackTo(Model());
  CloseForm();
}

void TStuurgrootheden::closeEvent(QCloseEvent* event) {
  // Any answer other than Yes keeps the form open with the flag still set.
  if (EmergencyClose &&
      ShowMessageBox(Txt(kTxtControlEmergencyClose), MsgKind::Warning, MbYes | MbNo) != mrYes) {
    event->ignore();
    return;
  }
  // Closed without its checks, the form leaves what it holds in the problem:
  // a changed problem, to be saved or asked about like any other change.
  if (EmergencyClose && InputChangedSinceOpening()) {
    Model().ProblemModified = true;
    Model().ExampleLoaded = false;
  }
  // Set again only after the test above has read it.
  EmergencyClose = true;
  InputFormClosed(this);
  CloseEstimateWindow();
  if (QMdiSubWindow* sub = SubWindow()) SaveWindowPosition(sub, "Stuurgrootheden");
  event->accept();
}

QMdiSubWindow* TStuurgrootheden::SubWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

QMdiArea* TStuurgrootheden::Area() const {
  QMdiSubWindow* sub = SubWindow();
  return sub ? sub->mdiArea() : nullptr;
}

TStuurgrootheden* OpenControlQuantitiesForm(QMdiArea* area) {
  // An open instance is settled first; the user may go back to it instead.
  if (!SettleInputFormsOver(ControlFormInput::kParts)) return nullptr;
  CloseOpenSingleChild(Stuurgrootheden, &TStuurgrootheden::EmergencyClose);
  auto* form = new TStuurgrootheden;
  Stuurgrootheden = form;
  // The hooks hold the bare form pointer, so they may be used only while the form exists;
  // closeEvent reports the close through InputFormClosed.
  RegisterInputForm(form, {.parts = ControlFormInput::kParts,
                           .holdsUnconfirmedInput = [form] { return form->HoldsUnconfirmedInput(); },
                           .confirm = [form] { form->BitBtn1Click(); },
                           .giveUp = [form] { form->BitBtn2Click(); },
                           // No other form edits what this one does.
                           .rebase = {}});
  if (area) {
    // Every return to the form renews its copy and shows the model again.
    QMdiSubWindow* sub = AddWorkspaceChild(area, form, [form] { form->FormActivate(); }, ChildLayout::Fixed);
    RestoreWindowPosition(sub, "Stuurgrootheden");
    sub->show();
  } else {
    form->show();
  }
  // Needed for a form in a window of its own, which has no activation callback. In the workspace
  // it may be a second run, which keeps the copy already taken.
  form->FormActivate();
  // The sub-window took its size before the method hid or showed the
  // stability field; it opens at the size of the shown fields.
  if (QMdiSubWindow* sub = form->SubWindow(); sub && !sub->isMaximized()) {
    // The layout is worked out again first, or the size hint could still count a field that was
    // just hidden.
    form->layout()->activate();
    sub->resize(sub->sizeHint());
  }
  return form;
}

}  // namespace kalorvisto
