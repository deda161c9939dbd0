// Tracing a closed spline on a mesh: on a sphere the traced points lie on the surface and pass
// through the control points; on a plane the spline already lies on the surface and comes back
// as it is, a fixed number of points per straight geodesic section.

#include "xSplineTracing.h"
#include "xTestMeshes.h"

#include <gtest/gtest.h>

#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

vtkIdType NearestMeshPoint(vtkPolyData* mesh, const double p[3]) {
  vtkIdType best = -1;
  double bestD2 = DBL_MAX;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    const double d2 = vtkMath::Distance2BetweenPoints(p, mesh->GetPoint(i));
    if (d2 < bestD2) {
      bestD2 = d2;
      best = i;
    }
  }
  return best;
}

bool HasPointNear(vtkPoints* points, const double p[3], double tolerance) {
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i)
    if (vtkMath::Distance2BetweenPoints(points->GetPoint(i), p) < tolerance * tolerance)
      return true;
  return false;
}

}  // namespace

TEST(TraceSplineOnMesh, PointsOnASphereStayOnItAndPassThroughTheControls) {
  auto sphere = xtest::Sphere(5.0, 60);
  std::vector<vtkIdType> ids;
  for (int k = 0; k < 5; ++k) {
    const double a = vtkMath::RadiansFromDegrees(72.0 * k);
    const double lat = vtkMath::RadiansFromDegrees(30.0);
    const double p[3] = {5 * std::cos(lat) * std::cos(a), 5 * std::cos(lat) * std::sin(a),
                         5 * std::sin(lat)};
    ids.push_back(NearestMeshPoint(sphere, p));
  }
  ids.push_back(ids.front());
  for (const int kind : {0, 1, 2}) {
    SCOPED_TRACE(kind);
    vtkNew<vtkPoints> traced;
    traced->InsertNextPoint(99, 0, 0);  // appended to, not replaced
    TraceSplineOnMesh(sphere, ids, traced, kind, 0.25f);
    // Five sections between the chord (5.09) and the circle of latitude (5.44) long: 20 to 22
    // points each, one more for the path's wiggle.
    ASSERT_GE(traced->GetNumberOfPoints(), 1 + 5 * 20);
    ASSERT_LE(traced->GetNumberOfPoints(), 1 + 5 * 23);
    EXPECT_DOUBLE_EQ(traced->GetPoint(0)[0], 99.0);
    for (vtkIdType i = 1; i < traced->GetNumberOfPoints(); ++i) {
      const double* p = traced->GetPoint(i);
      // Facets of a 60 by 60 sphere lie at most 5 (1 - cos(pi / 60)) inside it.
      EXPECT_NEAR(std::sqrt(vtkMath::Dot(p, p)), 5.0 - 0.004, 0.005) << i;
    }
    for (std::size_t k = 0; k + 1 < ids.size(); ++k)
      EXPECT_TRUE(HasPointNear(traced, sphere->GetPoint(ids[k]), 1e-4)) << k;
  }
}

TEST(TraceSplineOnMesh, OnAPlaneTheSplineComesBackWithItsCountPerSection) {
  auto plane = xtest::Grid(20, 20, 1.0);
  // The square 5..15: the geodesic sections run straight along the grid's rows and columns.
  std::vector<vtkIdType> ids = {5 * 21 + 5, 5 * 21 + 15, 15 * 21 + 15, 15 * 21 + 5, 5 * 21 + 5};
  struct Case {
    float spacing;
    vtkIdType perSection;
  };
  for (const Case c : {Case{1.0f, 10}, Case{2.5f, 4}, Case{5.0f, 3}, Case{40.0f, 3}}) {
    SCOPED_TRACE(c.spacing);
    vtkNew<vtkPoints> traced;
    TraceSplineOnMesh(plane, ids, traced, 1, c.spacing);
    ASSERT_EQ(traced->GetNumberOfPoints(), 4 * c.perSection);
    for (int h = 0; h < 4; ++h) {
      const double* start = traced->GetPoint(h * c.perSection);
      const double* control = plane->GetPoint(ids[static_cast<std::size_t>(h)]);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(start[k], control[k], 1e-5) << h;
    }
    for (vtkIdType i = 0; i < traced->GetNumberOfPoints(); ++i)
      EXPECT_NEAR(traced->GetPoint(i)[2], 0.0, 1e-6);
  }
}

TEST(TraceSplineOnMesh, RefusedInputLeavesTheResult) {
  auto plane = xtest::Grid(4, 4, 1.0);
  struct Case {
    const char* what;
    std::vector<vtkIdType> ids;
    float spacing;
  };
  const Case cases[] = {{"one id", {3}, 0.5f},
                        {"spacing 0", {0, 4, 24, 0}, 0.0f},
                        {"spacing not a number", {0, 4, 24, 0}, std::nanf("")},
                        {"id outside the mesh", {0, 4, 99, 0}, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vtkNew<vtkPoints> traced;
    traced->InsertNextPoint(1, 2, 3);
    TraceSplineOnMesh(plane, c.ids, traced, 1, c.spacing);
    EXPECT_EQ(traced->GetNumberOfPoints(), 1);
  }
}
