#include "xAbutmentShrink.h"

#include "xCADRuntime.h"
#include "xDeformedMesh.h"
#include "xDocument.h"
#include "xImageSmoothing.h"
#include "xIsoSurface.h"
#include "xLoadProject.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshDecimation.h"
#include "xMeshLabel.h"
#include "xPillar.h"
#include "xProfileCorners.h"
#include "xProjectElements.h"
#include "xReconstructionBottom.h"
#include "xSaveProject.h"
#include "xUndoManager.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

bool IsFinite(const vtkMatrix4x4* matrix) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (!std::isfinite(matrix->GetElement(i, j))) return false;
  return true;
}

bool IsSet(float bound) { return std::abs(bound) < 1e37f; }

// Exactly one float32 (or one byte) from an array element.
template <class T>
bool ReadOne(const QDomElement& element, T& target) {
  T value{};
  if (!xSerialize::ReadValues(element, &value, 1, int(sizeof(T)))) return false;
  target = value;
  return true;
}

void WriteOffset(QDomDocument& doc, QDomElement& parent, const QString& name, std::int64_t offset) {
  xSerialize::WriteArray64(doc, parent, name, &offset, 1);
}

}  // namespace

xAbutmentShrink::xAbutmentShrink(xReconstructionBottom* bottom, xPillar* linkedPillar)
    : xAbutmentBase(bottom, -1),
      pillar(linkedPillar),
      planeTransform(vtkSmartPointer<vtkTransform>::New()),
      bottomBoundaryEdges(vtkSmartPointer<vtkPolyData>::New()),
      shrinkVolume(vtkSmartPointer<vtkImageData>::New()),
      cutVolume(vtkSmartPointer<vtkImageData>::New()),
      deformationPoints(vtkSmartPointer<vtkPoints>::New()) {
  planeTransform->PostMultiply();
  const double insertion[3] = {-1, 0, 0};
  SetInsertionFrame(insertion);
}

xAbutmentShrink::~xAbutmentShrink() {
  if (xUndoManager* undo = GetUndoManager()) undo->RemoveUndoOf(this);
}

vtkTransform* xAbutmentShrink::GetTransform(bool plane) const {
  return plane ? planeTransform.Get() : GetWorkLabel()->GetTransform();
}

void xAbutmentShrink::SetTransform(vtkTransform* source, int index) {
  if (!source || !IsFinite(source->GetMatrix())) return;
  if (index != 0)
    planeTransform->SetMatrix(source->GetMatrix());
  else
    GetWorkLabel()->SetTransform(source->GetMatrix());
  CallTransformChanged(index);
}

void xAbutmentShrink::GetCenter(double out[3]) const {
  out[0] = out[1] = out[2] = 0.0;
  if (pillar) {
    pillar->GetTotalTransform()->TransformPoint(out, out);
    return;
  }
  GetWorkLabel()->GetTransform()->TransformPoint(out, out);
}

std::shared_ptr<xMeshLabel> xAbutmentShrink::CreateResultLabel() {
  xDocument* document = GetDocument();
  xReconstructionBottom* bottom = GetBottom();
  const xMeshLabel* merged = bottom ? bottom->GetMergedMesh() : nullptr;
  const xMeshLabel* screwAccess = GetScrewAccessMesh();
  if (!document || !merged || !screwAccess) return nullptr;
  vtkPolyData* local = deformedMesh ? deformedMesh->GetMesh() : GetWorkMesh();
  if (!local || local->GetNumberOfPolys() == 0) return nullptr;
  vtkPolyData* shrunk = GetShrinkedMesh();
  shrunk->DeepCopy(local);
  vtkNew<vtkPoints> world;
  GetWorkLabel()->GetTransform()->TransformPoints(local->GetPoints(), world);
  shrunk->SetPoints(world);
  bottom->AddMinimalThickness(shrunk, true);
  auto label = std::make_shared<xMeshLabel>(*merged, document->NextObjectId());
  label->SetKind(kShrinkedKind);
  label->ResetColor();
  double dir[3];
  screwAccess->GetUndercutDir(dir);
  label->SetUndercutDir(dir);
  if (const double* origin = screwAccess->GetUndercutOrigin()) label->SetUndercutOrigin(origin);
  label->SetMesh(shrunk, true);
  return label;
}

