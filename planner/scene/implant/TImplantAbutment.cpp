// TImplant: the parametric abutment, shown on an implant whose abutment has no library file.
//
// Part space as for every file part: the platform at the origin, the implant's first axis along
// +z.  The collar stands on the platform with the implant's coronal radius and the abutment
// height; the cone above it narrows over the cone height and leans by the abutment angle
// towards -y, the side the prosthetic axis leans to in the 2D views.

#include "TImplant.h"

#include "GlobalSettings.h"
#include "TImplantVTK.h"
#include "TObjectType.h"
#include "xImplantSource.h"

#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <cmath>

namespace {

// The cone's top radius as a share of the collar's.
constexpr double kConeTopRatio = 0.6;
constexpr int kAbutmentSegments = 64;
// xImplantSource's shapes: body only, tip only, a straight body over a tapered tip.
constexpr int kBodyOnly = 0;
constexpr int kTipOnly = 1;
constexpr int kStraightBodyTaperedTip = 3;

}  // namespace

void TImplant::BuildParametricAbutment() {
  DropPart(kAbutment);
  // A pin has no platform to carry one, even while it still shows a generic mesh.
  if (!body || IsFixationPin() || subType == _FIXATION_PIN || implantType != 0) return;
  const double collar = std::isfinite(abutmentHeight) ? std::max(0.0, abutmentHeight) : 0.0;
  const double cone = std::isfinite(abutmentConeHeight) ? std::max(0.0, abutmentConeHeight) : 0.0;
  const double angle = std::isfinite(abutmentAngle) ? abutmentAngle : 0.0;
  if (collar <= 0 && cone <= 0) return;
  const double radius = body->GetRadius(1);
  if (!(radius > 0) || !std::isfinite(radius)) return;

  // The source builds downwards along y: the collar's top ring at y = 0, the cone below it.
  vtkNew<xImplantSource> source;
  source->SetResolution(kAbutmentSegments);
  source->SetHeight(collar);
  source->SetTipLength(cone);
  source->SetTopRadius(radius);
  source->SetBottomRadius(cone > 0 ? radius * kConeTopRatio : radius);
  // The source tilts one way only; a negative angle leans the mirrored way.
  source->SetTipAngle(std::fabs(angle));
  source->SetShapeType(cone <= 0 ? kBodyOnly : collar <= 0 ? kTipOnly : kStraightBodyTaperedTip);
  source->SetPosition(0, -collar / 2, 0);
  vtkNew<vtkTransform> toPart;
  toPart->PostMultiply();
  // -y becomes +z (the first axis), the source's tilt then leans towards -y.
  toPart->RotateX(-90);
  if (angle < 0) toPart->RotateZ(180);
  vtkNew<vtkTransformPolyDataFilter> placed;
  placed->SetInputConnection(source->GetOutputPort());
  placed->SetTransform(toPart);
  placed->Update();

  auto mesh = std::make_unique<TImplantVTK>(PlacementRenderer());
  mesh->isImplant = 1;
  mesh->lockPosition = lockPosition != 0;
  mesh->SetPolyData(placed->GetOutput());
  parts[kAbutment] = std::move(mesh);
  SetPartColor(kAbutment, partColours[kAbutment]);
  double origin[3];
  BodyCentre(origin);
  SetPosition(origin);
  ApplyPartColours(color);
}

void TImplant::ApplyNewAbutmentRule() {
  if (!partFiles[kAbutment].isEmpty()) return;
  // A parametric abutment only where the user wants new implants to get one; a new implant then
  // takes the default heights.
  if (ReadSettingInt("Implant", "AutoCreateAbutments", 0) == 0) {
    abutmentHeight = 0;
    abutmentConeHeight = 0;
  } else if (abutmentHeight <= 0 && abutmentConeHeight <= 0) {
    ReadAbutmentDefaults();
  }
}
