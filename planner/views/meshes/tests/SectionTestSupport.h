#pragma once
// Meshes and measures shared by the section tests.

#include "MeshTestSupport.h"
#include "TCurveSource.h"
#include "TMPRProvider.h"
#include "TPresenter2D.h"
#include "TWidget2D.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QTest>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkSphereSource.h>

#include <cmath>
#include <memory>
#include <vector>

namespace meshtest {

// A shown 200 x 160 view of the test volume (axial through z unless told), 4 screen pixels per
// image pixel, drawn once.
inline std::unique_ptr<TWidget2D> PlaneView(double z, int type = AXIAL) {
  vltest::App();
  auto widget = std::make_unique<TWidget2D>();
  widget->resize(200, 160);
  widget->SetPresenter(std::make_unique<TPresenter2D>(std::make_unique<TMPRProvider>(nullptr, type)));
  const double origin[3] = {0, 0, z};
  widget->GetProvider()->SetOrigin(origin);
  widget->GetPresenter()->SetZoom(0.25);
  widget->GetPresenter()->SetPan(12, 10);
  widget->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
  widget->Draw(0);
  return widget;
}

// A closed triangulated sphere of the radius about the object origin.
inline vtkSmartPointer<vtkPolyData> Sphere(double radius, int resolution = 64) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(radius);
  sphere->SetThetaResolution(resolution);
  sphere->SetPhiResolution(resolution);
  sphere->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(sphere->GetOutput());
  return mesh;
}

// A curve through the points (x, y, z triples), one sample per point, up = +z.
inline std::unique_ptr<TCurveSource> Curve(const std::vector<double>& xyz) {
  auto curve = std::make_unique<TCurveSource>();
  const double up[3] = {0, 0, 1};
  curve->SetSimpleSpline(static_cast<int>(xyz.size() / 3), xyz.data(), up);
  return curve;
}

// The line cells of the section: how many, how many are closed loops (first point id = last, or
// the same position), and the smallest and largest distance of their points from the centre.
struct LineSummary {
  int lines = 0;
  int closed = 0;
  double minDistance = 1e300;
  double maxDistance = 0;
};

inline LineSummary Summarise(vtkPolyData* section, const double centre[3]) {
  LineSummary s;
  if (!section) return s;
  vtkNew<vtkIdList> ids;
  vtkCellArray* lines = section->GetLines();
  lines->InitTraversal();
  while (lines->GetNextCell(ids)) {
    ++s.lines;
    const vtkIdType n = ids->GetNumberOfIds();
    double first[3], last[3];
    section->GetPoint(ids->GetId(0), first);
    section->GetPoint(ids->GetId(n - 1), last);
    if (n > 3 && std::hypot(first[0] - last[0], first[1] - last[1], first[2] - last[2]) < 1e-9) ++s.closed;
    for (vtkIdType i = 0; i < n; ++i) {
      double p[3];
      section->GetPoint(ids->GetId(i), p);
      const double d = std::hypot(p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]);
      s.minDistance = std::min(s.minDistance, d);
      s.maxDistance = std::max(s.maxDistance, d);
    }
  }
  return s;
}

}  // namespace meshtest
