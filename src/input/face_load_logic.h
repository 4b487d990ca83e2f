#pragma once
// The loaded part of a 3D face and the load on the rest of it, as the face
// pages of the boundary-conditions form edit them: the corner fractions α, β
// of the loaded quadrilateral, the polygon page, and the rest-of-face load
// (transition coefficient with air temperature, fixed surface temperature, or
// a virtual through edge). Plain rules on Model(); the form shows them.
#include <optional>
#include <string>
#include <vector>

#include "model3d/data3d.h"
#include "shell/model.h"

namespace kalorvisto {

enum FaceLoadTextId : int {
  kTxtPolygonNotLoaded = 9913,   // %1: the faces
  kTxtPolygonDrawing = 9914,     // what the polygon page's drawing shows
};

// The most points the polygon page holds.
constexpr int kMaxPolygonPoints = 50;

// The loaded part is the whole face: α = 0, 0, 1, 1 and β = 0, 1, 1, 0,
// compared exactly.
bool IsEntireFace(const TData3D& d, int face);
void SetEntireFace(TData3D& d, int face);
// A corner fraction kept in 0..1.
double ClampFraction(double x);
// Fraction index 0..7: α1..α4, β1..β4. Stores the clamped value and returns it.
double StoreCornerFraction(TData3D& d, int face, int index, double x);
double CornerFraction(const TData3D& d, int face, int index);

// The rest of a partly loaded face: 0 transition coefficient and air
// temperature, 1 fixed surface temperature, 2 virtual through edge.
void StoreRestKind(TData3D& d, int face, int kind);
// The transition coefficient of the rest: above zero is stored; anything
// else shows text 345 and keeps the stored value (false).
bool StoreRestTransition(TData3D& d, int face, double x);
// The rest area's air and fixed temperatures; one below absolute zero is
// refused with its message and the face keeps its value.
void StoreRestAirTemperature(TData3D& d, int face, double x);
void StoreRestFixedTemperature(TData3D& d, int face, double x);

// The polygon count typed, 3..kMaxPolygonPoints. A number outside that
// range is refused with a message that says so and nothing changes, as with
// the other count fields; an empty field is no count (no message). Either
// way nothing is returned and the field shows the stored count again.
std::optional<int> TakePolygonCount(const std::string& text);
// Stores the count of a face and sizes its point list to it (points kept).
void StorePolygonCount(TData3D& d, int face, int count);
// Point n (1-based) of the face's polygon; fractions kept in 0..1. The
// face's count grows to hold it, and is at least 3.
void StorePolygonPoint(TData3D& d, int face, int n, double alpha, double beta);
// A face has a polygon once a point of it is typed (a point other than the
// untouched (0, 0)); an empty polygon page is no polygon.
bool PolygonTyped(const TData3D& d, int face);
// The page of the loaded part chosen for a face (0 quadrilateral, 1
// polygon): TypeDeelOppervlak becomes 1 only while the polygon page is
// chosen and the face has a typed polygon, else 0. Called on every change of
// the page and of the polygon, so that a look at the polygon page alone
// never makes a polygon face.
void StorePageChoice(TData3D& d, int face, int page);

// The calculation loads a face by the quadrilateral of its corners only, and
// the project file has no place for polygon points. The faces (0..5) whose
// loaded part is chosen on the polygon page and that carry a load, and the
// note that tells the user so (empty when there are none).
std::vector<int> FacesWithPolygon(const ProblemModel& m);
std::string PolygonNotLoadedNote(const ProblemModel& m);
// A face as its tab names it: "X-Y plane; Z=0".
std::string FaceTabTitle(int face);

}  // namespace kalorvisto
