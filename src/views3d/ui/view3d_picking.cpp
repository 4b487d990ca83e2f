// Picking and marking nodes in the 3D view: the read-out of the node under
// the pointer, the drag that pans the picture, the wheel on the eye angle,
// the double click that opens a node's temperature history or its category,
// and the marking of a node by its number or by coordinates.
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabBar>
#include <QToolTip>
#include <cmath>
#include <optional>
#include <string>

#include "graphs/graph_model.h"
#include "input/field_value.h"
#include "platform/message_box.h"
#include "platform/ui/window_links.h"
#include "shell/model.h"
#include "shell/text_table.h"
#include "views3d/draw3d.h"
#include "views3d/ui/qt_canvas3d.h"
#include "views3d/ui/view3d_control_text.h"
#include "views3d/ui/view3d_picture.h"
#include "views3d/ui/view3d_window.h"
#include "views3d/view_session.h"

namespace kalorvisto {

using namespace view3d;

void TPlotGeometrie3D::PictureMouseMove(int x, int y) {
  try {
    TrackBar[12]->setFocus();
    ProblemModel& m = Model();
    TData3D& d = m.Data3D;
    if (view_.NodeScreenPos.X.empty()) return;
    if (x < static_cast<int>(std::nearbyint(0.1 * Image1->width()))) return;
    // A press on a node starts no drag, and in a dense mesh every place
    // the held pointer reaches lies on a node again: once the pointer has
    // left the press point by more than the pick radius the drag starts,
    // measured from the press point.
    if (mouseButtonDown_ && GevondenKnoop) {
      const double dx = x - dragStartX_, dy = y - dragStartY_;
      if (std::nearbyint(std::sqrt(dx * dx + dy * dy)) > 4) GevondenKnoop = false;
    }
    if (mouseButtonDown_ && !GevondenKnoop) {
      DragPan(x, y);
      view_.DragInProgress = true;
      const bool axes = view_.AssenTekenen3D;
      view_.AssenTekenen3D = true;
      Image1->setCursor(Qt::SizeAllCursor);
      RedrawIfOpen();
      view_.AssenTekenen3D = axes;
      return;
    }
    Image1->setCursor(Qt::ArrowCursor);
    const int vertices = d.NodeTotal();
    GevondenKnoop = PickNode(view_.NodeScreenPos, vertices, x, y, Image1->width(), Image1->height(), KnoopNr,
                             static_cast<int64_t>(markedNode_) - 1);
    if (!GevondenKnoop || KnoopNr >= d.TekenenKnopen.size() || !d.TekenenKnopen[KnoopNr]) {
      Image1->setToolTip(m.TemperatureMode ? T(854) : T(766));
      QToolTip::hideText();
      return;
    }
    Image1->setCursor(Qt::CrossCursor);
    const uint32_t n = KnoopNr + 1;
    if (n >= d.Points.size()) return;
    const VectorType& p = d.Points[n];
    const QString xs = Fmt(p.x, 4), ys = Fmt(p.y, 4), zs = Fmt(p.z, 4);
    QString hint;
    if (!m.TemperatureMode) {
      QString c = n < d.CategorieNummer.size() ? QString::number(d.CategorieNummer[n]) : QString();
      QString suffix;
      if (m.CalculationMethod == 1) {
        // The node's place from its number (Z fastest).
        const int k = static_cast<int>((n - 1) % d.NZ), j = static_cast<int>(((n - 1) / d.NZ) % d.NY),
                  i = static_cast<int>((n - 1) / (static_cast<uint32_t>(d.NZ) * d.NY));
        auto flag = [&](const auto& a) {
          return i < static_cast<int>(a.size()) && j < static_cast<int>(a[i].size()) &&
                 k < static_cast<int>(a[i][j].size()) && a[i][j][k];
        };
        const char* dirName = flag(d.RandKnoopXr) ? "X-" : flag(d.RandKnoopYr) ? "Y-" : flag(d.RandKnoopZr) ? "Z-" : nullptr;
        if (dirName) {
          c.clear();
          suffix = " - " + T(994) + dirName + T(770);
        }
      }
      hint = T(853) + QString::number(n) + "-->" + T(765) + " (X=" + xs + ", Y=" + ys + ", Z=" + zs + ")" + " [m]";
      hint += c.isEmpty() ? suffix : " - " + T(773) + c + suffix;
    } else {
      if (!TabSet1->isVisible()) return;
      const int row = TabSet1->currentIndex();
      if (row < 0 || row >= static_cast<int>(d.TN3D.size()) || n >= d.TN3D[row].size()) return;
      hint = T(848) + "= " + Fmt(d.TN3D[row][n], 3) + " °C  " + T(853) + QString::number(n) + " (" + xs + "," + ys +
             "," + zs + ")";
    }
    Image1->setToolTip(hint);
    QToolTip::showText(Image1->mapToGlobal(QPoint(x + 12, y + 12)), hint, Image1);
  } catch (...) {
  }
}

void TPlotGeometrie3D::PictureMousePress(int x, int y) {
  mouseButtonDown_ = true;
  view_.DragInProgress = !GevondenKnoop;
  dragStartX_ = x;
  dragStartY_ = y;
  dragStartPanX_ = view_.PanOffsetX;
  dragStartPanY_ = view_.PanOffsetY;
}

void TPlotGeometrie3D::DragPan(int x, int y) {
  // The picture follows the pointer: the pan is set from the press point so
  // that the view point moves on the screen as far as the pointer has. The
  // pan is added in view space before the division by the depth, so a pixel
  // is the view point's depth over the viewport's half size. A fixed step
  // per pixel would move a model seen from far away by hardly a pixel.
  const Layout3D& l = view_.Layout;
  const VectorType& p = view_.ViewPoint;
  view_.PanAtHome = false;
  const double depth =
      view_.ViewRowZ.x * p.x + view_.ViewRowZ.y * p.y + view_.ViewRowZ.z * p.z + view_.ViewTranslationZ;
  if (depth > 0 && l.ViewportHalfWidth > 0 && l.ViewportHalfHeight < 0) {
    view_.PanOffsetX = dragStartPanX_ + (x - dragStartX_) * depth / l.ViewportHalfWidth;
    view_.PanOffsetY = dragStartPanY_ - (y - dragStartY_) * depth / l.ViewportHalfHeight;
  } else {
    view_.PanOffsetX -= view_.PanStepX * 0.025 * (dragStartX_ - x);
    view_.PanOffsetY -= view_.PanStepY * 0.025 * (dragStartY_ - y);
  }
}

void TPlotGeometrie3D::PictureMouseRelease() {
  mouseButtonDown_ = false;
  if (!view_.DragInProgress) return;
  view_.DragInProgress = false;
  Image1->setCursor(Qt::ArrowCursor);
  // With the boundary-conditions form open on a partly loaded face, its
  // check draws the view again with the outline of the loaded part; for a
  // whole face, or without the form, the view draws itself.
  if (Links().checkLoadedFacePart && Links().checkLoadedFacePart()) return;
  RedrawIfOpen();
}

void TPlotGeometrie3D::PictureWheel(bool up) {
  QSlider* bar = TrackBar[12];
  if (!up) {
    if (bar->value() > bar->minimum()) {
      bar->setValue(bar->value() - 1);
    } else {
      Reset();
      bar->setValue(15);
    }
  } else {
    if (bar->value() < bar->maximum()) {
      bar->setValue(bar->value() + 1);
    } else {
      Reset();
      bar->setValue(15);
    }
  }
}

void TPlotGeometrie3D::OpenNodeAction() {
  if (!GevondenKnoop) return;
  ProblemModel& m = Model();
  TData3D& d = m.Data3D;
  const uint32_t n = KnoopNr + 1;
  if (n >= d.CategorieNummer.size()) return;
  if (m.TemperatureMode) {
    TemperatuurPerKnoop() = NodeHistoryFromResults(n);
    m.GraphKind = 12;
    if (!Links().openGraphWindow) return;
    Links().openGraphWindow(Links().workspace ? static_cast<QWidget*>(Links().workspace()) : this);
    if (Links().setGraphNode) Links().setGraphNode(n);
  } else {
    if (!Links().openNodeCategoryDialog) {
      ShowMessageBox(Txt(9904), MsgKind::Information, MbOK);
      return;
    }
    Links().openNodeCategoryDialog(n);
  }
}

void TPlotGeometrie3D::MarkGridPoint(uint32_t node) {
  TData3D& d = Model().Data3D;
  Label15->setVisible(true);
  Label15->setText(QString::number(node));
  const bool outer = d.AlleenBuitenOmtrek, selection = d.SelectieKnopen;
  d.AlleenBuitenOmtrek = false;
  d.SelectieKnopen = true;
  try {
    RedrawIfOpen();
    QPainter p(&Image1->image);
    QImageCanvas3D canvas(p, Image1->image);
    if (DrawNodeMarkSquare(canvas, view_, static_cast<int>(node))) markedNode_ = node;
  } catch (...) {
    d.AlleenBuitenOmtrek = outer;
    d.SelectieKnopen = selection;
    throw;
  }
  d.AlleenBuitenOmtrek = outer;
  d.SelectieKnopen = selection;
  Image1->update();
}

void TPlotGeometrie3D::MarkByNumber() {
  TData3D& d = Model().Data3D;
  const long total = d.NodeTotal();
  const long mNode = LeadingInteger(Edit[14]->text().toStdString());
  if (mNode >= 1 && mNode <= total) {
    const long k = (mNode - 1) % d.NZ, j = ((mNode - 1) / d.NZ) % d.NY, i = (mNode - 1) / (static_cast<long>(d.NZ) * d.NY);
    if (i < static_cast<long>(d.RasterCoordinaten.size())) {
      const VectorType& p = d.RasterCoordinaten[i][j][k];
      Edit[11]->setText(Fmt(p.x, 3));
      Edit[12]->setText(Fmt(p.y, 3));
      Edit[13]->setText(Fmt(p.z, 3));
    }
    View3DShared& s = View3DValues();
    MarksForProblem(s, Model().ProblemSerial);
    s.MarkerRastPt = static_cast<uint32_t>(mNode);
    if (SchermGeopend) MarkGridPoint(static_cast<uint32_t>(mNode));
  } else {
    // A number the mesh does not have (one kept from another model, say)
    // marks nothing, and says so.
    ShowMessageBox(NodeOutsideMeshMessage(Edit[14]->text().toStdString(), total), MsgKind::Warning, MbOK);
  }
}

void TPlotGeometrie3D::EndMarkCoordinateEdit(int axis) {
  QLineEdit* edit = Edit[11 + axis];
  if (EditValue(edit)) return;
  View3DShared& s = View3DValues();
  MarksForProblem(s, Model().ProblemSerial);
  const double kept[3] = {s.XRoosterPt, s.YRoosterPt, s.ZRoosterPt};
  const std::string typed = edit->text().toStdString();
  {
    const QSignalBlocker quiet(edit);
    edit->setText(Fmt(kept[axis], 3));
  }
  // Said once the edit shows the coordinate kept, so that the message
  // taking the focus ends no edit a second time.
  RefuseNoNumber(typed);
}

void TPlotGeometrie3D::MarkByCoordinates() {
  ProblemModel& m = Model();
  View3DShared& s = View3DValues();
  MarksForProblem(s, m.ProblemSerial);
  double point[3] = {};
  for (int a = 0; a < 3; ++a) {
    const std::optional<double> v = EditValue(Edit[11 + a]);
    if (!v) {
      // A coordinate that holds no number marks nothing and is not kept:
      // the edit shows the one kept again, as the message says.
      const std::string typed = Edit[11 + a]->text().toStdString();
      const double kept[3] = {s.XRoosterPt, s.YRoosterPt, s.ZRoosterPt};
      Edit[11 + a]->setText(Fmt(kept[a], 3));
      RefuseNoNumber(typed);
      return;
    }
    point[a] = *v;
  }
  s.XRoosterPt = point[0];
  s.YRoosterPt = point[1];
  s.ZRoosterPt = point[2];
  const uint32_t node = NodeByCoordinates(m.Data3D, s.XRoosterPt, s.YRoosterPt, s.ZRoosterPt);
  if (node == 0) {
    // A point outside the mesh marks no node (not node 1), and says so.
    ShowMessageBox(PointOutsideMeshMessage(m.Data3D, s.XRoosterPt, s.YRoosterPt, s.ZRoosterPt), MsgKind::Warning,
                   MbOK);
    return;
  }
  Edit[14]->setText(QString::number(node));
  MarkGridPoint(node);
  if (m.TemperatureMode) {
    GevondenKnoop = true;
    KnoopNr = node - 1;
    OpenNodeAction();
  }
}

}  // namespace kalorvisto
