#include "xPillar.h"

#include "xLoadProject.h"
#include "xMarginLine.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xPillarOutlines.h"
#include "xPrimitiveMeshes.h"
#include "xToothInfo.h"

#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The solids are operands of the reconstructions' booleans, whose time grows steeply with the
// triangles along the crossing: a channel of 150 steps made the provisional's waxup
// reconstruction take several times as long as one of 48, so every solid is turned in 48.
constexpr int kSweepSteps = 48;
constexpr int kArcPoints = 50;
// The angled channel's round bottom, which lies where the channel crosses the waxup.
constexpr int kChannelArcPoints = 8;
// How far the blockout solid reaches below the pillar, into the model it is fused with.
constexpr float kBelowExtension = 5.0f;

// Turned about z and made to face outward: the outlines all close on themselves or on the axis.
void SweepSolid(vtkPoints* outline, bool closed, vtkPolyData* out) {
  SweepOutline(outline, closed, kSweepSteps, out);
  MakeOrientationConsistent(out, out, true);
}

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

float FirstMarginLineRadius(const xToothInfo& tooth) {
  const xMarginLine* line = tooth.FindMarginLine(0);
  return line ? line->GetRadius() : 0.0f;
}

xPillar::xPillar(const xToothInfo* tooth, bool fullHeight) : pillarFlag(fullHeight) {
  if (tooth) {
    PlaceOnToothAxis(transform, tooth->GetPosition(0), tooth->GetDirection(0));
    // The pillar starts as tall as it is wide; an unset radius (0) gives no size.
    const float r = FirstMarginLineRadius(*tooth);
    if (r > 0.0f) {
      params.PillarOuterRadii = r;
      params.PillarInnerRadii = r - 0.5f > 0.1f ? r - 0.5f : 0.1f;
      params.PillarHeight = r;
      params.SlotRadii = params.PillarInnerRadii - 0.5f > 0.05f ? params.PillarInnerRadii - 0.5f : 0.05f;
    }
  }
  if (!fullHeight) params.PillarHeight = 0.0f;
  ConcatenateTotalTransform();
  Rebuild();
}

xPillar::xPillar(const xPillar& other)
    : xSerialize(other),
      params(other.params),
      pillarFlag(other.pillarFlag),
      slotRadiiRead(other.slotRadiiRead),
      transformRead(other.transformRead) {
  transform->SetMatrix(other.transform->GetMatrix());
  customTransform->SetMatrix(other.customTransform->GetMatrix());
  slotTransform->SetMatrix(other.slotTransform->GetMatrix());
  tubeBoundaryCurve->DeepCopy(other.tubeBoundaryCurve);
  ConcatenateTotalTransform();
  Rebuild();
}

void xPillar::ConcatenateTotalTransform() {
  // Live: the total transform follows every later change of its three parts.
  totalTransform->PostMultiply();
  totalTransform->Concatenate(customTransform);
  totalTransform->Concatenate(transform);
  totalTransform->Concatenate(slotTransform);
}

xPillar::~xPillar() = default;

void xPillar::ClearTubeBoundaryCurve() { tubeBoundaryCurve->Initialize(); }

void xPillar::SetParams(const xPillarParameters& value) {
  params = value;
  params.PillarInnerRadii = std::min(params.PillarInnerRadii, params.PillarOuterRadii - 0.1f);
  Rebuild();
}

void xPillar::ApplyOffset(float offset, float axialShift) {
  if (offset == meshOffset && axialShift == meshShift) return;
  meshOffset = offset;
  meshShift = axialShift;
  Rebuild();
}

void xPillar::Rebuild() {
  customTransform->Identity();
  if (params.Inclined) {
    customTransform->PostMultiply();
    customTransform->RotateX(params.InclinedInclination);
    customTransform->RotateZ(params.InclinedRotation);
  }
  vtkNew<vtkPolyData> mesh;
  GetBodyMesh(mesh);
  bodyMesh->DeepCopy(mesh);
  GetStraightSlotMesh(mesh);
  straightSlotMesh->DeepCopy(mesh);
  GetInclinedSlotMesh(mesh);
  inclinedSlotMesh->DeepCopy(mesh);
}

void xPillar::GetTransform(vtkTransform* target) const {
  if (target) target->SetMatrix(transform->GetMatrix());
}

void xPillar::SetTransform(vtkTransform* source) {
  if (!source) return;
  const double* values = source->GetMatrix()->GetData();
  if (!std::all_of(values, values + 16, [](double v) { return std::isfinite(v); })) return;
  transform->SetMatrix(source->GetMatrix());
  slotTransform->Identity();
}

void xPillar::GetAxisPoint(float out[3]) const {
  const double up[3] = {0, 0, 1};
  double world[3];
  transform->TransformPoint(up, world);
  for (int k = 0; k < 3; ++k) out[k] = static_cast<float>(world[k]);
}

