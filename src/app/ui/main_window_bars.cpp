// The main window's tool bar and status area: the buttons of the commands,
// the home-page link and the browser choice, the hint line, the
// number-format indicator, the window-format and touch-keyboard buttons,
// the dimension indicator and the clock.
#include "app/ui/main_window.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/ui/hint_routing.h"
#include "app/ui/main_window_pictures.h"
#include "platform/ui/touch_keyboard.h"
#include "shell/number_format_choice.h"
#include "shell/number_text.h"
#include "shell/text_table.h"
#include "shell/version_check.h"

namespace kalorvisto {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString T(int id) { return Q(Txt(id)); }

QToolButton* ToolButton(QToolBar* bar, QAction* action, QAction** placed = nullptr) {
  auto* button = new QToolButton(bar);
  button->setDefaultAction(action);
  button->setAutoRaise(true);
  // A widget of the bar does not follow the bar's icon size by itself.
  button->setIconSize(bar->iconSize());
  QAction* inBar = bar->addWidget(button);
  if (placed) *placed = inBar;
  return button;
}

}  // namespace

void TMDIAppForm::BuildToolBar() {
  toolBar_ = addToolBar("Kalorvisto");
  toolBar_->setObjectName("ToolBar");
  toolBar_->setMovable(false);
  toolBar_->setIconSize(QSize(28, 28));
  OpenBtn = ToolButton(toolBar_, OpenItem);
  SaveBtn = ToolButton(toolBar_, SaveItem);
  toolBar_->addSeparator();
  SpeedButton6 = ToolButton(toolBar_, Beschrijvingprobleem1);
  SpeedButton4 = ToolButton(toolBar_, GroothedenLagen);
  SpeedButton3 = ToolButton(toolBar_, RandvoorwaardenLinkerzijde);
  SpeedButton5 = ToolButton(toolBar_, Stuurgrootheden1);
  toolBar_->addSeparator();
  SpeedButton1 = ToolButton(toolBar_, Berekening1);
  toolBar_->addSeparator();
  SpeedButton9 = ToolButton(toolBar_, Numeriek1);
  SpeedButton8 = ToolButton(toolBar_, GrafischeWeergaveRekenresultaten);
  SpeedButton10 = ToolButton(toolBar_, Grafischeweergaverooster1, &gridButton_);
  toolBar_->addSeparator();
  SpeedButton2 = ToolButton(toolBar_, Hulpindex1);
  ExitBtn = ToolButton(toolBar_, ExitItem);
  // The right part: the home-page link and the browser it opens in.
  auto* spacer = new QWidget(toolBar_);
  spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  toolBar_->addWidget(spacer);
  // The help picture opens the help as the help button does.
  Image2 = new QLabel(toolBar_);
  Image2->setObjectName("Image2");
  Image2->setPixmap(HelpPicture(24, devicePixelRatioF()));
  Image2->setCursor(Qt::PointingHandCursor);
  Image2->setContentsMargins(6, 0, 6, 0);
  Image2->installEventFilter(this);
  toolBar_->addWidget(Image2);
  Label2 = new QLabel(toolBar_);
  Label2->setCursor(Qt::PointingHandCursor);
  connect(Label2, &QLabel::linkActivated, this, [this] { Homepage1Click(); });
  toolBar_->addWidget(Label2);
  RadioButton1 = new QRadioButton(toolBar_);
  RadioButton2 = new QRadioButton(toolBar_);
  RadioButton2->setChecked(true);
  toolBar_->addWidget(RadioButton1);
  toolBar_->addWidget(RadioButton2);
}

