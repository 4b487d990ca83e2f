#pragma once
// What lives beside the 3D view window for the whole run: the view state the
// window draws with (camera, zoom, pan, display switches), the values the
// marking panels keep, the display settings in the per-user store, and the
// small steps of picking, marking and animation that the window runs.
#include <cstdint>
#include <string>

#include "model3d/data3d.h"
#include "views3d/view_state.h"

namespace kalorvisto {

struct View3DShared {
  bool FontOpnieuwIngesteld = false;  // the user fixed the general font size
  std::string FontNaamMain = "Arial";
  bool PrintPortrait = true;          // the printer's orientation for the view
  // The coordinates last typed for marking by coordinates, and the node last
  // marked by number; the marking edits show them when a view opens. They
  // belong to the problem they were typed for (its serial number).
  double XRoosterPt = 0, YRoosterPt = 0, ZRoosterPt = 0;
  uint32_t MarkerRastPt = 1;
  uint64_t MarksOfProblem = 0;
};

// The marking values of `s` for the problem of serial number `problem`: the
// values of another problem (one replaced by New, an Open or the dimension
// switch) give way to the first node and the origin, as in a fresh session.
void MarksForProblem(View3DShared& s, uint64_t problem);

// The view state of the 3D view window (one window at a time).
ViewState3D& View3DState();
View3DShared& View3DValues();

// The display options of the per-user settings into the model and the view
// state, and back.
void LoadDisplaySettings();
void SaveDisplaySettings();

// ---- picking ----
// The node under (x, y) of a picture of width × height: every stored
// position is clamped into the picture (and written back), and the first
// node in number order within 4 pixels wins, unless the marked node
// (`marked`, counted from 0; negative: none) lies within them: where nodes
// lie over one another on the screen, its mark under the pointer stands for
// it. knoopNr is the node counted from 0, or `vertices` when none lies near.
bool PickNode(WaardenOpSchermTypeN& positions, int vertices, int x, int y, int width, int height,
              uint32_t& knoopNr, int64_t marked = -1);

// The whole number at the start of a text (leading blanks and a sign
// allowed, the rest ignored); 0 when there is none.
long LeadingInteger(const std::string& text);

// The node that marking by coordinates finds for (X, Y, Z): the first node
// whose layer, row and column, measured from the first node, reach X, Y and
// Z; 0 when the point lies outside the mesh (before its first node or
// beyond its last along some axis) or there is no mesh. Writes the spacings
// it passes into the record's working fields DeltaX, DeltaY, DeltaZ.
uint32_t NodeByCoordinates(TData3D& d, double X, double Y, double Z);

// Marking a node in the 3D view: the message for a grid point number the
// mesh does not have (`typed` as the user wrote it), and for a point that
// lies outside the mesh's extent. Both name what the mesh has; nothing is
// marked then.
std::string NodeOutsideMeshMessage(const std::string& typed, int64_t nodeTotal);
std::string PointOutsideMeshMessage(const TData3D& d, double x, double y, double z);

// ---- animation ----
// Timer interval of the speed bar position (1..1000) in milliseconds.
int AnimationInterval(int speed);
// The GIF frame delay in hundredths of a second for a speed bar position:
// the screen interval of the same position, at least 2 (browsers treat
// shorter delays as slow ones).
int GifFrameDelay(int speed);

// The eye circling an axis: angle and radius in the plane of the two eye
// coordinates (a, b) it turns.
struct EyeRotation {
  double delta = 3.14159265358979323846 / 30;  // 6° per tick
  double phi = 0, radius = 0;
};
EyeRotation StartRotation(double a, double b);
// One tick: the angle moves on (kept below 2π) and a, b take the new place.
void StepRotation(EyeRotation& r, double& a, double& b);

// The time animation over the tabs 0..outputTimes (tab r is output time r).
// Without recording it cycles for ever; a recording starts at tab 0 and ends
// after the tab of the last output time, with one frame per tab.
struct TimeAnimation {
  int outputTimes = 1;
  int next = 1;  // next tab + 1
  bool recording = false;
  struct Step {
    int tab = 0;
    bool addFrame = false;   // the picture of this tab goes into the GIF
    bool endRecording = false;  // the recording is complete after this frame
  };
  void Start(bool record);
  Step Tick();
};

// The file of the time animation's GIF: the project's name with ".gif" in
// place of its extension, in the project's folder; empty for an untitled
// problem (nothing is recorded then).
std::string GifFileName(const std::string& projectName);

// The eye angle in degrees inside the open range (0°, 180°) the projection
// needs: at 0° the picture is infinitely large, at 180° it mirrors.
constexpr double kMinEyeAngleDegrees = 0.001, kMaxEyeAngleDegrees = 179.0;
double ClampEyeAngleDegrees(double degrees);

}  // namespace kalorvisto
