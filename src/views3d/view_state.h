#pragma once
// The state of one 3D view: its camera and the locks the user set on it, the
// zoom, pan and drag, the display settings the drawing reads, the output time
// chosen, and what each picture leaves behind (layout, bounding box, view
// transform, node screen positions, temperature range). The 3D view window
// owns one and hands it to every Draw3D; the benchmark and the tests make
// their own.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "model3d/data3d.h"

namespace kalorvisto {

// Where the parts of the picture lie on the canvas, in pixels (x to the
// right, y downward). Written by every layout; LegendWidth is read before it
// is recomputed, so each picture is placed with the legend width of the one
// before.
struct Layout3D {
  int PictureWidth = 0;
  int PictureHeight = 0;
  int PictureOriginX = 0;
  int PictureOriginY = 0;
  int LegendWidth = 75;
  int TitleBandHeight = 0;
  int ViewportLeft = 1;
  int ViewportTop = 1;
  int ViewportRight = 0;
  int ViewportBottom = 0;
  double ViewportHalfWidth = 0;
  double ViewportCentreX = 0;
  double ViewportHalfHeight = 0;  // negative: upward in the view is upward on screen
  double ViewportCentreY = 0;
  int CurrentTimeIndex = 0;  // the row of TN3D that the temperature picture shows
};

// Pixel centre of each node's marker in the last picture, node n at n - 1;
// -1 in both where the node got no marker.
struct WaardenOpSchermTypeN {
  std::vector<int> X, Y;
};

// Locks of the view values (ViewLocks indices).
constexpr int kLockUpX = 6, kLockUpY = 7, kLockUpZ = 8;
constexpr int kLockEyeAngle = 9;
constexpr int kLockWriteEdits = 11;
constexpr int kLockAllView = 12;

struct ViewState3D {
  // ---- camera (model coordinates, m) ----
  VectorType ViewPoint, EyePoint, UpVector;
  double EyeAngle = 0;  // full opening angle [rad]
  double EyeAngleReference = 0;
  VectorType ViewPointReference, EyePointReference;
  std::array<bool, 13> ViewLocks{};
  // Per axis x, y, z at [1], [2], [3]: the sign of the default up vector.
  std::array<bool, 4> NormaleRichtingAssen{false, true, true, true};

  // ---- zoom, pan, drag, target ----
  double ZoomFactor3D = 1.0;
  double PanOffsetX = 0, PanOffsetY = 0;
  // The pan is the picture's own: each picture sets it so that the model
  // stands in the middle of the room beside the legend and below the title
  // band. A pan step or a drag makes it the user's; a new view and the
  // reset give it back to the picture.
  bool PanAtHome = true;
  double PanStepX = 0.25, PanStepY = 0.25;
  bool DragInProgress = false;
  bool Printing = false;  // the picture goes to a printer page: wider pens, larger markers

  // ---- display settings the drawing reads ----
  int AlgemeneFontGrootte = 11;  // general font size [pt]
  bool GeheleScherm3D = true;    // the default view fills the picture per axis
  bool AssenTekenen3D = true;    // coordinate axes
  bool AsVerdeling3D = true;     // ticks with values on the axes

  // ---- output time ----
  // The selected time tab: row 0 the start, row r output time r. A value
  // outside the stored rows (-1 when no tab is selected) keeps the row shown.
  int SelectedTimeTab = 0;

  // ---- the window's camera edits ----
  // Writes the text of edit 1..10 (view point, eye point, up vector, eye
  // angle in degrees); empty when no window shows the camera.
  std::function<void(int edit, const std::string& text)> WriteEdit;

  // ---- what the last picture left ----
  Layout3D Layout;
  double BoxMinX = 0, BoxMaxX = 0, BoxMinY = 0, BoxMaxY = 0, BoxMinZ = 0, BoxMaxZ = 0;
  VectorType ViewRowX, ViewRowY, ViewRowZ;
  double ViewTranslationX = 0, ViewTranslationY = 0, ViewTranslationZ = 0;
  double PerspectiveScale = 0;
  WaardenOpSchermTypeN NodeScreenPos;
  double TemperatureRangeMin = 0, TemperatureRangeMax = 0;
  std::vector<double> ContourLevels;
  double ContourLabelValue = 0;
  int FaceCount = 0;
  std::string ScratchText;
};

}  // namespace kalorvisto