void xPillar::GetOrigin(float out[3]) const {
  const double zero[3] = {0, 0, 0};
  double world[3];
  totalTransform->TransformPoint(zero, world);
  for (int k = 0; k < 3; ++k) out[k] = static_cast<float>(world[k]);
}

void xPillar::GetAxis(double out[3]) const {
  const double z[3] = {0, 0, 1};
  transform->TransformVector(z, out);
  vtkMath::Normalize(out);
}

void xPillar::GetTopCentre(double out[3]) const {
  const double top[3] = {0, 0, params.PillarOffset + params.PillarHeight};
  transform->TransformPoint(top, out);
}

float xPillar::GetEffectiveTopRoundness() const {
  return std::min(params.PillarTopRoundness, params.PillarOuterRadii - params.PillarInnerRadii);
}

void xPillar::GetBodyMesh(vtkPolyData* out) const {
  xPillarParameters built = OffsetPillarParameters(params, meshOffset, meshShift);
  // A slot pillar of no height still gets a thin ring, so that the unions have an operand.
  built.PillarHeight = std::max(built.PillarHeight, 0.1f);
  built.PillarInnerRadii = std::max(built.PillarInnerRadii, 0.0f);
  vtkNew<vtkPoints> outline;
  PillarBodyOutline(built, kArcPoints, outline);
  SweepSolid(outline, true, out);
}

void xPillar::GetPillarMesh(vtkPolyData* out) const {
  out->DeepCopy(bodyMesh);
  TransformMesh(out, transform, false);
}

void xPillar::GetBlockoutSolid(vtkPolyData* out) const {
  vtkNew<vtkPoints> outline;
  BlockoutSolidOutline(params, kBelowExtension, kArcPoints, outline);
  SweepSolid(outline, false, out);
}

void xPillar::GetWallCutBody(vtkPolyData* out) const {
  vtkNew<vtkPoints> outline;
  WallCutBodyOutline(params, kArcPoints, outline);
  SweepSolid(outline, false, out);
}

void xPillar::GetOuterCylinder(vtkPolyData* out) const {
  constexpr float kTolerance = GetTolerance();
  const float centre[3] = {0, 0, params.PillarOffset + params.PillarHeight / 2};
  MakeCylinderMesh(out, centre, params.PillarOuterRadii, params.PillarHeight + 2 * kTolerance, kSweepSteps,
                   kSweepSteps / 10);
}

void xPillar::GetStraightSlotMesh(vtkPolyData* out) const {
  // SlotHeight of channel from the implant along the axis (a hair below it, so that the cut opens
  // the implant seat); an offset grows both its radius and its length, the shift lifts it.
  constexpr float kTolerance = GetTolerance();
  const xPillarParameters built = OffsetPillarParameters(params, meshOffset, meshShift);
  const float height = std::max(built.SlotHeight, 0.1f);
  const float centre[3] = {0, 0, height / 2 - kTolerance + meshShift};
  MakeCylinderMesh(out, centre, std::max(built.SlotRadii, 0.01f) + kTolerance, height, kSweepSteps, kSweepSteps / 10);
}

void xPillar::GetInclinedSlotMesh(vtkPolyData* out) const {
  xPillarParameters built = OffsetPillarParameters(params, meshOffset, meshShift);
  built.InclinedBottomRadii = std::max(built.InclinedBottomRadii, 0.01f);
  built.InclinedTopRadii = std::max(built.InclinedTopRadii, 0.01f);
  vtkNew<vtkPoints> outline;
  InclinedChannelOutline(built, meshShift, kChannelArcPoints, outline);
  SweepSolid(outline, false, out);
}

void xPillar::GetSlotMesh(vtkPolyData* out) const {
  if (params.Inclined)
    GetInclinedSlotMesh(out);
  else
    GetStraightSlotMesh(out);
}

void xPillar::GetMesh(vtkPolyData* out) const {
  vtkNew<vtkPolyData> slot;
  GetSlotMesh(slot);
  vtkNew<vtkTransformPolyDataFilter> move;
  move->SetInputData(slot);
  move->SetTransform(totalTransform);
  move->Update();
  out->DeepCopy(move->GetOutput());
}