void TMDIAppForm::BuildStatusBar() {
  // The keyboard button and the hint label stand in one panel that the bar
  // counts as permanent: the bar then never hides them for a message nor
  // paints the message itself over them; the label shows every hint.
  auto* hintPanel = new QWidget(this);
  auto* hintRow = new QHBoxLayout(hintPanel);
  hintRow->setContentsMargins(0, 0, 0, 0);
  hintLabel_ = new HintLine(hintPanel);
  hintLabel_->setMinimumWidth(300);
  hintRow->addWidget(hintLabel_, 1);
  statusBar()->addPermanentWidget(hintPanel, 1);
  // Every hint reaches the status area.
  connect(statusBar(), &QStatusBar::messageChanged, this, [this](const QString& text) {
    hintLabel_->SetHint(text.isEmpty() ? LongHint(T(45)) : text);
  });
  Panel9 = new QFrame(this);
  Panel9->setFrameShape(QFrame::StyledPanel);
  auto* numberFormat = new QHBoxLayout(Panel9);
  numberFormat->setContentsMargins(8, 0, 8, 0);
  numberFormat->setSpacing(0);
  Label4 = new QLabel(Panel9);
  QFont bold = Label4->font();
  bold.setBold(true);
  Label4->setFont(bold);
  Label3 = new QLabel(Panel9);
  Label6 = new QLabel(Panel9);
  Label6->setContentsMargins(8, 0, 0, 0);
  numberFormat->addWidget(Label4);
  numberFormat->addWidget(Label3);
  numberFormat->addWidget(Label6);
  statusBar()->addPermanentWidget(Panel9);
  // A click on the indicator opens the number-format dialog.
  Panel9->setCursor(Qt::PointingHandCursor);
  Panel9->installEventFilter(this);
  Panel7 = new QToolButton(this);
  Panel7->setAutoRaise(true);
  Panel7->setCursor(Qt::PointingHandCursor);
  connect(Panel7, &QToolButton::clicked, this, [this] { Aanpassenformaatschermen1Click(); });
  statusBar()->addPermanentWidget(Panel7);
  SpeedButton11 = new QToolButton(this);
  SpeedButton11->setAutoRaise(true);
  SpeedButton11->setText(QString::fromUtf8("\u2328"));
  connect(SpeedButton11, &QToolButton::clicked, this, [this] { SpeedButton11Click(); });
  hintRow->insertWidget(0, SpeedButton11);
  TouchKeyboard1 = new TouchKeyboard(this);
  SpinButton1 = new QWidget(this);
  auto* spin = new QVBoxLayout(SpinButton1);
  spin->setContentsMargins(0, 0, 0, 0);
  spin->setSpacing(0);
  auto* up = new QToolButton(SpinButton1);
  auto* down = new QToolButton(SpinButton1);
  up->setArrowType(Qt::UpArrow);
  down->setArrowType(Qt::DownArrow);
  up->setFocusPolicy(Qt::NoFocus);
  down->setFocusPolicy(Qt::NoFocus);
  spin->addWidget(up);
  spin->addWidget(down);
  connect(up, &QToolButton::clicked, this, [this] { SpinButton1UpClick(); });
  connect(down, &QToolButton::clicked, this, [this] { SpinButton1DownClick(); });
  SpinButton1->hide();
  Label5 = new QLabel(this);
  Label5->setFrameShape(QFrame::StyledPanel);
  Label5->setContentsMargins(8, 0, 8, 0);
  statusBar()->addPermanentWidget(Label5);
  Label1 = new QLabel(this);
  Label1->setFrameShape(QFrame::StyledPanel);
  Label1->setContentsMargins(8, 0, 8, 0);
  Label1->setMinimumWidth(90);
  Label1->setAlignment(Qt::AlignCenter);
  statusBar()->addPermanentWidget(Label1);
  Timer1 = new QTimer(this);
  Timer1->setInterval(500);
  connect(Timer1, &QTimer::timeout, this, &TMDIAppForm::Timer1Timer);
  Timer1->start();
  Timer1Timer();
}

void TMDIAppForm::TonenDecimaalScheidingsTeken() {
  if (ClosingForUpdate()) return;
  Label4->setText(DecimalSeparator() == '.' ? "." : ",");
  Label3->setText(T(1109));
  if (const int name = OutputFormatNameId(NumberFormatSettings().OutputFormat)) Label6->setText(T(name));
  Panel9->setToolTip(T(1108));
  Label3->setToolTip(Panel9->toolTip());
}

void TMDIAppForm::Timer1Timer() { Label1->setText(QLocale().toString(QTime::currentTime(), QLocale::LongFormat)); }

}  // namespace kalorvisto
