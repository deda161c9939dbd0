#pragma once
// xModelationGroup: the five modelling actions of xModelationParams (Smooth, Fill, AddMaterial,
// RemoveMaterial, LocalGeometryTransform) in their panel order, with their state signals, as the
// mode group that xChangeMode and xInstallModeSwitch take.
//
// @warning GUI thread only.

#include "xModelationParams.h"
#include "xParamChange.h"

#include <vector>

inline std::vector<xModeAction<xModelationParams>> xModelationGroup(xModelationParams& p) {
  using P = xModelationParams;
  return {{&p.Smooth, &P::NotifySmoothStateChanged},
          {&p.Fill, &P::NotifyFillStateChanged},
          {&p.AddMaterial, &P::NotifyAddMaterialStateChanged},
          {&p.RemoveMaterial, &P::NotifyRemoveMaterialStateChanged},
          {&p.LocalGeometryTransform, &P::NotifyLocalGeometryTransformStateChanged}};
}
