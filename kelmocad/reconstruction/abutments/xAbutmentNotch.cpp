#include "xAbutmentNotch.h"

#include "xCADRuntime.h"
#include "xUndoManager.h"

#include <vtkCellArray.h>
#include <vtkLinearExtrusionFilter.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkTransform.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

bool IsFinite(vtkMatrix4x4* matrix) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (!std::isfinite(matrix->GetElement(i, j))) return false;
  return true;
}

}  // namespace

xAbutmentNotch::xAbutmentNotch()
    : mesh(vtkSmartPointer<vtkPolyData>::New()), transform(vtkSmartPointer<vtkTransform>::New()) {
  transform->PostMultiply();
  BuildMesh();
}

xAbutmentNotch::~xAbutmentNotch() {
  if (xUndoManager* undo = GetUndoManager()) undo->RemoveUndoOf(this);
}

void xAbutmentNotch::SetParameters(const xAbutmentNotchParameters& values) {
  parameters = values;
  BuildMesh();
}

vtkTransform* xAbutmentNotch::GetTransform(int index) const {
  (void)index;
  return transform;
}

bool xAbutmentNotch::SetTransformMatrix(vtkMatrix4x4* matrix) {
  if (!matrix || !IsFinite(matrix)) return false;
  transform->SetMatrix(matrix);
  return true;
}

void xAbutmentNotch::SetTransform(vtkTransform* source, int index) {
  (void)index;
  if (source) SetTransformMatrix(source->GetMatrix());
}

void xAbutmentNotch::BuildMesh() {
  // The profile in the x-z plane: a rectangle from z = 0 to Height, its four corners rounded.
  const double w = std::max(0.0, double(parameters.Width));
  const double h = std::max(0.0, double(parameters.Height));
  const double r = std::clamp(double(parameters.Roundness), 0.0, 0.5 * std::min(w, h));
  const double corners[4][3] = {{0.5 * w - r, 0, h - r}, {-0.5 * w + r, 0, h - r}, {-0.5 * w + r, 0, r}, {0.5 * w - r, 0, r}};
  vtkNew<vtkPoints> points;
  const int n = kProfileResolution;
  // Where the corners meet (a side no longer than two radii) or have no radius, the same point
  // would come twice: it is kept once, so the slab has no zero-length edges.
  const auto add = [&points](double x, double y, double z) {
    const vtkIdType count = points->GetNumberOfPoints();
    if (count > 0) {
      double last[3], first[3];
      points->GetPoint(count - 1, last);
      points->GetPoint(0, first);
      const auto near = [x, z](const double p[3]) { return std::abs(p[0] - x) < 1e-9 && std::abs(p[2] - z) < 1e-9; };
      if (near(last) || near(first)) return;
    }
    points->InsertNextPoint(x, y, z);
  };
  for (int c = 0; c < 4; ++c) {
    for (int k = 0; k <= n; ++k) {
      const double a = 0.5 * kPi * (c + double(k) / n);
      add(corners[c][0] + r * std::cos(a), -0.5 * parameters.Thickness, corners[c][2] + r * std::sin(a));
    }
  }
  vtkNew<vtkCellArray> polygon;
  polygon->InsertNextCell(points->GetNumberOfPoints());
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) polygon->InsertCellPoint(i);
  vtkNew<vtkPolyData> profile;
  profile->SetPoints(points);
  profile->SetPolys(polygon);
  vtkNew<vtkLinearExtrusionFilter> extrude;
  extrude->SetInputData(profile);
  extrude->SetExtrusionTypeToVectorExtrusion();
  extrude->SetVector(0, 1, 0);
  extrude->SetScaleFactor(parameters.Thickness);
  extrude->CappingOn();
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(extrude->GetOutputPort());
  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputConnection(triangles->GetOutputPort());
  normals->SplittingOff();
  normals->AutoOrientNormalsOn();
  normals->Update();
  // In place: representations drawing the mesh follow it.
  mesh->DeepCopy(normals->GetOutput());
}
