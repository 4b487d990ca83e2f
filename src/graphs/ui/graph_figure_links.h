#pragma once
// The graph window's entry points for the report's figures (Links():
// drawGraphFigure, closeFigureGraph). The main window calls this once.
namespace kalorvisto {

void RegisterGraphFigureLinks();

}  // namespace kalorvisto
