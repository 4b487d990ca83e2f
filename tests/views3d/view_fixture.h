#pragma once
// A small block model for the 3D view tests: node planes at given
// coordinates, one category, every node shown, and result rows whose
// temperature grows with x, y and z (most with z), more at later rows.
#include <vector>

#include <gtest/gtest.h>

#include "shell/model.h"
#include "shell/text_table.h"
#include "views3d/draw3d.h"
#include "views3d/view_state.h"

namespace kalorvisto::test {

inline double BlockTemperature(int row, const VectorType& p) {
  return 20 + row * (100 * p.x + 50 * p.y + 200 * p.z);
}

class ViewFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetModel();
    SetLanguage(true);
    MakeBlock({0, 0.1, 0.2}, {0, 0.1}, {0, 0.1});
  }
  void TearDown() override { ResetModel(); }

  ProblemModel& M() { return Model(); }
  TData3D& D() { return Model().Data3D; }

  void MakeBlock(const std::vector<double>& xs, const std::vector<double>& ys, const std::vector<double>& zs) {
    TData3D& d = D();
    d.NX = static_cast<int>(xs.size());
    d.NY = static_cast<int>(ys.size());
    d.NZ = static_cast<int>(zs.size());
    d.RasterCoordinaten.assign(d.NX, std::vector<std::vector<VectorType>>(d.NY, std::vector<VectorType>(d.NZ)));
    for (int i = 0; i < d.NX; ++i)
      for (int j = 0; j < d.NY; ++j)
        for (int k = 0; k < d.NZ; ++k) d.RasterCoordinaten[i][j][k] = {xs[i], ys[j], zs[k]};
    d.MaxXCoord = xs.back();
    d.MaxYCoord = ys.back();
    d.MaxZCoord = zs.back();
    const int n = d.NodeTotal();
    d.NCategorien = 1;
    d.CategorieNummer.assign(n + 1, 1);
    d.TekenenKnopen.assign(n, true);
    d.TekenenCategorie.assign(1, true);
    M().OutputTimeCount = 2;
    M().OutputTimes[1] = 30;
    M().OutputTimes[2] = 60;
    d.TN3D.assign(3, TPlotTempRow(n + 1, 0.0));
    for (int r = 0; r < 3; ++r) {
      int p = 1;
      for (int i = 0; i < d.NX; ++i)
        for (int j = 0; j < d.NY; ++j)
          for (int k = 0; k < d.NZ; ++k) d.TN3D[r][p++] = BlockTemperature(r, d.RasterCoordinaten[i][j][k]);
    }
    view = ViewState3D{};
    PrepareNewView(view, M());
    // The tests look at the model unmoved: a pan of their own, none.
    view.PanAtHome = false;
    view.PanOffsetX = 0;
  }

  ViewState3D view;
};

}  // namespace kalorvisto::test
