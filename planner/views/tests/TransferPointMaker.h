#pragma once
// Transfer-function points for the volume-rendering tests: grey or coloured.

#include "TRenderWindow.h"

namespace vltest {

inline TTransferPoint Point(int intensity, double alpha, double red, double green, double blue) {
  TTransferPoint p;
  p.intensity = intensity;
  p.alpha = alpha;
  p.red = red;
  p.green = green;
  p.blue = blue;
  return p;
}

inline TTransferPoint Point(int intensity, double alpha, double grey) {
  return Point(intensity, alpha, grey, grey, grey);
}

}  // namespace vltest
