#pragma once
// The CAD slice views' two records made from the planner's CT and panoramic curve
// (xPlannerSliceVolume): the MPR state with the CT, its window and level and a volume prop for
// the CAD 3D view, and the curve record with the curve volume sampled from the CT along the curve.
//
// The volume prop starts hidden: the CAD 3D view shows the CT only where a workflow asks for it.

#include "IxPlannerScene.h"

#include <array>
#include <memory>
#include <vector>

class vtkImageData;
class xMPRData;
class xResliceData;

// Null without an image with scalars.
std::unique_ptr<xMPRData> MakePlannerMPRData(const xPlannerSliceVolume& volume);

// The curve resampled every `step` millimetres (the CT's smallest spacing when step is not
// positive), its up direction +z; the curve volume reaches kCurveDepthMm across the curve
// (half to each side) and the CT's height along z, each voxel read trilinearly from the CT (a
// point outside the CT takes its lowest value).  Null for a curve shorter than one step, with
// fewer than two points, or without CT scalars.
constexpr double kCurveDepthMm = 20.0;
std::unique_ptr<xResliceData> MakePlannerResliceData(const std::vector<std::array<double, 3>>& curve,
                                                     vtkImageData* ct, double step = 0.0);
