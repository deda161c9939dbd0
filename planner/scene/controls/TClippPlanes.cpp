#include "TClippPlanes.h"

#include "TObjectType.h"

TClippPlanes::TClippPlanes() { TClippPlanes::Reset(); }

TClippPlanes::~TClippPlanes() = default;

void TClippPlanes::Reset() {
  TControl3D::Reset();
  type = _CLIPPING_PLANES;
  name = "Clipping Planes";
}
