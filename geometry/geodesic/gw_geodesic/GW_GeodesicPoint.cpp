/*
 * Holds a count on each end vertex for as long as the point names it.
 */
#include "GW_GeodesicPoint.h"

#include "GW_Config.h"
#include "GW_GeodesicVertex.h"

namespace GW {

GW_GeodesicPoint::~GW_GeodesicPoint() {
  GW_SmartCounter::ReleaseIt(Vertex1_);
  GW_SmartCounter::ReleaseIt(Vertex2_);
}

void GW_GeodesicPoint::SetVertices(GW_GeodesicVertex* first, GW_GeodesicVertex* second) {
  // Counting the new ends first lets the same vertex be set again without its count touching zero
  // in between.
  if (first) first->UseIt();
  if (second) second->UseIt();
  GW_SmartCounter::ReleaseIt(Vertex1_);
  GW_SmartCounter::ReleaseIt(Vertex2_);
  Vertex1_ = first;
  Vertex2_ = second;
}

void GW_GeodesicPoint::SetCoord(double c) {
  GW_ASSERT(c >= 0.0);
  GW_ASSERT(c <= 1.0);
  Coord_ = c;
}

}  // namespace GW
