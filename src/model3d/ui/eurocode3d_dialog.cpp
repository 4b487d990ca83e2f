/*
 * Lets the user choose an aggregate and, for specific heat, a moisture content, and fills one
 * material table of the open 3D model form from them. The constructor fixes which table that is
 * and hides the moisture row for conductivity. Apply checks the input, has
 * MakeCategoryEurocodeFill compute the values and passes them to the form's category panel; the
 * dialog itself stores nothing in the model. It reaches the form through the global Geometrie3D,
 * which may have become null in the meantime.
 */
#include "model3d/ui/eurocode3d_dialog.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "input/field_value.h"
#include "model3d/model3d_input.h"
#include "model3d/ui/category_panel.h"
#include "model3d/ui/geometry3d_form.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/window_links.h"
#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto {

// Becomes null by itself when the dialog is deleted, which closing does because of
// WA_DeleteOnClose.
QPointer<TVolgensEurocode3D> VolgensEurocode3D;

namespace {
QString T(int id) { return QString::fromStdString(Txt(id)); }
}  // namespace

TVolgensEurocode3D::TVolgensEurocode3D(bool conductivity, QWidget* parent)
    : QWidget(parent), conductivity_(conductivity) {
  setAttribute(Qt::WA_DeleteOnClose);
  auto* v = new QVBoxLayout(this);
  LabelEffect1 = new QLabel(this);
  QFont f = LabelEffect1->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() * 1.2);
  LabelEffect1->setFont(f);
  v->addWidget(LabelEffect1);
  RadioGroup1 = new QGroupBox(this);
  auto* r = new QVBoxLayout(RadioGroup1);
  Siliceous = new QRadioButton(RadioGroup1);
  Calcareous = new QRadioButton(RadioGroup1);
  r->addWidget(Siliceous);
  r->addWidget(Calcareous);
  // One aggregate is chosen from the start, so Apply never meets an empty choice.
  Siliceous->setChecked(true);
  v->addWidget(RadioGroup1);
  Panel1 = new QWidget(this);
  auto* p = new QHBoxLayout(Panel1);
  p->setContentsMargins(0, 0, 0, 0);
  LabelEffect2 = new QLabel(Panel1);
  // Starts at a valid number, so Apply works with the field untouched.
  Edit1 = new QLineEdit("0", Panel1);
  Edit1->setMaximumWidth(80);
  Label1 = new QLabel(Panel1);
  p->addWidget(LabelEffect2);
  p->addWidget(Edit1);
  p->addWidget(Label1);
  p->addStretch(1);
  v->addWidget(Panel1);
  auto* buttons = new QHBoxLayout;
  BitBtn1 = new QPushButton(this);
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(this);
  BitBtn11 = new QPushButton(this);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  buttons->addWidget(BitBtn11);
  v->addLayout(buttons);

  Panel1->setVisible(!conductivity_);
  ApplyTexts();
  // Typed moisture keeps only the characters of a number.
  connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& text) {
    std::string s = text.toStdString();
    StripToNumberChars(s);
    // Written back only if a character was dropped, since setText moves the cursor to the end. It
    // does not emit textEdited, so this handler is not entered again.
    if (QString::fromStdString(s) != text) Edit1->setText(QString::fromStdString(s));
  });
  connect(BitBtn1, &QPushButton::clicked, this, &TVolgensEurocode3D::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TVolgensEurocode3D::Close);
  connect(BitBtn11, &QPushButton::clicked, this, [] {
    if (Links().showHelp) Links().showHelp(500);
  });
}

TVolgensEurocode3D::~TVolgensEurocode3D() = default;

void TVolgensEurocode3D::ApplyTexts() {
  // Every caption in the user's language, the frame's too: what the dialog
  // fills, from which standard.
  setWindowTitle(T(715) + "Eurocode EN 1992-1-2");
  BitBtn1->setText(T(673));
  LabelEffect1->setText(T(conductivity_ ? 167 : 168));
  LabelEffect2->setText(T(669));
  Label1->setText(T(670));
  RadioGroup1->setTitle(T(674));
  Siliceous->setText(T(675));
  Calcareous->setText(T(676));
  // Entry 290 stands in where the language has no text 153.
  BitBtn2->setText(T(153).isEmpty() ? T(290) : T(153));
  BitBtn11->setText(T(33));
  BitBtn11->setToolTip(T(1223));
}

void TVolgensEurocode3D::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Change events can arrive while the constructor is still running; BitBtn1 is null until the
  // buttons are made.
  if (event->type() == QEvent::LanguageChange && BitBtn1) ApplyTexts();
}

void TVolgensEurocode3D::Close() {
  CloseWorkspaceChild(this);
}

void TVolgensEurocode3D::BitBtn1Click() {
  // The table belongs to the form that opened the dialog; once that form is
  // gone there is nothing to fill.
  if (!Geometrie3D) {
    Close();
    return;
  }
  // A moisture content that is no number fills nothing, rather than the
  // table of 0 %, as the layers' dialog refuses it.
  const std::string moisture = Edit1->text().toStdString();
  // The moisture is checked only for specific heat; for conductivity the field is hidden, and a
  // refusal would point at something the user cannot see.
  if (!conductivity_ && !FieldValue(moisture)) {
    RefuseNoNumber(moisture);
    return;
  }
  const int aggregate = Calcareous->isChecked() ? 1 : 0;
  const CategoryEurocodeFill fill =
      MakeCategoryEurocodeFill(conductivity_, aggregate, Edit1->text().toStdString());
  // When the fill reports a limited moisture, the field is set to 3, so the user sees the limit
  // and not the number typed.
  if (fill.MoistureLimited) Edit1->setText(QString::fromStdString(FormatNumber(3.0, 8, 8, 2)));
  // The dialog stays open afterwards, so another aggregate or moisture can be applied at once.
  if (Geometrie3D) Geometrie3D->CategoryPart()->ApplyEurocodeFill(conductivity_, fill);
}

TVolgensEurocode3D* OpenEurocode3DDialog(QMdiArea* area, bool conductivity) {
  // An open dialog is replaced and not reused, because its table was fixed when it was created and
  // may be the other one.
  CloseOpenSingleChild(VolgensEurocode3D);
  auto* dialog = new TVolgensEurocode3D(conductivity);
  VolgensEurocode3D = dialog;
  if (area) {
    // A fixed dialog: its own size, in front of a maximized window.
    AddWorkspaceChild(area, dialog, {}, ChildLayout::Fixed)->show();
  } else {
    dialog->show();
  }
  return dialog;
}

}  // namespace kalorvisto
