#pragma once
// Puts the entry points of the 3D model input windows into Links(): the
// model form and the material-category dialog of a node. Called once by the
// main window.
namespace kalorvisto {

void RegisterModel3DWindowLinks();

}  // namespace kalorvisto
