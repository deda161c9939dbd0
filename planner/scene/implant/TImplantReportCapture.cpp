// TImplant: the stand-in implant of the report picture.  The report shows the implant upright
// with its sleeve cut open and dimensioned, whatever way it stands in the plan; so the picture
// is taken of a new implant that repeats this one at the world origin, in the picture's own
// renderer, and that is deleted again once the picture is taken.  The planned implant, its
// parts and the scene's renderers are not touched.

#include "TImplant.h"

#include "TImplantVTK.h"
#include "ViewportShape.h"

#include <vtkCamera.h>
#include <vtkRenderer.h>

namespace {

// The camera turns from looking down the implant axis to looking at its side, the axis upright;
// a full 90 degrees of elevation would leave the view-up along the view direction.
constexpr double kRollDegrees = 90;
constexpr double kElevationDegrees = -89;
constexpr double kZoom = 1.3;
// Percent.
constexpr int kAnnotatedTubeOpacity = 30;

}  // namespace

std::unique_ptr<TImplant> TImplant::BuildReportStandIn(vtkRenderer* viewport) {
  auto standIn = std::make_unique<TImplant>(viewport);
  standIn->reportStandIn = true;
  standIn->stlOrientationCode = stlOrientationCode;
  standIn->SetSTLFileName(GetSTLFileName());
  standIn->implantConnectionHeight = implantConnectionHeight;
  standIn->SetModified(1);
  standIn->SetColor(GetColor());

  // Upright at the origin.  A file mesh brings its own length; a parametric implant (no file)
  // takes this one's length and radii, or the picture would show the default size.
  const double origin[3] = {0, 0, 0}, normal[3] = {0, 0, 1}, viewUp[3] = {0, 1, 0};
  const bool parametric = body && body->IsGeneric() && GetSTLFileName().isEmpty();
  standIn->SetImplantOrientation(origin, normal, viewUp, parametric ? body->GetLength() : -1.0);
  if (parametric && standIn->body && standIn->body->IsGeneric()) {
    standIn->body->SetRadii(body->GetRadius(0), body->GetRadius(1));
  }
  standIn->RemoveExtraMesh();

  // The sleeve and guide-part data as they are; the drill length is not copied, so the offset
  // the drill length gave this implant stays.
  standIn->sleeveOuterRadius = sleeveOuterRadius;
  standIn->sleeveInnerRadius = sleeveInnerRadius;
  standIn->sleeveLength = sleeveLength;
  standIn->sleeveOffset = sleeveOffset;
  standIn->sleeveReductionMm = sleeveReductionMm;
  standIn->drillLengths = drillLengths;
  standIn->guidePartLength = guidePartLength;
  standIn->guideSupportRadius = guideSupportRadius;
  standIn->guideSleeveRadius = guideSleeveRadius;
  standIn->guideHexagonRadius = guideHexagonRadius;
  standIn->guideLipHeight = guideLipHeight;
  standIn->guideCutSize = guideCutSize;
  standIn->guidePartMode = guidePartMode;
  standIn->SetDrillLength(0, 1);
  standIn->sleeveName = sleeveName;
  if (standIn->parts[kSleeve]) {
    standIn->SetSleeveVisible(1);
  } else {
    standIn->UpdateSleeve(1, 1);
  }
  standIn->RequestRender();
  standIn->ShowSleeveAnnotation(nullptr, viewport);
  // The axis tubes run through the annotation's labels: faint, as in the guide view.
  standIn->opacity = kAnnotatedTubeOpacity;
  standIn->UpdateCenterlineTubes();

  // The picture is taller than wide: the framing needs that shape (see ViewportShape.h).
  RefreshViewportShape(viewport);
  viewport->ResetCamera();
  vtkCamera* camera = viewport->GetActiveCamera();
  camera->Roll(kRollDegrees);
  camera->Elevation(kElevationDegrees);
  camera->Zoom(kZoom);
  viewport->ResetCameraClippingRange();
  return standIn;
}
