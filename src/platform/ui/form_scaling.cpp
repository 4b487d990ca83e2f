/*
 * Scales a window and its controls by a factor, and draws tool-button glyphs at the screen's pixel
 * density. The first scaling stores the design values as properties on the widgets and layouts
 * themselves, and later scalings compute from those, so factors replace each other instead of
 * multiplying. ScaleWidgetTree walks the children before their parent and then sizes the window.
 * Glyph painters live in a holder object under their action, from which RescaleButtonGlyphs
 * repaints them; it reads the buttons' icon sizes, so it belongs after the scaling.
 */
#include "platform/ui/form_scaling.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QLayout>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <cmath>

#include "shell/model.h"
#include "shell/scaling.h"

namespace kalorvisto {
namespace {

// What a widget looked like before its first scaling, so that every later
// scaling starts from the design and never compounds.
constexpr const char* kScaleProperty = "kalorvistoScale";
constexpr const char* kFontProperty = "kalorvistoDesignFont";
constexpr const char* kMinProperty = "kalorvistoDesignMin";
constexpr const char* kMaxProperty = "kalorvistoDesignMax";
constexpr const char* kIconProperty = "kalorvistoDesignIcon";
constexpr const char* kSizeProperty = "kalorvistoDesignSize";
constexpr const char* kMarginsProperty = "kalorvistoDesignMargins";
constexpr const char* kSpacingProperty = "kalorvistoDesignSpacing";

int Scaled(int value, double factor) { return static_cast<int>(std::lround(value * factor)); }

// `limit` tells which value means unset: QWIDGETSIZE_MAX for a maximum, zero or less otherwise. A
// minimum of 0 by 20 at factor 1.5 becomes 0 by 30. A set side never shrinks below 1, since 0
// would read as unset.
QSize ScaledSize(QSize design, double factor, bool limit) {
  // An unset bound (0 for a minimum, the largest size for a maximum) stays unset.
  auto one = [&](int v) {
    if (limit ? v >= QWIDGETSIZE_MAX : v <= 0) return v;
    return std::max(1, Scaled(v, factor));
  };
  return {one(design.width()), one(design.height())};
}

// The first call stores `now` and returns it; later calls ignore `now` and return the stored
// value. Callers can therefore pass the current, perhaps already scaled, value each time.
template <typename T>
T Design(QObject* o, const char* name, const T& now) {
  const QVariant v = o->property(name);
  if (v.isValid()) return v.value<T>();
  o->setProperty(name, QVariant::fromValue(now));
  return now;
}

void ScaleLayout(QLayout* layout, double factor) {
  if (!layout) return;
  const QMargins m = layout->contentsMargins();
  // The QRect only carries four margins: its width holds the right margin and its height the
  // bottom one. Margins of 9 at factor 1.5 become 14 (13.5 rounded).
  const QRect designMargins = Design<QRect>(layout, kMarginsProperty, QRect(m.left(), m.top(), m.right(), m.bottom()));
  layout->setContentsMargins(Scaled(designMargins.x(), factor), Scaled(designMargins.y(), factor),
                             Scaled(designMargins.width(), factor), Scaled(designMargins.height(), factor));
  const int spacing = Design<int>(layout, kSpacingProperty, layout->spacing());
  if (spacing > 0) layout->setSpacing(Scaled(spacing, factor));
  // Nested layouts are children of their parent layout and no widget owns them directly, so
  // ScaleTree would not reach them.
  for (QObject* child : layout->children())
    if (auto* sub = qobject_cast<QLayout*>(child)) ScaleLayout(sub, factor);
}

void ScaleOne(QWidget* w, double factor) {
  const QFont design = Design<QFont>(w, kFontProperty, w->font());
  // A QFont is sized in points or in pixels, and the unit not in use reads -1. The size is scaled
  // in the unit the design used.
  QFont f = design;
  if (design.pointSizeF() > 0)
    f.setPointSizeF(design.pointSizeF() * factor);
  else if (design.pixelSize() > 0)
    f.setPixelSize(std::max(1, Scaled(design.pixelSize(), factor)));
  w->setFont(f);
  const QSize min = Design<QSize>(w, kMinProperty, w->minimumSize());
  const QSize max = Design<QSize>(w, kMaxProperty, w->maximumSize());
  w->setMinimumSize(ScaledSize(min, factor, false));
  w->setMaximumSize(ScaledSize(max, factor, true));
  // The three icon cases share one property: a widget is at most one of button, tool bar and item
  // view, so their stored sizes cannot mix.
  if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setIconSize(ScaledSize(Design<QSize>(w, kIconProperty, b->iconSize()), factor, false));
  if (auto* t = qobject_cast<QToolBar*>(w)) t->setIconSize(ScaledSize(Design<QSize>(w, kIconProperty, t->iconSize()), factor, false));
  if (auto* v = qobject_cast<QAbstractItemView*>(w)) v->setIconSize(ScaledSize(Design<QSize>(w, kIconProperty, v->iconSize()), factor, false));
  ScaleLayout(w->layout(), factor);
}

// Children first: each records its design font before a parent's scaled
// font can reach it.
void ScaleTree(QWidget* w, double factor) {
  for (QObject* child : w->children()) {
    auto* c = qobject_cast<QWidget*>(child);
    if (!c || c->isWindow() || qobject_cast<QMenuBar*>(c) || qobject_cast<QMenu*>(c)) continue;
    if (qobject_cast<QMdiArea*>(c)) {
      // The windows inside are scaled each on their own: the workspace
      // keeps the design font, so that the scaled font of its owner does
      // not reach them as well.
      QFont pinned = Design<QFont>(c, kFontProperty, c->font());
      // With every attribute marked as set explicitly, Qt's font inheritance takes nothing from
      // the parent for this widget.
      pinned.setResolveMask(QFont::AllPropertiesResolved);
      c->setFont(pinned);
      continue;
    }
    ScaleTree(c, factor);
  }
  ScaleOne(w, factor);
}

// Keeps a painter alive as a child of its action, which deletes it. The class has no Q_OBJECT, so
// findChild cannot tell it from another QObject: the object name identifies it, and no other
// direct child of the action may carry that name.
class GlyphHolder : public QObject {
 public:
  GlyphHolder(QObject* owner, GlyphPainter p) : QObject(owner), paint(std::move(p)) {
    setObjectName("kalorvistoGlyph");
  }
  GlyphPainter paint;
};

}  // namespace

void ScaleWidgetTree(QWidget* root, double factor) {
  // Written as a negation so that a NaN factor is refused too, along with zero and negative ones.
  if (!root || !(factor > 0)) return;
  // A window never scaled stays untouched at the design size.
  if (!root->property(kScaleProperty).isValid() && factor == 1.0) return;
  // Recorded before the tree is scaled, because new minimum and maximum sizes can already resize
  // the window. A 400 by 300 window sized by its code goes to 600 by 450 at 1.5, and to 500 by 375
  // when 1.25 follows.
  const QSize designSize = Design<QSize>(root, kSizeProperty, root->size());
  ScaleTree(root, factor);
  root->setProperty(kScaleProperty, factor);
  // A window sized by its code keeps its proportions; one sized by its
  // layout takes the size its scaled controls ask.
  // A maximized or full-screen window keeps the screen's size.
  if (root->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  if (root->testAttribute(Qt::WA_Resized))
    root->resize(ScaledSize(designSize, factor, false));
  else if (root->layout())
    root->adjustSize();
}

void ScaleFormToScreen(QWidget* form) {
  if (!form) return;
  const std::optional<ScaleRatio> ratio = FormScaleRatio();
  // Without a ratio the factor is 1.0, which still brings a window scaled earlier back to its
  // design size.
  ScaleWidgetTree(form, ratio ? ratio->numerator / double(ratio->denominator) : 1.0);
}

double AppliedScaleFactor(const QWidget* form) {
  const QVariant v = form ? form->property(kScaleProperty) : QVariant();
  return v.isValid() ? v.toDouble() : 1.0;
}

void SetPaintedGlyph(QAction* action, GlyphPainter paint) {
  if (!action) return;
  // The old holder goes first, otherwise a later search by name could find the previous painter.
  delete action->findChild<GlyphHolder*>("kalorvistoGlyph", Qt::FindDirectChildrenOnly);
  auto* holder = new GlyphHolder(action, std::move(paint));
  action->setIcon(PaintGlyph(holder->paint, 32, DesignDPI));
}

// With 36 real pixels for a side of 24 at 144 dpi, the painter is scaled by 36 / 32 = 1.125, and
// the device pixel ratio of 1.5 makes the picture take 24 logical pixels.
QIcon PaintGlyph(const GlyphPainter& paint, int logicalSide, int dpi) {
  if (dpi <= 0) dpi = DesignDPI;
  const double ratio = dpi / double(DesignDPI);
  const int side = std::max(1, GlyphSize(logicalSide, dpi));
  QPixmap pm(side, side);
  pm.fill(Qt::transparent);
  {
    // The inner block ends the painter before the pixmap is changed further and copied into the
    // icon.
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 32.0, side / 32.0);
    if (paint) paint(p);
  }
  // Set only after painting: a painter opened on a pixmap with this ratio would scale by it as
  // well, and the glyph would outgrow the pixmap.
  pm.setDevicePixelRatio(ratio);
  return QIcon(pm);
}

void RescaleButtonGlyphs(QWidget* root, int dpi) {
  if (!root) return;
  for (QToolButton* button : root->findChildren<QToolButton*>()) {
    QAction* action = button->defaultAction();
    if (!action) continue;
    auto* holder = action->findChild<GlyphHolder*>("kalorvistoGlyph", Qt::FindDirectChildrenOnly);
    if (!holder) continue;
    action->setIcon(PaintGlyph(holder->paint, button->iconSize().width(), dpi));
  }
}

void RescaleButtonGlyphs(QWidget* root) { RescaleButtonGlyphs(root, Model().ScreenState.CurrentDPI); }

int EffectiveDpi(const QWidget* window) {
  // A device pixel ratio of 1.25 gives 120.
  return window ? static_cast<int>(std::lround(DesignDPI * window->devicePixelRatioF())) : DesignDPI;
}

}  // namespace kalorvisto
