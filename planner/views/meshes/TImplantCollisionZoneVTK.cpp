#include "TImplantCollisionZoneVTK.h"

#include "TRingSurface.h"

#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kZoneSegments = 128;

double NonNegative(double value) { return std::isfinite(value) ? std::max(value, 0.0) : 0.0; }

}  // namespace

TImplantCollisionZoneVTK::TImplantCollisionZoneVTK(vtkRenderer* renderer, double length_,
                                                   double margin_, double radius_)
    : TPolyObjectVTK(renderer) {
  SetDimensions(length_, margin_, radius_);
}

TImplantCollisionZoneVTK::~TImplantCollisionZoneVTK() = default;

void TImplantCollisionZoneVTK::SetDimensions(double length_, double margin_, double radius_) {
  length = NonNegative(length_);
  margin = NonNegative(margin_);
  radius = NonNegative(radius_);
  if (radius <= 0) {
    SetMesh(nullptr);
    return;
  }
  std::vector<TRingSurface::Ring> rings;
  if (margin > 0) rings.push_back({-(length + margin), 0.0});
  rings.push_back({-length, radius});
  if (length > 0) rings.push_back({0.0, radius});
  // Without a margin the apical end is closed by a flat cap instead of the cone.
  SetMesh(TRingSurface::Build(rings, kZoneSegments, margin <= 0, false));
}
