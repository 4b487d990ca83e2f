#include <cstdio>

#include "modes.h"

namespace kalorvisto::bench3d {

int RunDrawMode(int, char**) {
  std::fprintf(stderr, "kalorvisto_bench3d: --draw is not built yet\n");
  return 2;
}

}  // namespace kalorvisto::bench3d
