#include <cstdio>

#include "modes.h"

namespace kalorvisto::bench3d {

int RunGifMode(int, char**) {
  std::fprintf(stderr, "kalorvisto_bench3d: --gif is not built yet\n");
  return 2;
}

}  // namespace kalorvisto::bench3d
