// What the modes of the 3D benchmark program share: reading their numbers
// and reading, meshing and calculating the project they are given.
#pragma once

#include <string>

namespace kalorvisto::bench3d {

// A whole number in lo..hi, the whole text; false otherwise.
bool ParseWholeNumber(const std::string& text, long lo, long hi, int& into);
// "WxH" with both sides in 16..maxSide.
bool ParseCanvasSize(const std::string& text, int maxSide, int& width, int& height);
// Reads the project into a fresh model and generates its mesh; says on
// standard error what failed.
bool ReadProjectWithMesh(const std::string& project);
// An n x n x n node block of concrete with temperature-dependent tables, an
// ISO 834 fire on face 0 and convection elsewhere, `steps` time steps to an
// end time of `minutes`, or less where the explicit scheme would not be
// stable (then just within its limit); says on standard error why it cannot
// be made.
bool BuildDemoBlock(int n, int steps, double minutes = 1.0);
// The project read and meshed, or, when demo > 0, the demo block of that
// many nodes a side with `steps` time steps.
bool ProjectOrDemoBlock(const std::string& project, int demo, int steps);
// Sizes the result rows and calculates the model's 3D problem; on failure
// prints the run's messages.
bool CalculateReadProject();

}  // namespace kalorvisto::bench3d
