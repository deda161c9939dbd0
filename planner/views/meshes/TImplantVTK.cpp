#include "TImplantVTK.h"

#include "PlannerGlobals.h"
#include "StlFile.h"
#include "TRawData.h"
#include "TRingSurface.h"

#include <QFile>
#include <QFileInfo>

#include <vtkNew.h>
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
  SetMesh(mesh);
  if (error) error->clear();
  return true;
}

void TImplantVTK::BuildGeneric(double diameter, double length) {
  fileName.clear();
  generic = true;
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
  if (!source) {
    SetMesh(nullptr);
    return;
  }
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(source);
  SetMesh(mesh);
}

double TImplantVTK::GetLength() {
  if (generic) return genericLength;
  vtkPolyData* mesh = GetPolyData();
  if (mesh->GetNumberOfPoints() == 0) return 0;
  double bounds[6];
  mesh->GetBounds(bounds);
  return bounds[5] - bounds[4];
}

double TImplantVTK::GetRadius(int /*coronal*/) {
  if (generic) return genericRadius;
  vtkPolyData* mesh = GetPolyData();
  if (mesh->GetNumberOfPoints() == 0) return 0;
  double bounds[6];
  mesh->GetBounds(bounds);
  return (bounds[1] - bounds[0]) / 2.0;
}
