// The report editor's figure commands: each graph is drawn off screen by the
// graph window (or the 3D view) straight into a picture, never through the
// clipboard, and put into the text as a paragraph of its own next to the
// heading it belongs to (report/report_figures.h decides where). The scale
// of the figures is a setting of its own; Escape in the text asks whether
// the figures still to come are to stop.
#include <QApplication>
#include <QLineEdit>
#include <QTextCursor>
#include <QTimer>
#include <QTextDocument>
#include <QToolButton>
#include <climits>
#include <exception>

#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/ui/rtf_text_document.h"
#include "platform/ui/window_links.h"
#include "report/print_settings.h"
#include "report/report_figures.h"
#include "report/ui/report_editor.h"
#include "shell/model.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

class EditorFigureTarget : public FigureTarget {
 public:
  explicit EditorFigureTarget(TEditForm& form) : form_(form) {}

  std::u16string Text() const override { return form_.RichEdit1->document()->toRawText().toStdU16String(); }

  Result Insert(int position, bool before, const ReportFigure& f) override {
    if (form_.StoppenAfbeeldingen) return Result::Stop;
    const WindowLinks& links = Links();
    QImage image;
    if (f.view3D) {
      if (!links.draw3DViewFigure) {
        ShowMessageBox(Txt(9702), MsgKind::Warning, MbOK);
        return Result::Skipped;
      }
      image = links.draw3DViewFigure(f.width, f.height);
    } else {
      if (!links.drawGraphFigure) return Result::Stop;
      WindowLinks::GraphFigure g;
      g.kind = f.kind;
      g.side = f.side;
      g.layer = f.layer;
      g.tab = f.tab;
      g.stress = f.stress;
      g.width = f.width;
      g.height = f.height;
      image = links.drawGraphFigure(g);
    }
    if (image.isNull()) return Result::Skipped;
    // Memory that is nearly used up: this figure is left out, the next one
    // checks again.
    if (form_.MemoryLoad && form_.MemoryLoad() > 99) {
      CloseFigureGraph();
      ShowMessageBox(Txt(1044), MsgKind::Error, MbOK);
      return Result::Skipped;
    }
    // A typed Escape is handled here; the figure in progress still goes in.
    QCoreApplication::processEvents();
    QTextDocument* doc = form_.RichEdit1->document();
    QTextCursor c(doc);
    c.setPosition(std::clamp(position, 0, doc->characterCount() - 1));
    c.beginEditBlock();
    if (before) {
      InsertImageAtCursor(c, image);
      c.insertBlock();
    } else {
      c.insertBlock();
      InsertImageAtCursor(c, image);
    }
    c.endEditBlock();
    form_.RichEdit1->setTextCursor(c);
    if (form_.StoppenAfbeeldingen) {
      CloseFigureGraph();
      return Result::Stop;
    }
    return Result::Inserted;
  }

  static void CloseFigureGraph() {
    if (Links().closeFigureGraph) Links().closeFigureGraph();
  }

 private:
  TEditForm& form_;
};

class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

void TEditForm::RunFigureCommand(QToolButton* button, bool (*command)(FigureTarget&, double)) {
  ProblemModel& m = Model();
  m.InsertingFigures = true;
  RichEdit1->setFocus();
  EditorFigureTarget target(*this);
  try {
    BusyCursor busy;
    command(target, FigureScaleFactor(SchaalFactorFiguren));
  } catch (const std::exception& e) {
    ShowMessageBox(e.what(), MsgKind::Error, MbOK);
  }
  // Also after an error: the button is spent, the flag cleared, the graph
  // window used for the figures closed.
  button->setEnabled(false);
  m.InsertingFigures = false;
  EditorFigureTarget::CloseFigureGraph();
}

// Each figure command draws from the problem: an input form holding input
// its OK has not taken is settled first, as before every command that reads
// the problem, so that no figure shows input a Cancel then gives back.
void TEditForm::SpeedButton3Click() {
  RunWindowCommand(ProblemCommand::BoundaryFigures, this,
                   [this] { RunFigureCommand(SpeedButton3, InsertBoundaryConditionFigures); });
}

void TEditForm::SpeedButton5Click() {
  RunWindowCommand(ProblemCommand::LayerFigures, this,
                   [this] { RunFigureCommand(SpeedButton5, InsertLayerPropertyFigures); });
}

void TEditForm::SpeedButton8Click() {
  // Results drawn from a model whose results are gone or stale would not
  // belong to this report: said before any form is asked about, and again
  // when taking a form's input took the results with it.
  auto resultsGone = [] {
    if (Model().ResultsValid) return false;
    ShowMessageBox(Txt(9701), MsgKind::Warning, MbOK);
    return true;
  };
  if (resultsGone()) return;
  RunWindowCommand(ProblemCommand::ResultFigures, this, [this, resultsGone] {
    if (!resultsGone()) RunFigureCommand(SpeedButton8, InsertResultFigures);
  });
}

void TEditForm::SpeedButton6Click() {
  // One question for all of them: the commands inside find the forms
  // settled.
  RunWindowCommand(ProblemCommand::AllFigures, this, [this] {
    if (SpeedButton5->isEnabled()) SpeedButton5Click();
    if (SpeedButton3->isEnabled()) SpeedButton3Click();
    if (SpeedButton8->isEnabled()) SpeedButton8Click();
    SpeedButton6->setEnabled(false);
  });
}

void TEditForm::WatchResults() {
  SpeedButton8->setEnabled(Model().ResultsValid);
  // The results may go while the editor is open (a save of a 3D project, an
  // input edit): the button goes with them. It never comes back, as later
  // results belong to another report.
  auto* resultsWatch = new QTimer(this);
  connect(resultsWatch, &QTimer::timeout, this, [this] {
    if (!Model().ResultsValid) SpeedButton8->setEnabled(false);
  });
  resultsWatch->start(200);
}

// ---- the figure scale ---------------------------------------------------------

void TEditForm::ReadFigureScale() {
  SchaalFactorFiguren = ReadFigureScaleSetting();
  Edit2->setText(QString::number(SchaalFactorFiguren) + "%");
}

void TEditForm::WriteFigureScale() {
  QString text = Edit2->text();
  text.remove('%');
  long long value = 0;
  for (QChar c : text) {
    if (!c.isDigit() || c.unicode() > '9') break;
    value = std::min<long long>(value * 10 + (c.unicode() - '0'), INT_MAX);
  }
  SchaalFactorFiguren = value < 1 ? 100 : int(value);
  WriteIntSetting("EditForm", "SchaalFactorFiguren", SchaalFactorFiguren);
}

void TEditForm::SpinButtonUpClick() {
  SchaalFactorFiguren = SchaalFactorFiguren > INT_MAX - 5 ? INT_MAX : SchaalFactorFiguren + 5;
  Edit2->setText(QString::number(SchaalFactorFiguren) + "%");
}

void TEditForm::SpinButtonDownClick() {
  SchaalFactorFiguren -= 5;
  if (SchaalFactorFiguren < 1) SchaalFactorFiguren = 5;
  Edit2->setText(QString::number(SchaalFactorFiguren) + "%");
}

void TEditForm::EscapeInText() {
  if (StoppenAfbeeldingen) return;
  if (ShowMessageBox(Txt(1045) + "  " + Txt(1046), MsgKind::Information, MbYes | MbNo) == mrYes)
    StoppenAfbeeldingen = true;
}

}  // namespace kalorvisto
