#pragma once
// Fills a layer's table of the model as the benchmarks and the tests set a
// wall up from a whole table at once (the layer form fills it cell by cell).
#include <algorithm>
#include <vector>

#include "shell/model.h"

namespace kalorvisto {

// The points of `points` (at most the table's 50) and their count.
inline void StoreLayerTable(LayerTable& table, int layer, const std::vector<TablePair>& points) {
  const int n = std::min<int>(static_cast<int>(points.size()), kMaxTablePoints);
  for (int p = 0; p < n; ++p) table.Point(layer, p + 1) = points[p];
  table.Count[layer] = n;
}

}  // namespace kalorvisto
