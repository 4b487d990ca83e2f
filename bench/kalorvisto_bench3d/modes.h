// The modes of the 3D benchmark program besides the plain calculation run.
// Each mode takes the whole command line (its own option among the others)
// and returns the process exit code.
#pragma once

namespace kalorvisto::bench3d {

// --generate: category generation from the project's volumes and series.
int RunGenerateMode(int argc, char** argv);
// --draw: one picture of the 3D view into a PNG file.
int RunDrawMode(int argc, char** argv);
// --gif: the time animation as an animated GIF.
int RunGifMode(int argc, char** argv);

}  // namespace kalorvisto::bench3d
