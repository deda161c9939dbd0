#include "xAbutmentParametric.h"

#include "xAbutmentNotch.h"

#include "xBottomSurface.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xCrownBottom.h"
#include "xDocument.h"
#include "xLoadProject.h"
#include "xMeshAccess.h"
#include "xMeshLabel.h"
#include "xLoopOffsets.h"
#include "xMeshRotations.h"
#include "xPointSequenceResampling.h"
#include "xPointSequences.h"
#include "xProjectElements.h"
#include "xSaveProject.h"
#include "xSplineInterpolation.h"

#include <vtkCellArray.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace {

// The rim is resampled to one point per meridian; rings 1 and up take every 20th of them.
constexpr int kRingStride = xAbutmentParametric::kMeridianCount / xAbutmentParametric::kControlPointsPerRing;

vtkSmartPointer<xSplineInterpolation> MakeRingCurve(vtkPoints* ring) {
  auto curve = vtkSmartPointer<xSplineInterpolation>::New();
  curve->SetPoints(ring);
  curve->SetSplineType(1);
  curve->ClosedOn();
  curve->ParameterizeByLengthOn();
  return curve;
}

vtkSmartPointer<vtkPoints> MakeRing() {
  auto ring = vtkSmartPointer<vtkPoints>::New();
  ring->SetDataTypeToFloat();
  ring->SetNumberOfPoints(xAbutmentParametric::kControlPointsPerRing);
  for (vtkIdType i = 0; i < ring->GetNumberOfPoints(); ++i) ring->SetPoint(i, 0.0, 0.0, 0.0);
  return ring;
}

}  // namespace

xAbutmentParametric::xAbutmentParametric(int ringCount) : xAbutmentParametric(nullptr, -1, -1, ringCount) {}

xAbutmentParametric::xAbutmentParametric(xCrownBottom* bottom, int createdId, int mergedCrownId_, int ringCount)
    : objectId(createdId), mergedCrownId(mergedCrownId_), crownBottom(bottom) {
  for (int i = 0; i < ringCount; ++i) {
    rings.push_back(MakeRing());
    curves.push_back(MakeRingCurve(rings.back()));
  }
}

xAbutmentParametric::~xAbutmentParametric() = default;

void xAbutmentParametric::SetInsDir(const double dir[3]) {
  for (int k = 0; k < 3; ++k) insDir[k] = dir[k];
  if (vtkMath::Normalize(insDir) == 0.0) insDir[0] = insDir[1] = 0.0, insDir[2] = 1.0;
  float f[3] = {float(insDir[0]), float(insDir[1]), float(insDir[2])};
  float x[3];
  RotateZToDirection(f, x);
  for (int k = 0; k < 3; ++k) insDirPer[k] = x[k];
}

void xAbutmentParametric::InitializeShape() {
  if (!crownBottom) return;
  const xMeshLabel* created = FindDocumentMesh(crownBottom->CreatedId);
  if (!created) {
    tempMesh = nullptr;
    return;
  }
  double dir[3];
  created->GetUndercutDir(dir);
  SetInsDir(dir);
  if (!rings.empty()) rings[0]->SetNumberOfPoints(0);
  InitializeRings();
  if (rings.empty() || rings[0]->GetNumberOfPoints() < 3) {
    tempMesh = nullptr;
    return;
  }
  BuildMeshTopology();
  MarkRingsModified();
  UpdateMesh();
}

bool xAbutmentParametric::InitBottomRing(vtkPoints* r, vtkTransform* t) {
  vtkNew<vtkPolyData> border;
  if (!crownBottom || rings.empty() || !BuildBottomBorder(*crownBottom, border) || !border->GetPoints()) return false;
  vtkNew<vtkPoints> m;
  m->SetDataTypeToFloat();
  m->DeepCopy(border->GetPoints());
  if (IsPointLoopClosed(m)) OpenPointLoop(m);
  if (m->GetNumberOfPoints() < 3) return false;
  // One winding seen along the axis, started at the point nearest the frame's X image.
  float centre[3];
  ComputePointsCentroid(m, centre);
  const float normal[3] = {float(insDir[0]), float(insDir[1]), float(insDir[2])};
  const float reference[3] = {float(insDirPer[0]), float(insDirPer[1]), float(insDirPer[2])};
  std::vector<vtkPoints*> loops{m};
  OrientLoopsInPlane(loops, centre, normal, reference, false, true);
  rings[0]->DeepCopy(m);
  double bounds[6];
  m->GetBounds(bounds);
  t->Identity();
  t->PostMultiply();
  t->Translate(-0.5 * (bounds[0] + bounds[1]), -0.5 * (bounds[2] + bounds[3]), -0.5 * (bounds[4] + bounds[5]));
  const double z[3] = {0, 0, 1};
  RotationBetweenVectors(insDir, z, t);
  TransformPoints(m, t, false);
  // Point k at relative arc length k / 200 of the closed loop.
  vtkNew<vtkPoints> sampled;
  sampled->SetDataTypeToFloat();
  ResamplePolyline(m, kMeridianCount + 1, sampled, true);
  OpenPointLoop(sampled);
  r->DeepCopy(sampled);
  ReversePoints(r, true);
  return true;
}

