#include "TImplantVTK.h"

#include "PlannerGlobals.h"
#include "StlFile.h"
#include "TRawData.h"
#include "TRingSurface.h"

#include <QFile>
#include <QFileInfo>

#include <vtkActor.h>
#include <vtkCellData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <cmath>

namespace {

constexpr int kGenericSegments = 128;

double ModelUnitsPerMm() {
  if (xRawDataGlobal && xRawDataGlobal->GetMinSpacing() > 0) return xRawDataGlobal->MmToModel(1.0);
  return 1.0;
}

}  // namespace

TImplantVTK::TImplantVTK(vtkRenderer* renderer) : TPolyObjectVTK(renderer) {
  SetMaterial(0.3, 0.3, 1.0, 1.0);
}

TImplantVTK::~TImplantVTK() = default;

bool TImplantVTK::LoadSTL(const QString& name, QString* error, bool keepFileCoordinates) {
  auto fail = [&](const QString& text) {
    if (error) *error = text;
    return false;
  };
  const QFileInfo info(name);
  if (name.isEmpty() || !info.exists() || !info.isFile())
    return fail("STLFileName does not exist: " + name);
  QString reason;
  const vtkSmartPointer<vtkPolyData> raw = ReadStlFile(name, &reason);
  if (!raw) return fail("Loading Object failed: " + name + "\n\n" + reason);
  double bounds[6];
  raw->GetBounds(bounds);

  // Millimetres to model units; then the top centre to the origin.
  const double scale = ModelUnitsPerMm();
  vtkNew<vtkTransform> transform;
  transform->PostMultiply();
  if (!keepFileCoordinates)
    transform->Translate(-(bounds[0] + bounds[1]) / 2, -(bounds[2] + bounds[3]) / 2, -bounds[5]);
  transform->Scale(scale, scale, scale);
  vtkNew<vtkTransformPolyDataFilter> place;
  place->SetInputData(raw);
  place->SetTransform(transform);
  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputConnection(place->GetOutputPort());
  normals->SplittingOff();
  normals->ComputePointNormalsOn();
  normals->ComputeCellNormalsOn();
  normals->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(normals->GetOutput());

  fileName = name;
  generic = false;
  ForgetScale();
  SetMesh(mesh);
  if (error) error->clear();
  return true;
}

void TImplantVTK::BuildGeneric(double diameter, double length) {
  fileName.clear();
  generic = true;
  ForgetScale();
  genericRadius = diameter / 2.0;
  genericLength = length;
  if (!(diameter > 0) || !(length > 0) || !std::isfinite(diameter) || !std::isfinite(length)) {
    genericRadius = genericLength = 0;
    SetMesh(nullptr);
    return;
  }
  SetMesh(TRingSurface::Build({{-length, genericRadius}, {0.0, genericRadius}}, kGenericSegments, true, true));
}

void TImplantVTK::SetPolyData(vtkPolyData* source) {
  fileName.clear();
  generic = false;
  ForgetScale();
  if (!source) {
    SetMesh(nullptr);
    return;
  }
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(source);
  SetMesh(mesh);
}

double TImplantVTK::GetLength() {
  if (generic && !reshaped) return genericLength;
  vtkPolyData* mesh = GetPolyData();
  if (mesh->GetNumberOfPoints() == 0) return 0;
  double bounds[6];
  mesh->GetBounds(bounds);
  return bounds[5] - bounds[4];
}

double TImplantVTK::GetRadius(int /*coronal*/) {
  if (generic && !reshaped) return genericRadius;
  vtkPolyData* mesh = GetPolyData();
  if (mesh->GetNumberOfPoints() == 0) return 0;
  double bounds[6];
  mesh->GetBounds(bounds);
  return (bounds[1] - bounds[0]) / 2.0;
}

// ---- scaling along a direction ------------------------------------------------------------------

namespace {

double Dot3(const double a[3], const double b[3]) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

bool Normalised(double v[3]) {
  const double length = std::sqrt(Dot3(v, v));
  if (!(length > 1e-12) || !std::isfinite(length)) return false;
  for (int i = 0; i < 3; ++i) v[i] /= length;
  return true;
}

}  // namespace

