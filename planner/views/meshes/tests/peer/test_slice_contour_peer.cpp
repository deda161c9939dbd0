// The sections of a placed mesh against VTK's own cutter on the same mesh, placed by a transform
// filter: the plane cut and the cut with a panoramic surface whose curve is a straight line (a
// flat vertical surface).

#include "../SectionTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vtkMassProperties.h>

#include <algorithm>
#include <vector>

namespace {

// Total length of the line cells.
double Length(vtkPolyData* lines) {
  double total = 0;
  vtkNew<vtkIdList> ids;
  vtkCellArray* cells = lines->GetLines();
  cells->InitTraversal();
  while (cells->GetNextCell(ids))
    for (vtkIdType i = 0; i + 1 < ids->GetNumberOfIds(); ++i) {
      double a[3], b[3];
      lines->GetPoint(ids->GetId(i), a);
      lines->GetPoint(ids->GetId(i + 1), b);
      total += std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
    }
  return total;
}

}  // namespace

TEST(TPolyObjectVTKSliceContourPeer, PlaneCutsOfAClosedMeshAreClosedLoopsLikeVtkCutter) {
  vltest::App();
  // A sphere of radius 5 turned and moved, cut by planes at several heights and tilts.
  auto object = meshtest::Object(meshtest::Sphere(5), 10, -4, 7);
  const double axis[3] = {1, 2, 0.5};
  object->RotateWXYZ(33, axis[0], axis[1], axis[2], nullptr);
  const double centre[3] = {10, -4, 7};
  struct Case {
    double offset;
    double normal[3];
  };
  const Case cases[] = {{0, {0, 0, 1}}, {3, {0, 0, 1}}, {-4.5, {0, 1, 0}}, {1.5, {0.6, 0, 0.8}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset << " normal " << c.normal[0] << "," << c.normal[1]
                                    << "," << c.normal[2]);
    const double origin[3] = {centre[0] + c.offset * c.normal[0], centre[1] + c.offset * c.normal[1],
                              centre[2] + c.offset * c.normal[2]};
    vtkPolyData* ours = object->GetSliceContour(origin, c.normal, -1, nullptr);
    ASSERT_NE(ours, nullptr);
    vtkSmartPointer<vtkPolyData> reference = meshtest::ReferenceCut(object.get(), origin, c.normal, true);
    const meshtest::LineSummary s = meshtest::Summarise(ours, centre);
    EXPECT_EQ(s.lines, 1);
    EXPECT_EQ(s.closed, 1);
    EXPECT_EQ(ours->GetNumberOfPoints(), reference->GetNumberOfPoints());
    EXPECT_NEAR(Length(ours), Length(reference), 1e-6 * Length(reference));
    // Every point lies on the plane, within the sphere's radius.
    for (vtkIdType i = 0; i < ours->GetNumberOfPoints(); ++i) {
      double p[3];
      ours->GetPoint(i, p);
      const double d[3] = {p[0] - origin[0], p[1] - origin[1], p[2] - origin[2]};
      EXPECT_NEAR(vtkMath::Dot(d, c.normal), 0, 1e-9);
    }
    EXPECT_LE(s.maxDistance, 5 + 1e-9);
  }
}

TEST(TPolyObjectVTKSliceContourPeer, StraightPanoramicCurveCutsLikeItsPlane) {
  vltest::App();
  auto object = meshtest::Object(meshtest::Sphere(5), 10, 20, 30);
  // The curve runs along y at x = 12, through the sphere 2 units off its centre; up is +z, so
  // the panoramic surface is the plane x = 12.
  auto curve = meshtest::Curve({12, 0, 30, 12, 10, 30, 12, 20, 30, 12, 30, 30, 12, 40, 30});
  vtkPolyData* ours = object->GetSliceContour(nullptr, nullptr, -1, curve.get());
  ASSERT_NE(ours, nullptr);
  const double origin[3] = {12, 20, 30}, normal[3] = {1, 0, 0};
  vtkSmartPointer<vtkPolyData> reference = meshtest::ReferenceCut(object.get(), origin, normal, true);
  EXPECT_EQ(ours->GetNumberOfPoints(), reference->GetNumberOfPoints());
  EXPECT_NEAR(Length(ours), Length(reference), 1e-6 * Length(reference));
  const double centre[3] = {12, 20, 30};
  const meshtest::LineSummary s = meshtest::Summarise(ours, centre);
  EXPECT_EQ(s.closed, 1);
  // A circle of radius sqrt(25 - 4) about (12, 20, 30), up to the facets.
  EXPECT_NEAR(s.maxDistance, std::sqrt(21.0), 0.02);
  EXPECT_NEAR(s.minDistance, std::sqrt(21.0), 0.05);
}