void xAbutmentParametric::MatchRingsInFrame(const std::vector<vtkPoints*>& loops) {
  if (loops.empty()) return;
  std::vector<vtkPoints*> oriented(loops);
  const float centre[3] = {0, 0, 0};
  const float normal[3] = {0, 0, 1};
  const float reference[3] = {1, 0, 0};
  OrientLoopsInPlane(oriented, centre, normal, reference, false, true);
  for (size_t i = 1; i < loops.size(); ++i) ResampleLoopLikeLoop(loops[0], loops[i], false, nullptr, nullptr);
}

void xAbutmentParametric::OffsetInFrame(vtkPoints* loop, float d, vtkPoints* out) const {
  out->SetDataTypeToFloat();
  out->DeepCopy(loop);
  if (d == 0.f) return;
  vtkNew<vtkPoints> source;
  source->SetDataTypeToFloat();
  source->DeepCopy(loop);
  vtkNew<vtkPoints> offset;
  offset->SetDataTypeToFloat();
  const float z[3] = {0, 0, 1};
  // Offsets past the rim's inner radius vanish: the ring then stays on the rim.
  if (xLoopOffsets::OffsetLoop(source, offset, d, z, false, 0, 0) && offset->GetNumberOfPoints() >= 3)
    out->DeepCopy(offset);
}

void xAbutmentParametric::StoreRings(const std::vector<vtkPoints*>& frameRings, vtkTransform* t) {
  for (vtkPoints* ring : frameRings) TransformPoints(ring, t, true);
  double o[3] = {0, 0, 0};
  t->GetLinearInverse()->TransformPoint(o, o);
  for (int k = 0; k < 3; ++k) origin[k] = float(o[k]);
  for (size_t n = 1; n < frameRings.size() && n < rings.size(); ++n) {
    vtkPoints* source = frameRings[n];
    rings[n]->SetNumberOfPoints(kControlPointsPerRing);
    for (int i = 0; i < kControlPointsPerRing; ++i) {
      const vtkIdType k = std::min<vtkIdType>(vtkIdType(i) * kRingStride, source->GetNumberOfPoints() - 1);
      rings[n]->SetPoint(i, source->GetPoint(k));
    }
  }
}

void xAbutmentParametric::MarkRingsModified() {
  // The rim is never edited: its curve initialises again only when its points are replaced.
  for (size_t i = 1; i < rings.size(); ++i) {
    rings[i]->Modified();
    curves[i]->Modified();
  }
}

void xAbutmentParametric::BuildMeshTopology() {
  constexpr vtkIdType m = kMeridianPoints;
  constexpr vtkIdType top = kGridPoints - 1;
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  points->SetNumberOfPoints(kGridPoints);
  for (vtkIdType i = 0; i < kGridPoints; ++i) points->SetPoint(i, 0.0, 0.0, 0.0);
  vtkNew<vtkCellArray> triangles;
  triangles->AllocateExact(2 * (m - 1) * kMeridianCount + kMeridianCount, 3 * (2 * (m - 1) + 1) * kMeridianCount);
  for (vtkIdType i = 0; i < kMeridianCount; ++i) {
    const vtkIdType p = i == 0 ? kMeridianCount - 1 : i - 1;
    for (vtkIdType j = 1; j < m; ++j) {
      const vtkIdType a[3] = {i * m + j, p * m + j, p * m + j - 1};
      const vtkIdType b[3] = {i * m + j - 1, i * m + j, p * m + j - 1};
      triangles->InsertNextCell(3, a);
      triangles->InsertNextCell(3, b);
      if (j == m - 1) {
        const vtkIdType c[3] = {top, p * m + m - 1, i * m + m - 1};
        triangles->InsertNextCell(3, c);
      }
    }
  }
  mesh->SetPoints(points);
  mesh->SetPolys(triangles);
  tempMesh = mesh;
}