namespace {

struct FloatKey {
  const char* name;
  float xPillarParameters::*member;
};

// The wall and straight-slot values, written before the transforms; InnerRadii before SlotRadii,
// so that a record without SlotRadii leaves the slot at the inner radius.
const FloatKey kFloatKeys[] = {
    {"PillarOffset", &xPillarParameters::PillarOffset},
    {"PillarHeight", &xPillarParameters::PillarHeight},
    {"PillarInnerRadii", &xPillarParameters::PillarInnerRadii},
    {"PillarOuterRadii", &xPillarParameters::PillarOuterRadii},
    {"PillarTopRoundness", &xPillarParameters::PillarTopRoundness},
    {"SlotRadii", &xPillarParameters::SlotRadii},
    {"SlotHeight", &xPillarParameters::SlotHeight},
    // The inclined channel's values, written after the "Inclined" flag.
    {"InclinedTopRadii", &xPillarParameters::InclinedTopRadii},
    {"InclinedTopHeight", &xPillarParameters::InclinedTopHeight},
    {"InclinedTransitionHeight", &xPillarParameters::InclinedTransitionHeight},
    {"InclinedBottomHeight", &xPillarParameters::InclinedBottomHeight},
    {"InclinedBottomRadii", &xPillarParameters::InclinedBottomRadii},
    {"InclinedRotation", &xPillarParameters::InclinedRotation},
    {"InclinedInclination", &xPillarParameters::InclinedInclination},
};
constexpr int kWallKeys = 7;

// A transform element (one without data reads as identity), or, when bare is allowed, the 16 bare
// doubles earlier records wrote for the slot; false when short or not finite.
bool ReadMatrix(const QDomElement& element, bool bare, vtkTransform* out) {
  double matrix[16];
  if (!bare || !element.firstChildElement(QStringLiteral("Data")).isNull()) {
    vtkNew<vtkTransform> read;
    if (!ReadTransformElement(element, read)) return false;
    vtkMatrix4x4::DeepCopy(matrix, read->GetMatrix());
  } else if (!xSerialize::ReadValues(element, matrix, 16, 8)) {
    return false;
  }
  if (!std::all_of(matrix, matrix + 16, [](double v) { return std::isfinite(v); })) return false;
  out->SetMatrix(matrix);
  return true;
}

}  // namespace

QDomElement xPillar::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = doc.createElement(QStringLiteral("Pillar"));
  parent.appendChild(element);
  const unsigned char pillar = pillarFlag ? 1 : 0;
  WriteBytes(doc, element, QStringLiteral("Pillar"), &pillar, 1);
  for (int k = 0; k < kWallKeys; ++k)
    WriteArray32(doc, element, QLatin1String(kFloatKeys[k].name), &(params.*kFloatKeys[k].member), 1);
  // The placement is stored: a crown bottom's pillar is placed from the bottom's own geometry, which
  // a reopened project can not always give back, and the user's move is only SlotTransform.
  WriteTransformElement(doc, element, QStringLiteral("Transform"), transform);
  WriteTransformElement(doc, element, QStringLiteral("CustomTransform"), customTransform);
  WriteTransformElement(doc, element, QStringLiteral("SlotTransform"), slotTransform);
  const unsigned char inclined = params.Inclined ? 1 : 0;
  WriteBytes(doc, element, QStringLiteral("Inclined"), &inclined, 1);
  for (const FloatKey* key = kFloatKeys + kWallKeys; key != std::end(kFloatKeys); ++key)
    WriteArray32(doc, element, QLatin1String(key->name), &(params.*key->member), 1);
  // The curve lives in the project's data file; a record written without one has no curve.
  if (project) WriteLinesElement(doc, element, QStringLiteral("TubeBoundaryCurve"), tubeBoundaryCurve, project);
  return element;
}

bool xPillar::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  for (const FloatKey& key : kFloatKeys) {
    if (tag != QLatin1String(key.name)) continue;
    if (!ReadValues(element, &(params.*key.member), 1, 4)) return false;
    if (tag == QLatin1String("SlotRadii")) slotRadiiRead = true;
    if (tag == QLatin1String("PillarInnerRadii") && !slotRadiiRead) params.SlotRadii = params.PillarInnerRadii;
    return true;
  }
  if (tag == QLatin1String("Inclined") || tag == QLatin1String("Pillar")) {
    unsigned char value = 0;
    if (!ReadValues(element, &value, 1, 1)) return false;
    (tag == QLatin1String("Inclined") ? params.Inclined : pillarFlag) = value != 0;
    return true;
  }
  // A matrix that is short or not finite fails the pillar and leaves it where it was.
  if (tag == QLatin1String("Transform")) {
    if (!ReadMatrix(element, false, transform)) return false;
    transformRead = true;
    return true;
  }
  if (tag == QLatin1String("SlotTransform")) return ReadMatrix(element, true, slotTransform);
  // CustomTransform follows from the inclination and rotation: the link-up rebuilds it.
  if (tag == QLatin1String("CustomTransform")) return true;
  if (tag == QLatin1String("TubeBoundaryCurve")) {
    // Read aside: a record past the data fails the pillar and leaves the curve as it was.
    vtkNew<vtkPolyData> curve;
    if (!project || !project->ReadLinesAt(element, curve)) return false;
    tubeBoundaryCurve->DeepCopy(curve);
    return true;
  }
  // Another name (a newer file's key or a wrapper) is no error; its children are read as if
  // they stood here.
  return ReadChildren(this, element, project, false);
}

void xPillar::AfterRead(xLoadProject*) { Rebuild(); }
