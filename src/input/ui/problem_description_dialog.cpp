/*
 * Edits the model's free-text problem description in a memo and writes it back only on
 * confirmation. The opener settles and closes an earlier instance, then builds, registers and
 * activates a new one, and activation copies the model's lines into the memo. OK and Cancel clear
 * EmergencyClose before they close the dialog, so closeEvent puts its question only to a close
 * that came by another route.
 */
#include "input/ui/problem_description_dialog.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/window_geometry.h"
#include "platform/message_box.h"
#include "shell/input_parts.h"
#include "shell/model.h"
#include "shell/text_table.h"
#include "platform/ui/window_links.h"
#include "platform/ui/input_forms.h"
#include "platform/ui/mdi_child.h"

namespace kalorvisto {

QPointer<TForm3> Form3;

namespace {
QString T(int id) { return QString::fromStdString(Txt(id)); }
}  // namespace

TForm3::TForm3(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  setProperty("helpContext", 100);  // F1 anywhere in the dialog
  auto* outer = new QVBoxLayout(this);
  Label1 = new QLabel(this);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setMinimumSize(460, 220);
  outer->addWidget(Label1);
  outer->addWidget(Memo1, 1);
  auto* buttons = new QHBoxLayout;
  BitBtn1 = new QPushButton(this);
  BitBtn2 = new QPushButton(this);
  BitBtn3 = new QPushButton(this);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  buttons->addWidget(BitBtn3);
  outer->addLayout(buttons);
  connect(BitBtn1, &QPushButton::clicked, this, &TForm3::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TForm3::BitBtn2Click);
  connect(BitBtn3, &QPushButton::clicked, this, [] {
    // The link may be unset, and the button then does nothing.
    if (Links().showHelp) Links().showHelp(100);
  });
}

TForm3::~TForm3() {
  // Form3 may already name a newer dialog when this one is destroyed, so a dialog clears the
  // pointer only if it is the one named.
  if (Form3 == this) Form3 = nullptr;
}

void TForm3::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Renews the captions but not the memo, so a language switch leaves typed text in place.
  if (event->type() == QEvent::LanguageChange) ApplyTexts();
}

void TForm3::FormActivate() {
  ApplyTexts();
  QStringList lines;
  for (const std::string& l : Model().ProblemDescription) lines << QString::fromStdString(l);
  Memo1->setPlainText(lines.join('\n'));
}

void TForm3::ApplyTexts() {
  setWindowTitle(T(333));
  setToolTip(T(333));
  Label1->setText(T(334));
  BitBtn2->setText(T(336));
  BitBtn3->setText(T(33));
  BitBtn3->setToolTip(T(1223));
  BitBtn1->setText(T(1179));
  Memo1->setToolTip(T(335));
}

std::vector<std::string> TForm3::TypedLines() const {
  std::vector<std::string> d;
  const QString text = Memo1->toPlainText();
  if (!text.isEmpty()) {
    // A final newline ends the last line and starts no empty one: "a\nb\n" gives {a, b}, "a\n\n"
    // gives {a, ""}, and an empty memo gives no lines.
    QStringList lines = text.split('\n');
    if (text.endsWith('\n')) lines.removeLast();
    for (const QString& l : lines) d.push_back(l.toStdString());
  }
  return d;
}

bool TForm3::HoldsUnconfirmedInput() const { return TypedLines() != Model().ProblemDescription; }

void TForm3::BitBtn1Click() {
  EmergencyClose = false;
  // A new description is a change of the problem its file holds.
  if (HoldsUnconfirmedInput()) Model().ProblemModified = true;
  // Stored only after the comparison above, which would otherwise find memo and model equal and
  // miss the change.
  Model().ProblemDescription = TypedLines();
  Model().ExampleLoaded = false;
  InputFormConfirmed(this);
  CloseWindow();
}

void TForm3::BitBtn2Click() {
  EmergencyClose = false;
  CloseWindow();
}

void TForm3::CloseWindow() {
  CloseWorkspaceChild(this);
}

void TForm3::closeEvent(QCloseEvent* event) {
  if (EmergencyClose && ShowMessageBox(Txt(689), MsgKind::Warning, MbYes | MbNo) != mrYes) {
    event->ignore();
    EmergencyClose = true;
    return;
  }
  EmergencyClose = true;
  // Reported only once the close is certain; a refused close has returned before this.
  InputFormClosed(this);
  event->accept();
}

// Returns null when the open forms could not be settled. The new dialog deletes itself on close,
// so the caller must not delete it.
TForm3* OpenProblemDescriptionDialog(QMdiArea* area) {
  // An open instance holding typed text is settled first.
  if (!SettleInputFormsOver(kInputPartDescription)) return nullptr;
  CloseOpenSingleChild(Form3, &TForm3::EmergencyClose);
  auto* dialog = new TForm3;
  Form3 = dialog;
  // The callbacks hold the bare pointer and are valid only while the dialog lives. Confirm and
  // giveUp run the button handlers, so they clear EmergencyClose as a click does.
  RegisterInputForm(dialog, {.parts = kInputPartDescription,
                             .holdsUnconfirmedInput = [dialog] { return dialog->HoldsUnconfirmedInput(); },
                             .confirm = [dialog] { dialog->BitBtn1Click(); },
                             .giveUp = [dialog] { dialog->BitBtn2Click(); },
                             // No other form edits what this one does.
                             .rebase = {}});
  if (area) {
    ShowKeepingPosition(AddWorkspaceChild(area, dialog, [dialog] { dialog->FormActivate(); }, ChildLayout::Fixed), "Form3");
  } else {
    dialog->show();
  }
  // Without an area no activation callback is installed, and this call alone fills the memo.
  dialog->FormActivate();
  return dialog;
}

}  // namespace kalorvisto