bool xAbutmentParametric::HasTempMesh() const { return tempMesh && tempMesh->GetNumberOfPoints() > 0; }

void xAbutmentParametric::GetInsertDirection(float out[3]) const {
  for (int k = 0; k < 3; ++k) out[k] = float(insDir[k]);
}

void xAbutmentParametric::GetInsertionDirection(double out[3]) const {
  for (int k = 0; k < 3; ++k) out[k] = insDir[k];
}

void xAbutmentParametric::GetOrigin(double out[3]) const {
  for (int k = 0; k < 3; ++k) out[k] = origin[k];
}

vtkPoints* xAbutmentParametric::GetRing(int index) const {
  return index >= 0 && index < GetRingCount() ? rings[size_t(index)].Get() : nullptr;
}

xSplineInterpolation* xAbutmentParametric::GetRingCurve(int index) const {
  return index >= 0 && index < GetRingCount() ? curves[size_t(index)].Get() : nullptr;
}

void xAbutmentParametric::EvaluateBottomRing(int i, double out[3]) const {
  float p[3] = {0.f, 0.f, 0.f};
  if (!curves.empty() && rings[0]->GetNumberOfPoints() > 0)
    curves[0]->Evaluate(float(i) / float(kControlPointsPerRing), p);
  for (int k = 0; k < 3; ++k) out[k] = p[k];
}

float xAbutmentParametric::GetBottomRadius() const {
  if (rings.empty()) return 0.f;
  return float(0.5 * PolylineLength(rings[0], false) / vtkMath::Pi());
}

void xAbutmentParametric::GetMidHeightPoint(double out[3]) const {
  double low = std::numeric_limits<double>::max();
  double high = std::numeric_limits<double>::lowest();
  const vtkIdType n = tempMesh && tempMesh->GetPoints() ? tempMesh->GetNumberOfPoints() : 0;
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3];
    tempMesh->GetPoint(i, p);
    const double h = (p[0] - origin[0]) * insDir[0] + (p[1] - origin[1]) * insDir[1] + (p[2] - origin[2]) * insDir[2];
    low = std::min(low, h);
    high = std::max(high, h);
  }
  const double mid = n > 0 ? 0.5 * (low + high) : 0.0;
  for (int k = 0; k < 3; ++k) out[k] = origin[k] + mid * insDir[k];
}

void xAbutmentParametric::GetLowestTopMidpoint(vtkPoints* ring, double out[3]) const {
  float c[3];
  ComputePointsCentroid(ring, c);
  for (int k = 0; k < 3; ++k) out[k] = c[k];
  if (!ring || ring->GetNumberOfPoints() < kControlPointsPerRing) return;
  double lowest = std::numeric_limits<double>::max();
  const int half = kControlPointsPerRing / 2;
  for (int i = 0; i < half; ++i) {
    double a[3], b[3], mid[3];
    ring->GetPoint(i, a);
    ring->GetPoint(i + half, b);
    for (int k = 0; k < 3; ++k) mid[k] = 0.5 * (a[k] + b[k]);
    const double h = (mid[0] - c[0]) * insDir[0] + (mid[1] - c[1]) * insDir[1] + (mid[2] - c[2]) * insDir[2];
    if (h < lowest) {
      lowest = h;
      for (int k = 0; k < 3; ++k) out[k] = mid[k];
    }
  }
}

double xAbutmentParametric::RadialFrame(const double p[3], const double centre[3], double radial[3],
                                        double tangent[3]) const {
  double d[3] = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
  const double along = vtkMath::Dot(d, insDir);
  for (int k = 0; k < 3; ++k) radial[k] = d[k] - along * insDir[k];
  if (vtkMath::Normalize(radial) < 1e-12)
    for (int k = 0; k < 3; ++k) radial[k] = insDirPer[k];
  vtkMath::Cross(insDir, radial, tangent);
  return vtkMath::Normalize(tangent);
}

void xAbutmentParametric::GetTopCentre(double out[3]) const {
  out[0] = out[1] = out[2] = 0.0;
  if (HasTempMesh()) tempMesh->GetPoint(tempMesh->GetNumberOfPoints() - 1, out);
}

