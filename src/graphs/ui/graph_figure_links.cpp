#include "graphs/ui/graph_figure_links.h"

#include <QCoreApplication>
#include <QPointer>

#include "graphs/ui/graph_window.h"
#include "platform/ui/window_links.h"
#include "shell/model.h"

namespace kalorvisto {
namespace {

// The graph window that draws the figures of one command. It is never
// shown, so it neither appears on screen nor writes its size files.
QPointer<TForm2>& FigureWindow() {
  static QPointer<TForm2> window;
  return window;
}

bool IsInputKind(int kind) { return kind >= 3 && kind <= 11; }

QImage DrawGraphFigure(const WindowLinks::GraphFigure& f) {
  if (f.width <= 0 || f.height <= 0) return {};
  ProblemModel& m = Model();
  m.GraphKind = f.kind;
  m.GraphSide = f.side;
  m.GraphLayer = f.layer;
  m.GraphForInput = IsInputKind(f.kind);
  TForm2* w = FigureWindow();
  if (!w) {
    // One graph window at a time: a shown one makes way.
    CloseGraphWindow();
    w = new TForm2(nullptr);
    w->setAttribute(Qt::WA_DontShowOnScreen);
    FigureWindow() = w;
    Form2 = w;
  } else {
    w->State().Afbeelden();
  }
  if (f.kind == 1) {
    w->SetPushBtn2Down(f.stress);
    w->PushBtn2PushBtnChanged();
  }
  if (f.kind == 1 || f.kind == 2) {
    w->SetTabIndex(f.tab);
    w->TabControl1Change();
  }
  w->FormPaint();
  return w->RenderPlotImage(f.width, f.height);
}

void CloseFigureGraph() {
  if (TForm2* w = FigureWindow()) {
    delete w;
    FigureWindow() = nullptr;
  }
  QCoreApplication::processEvents();
}

}  // namespace

void RegisterGraphFigureLinks() {
  WindowLinks& links = Links();
  links.drawGraphFigure = DrawGraphFigure;
  links.closeFigureGraph = CloseFigureGraph;
}

}  // namespace kalorvisto
