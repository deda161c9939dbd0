/*
 * Draws an arrow in 3D as a cone head, a ball at the start and a cylinder shaft, and finds which
 * handle a point falls on. SetArrow builds the three meshes along +z from the origin and sets one
 * transform that turns and moves them into place. The picking methods derive part centres from
 * those meshes and that transform, so SetArrow has to run before they give useful answers. Part 0
 * is the head and part 1 the ball; the shaft cannot be picked.
 */
#include "x3DArrowRepresentation.h"

#include "xCADDefaults.h"
#include "xCADRuntime.h"
#include "xMeshGeometry.h"
#include "xPolyData.h"
#include "xPrimitiveMeshes.h"
#include "xViewProps.h"

#include <vtkCompositeDataDisplayAttributes.h>
#include <vtkCompositePolyDataMapper2.h>
#include <vtkMath.h>
#include <vtkMultiBlockDataSet.h>
#include <vtkOpenGLActor.h>
#include <vtkProperty.h>
#include <vtkTransform.h>

#include <cmath>

namespace {

constexpr int kResolution = 100;

void ToUnit(const std::uint8_t rgb[3], double out[3]) {
  // Maps bytes to the 0 to 1 range of the renderer, so 51 becomes 0.2 and 255 becomes 1.
  for (int i = 0; i < 3; ++i) out[i] = rgb[i] / 255.0;
}

}  // namespace

x3DArrowRepresentation::x3DArrowRepresentation(bool overlay_, float headFactor_, float thickness_)
    : head(vtkSmartPointer<xPolyData>::New()),
      ball(vtkSmartPointer<xPolyData>::New()),
      shaft(vtkSmartPointer<xPolyData>::New()),
      blocks(vtkSmartPointer<vtkMultiBlockDataSet>::New()),
      mapper(vtkSmartPointer<vtkCompositePolyDataMapper2>::New()),
      actor(vtkSmartPointer<vtkOpenGLActor>::New()),
      transform(vtkSmartPointer<vtkTransform>::New()),
      overlay(overlay_ ? 1 : 0),
      headFactor(headFactor_),
      thickness(thickness_),
      shaftRadius(0.1 * thickness_) {
  if (xCADDefaults* defaults = GetCADDefaults()) {
    defaults->GetToolColorA(handleColor);
    defaults->GetToolColorB(handleHighlightColor);
    defaults->GetToolColorC(shaftColor);
  }
  // Later operations are applied after earlier ones, which SetArrow relies on to rotate about the
  // origin first and translate second.
  transform->PostMultiply();
  blocks->SetNumberOfBlocks(3);
  blocks->SetBlock(0, head);
  blocks->SetBlock(1, ball);
  blocks->SetBlock(2, shaft);
  auto attributes = vtkSmartPointer<vtkCompositeDataDisplayAttributes>::New();
  // Block colours are stored in these attributes, so they and the input are set before the colour
  // calls below.
  mapper->SetCompositeDataDisplayAttributes(attributes);
  mapper->SetInputDataObject(blocks);
  mapper->ScalarVisibilityOff();
  actor->SetMapper(mapper);
  actor->SetUserTransform(transform);
  vtkProperty* property = actor->GetProperty();
  property->SetAmbient(0);
  property->SetDiffuse(1);
  property->SetSpecular(1);
  property->SetSpecularPower(200);  // the property keeps at most 128
  double rgb[3];
  ToUnit(shaftColor, rgb);
  property->SetColor(rgb);
  // The shaft gets no colour of its own and takes this one from the root; the head and ball are
  // then given theirs.
  mapper->SetBlockColor(0, rgb);
  SetPartColor(0);
  SetPartColor(1);
  viewProps = std::make_unique<xViewProps>(actor);
}

x3DArrowRepresentation::~x3DArrowRepresentation() = default;

void x3DArrowRepresentation::OnViewEvent(xViewWidget* view, int code) { viewProps->OnViewEvent(view, code, overlay); }