void xAbutmentParametric::GetControlDirection(int i, double direction[3], bool radial, double axis[3],
                                              double radialOut[3], double tangent[3]) const {
  double p[3], c[3];
  EvaluateBottomRing(i, p);
  GetTopCentre(c);
  RadialFrame(p, c, radialOut, tangent);
  for (int k = 0; k < 3; ++k) axis[k] = insDir[k];
  if (radial) {
    for (int k = 0; k < 3; ++k) direction[k] = radialOut[k];
    return;
  }
  const double half = -0.5 * GetAngleRadians();
  const double q[4] = {std::cos(half), std::sin(half) * tangent[0], std::sin(half) * tangent[1],
                       std::sin(half) * tangent[2]};
  float v[3] = {float(insDir[0]), float(insDir[1]), float(insDir[2])};
  RotatePointByQuaternion(q, v);
  for (int k = 0; k < 3; ++k) direction[k] = v[k];
}

bool xAbutmentParametric::RebuildAfterRingEdit(int ring) {
  if (ring < 1 || ring >= GetRingCount() || !HasTempMesh()) return false;
  ConstrainRing(ring);
  MarkRingsModified();
  UpdateMesh();
  PushMeshToObject();
  return true;
}

void xAbutmentParametric::PushMeshToObject() {
  if (xMeshLabel* label = GetAbutmentMesh(); label && HasTempMesh()) label->SetMesh(tempMesh, true);
}

std::shared_ptr<xMeshLabel> xAbutmentParametric::CreateAbutmentLabel() const {
  xDocument* document = GetDocument();
  if (!document || !crownBottom || !HasTempMesh()) return nullptr;
  const xMeshLabel* source = FindDocumentMesh(crownBottom->CreatedId);
  const bool fromCreated = source != nullptr;
  if (!source) source = FindDocumentMesh(mergedCrownId >= 0 ? mergedCrownId : crownBottom->MergedId);
  if (!source) return nullptr;
  auto object = std::make_shared<xMeshLabel>(*source, document->NextObjectId());
  object->SetKind(GetObjectKind());
  object->ResetColor();
  object->SetMesh(tempMesh, true);
  // A merged crown's undercut is the crown's; the abutment stands on the bottom's axis.
  if (!fromCreated) object->SetUndercutDir(insDir);
  return object;
}

xMeshLabel* xAbutmentParametric::GetAbutmentMesh() const { return FindDocumentMesh(objectId); }

void xAbutmentParametric::FinishMesh() {
  xMeshLabel* label = GetAbutmentMesh();
  if (!label || !HasTempMesh()) return;
  label->SetMesh(tempMesh, true);
  vtkNew<vtkPolyData> surface;
  if (crownBottom && BuildBottomSurface(*crownBottom, surface))
    label->ProtectNearMesh(surface, false, 1e-4);
  else
    label->InitProtectionMask(false);
}

void xAbutmentParametric::Regenerate() {
  InitializeShape();
  PushMeshToObject();
}

void xAbutmentParametric::SetNotch(std::unique_ptr<xAbutmentNotch> value) { notch = std::move(value); }

void xAbutmentParametric::RemoveNotch() { notch.reset(); }

bool xAbutmentParametric::GetMeshCenter(double out[3]) const {
  const xMeshLabel* label = GetAbutmentMesh();
  if (!label) return false;
  vtkNew<vtkPolyData> world;
  label->GetWorldMesh(world);
  if (world->GetNumberOfPoints() == 0) return false;
  double bounds[6];
  world->GetBounds(bounds);
  for (int k = 0; k < 3; ++k) out[k] = 0.5 * (bounds[2 * k] + bounds[2 * k + 1]);
  return true;
}

QDomElement xAbutmentParametric::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = doc.createElement(GetElementName());
  parent.appendChild(element);
  WriteArray32(doc, element, QStringLiteral("ObjectId"), &objectId, 1);
  if (project && HasTempMesh()) {
    WriteArray32(doc, element, QStringLiteral("MergedCrownId"), &mergedCrownId, 1);
    const float direction[3] = {float(insDir[0]), float(insDir[1]), float(insDir[2])};
    WriteArray32(doc, element, QStringLiteral("InsertDirection"), direction, 3);
    WriteArray32(doc, element, QStringLiteral("Origin"), origin, 3);
    WritePolyDataElement(doc, element, QStringLiteral("TempMesh"), tempMesh, project);
    QDomElement container = doc.createElement(QStringLiteral("ControlSplinesPts"));
    element.appendChild(container);
    for (int i = 0; i < GetRingCount(); ++i) {
      const std::int64_t offset = project->AppendPoints(rings[size_t(i)]);
      WriteArray64(doc, container, QStringLiteral("ControlSplinePts"), &offset, 1)
          .setAttribute(QStringLiteral("Idx"), QString::number(i));
    }
  }
  WriteArray32(doc, element, QStringLiteral("TubeThickness"), &tubeThickness, 1);
  if (notch) {
    // The notch: Thickness, Width, Height, Roundness, then Subtract, then its placement.
    QDomElement notchElement = doc.createElement(QStringLiteral("Notch"));
    element.appendChild(notchElement);
    const xAbutmentNotchParameters values = notch->GetParameters();
    const float sizes[4] = {values.Thickness, values.Width, values.Height, values.Roundness};
    const std::int32_t subtract = values.Subtract;
    WriteArray32(doc, notchElement, QStringLiteral("Sizes"), sizes, 4);
    WriteArray32(doc, notchElement, QStringLiteral("Subtract"), &subtract, 1);
    WriteArray64(doc, notchElement, QStringLiteral("Transform"), notch->GetTransform()->GetMatrix()->GetData(), 16);
  }
  return element;
}

