#include <cstdio>

#include "modes.h"

namespace kalorvisto::bench3d {

int RunGenerateMode(int, char**) {
  std::fprintf(stderr, "kalorvisto_bench3d: --generate is not built yet\n");
  return 2;
}

}  // namespace kalorvisto::bench3d
