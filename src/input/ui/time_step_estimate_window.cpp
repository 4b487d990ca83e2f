/*
 * Shows either an estimated step count or a warning in a small window. FormActivate switches
 * between the count panel and the red label according to fout_, and looks up the texts afresh, so
 * a language switch only has to run it again. The count and the flags stay as the constructor got
 * them, while the method in force is asked for each time.
 */
#include "input/ui/time_step_estimate_window.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <string>

#include "calc1d/time_step_advice.h"
#include "input/control_logic.h"
#include "input/ui/boundary_number_cells.h"
#include "shell/model.h"
#include "shell/text_table.h"

namespace kalorvisto {

QPointer<TSchattingTijdstappen> SchattingTijdstappen;

namespace {
QString T(int id) { return QString::fromStdString(Txt(id)); }
}  // namespace

TSchattingTijdstappen::TSchattingTijdstappen(int steps, bool fout, std::function<QString()> refusal, QWidget* parent,
                                             bool withinBound, bool predicted)
    : QWidget(parent),
      steps_(steps),
      fout_(fout),
      refusal_(std::move(refusal)),
      withinBound_(withinBound),
      predicted_(predicted) {
  setAttribute(Qt::WA_DeleteOnClose);
  auto* outer = new QVBoxLayout(this);
  Panel1 = new QFrame(this);
  Panel1->setFrameShape(QFrame::StyledPanel);
  auto* p1 = new QVBoxLayout(Panel1);
  Label1 = new QLabel(Panel1);
  Label1->setWordWrap(true);
  p1->addWidget(Label1);
  outer->addWidget(Panel1);

  Panel3 = new QFrame(this);
  auto* p3 = new QHBoxLayout(Panel3);
  Label3 = new QLabel(Panel3);
  Edit1 = new QLineEdit(Panel3);
  Edit1->setReadOnly(true);
  Edit1->setAlignment(Qt::AlignRight);
  Edit1->setFixedWidth(120);
  QFont bold = Edit1->font();
  bold.setBold(true);
  Edit1->setFont(bold);
  Edit1->setStyleSheet("color: red");
  FilterToIntegerChars(Edit1);
  p3->addWidget(Label3, 1);
  p3->addWidget(Edit1);
  outer->addWidget(Panel3);

  Label2 = new QLabel(this);
  Label2->setWordWrap(true);
  Label2->setFont(bold);
  Label2->setStyleSheet("color: red");
  Label2->hide();
  outer->addWidget(Label2);
  Panel2 = new QFrame(this);
  Panel2->hide();
  outer->addWidget(Panel2);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = new QPushButton(this);
  BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  outer->addLayout(buttons);
  connect(BitBtn1, &QPushButton::clicked, this, [this] {
    // Inside a workspace the surrounding frame is closed, so that it goes together with its
    // content; a window standing alone closes itself.
    if (parentWidget() && parentWidget()->inherits("QMdiSubWindow")) parentWidget()->close();
    else close();
  });
  setMinimumWidth(420);
  // Comes last, since it writes to the widgets created above.
  FormActivate();
}

TSchattingTijdstappen::~TSchattingTijdstappen() {
  // Only the window the global names clears it, so a late deletion does not drop the pointer to a
  // newer window.
  if (SchattingTijdstappen == this) SchattingTijdstappen = nullptr;
}

void TSchattingTijdstappen::SetEstimateTexts() {
  setWindowTitle(T(406));
  // In 3D the texts follow the 3D method, not the 1D flag.
  const bool explicitMethod = ExplicitMethodInForce();
  // withinBound_ counts only with the explicit method, and predicted_ only together with
  // withinBound_. The bound goes into the text as a whole number, any fraction cut off.
  if (explicitMethod && withinBound_)
    Label1->setText(QString::fromStdString(
        FillIn(Txt(predicted_ ? kTxtExplicitAdvicePredictedWithinBound : kTxtExplicitAdviceWithinBound),
               {std::to_string(static_cast<int>(kErrorWarningBound))})));
  else
    Label1->setText(T(explicitMethod ? 407 : 732));
  Label3->setText(T(explicitMethod ? 408 : 733));
  BitBtn1->setText(T(153));
}

void TSchattingTijdstappen::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) FormActivate();
}

void TSchattingTijdstappen::FormActivate() {
  SetEstimateTexts();
  if (fout_) {
    Panel3->hide();
    Panel2->hide();
    // The refusal is a function and not a stored text, so that it answers in the language now in
    // force. An empty one selects the warning with the step limit.
    Label2->setText(refusal_ ? refusal_() : T(404) + " ( <= " + QString::number(kMaxTimeStepCount) + " ); " + T(405));
    Label2->show();
  } else {
    Label2->hide();
    Panel3->show();
    Edit1->setText(QString::number(steps_));
  }
}

}  // namespace kalorvisto
