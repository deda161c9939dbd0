/*
 * Replaces the shapes behind the base box's six face handles with cones and keeps them in step
 * with it. The constructor feeds each cone into a handle mapper the base already owns, so the base
 * goes on drawing and picking the same actors. After that, the two overrides let the base update
 * its points first and then place and scale the cones from those points.
 */
#include "vtkBoxRepresentation2.h"

#include <vtkActor.h>
#include <vtkCellPicker.h>
#include <vtkConeSource.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>

#include <cmath>

vtkStandardNewMacro(vtkBoxRepresentation2);

namespace {

// Outwards from the face of each handle, in the base's handle order.
constexpr double kConeDirections[vtkBoxRepresentation2::kFaceCount][3] = {
    {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
// Hexahedron points 8..13 are the face centres, 14 the centre.
constexpr int kFirstFaceCentre = 8;
constexpr int kCentrePoint = 14;
constexpr int kMaxCorner = 6;
constexpr double kHandlePixels = 8.0;

}  // namespace

vtkBoxRepresentation2::vtkBoxRepresentation2() {
  // The centre handle (translation) stays drawn but is never picked.
  HandlePicker->InitializePickList();
  for (int i = 0; i < kFaceCount; ++i) HandlePicker->AddPickList(Handle[i]);
  HandlePicker->PickFromListOn();

  HandleProperty->SetColor(246.0 / 255.0, 170.0 / 255.0, 51.0 / 255.0);
  for (int i = 0; i < kFaceCount; ++i) {
    cones[i] = vtkConeSource::New();
    cones[i]->SetResolution(kConeResolution);
    cones[i]->SetDirection(kConeDirections[i][0], kConeDirections[i][1], kConeDirections[i][2]);
    HandleMapper[i]->SetInputConnection(cones[i]->GetOutputPort());
    Handle[i]->SetProperty(HandleProperty);
  }
  PositionHandles();
  SizeHandles();
}

vtkBoxRepresentation2::~vtkBoxRepresentation2() {
  // The constructor's New() left one reference per cone here, which Delete() gives back; GetCone()
  // hands out the pointer without adding one.
  for (vtkConeSource* cone : cones) {
    if (cone) cone->Delete();
  }
}

vtkCellPicker* vtkBoxRepresentation2::GetHandlePicker() { return HandlePicker; }

vtkCellPicker* vtkBoxRepresentation2::GetHexPicker() { return HexPicker; }

vtkConeSource* vtkBoxRepresentation2::GetCone(int face) const {
  return face >= 0 && face < kFaceCount ? cones[face] : nullptr;
}

bool vtkBoxRepresentation2::IsInverted() const {
  double low[3], high[3];
  Points->GetPoint(0, low);
  Points->GetPoint(kMaxCorner, high);
  // The comparisons are strict, so a box that is flat on an axis is not inverted, while x running
  // from 10 at point 0 to 4 at point 6 is.
  return low[0] > high[0] || low[1] > high[1] || low[2] > high[2];
}

void vtkBoxRepresentation2::PositionHandles() {
  vtkBoxRepresentation::PositionHandles();
  for (int i = 0; i < kFaceCount; ++i) {
    // The base constructor positions its handles before the cones exist.
    if (cones[i]) cones[i]->SetCenter(Points->GetPoint(kFirstFaceCentre + i));
  }
}

void vtkBoxRepresentation2::SizeHandles() {
  vtkBoxRepresentation::SizeHandles();
  double centre[3];
  Points->GetPoint(kCentrePoint, centre);
  const double height = SizeHandlesInPixels(kHandlePixels, centre);
  // A cone 10 units high gets a radius of 10 * tan(17.1885 degrees), about 3.09, so its
  // proportions hold at any zoom.
  const double radius = height * std::tan(kConeHalfAngle * M_PI / 180.0);
  for (vtkConeSource* cone : cones) {
    if (!cone) continue;
    cone->SetHeight(height);
    cone->SetRadius(radius);
  }
}
