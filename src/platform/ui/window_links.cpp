#include "platform/ui/window_links.h"

namespace kalorvisto {

WindowLinks& Links() {
  static WindowLinks links;
  return links;
}

}  // namespace kalorvisto