bool xAbutmentParametric::ReadNotch(const QDomElement& element) {
  float sizes[4] = {1.f, 3.f, 4.f, 0.5f};
  std::int32_t subtract = 1;
  double matrix[16];
  vtkMatrix4x4::Identity(matrix);
  for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
    const QString tag = child.tagName();
    const bool ok = tag == QLatin1String("Sizes")       ? ReadValues(child, sizes, 4, 4)
                    : tag == QLatin1String("Subtract")  ? ReadValues(child, &subtract, 1, 4)
                    : tag == QLatin1String("Transform") ? ReadValues(child, matrix, 16, 8)
                                                        : true;
    if (!ok) return false;
  }
  auto read = std::make_unique<xAbutmentNotch>();
  xAbutmentNotchParameters values;
  values.Thickness = sizes[0];
  values.Width = sizes[1];
  values.Height = sizes[2];
  values.Roundness = sizes[3];
  values.Subtract = subtract ? 1 : 0;
  read->SetParameters(values);
  vtkNew<vtkMatrix4x4> placement;
  placement->DeepCopy(matrix);
  // A placement that is not finite is not taken: the notch stays at the abutment's origin.
  read->SetTransformMatrix(placement);
  notch = std::move(read);
  return true;
}

bool xAbutmentParametric::ReadRings(const QDomElement& element, xLoadProject* project) {
  if (!project) return true;
  for (QDomElement child = element.firstChildElement(QStringLiteral("ControlSplinePts")); !child.isNull();
       child = child.nextSiblingElement(QStringLiteral("ControlSplinePts"))) {
    bool ok = false;
    const int index = child.attribute(QStringLiteral("Idx")).toInt(&ok);
    // A ring index this kind does not have is skipped.
    if (!ok || index < 0 || index >= GetRingCount()) continue;
    vtkNew<vtkPoints> points;
    points->SetDataTypeToFloat();
    if (!project->ReadPointsAt(child, points)) return false;
    // The control rings hold their ten points and the rim at least three, or the ring is not
    // taken (the edits index them by control point).
    const vtkIdType count = points->GetNumberOfPoints();
    if (index > 0 ? count != kControlPointsPerRing : count < 3) {
      if (xCADLog* log = GetCADLog())
        log->Write("AbutmentParametric: ring " + std::to_string(index) + " of " + std::to_string(count) +
                   " points skipped");
      continue;
    }
    rings[size_t(index)]->DeepCopy(points);
    rings[size_t(index)]->Modified();
    curves[size_t(index)]->Modified();
  }
  return true;
}

bool xAbutmentParametric::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  if (tag == QLatin1String("ObjectId")) return ReadValues(element, &objectId, 1, 4);
  if (tag == QLatin1String("MergedCrownId")) return ReadValues(element, &mergedCrownId, 1, 4);
  if (tag == QLatin1String("InsertDirection")) {
    float direction[3];
    if (!ReadValues(element, direction, 3, 4)) return false;
    const double d[3] = {direction[0], direction[1], direction[2]};
    SetInsDir(d);
    return true;
  }
  if (tag == QLatin1String("Origin")) return ReadValues(element, origin, 3, 4);
  if (tag == QLatin1String("ControlSplinesPts")) return ReadRings(element, project);
  if (tag == QLatin1String("TubeThickness")) return ReadValues(element, &tubeThickness, 1, 4);
  if (tag == QLatin1String("Notch")) return ReadNotch(element);
  if (tag == QLatin1String("TempMesh")) {
    auto mesh = vtkSmartPointer<vtkPolyData>::New();
    if (!project || !project->ReadPolyDataAt(element, mesh)) return false;
    tempMesh = mesh;
  }
  return true;
}