void x3DArrowRepresentation::SetArrow(const double start[3], const double end[3]) {
  double d[3] = {end[0] - start[0], end[1] - start[1], end[2] - start[2]};
  const double f = vtkMath::Norm(d);
  // With equal end points the direction stays zero, both rotation branches below are skipped, and
  // the parts are just moved to the start.
  if (f != 0) vtkMath::Normalize(d);
  const double g = headFactor, b = thickness, h = shaftRadius;
  // The head ends exactly at the arrow's tip and the shaft fills the rest. With length 10,
  // headFactor 4 and shaftRadius 0.1, the head is 0.4 long and centred at 9.8, and the shaft is
  // 9.6 long and centred at 4.8.
  const float headCentre[3] = {0, 0, float(f - g * h / 2)};
  MakeConeMesh(head, headCentre, float(4 * b * h), float(g * h), kResolution);
  const float origin[3] = {0, 0, 0};
  MakeSphereMesh(ball, origin, float(3 * h), kResolution);
  const float shaftCentre[3] = {0, 0, float((f - g * h) / 2)};
  MakeCylinderMesh(shaft, shaftCentre, float(h), float(f - g * h), kResolution, 0);
  for (xPolyData* mesh : {head.Get(), ball.Get(), shaft.Get()}) mesh->Modified();
  blocks->Modified();

  // Turns +z onto the unit direction; d[2] is the cosine because z is (0, 0, 1). A direction of
  // (0, 1, 0) gives the axis (-1, 0, 0) and 90 degrees.
  transform->Identity();
  const double z[3] = {0, 0, 1};
  double axis[3];
  vtkMath::Cross(z, d, axis);
  const double s = vtkMath::Norm(axis);
  if (s > 1e-12)
    transform->RotateWXYZ(vtkMath::DegreesFromRadians(std::atan2(s, d[2])), axis);
  else if (d[2] < 0)
    transform->RotateWXYZ(180.0, 1, 0, 0);
  transform->Translate(start);
}

bool x3DArrowRepresentation::GetPartCenter(int part, double out[3]) const {
  // Parts other than the head and ball return false and leave out untouched.
  xPolyData* mesh = part == 0 ? head.Get() : part == 1 ? ball.Get() : nullptr;
  if (!mesh) return false;
  double bounds[6], centre[3];
  mesh->GetBounds(bounds);
  // The middle of the bounding box is taken in the arrow's own frame, where the parts are aligned
  // with z, and then moved to the world.
  for (int a = 0; a < 3; ++a) centre[a] = 0.5 * (bounds[2 * a] + bounds[2 * a + 1]);
  transform->TransformPoint(centre, out);
  return true;
}

void x3DArrowRepresentation::ProjectOnPartPlane(int part, const double point[3], const double viewDirection[3],
                                                double out[3]) const {
  double centre[3];
  if (!GetPartCenter(part, centre)) return;
  double n[3] = {viewDirection[0], viewDirection[1], viewDirection[2]};
  // A zero view direction defines no plane, so the point is passed through unchanged.
  if (vtkMath::Normalize(n) == 0) {
    for (int a = 0; a < 3; ++a) out[a] = point[a];
    return;
  }
  ProjectPointToPlane(point, centre, n, out);
}

int x3DArrowRepresentation::PickPart(const double point[3], const double viewDirection[3]) const {
  // Both the point and the centre lie in the plane facing the viewer, so depth does not matter.
  // With headFactor 4 and shaftRadius 0.1 the radii are 0.4 and 0.3; where the circles overlap the
  // head wins, being tested first.
  const double radii[2] = {headFactor * shaftRadius, 3 * shaftRadius};
  for (int part = 0; part < 2; ++part) {
    double centre[3], projected[3];
    GetPartCenter(part, centre);
    ProjectOnPartPlane(part, point, viewDirection, projected);
    if (vtkMath::Distance2BetweenPoints(projected, centre) <= radii[part] * radii[part]) return part;
  }
  return -1;
}

int x3DArrowRepresentation::HitHead(const double point[3]) const {
  double centre[3];
  GetPartCenter(0, centre);
  const double r = headFactor * shaftRadius;
  // Unlike PickPart this measures the true distance in space, so the point must lie near the head
  // in depth as well. The result is the head's part number, 0, or -1 for a miss.
  return vtkMath::Distance2BetweenPoints(point, centre) <= r * r ? 0 : -1;
}

void x3DArrowRepresentation::ColorPart(int part, const std::uint8_t rgb[3]) {
  if (part != 0 && part != 1) return;
  double colour[3];
  ToUnit(rgb, colour);
  // Flat indices: 0 the whole arrow, 1 the head, 2 the ball.
  mapper->SetBlockColor(unsigned(part + 1), colour);
}

void x3DArrowRepresentation::SetPartColor(int part) { ColorPart(part, handleColor); }

void x3DArrowRepresentation::SetPartHighlightColor(int part) { ColorPart(part, handleHighlightColor); }

void x3DArrowRepresentation::SetVisible(bool on) { actor->SetVisibility(on ? 1 : 0); }

vtkActor* x3DArrowRepresentation::GetActor() const { return actor; }