void TImplantVTK::SetScaleFrame(const double direction[3], const double viewNormal[3]) {
  // World directions into object space: the inverse of the placement's rotation.
  vtkNew<vtkMatrix4x4> toObject;
  vtkMatrix4x4::Invert(GetActor()->GetMatrix(), toObject);
  double axes[2][3];
  const double* given[2] = {direction, viewNormal};
  for (int k = 0; k < 2; ++k)
    for (int i = 0; i < 3; ++i) {
      axes[k][i] = 0.0;
      for (int j = 0; j < 3; ++j) axes[k][i] += toObject->GetElement(i, j) * given[k][j];
    }
  if (!Normalised(axes[0])) return;
  const double along = Dot3(axes[1], axes[0]);
  for (int i = 0; i < 3; ++i) axes[1][i] -= along * axes[0][i];
  if (!Normalised(axes[1])) {
    // The view looks along the direction: any axis across it serves.
    const double other[3] = {std::fabs(axes[0][0]) < 0.9 ? 1.0 : 0.0,
                             std::fabs(axes[0][0]) < 0.9 ? 0.0 : 1.0, 0.0};
    const double o = Dot3(other, axes[0]);
    for (int i = 0; i < 3; ++i) axes[1][i] = other[i] - o * axes[0][i];
    Normalised(axes[1]);
  }
  for (int i = 0; i < 3; ++i) {
    scaleFrame[0][i] = axes[0][i];
    scaleFrame[1][i] = axes[1][i];
  }
  scaleFrame[2][0] = axes[0][1] * axes[1][2] - axes[0][2] * axes[1][1];
  scaleFrame[2][1] = axes[0][2] * axes[1][0] - axes[0][0] * axes[1][2];
  scaleFrame[2][2] = axes[0][0] * axes[1][1] - axes[0][1] * axes[1][0];
}

void TImplantVTK::SetScale(const double scale[3]) {
  for (int i = 0; i < 3; ++i) {
    if (!(scale[i] > 0.0) || !std::isfinite(scale[i])) return;
  }
  if (!unscaledMesh) {
    unscaledMesh = vtkSmartPointer<vtkPolyData>::New();
    unscaledMesh->DeepCopy(GetPolyData());
  }
  for (int i = 0; i < 3; ++i) scaleFactors[i] = scale[i];
  reshaped = true;
  // S = sum of factor_k * e_k e_k^T over the frame's axes.
  double m[3][3] = {};
  for (int k = 0; k < 3; ++k)
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) m[r][c] += scale[k] * scaleFrame[k][r] * scaleFrame[k][c];
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->ShallowCopy(unscaledMesh);
  vtkPoints* source = unscaledMesh->GetPoints();
  const vtkIdType count = source ? source->GetNumberOfPoints() : 0;
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToDouble();
  points->SetNumberOfPoints(count);
  for (vtkIdType id = 0; id < count; ++id) {
    double p[3], q[3];
    source->GetPoint(id, p);
    for (int r = 0; r < 3; ++r) q[r] = m[r][0] * p[0] + m[r][1] * p[1] + m[r][2] * p[2];
    points->SetPoint(id, q);
  }
  if (count > 0) mesh->SetPoints(points);
  // Normals of the unscaled surface would light the scaled one wrongly.
  mesh->GetPointData()->SetNormals(nullptr);
  mesh->GetCellData()->SetNormals(nullptr);
  SetMesh(mesh);
}

void TImplantVTK::GetScale(double scale[3]) const {
  for (int i = 0; i < 3; ++i) scale[i] = scaleFactors[i];
}

void TImplantVTK::ApplyScale() {
  unscaledMesh = nullptr;
  for (double& factor : scaleFactors) factor = 1.0;
}

TImplantShape TImplantVTK::KeepImplantShape() {
  TImplantShape shape;
  shape.mesh = KeepShape();
  shape.fileName = fileName;
  shape.generic = generic;
  shape.genericRadius = genericRadius;
  shape.genericLength = genericLength;
  shape.reshaped = reshaped;
  return shape;
}

void TImplantVTK::ShowImplantShape(const TImplantShape& shape) {
  if (!shape.mesh) return;
  unscaledMesh = nullptr;
  for (double& factor : scaleFactors) factor = 1.0;
  ShowShape(shape.mesh);
  fileName = shape.fileName;
  generic = shape.generic;
  genericRadius = shape.genericRadius;
  genericLength = shape.genericLength;
  reshaped = shape.reshaped;
}

void TImplantVTK::ForgetScale() {
  ApplyScale();
  reshaped = false;
}
