#pragma once
// A bottom surface that flares out at its rim, as an implant's bottom under a custom abutment: a
// rim of n points on the circle of radius 3 + out at height -drop, the margin circle of radius 3
// at height 0, an inner circle of radius 2.5 at height h and a flat fan over it, about the
// vertical through (x, 0).  A waxup abutment shrunk inside it dips under it near the rim.

#include <vtkCellArray.h>
#include <vtkCleanPolyData.h>
#include <vtkClipPolyData.h>
#include <vtkCylinder.h>
#include <vtkTriangleFilter.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <cmath>

namespace flaredbottom {

inline vtkSmartPointer<vtkPolyData> Flared(double out, double drop, double h, double x = 0.0, int n = 200) {
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  vtkNew<vtkCellArray> cells;
  const double radii[3] = {3.0 + out, 3.0, 2.5}, z[3] = {-drop, 0.0, h};
  for (int ring = 0; ring < 3; ++ring)
    for (int i = 0; i < n; ++i) {
      const double a = 2 * M_PI * i / n;
      points->InsertNextPoint(x + radii[ring] * std::cos(a), radii[ring] * std::sin(a), z[ring]);
    }
  const vtkIdType centre = points->InsertNextPoint(x, 0, h);
  for (int ring = 0; ring < 2; ++ring)
    for (int i = 0; i < n; ++i) {
      const vtkIdType a = ring * n + i, b = ring * n + (i + 1) % n, c = a + n, d = b + n;
      const vtkIdType t1[3] = {a, b, d}, t2[3] = {a, d, c};
      cells->InsertNextCell(3, t1);
      cells->InsertNextCell(3, t2);
    }
  for (int i = 0; i < n; ++i) {
    const vtkIdType fan[3] = {2 * n + i, 2 * n + (i + 1) % n, centre};
    cells->InsertNextCell(3, fan);
  }
  mesh->SetPoints(points);
  mesh->SetPolys(cells);
  return mesh;
}

// A prepared stump standing in the gum, as a scan shows it, for a bottom whose margin is drawn
// round it on the gum: a grid a quarter millimetre wide cut along the margin circle of radius m
// about the vertical through (0, 0), each point at the height of the scan at its distance d from the
// stump's axis, which stands `off` mm aside along +x: the gum at height 0 (rising by tilt from
// the margin's middle to its +x side), the stump's foot rising to 0.8 at its radius r, a chamfer
// rising 0.5 over 0.5 inward, a wall leaning in by 6 degrees up to 1.5 over the chamfer's foot, a
// flat top.  A waxup abutment shrunk inside the margin passes through the stump's wall and stands
// partly on its top.
inline vtkSmartPointer<vtkPolyData> Stump(double m, double r, double off = 0.0, double tilt = 0.0, int n = 200) {
  constexpr double kFoot = 0.8, kHeight = 1.5;
  const double shoulder = r - 0.5, top = shoulder - (kHeight - 0.5) * std::tan(6.0 * M_PI / 180.0);
  const auto height = [&](double d, double px) {
    const double gum = tilt * px / m;
    double z = gum;
    if (d <= top) z = kFoot + kHeight;
    else if (d <= shoulder) z = kFoot + kHeight - (kHeight - 0.5) * (d - top) / (shoulder - top);
    else if (d <= r) z = kFoot + 0.5 - 0.5 * (d - shoulder) / 0.5;
    else if (d <= r + 0.3) z = kFoot - (kFoot + 0.4) * (d - r) / 0.3;
    return std::max(z, gum);
  };
  // The scan's grid, a quarter millimetre wide, each square split along one diagonal, then cut
  // along the margin circle.
  vtkNew<vtkPoints> points;
  vtkNew<vtkCellArray> cells;
  const int half = int(std::ceil(m / 0.25)) + 2, side = 2 * half + 1;
  for (int j = 0; j < side; ++j)
    for (int i = 0; i < side; ++i) {
      const double px = 0.25 * (i - half), py = 0.25 * (j - half);
      points->InsertNextPoint(px, py, height(std::hypot(px - off, py), px));
    }
  for (int j = 0; j + 1 < side; ++j)
    for (int i = 0; i + 1 < side; ++i) {
      const vtkIdType a = j * side + i, b = a + 1, c = a + side, d = c + 1;
      const vtkIdType t1[3] = {a, b, d}, t2[3] = {a, d, c};
      cells->InsertNextCell(3, t1);
      cells->InsertNextCell(3, t2);
    }
  vtkNew<vtkPolyData> grid;
  grid->SetPoints(points);
  grid->SetPolys(cells);
  vtkNew<vtkCylinder> margin;
  margin->SetRadius(m);
  margin->SetAxis(0, 0, 1);
  vtkNew<vtkClipPolyData> clip;
  clip->SetInputData(grid);
  clip->SetClipFunction(margin);
  clip->InsideOutOn();
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(clip->GetOutputPort());
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputConnection(triangles->GetOutputPort());
  clean->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(clean->GetOutput());
  return mesh;
}

}  // namespace flaredbottom
