#include "SweepBorderProfile.h"

#include "BorderProfile.h"

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkKdTreePointLocator.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkSmartPointer.h>

#include <array>
#include <cmath>
#include <vector>

void SweepBorderProfile(vtkPolyData* mesh, vtkPolyData* /*kept*/, vtkPoints* border, vtkPolyData* output,
                      const BorderProfile& profile, const double* direction) {
  if (!output) return;
  output->Initialize();
  if (!border || !(profile.Height > 0) || !std::isfinite(profile.Height)) return;

  std::vector<std::array<double, 3>> loop;
  for (vtkIdType i = 0; i < border->GetNumberOfPoints(); ++i) {
    std::array<double, 3> p;
    border->GetPoint(i, p.data());
    if (!loop.empty() && vtkMath::Distance2BetweenPoints(p.data(), loop.back().data()) == 0.0) continue;
    loop.push_back(p);
  }
  if (loop.size() > 1 && vtkMath::Distance2BetweenPoints(loop.front().data(), loop.back().data()) == 0.0)
    loop.pop_back();
  const auto n = static_cast<vtkIdType>(loop.size());
  if (n < 2) return;

  double fixedUp[3] = {0, 0, 0};
  bool haveFixed = false;
  if (direction) {
    for (int k = 0; k < 3; ++k) fixedUp[k] = direction[k];
    haveFixed = vtkMath::Normalize(fixedUp) > 0.0;
  }

  // Without a fixed direction the wall rises along the surface normal under each border point.
  vtkSmartPointer<vtkPolyData> surface;
  vtkDataArray* normals = nullptr;
  vtkNew<vtkKdTreePointLocator> locator;
  if (!haveFixed) {
    if (!mesh || mesh->GetNumberOfPoints() == 0) return;
    surface = mesh;
    normals = mesh->GetPointData()->GetArray("Normals");
    if (!normals || normals->GetNumberOfComponents() != 3) {
      vtkNew<vtkPolyDataNormals> computed;
      computed->SetInputData(mesh);
      computed->SplittingOff();
      computed->ConsistencyOn();
      computed->Update();
      surface = computed->GetOutput();
      normals = surface->GetPointData()->GetArray("Normals");
      if (!normals) return;
    }
    locator->SetDataSet(surface);
    locator->BuildLocator();
  }

  vtkNew<vtkPoints> points;
  points->SetNumberOfPoints(2 * n);
  for (vtkIdType i = 0; i < n; ++i) {
    double up[3] = {fixedUp[0], fixedUp[1], fixedUp[2]};
    if (!haveFixed) {
      normals->GetTuple(locator->FindClosestPoint(loop[i].data()), up);
      if (vtkMath::Normalize(up) == 0.0) up[2] = 1.0;
    }
    const double* r = loop[i].data();
    points->SetPoint(2 * i, r);
    points->SetPoint(2 * i + 1, r[0] + profile.Height * up[0], r[1] + profile.Height * up[1],
                     r[2] + profile.Height * up[2]);
  }
  vtkNew<vtkCellArray> triangles;
  // A closed band; two points make a single quad.
  const vtkIdType quads = n == 2 ? 1 : n;
  for (vtkIdType i = 0; i < quads; ++i) {
    const vtkIdType j = (i + 1) % n;
    const vtkIdType a = 2 * i, b = 2 * j, c = 2 * j + 1, d = 2 * i + 1;
    const vtkIdType first[3] = {a, b, c};
    const vtkIdType second[3] = {a, c, d};
    triangles->InsertNextCell(3, first);
    triangles->InsertNextCell(3, second);
  }
  output->SetPoints(points);
  output->SetPolys(triangles);
}