void xAbutmentShrink::GetAxisDirection(double out[3]) const {
  const double local[3] = {-1, 0, 0};
  GetWorkLabel()->GetTransform()->TransformVector(local, out);
  vtkMath::Normalize(out);
}

void xAbutmentShrink::GetPlaneNormal(double out[3]) const {
  const double local[3] = {-1, 0, 0};
  planeTransform->TransformVector(local, out);
  vtkMath::Normalize(out);
}

void xAbutmentShrink::GetPlaneOrigin(double out[3]) const {
  const double local[3] = {0, 0, 0};
  planeTransform->TransformPoint(local, out);
}

void xAbutmentShrink::ConstrainPlane() {
  double u[3], v[3], o[3];
  GetAxisDirection(u);
  GetPlaneNormal(v);
  GetPlaneOrigin(o);
  const double phi = vtkMath::AngleBetweenVectors(u, v);
  planeTransform->PostMultiply();
  if (phi > kMaxPlaneTilt) {
    double axis[3];
    vtkMath::Cross(v, u, axis);
    if (vtkMath::Norm(axis) == 0.0) {
      // Opposite directions: any axis across the normal turns it back.
      vtkMath::Perpendiculars(v, axis, nullptr, 0.0);
    }
    vtkMath::Normalize(axis);
    planeTransform->Translate(-o[0], -o[1], -o[2]);
    planeTransform->RotateWXYZ(vtkMath::DegreesFromRadians(phi - kMaxPlaneTilt), axis);
    planeTransform->Translate(o[0], o[1], o[2]);
  }
  // An unset bound would move the plane out of the scene: only set bounds clamp.
  if (!IsSet(MinXBoundary) && !IsSet(MaxXBoundary)) return;
  double local[3];
  GetWorkLabel()->GetTransformInv()->TransformPoint(o, local);
  double x = local[0];
  if (IsSet(MinXBoundary)) x = std::min(x, double(MinXBoundary));
  if (IsSet(MaxXBoundary)) x = std::max(x, double(MaxXBoundary));
  if (x == local[0]) return;
  local[0] = x;
  double clamped[3];
  GetWorkLabel()->GetTransform()->TransformPoint(local, clamped);
  planeTransform->Translate(clamped[0] - o[0], clamped[1] - o[1], clamped[2] - o[2]);
}

vtkSmartPointer<vtkImageData> xAbutmentShrink::BuildWorkVolume() const {
  auto volume = vtkSmartPointer<vtkImageData>::New();
  volume->DeepCopy(shrinkVolume);
  vtkDataArray* scalars = volume->GetPointData()->GetScalars();
  // The plane in the local frame.
  double n[3], q0[3];
  {
    double worldN[3], worldQ[3];
    GetPlaneNormal(worldN);
    GetPlaneOrigin(worldQ);
    vtkTransform* toLocal = GetWorkLabel()->GetTransformInv();
    toLocal->TransformVector(worldN, n);
    toLocal->TransformPoint(worldQ, q0);
    vtkMath::Normalize(n);
  }
  double spacing[3];
  volume->GetSpacing(spacing);
  const double r = values.TopRadius;
  const double s = values.ShrinkValue;
  const vtkIdType count = volume->GetNumberOfPoints();
  for (vtkIdType h = 0; h < count; ++h) {
    double value = scalars->GetComponent(h, 0);
    if (value >= 0) {
      scalars->SetComponent(h, 0, 0.0);
      continue;
    }
    if (values.FlatTop) {
      double p[3];
      volume->GetPoint(h, p);
      const double L = (p[0] - q0[0]) * n[0] + (p[1] - q0[1]) * n[1] + (p[2] - q0[2]) * n[2];
      const double M = L - spacing[0] / 2;
      if (r > 0 && -r <= M && M <= 0) value += r - std::sqrt(std::max(0.0, r * r - (M + r) * (M + r)));
      value = std::max(value, L - s);
    }
    scalars->SetComponent(h, 0, value);
  }
  return volume;
}

