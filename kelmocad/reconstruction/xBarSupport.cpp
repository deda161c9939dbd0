/*
 * Forwards each query to one getter of the abutment; the bodies sit here because the header only
 * forward-declares that type.
 */
#include "xBarSupport.h"

#include "xAbutmentParametric.h"

void xBarSupport<xAbutmentParametric>::Point(const xAbutmentParametric& support, double out[3]) {
  support.GetMidHeightPoint(out);
}

void xBarSupport<xAbutmentParametric>::Axis(const xAbutmentParametric& support, double out[3]) {
  support.GetInsertionDirection(out);
}

double xBarSupport<xAbutmentParametric>::Radius(const xAbutmentParametric& support) {
  return support.GetBottomRadius();
}
