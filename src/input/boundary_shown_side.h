#pragma once
// The boundary-conditions form as the other windows see it, without its
// window: which side (1D) or face (3D) it shows. The graph window draws the
// courses of that side while the form is open.

namespace kalorvisto {

// The side or face the open form shows (0 when it is closed).
int ShownBoundarySide();
// The form reports itself: opened or closed, and the side it shows.
void SetBoundaryFormShown(bool open, int side);

}  // namespace kalorvisto