void xAbutmentShrink::FindDeformationPoints(vtkPolyData* surface) {
  // The search wants the abutment's axis (local -X) as +Z: a quarter turn about y through the
  // centre of the body.
  double b[6], m[3];
  surface->GetBounds(b);
  for (int k = 0; k < 3; ++k) m[k] = 0.5 * (b[2 * k] + b[2 * k + 1]);
  vtkNew<vtkTransform> upright;
  upright->PostMultiply();
  upright->Translate(-m[0], -m[1], -m[2]);
  upright->RotateWXYZ(90, 0, 1, 0);
  upright->Translate(m);
  vtkNew<vtkPolyData> turned;
  turned->DeepCopy(surface);
  vtkNew<vtkPoints> turnedPoints;
  upright->TransformPoints(surface->GetPoints(), turnedPoints);
  turned->SetPoints(turnedPoints);
  vtkNew<vtkPolyData> reference;
  xReconstructionBottom* bottom = GetBottom();
  if (const xMeshLabel* thickness = bottom ? bottom->GetMinimalThicknessMesh() : nullptr) {
    thickness->GetWorldMesh(reference);
    if (reference->GetPoints()) {
      vtkNew<vtkTransform> toUpright;
      toUpright->PostMultiply();
      toUpright->Concatenate(GetWorkLabel()->GetTransformInv()->GetMatrix());
      toUpright->Concatenate(upright->GetMatrix());
      vtkNew<vtkPoints> mapped;
      toUpright->TransformPoints(reference->GetPoints(), mapped);
      reference->SetPoints(mapped);
    }
  }
  vtkNew<vtkPoints> corners;
  FindProfileCorners(turned, reference, GetWorkLabel()->IsMaxilla(), corners);
  upright->Inverse();
  deformationPoints->Reset();
  upright->TransformPoints(corners, deformationPoints);
}

bool xAbutmentShrink::ComputeShrink(const AbutmentShrinkValues& shrinkValues, vtkPolyData* out) {
  if (!GetDocument()) return false;
  values = shrinkValues;
  vtkDataArray* source = shrinkVolume->GetPointData()->GetScalars();
  if (!source || source->GetNumberOfComponents() != 1 || shrinkVolume->GetNumberOfPoints() == 0) return false;
  vtkSmartPointer<vtkImageData> volume = BuildWorkVolume();
  if (volume->GetScalarType() == VTK_DOUBLE) SmoothImageMasked(volume, 3, nullptr);
  vtkNew<vtkPolyData> surface;
  // An empty shrink keeps the work label's body: nothing would be left to show or sculpt.
  if (!ExtractIsoSurface(volume, -values.ShrinkValue, surface) || surface->GetNumberOfPolys() == 0) return false;
  FlipTriangles(surface);
  CleanMesh(surface, surface, false, false, false, "Mesh Clean");
  FindDeformationPoints(surface);
  DecimateMesh(surface, surface, 0.5f, nullptr, false, "Mesh Simplify", 5.0f);
  CleanMesh(surface, surface, false, false, false, "Mesh Clean");
  if (surface->GetNumberOfPolys() == 0) return false;
  out->DeepCopy(surface);
  return true;
}

void xAbutmentShrink::TakeShrunkMesh(vtkPolyData* shrunk) {
  xMeshLabel* work = GetWorkLabel();
  work->SetMesh(shrunk, false);
  work->ProtectBoundary(false);
}

bool xAbutmentShrink::ApplyShrink(const AbutmentShrinkValues& shrinkValues) {
  vtkNew<vtkPolyData> shrunk;
  if (!ComputeShrink(shrinkValues, shrunk)) return false;
  TakeShrunkMesh(shrunk);
  return true;
}

