#include "xPillar.h"

#include "xPrimitiveMeshes.h"
#include "xToothInfo.h"

#include <vtkMath.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <algorithm>
#include <cmath>

namespace {

const int kResolution = 48;

}  // namespace

// Rotates +z onto the direction and moves the origin to the position.
void PlaceOnToothAxis(vtkTransform* transform, const Vec3f& position, const Vec3f& direction) {
  transform->Identity();
  transform->PostMultiply();
  double z[3] = {0, 0, 1};
  double d[3] = {direction[0], direction[1], direction[2]};
  if (vtkMath::Normalize(d) > 0) {
    double axis[3];
    vtkMath::Cross(z, d, axis);
    const double angle = vtkMath::DegreesFromRadians(vtkMath::AngleBetweenVectors(z, d));
    if (vtkMath::Norm(axis) > 1e-9)
      transform->RotateWXYZ(angle, axis);
    else if (d[2] < 0)
      transform->RotateX(180);
  }
  transform->Translate(position[0], position[1], position[2]);
}

xPillar::xPillar(const xToothInfo* tooth, bool fullHeight) {
  if (!fullHeight) params.PillarHeight = 0.0f;
  if (tooth) PlaceOnToothAxis(transform, tooth->GetPosition(0), tooth->GetDirection(0));
}

xPillar::~xPillar() = default;

void xPillar::GetAxis(double out[3]) const {
  const double z[3] = {0, 0, 1};
  transform->TransformVector(z, out);
  vtkMath::Normalize(out);
}

void xPillar::GetTopCentre(double out[3]) const {
  const double top[3] = {0, 0, params.PillarOffset + params.PillarHeight};
  transform->TransformPoint(top, out);
}

void xPillar::GetBodyMesh(vtkPolyData* out) const {
  // A slot pillar of no height still gets a thin disk, so that the unions have an operand.
  const float height = std::max(params.PillarHeight, 0.1f);
  const float radius = params.PillarOuterRadii + meshOffset;
  const float centre[3] = {0, 0, params.PillarOffset + height / 2};
  const float rounding = radius > 0 ? std::min(params.PillarTopRoundness / radius, 0.5f) : 0.0f;
  MakeRoundedCylinderMesh(out, centre, radius, height, rounding, 4, kResolution);
}

void xPillar::GetSlotMesh(vtkPolyData* out) const {
  const float top = params.PillarOffset + params.PillarHeight;
  // From 2 below the implant to 20 above the pillar: the screw is reached from the occlusal side.
  const float height = top + 22.0f;
  const float centre[3] = {0, 0, top + 20.0f - height / 2};
  MakeCylinderMesh(out, centre, params.PillarInnerRadii + meshOffset, height, kResolution, 0);
}

void xPillar::GetMesh(vtkPolyData* out) const {
  vtkNew<vtkPolyData> slot;
  GetSlotMesh(slot);
  vtkNew<vtkTransformPolyDataFilter> move;
  move->SetInputData(slot);
  move->SetTransform(transform);
  move->Update();
  out->DeepCopy(move->GetOutput());
}

QDomElement xPillar::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject*) {
  QDomElement element = doc.createElement(QStringLiteral("Pillar"));
  parent.appendChild(element);
  WriteArray32(doc, element, QStringLiteral("PillarOffset"), &params.PillarOffset, 1);
  WriteArray32(doc, element, QStringLiteral("PillarHeight"), &params.PillarHeight, 1);
  WriteArray32(doc, element, QStringLiteral("PillarOuterRadii"), &params.PillarOuterRadii, 1);
  WriteArray32(doc, element, QStringLiteral("PillarInnerRadii"), &params.PillarInnerRadii, 1);
  WriteArray32(doc, element, QStringLiteral("PillarTopRoundness"), &params.PillarTopRoundness, 1);
  const unsigned char inclined = params.Inclined ? 1 : 0;
  WriteBytes(doc, element, QStringLiteral("Inclined"), &inclined, 1);
  return element;
}

bool xPillar::ReadData(const QDomElement& element, xLoadProject*) {
  const QString tag = element.tagName();
  if (tag == QLatin1String("PillarOffset")) return ReadValues(element, &params.PillarOffset, 1, 4);
  if (tag == QLatin1String("PillarHeight")) return ReadValues(element, &params.PillarHeight, 1, 4);
  if (tag == QLatin1String("PillarOuterRadii")) return ReadValues(element, &params.PillarOuterRadii, 1, 4);
  if (tag == QLatin1String("PillarInnerRadii")) return ReadValues(element, &params.PillarInnerRadii, 1, 4);
  if (tag == QLatin1String("PillarTopRoundness")) return ReadValues(element, &params.PillarTopRoundness, 1, 4);
  if (tag == QLatin1String("Inclined")) {
    unsigned char value = 0;
    if (!ReadValues(element, &value, 1, 1)) return false;
    params.Inclined = value != 0;
    return true;
  }
  return true;  // unknown keys of newer files are skipped
}