QDomElement xAbutmentShrink::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = doc.createElement(QStringLiteral("AbutmentShrink"));
  parent.appendChild(element);
  xAbutmentBase::WriteData(doc, element, project);
  WriteArray32(doc, element, QStringLiteral("ShrinkValue"), &values.ShrinkValue, 1);
  WriteArray32(doc, element, QStringLiteral("ShrinkAngle"), &values.ShrinkAngle, 1);
  WriteArray32(doc, element, QStringLiteral("BottomRadius"), &values.BottomRadius, 1);
  const unsigned char flat = values.FlatTop ? 1 : 0;
  WriteBytes(doc, element, QStringLiteral("FlatTop"), &flat, 1);
  WriteArray32(doc, element, QStringLiteral("TopRadius"), &values.TopRadius, 1);
  if (project) {
    WriteOffset(doc, element, QStringLiteral("ShrinkVolume"), project->AppendImage(shrinkVolume));
    WriteOffset(doc, element, QStringLiteral("CutVolume"), project->AppendImage(cutVolume));
    WriteLinesElement(doc, element, QStringLiteral("BottomBoundaryEdges"), bottomBoundaryEdges, project);
  }
  WriteTransformElement(doc, element, QStringLiteral("PlaneTransform"), planeTransform);
  WriteArray32(doc, element, QStringLiteral("MinXBoundary"), &MinXBoundary, 1);
  WriteArray32(doc, element, QStringLiteral("MaxXBoundary"), &MaxXBoundary, 1);
  if (project)
    WriteOffset(doc, element, QStringLiteral("DeformationPoints"), project->AppendPoints(deformationPoints));
  if (deformedMesh) deformedMesh->WriteData(doc, element, project);
  return element;
}

bool xAbutmentShrink::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  if (tag == QLatin1String("ShrinkValue")) return ReadOne(element, values.ShrinkValue);
  if (tag == QLatin1String("ShrinkAngle")) return ReadOne(element, values.ShrinkAngle);
  if (tag == QLatin1String("BottomRadius")) return ReadOne(element, values.BottomRadius);
  if (tag == QLatin1String("TopRadius")) return ReadOne(element, values.TopRadius);
  if (tag == QLatin1String("MinXBoundary")) return ReadOne(element, MinXBoundary);
  if (tag == QLatin1String("MaxXBoundary")) return ReadOne(element, MaxXBoundary);
  if (tag == QLatin1String("FlatTop")) {
    unsigned char flat = 0;
    if (!ReadOne(element, flat)) return false;
    values.FlatTop = flat != 0;
    return true;
  }
  if (tag == QLatin1String("PlaneTransform")) {
    vtkNew<vtkTransform> read;
    if (!ReadTransformElement(element, read) || !IsFinite(read->GetMatrix())) return false;
    planeTransform->SetMatrix(read->GetMatrix());
    return true;
  }
  if (tag == QLatin1String("ShrinkVolume") || tag == QLatin1String("CutVolume")) {
    vtkNew<vtkImageData> read;
    if (!project || !project->ReadImageAt(element, read)) return false;
    (tag == QLatin1String("ShrinkVolume") ? shrinkVolume : cutVolume)->DeepCopy(read);
    return true;
  }
  if (tag == QLatin1String("BottomBoundaryEdges")) {
    vtkNew<vtkPolyData> read;
    if (!project || !project->ReadLinesAt(element, read)) return false;
    bottomBoundaryEdges->DeepCopy(read);
    return true;
  }
  if (tag == QLatin1String("DeformationPoints")) {
    vtkNew<vtkPoints> read;
    if (!project || !project->ReadPointsAt(element, read)) return false;
    deformationPoints->DeepCopy(read);
    return true;
  }
  if (tag == QLatin1String("DeformedMesh")) {
    auto read = std::make_shared<xDeformedMesh>(-1);
    if (!ReadChildren(read.get(), element, project, true)) return false;
    deformedMesh = std::move(read);
    return true;
  }
  return xAbutmentBase::ReadData(element, project);
}
