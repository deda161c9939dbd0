// The milling subtraction judged by CGAL: the body of a curved path is a closed solid without
// self-intersections, and the reconstruction's subtraction of it from a ball result leaves the
// volume of CGAL's own corefine_and_compute_difference of the same operands, the result closed.
#include "../../../../geometry/tests/peer/xCgalMeshes.h"
#include "../BridgeFixture.h"
#include "xMillingSubtractionBody.h"
#include "xParametricSpline.h"

#include <gtest/gtest.h>

#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>

#include <vtkPoints.h>

namespace PMP = CGAL::Polygon_mesh_processing;

TEST(MillingSubtractionPeer, SubtractingACurvedPathEqualsCgalsDifference) {
  BridgeFixture f;
  const double centre[3] = {0, 0, 0};
  auto ball = std::make_shared<xMeshLabel>("11-12", 11, 40, SphereMesh(5.0, 48, centre), false);
  f.runtime.document->AddObject(ball, false);
  f.r.UnitBridgeIds = {40};
  vtkNew<vtkPolyData> crown;
  ball->GetWorldMesh(crown);

  xMillingSubtractionBody body;
  const double down[3] = {0, 0, -1};
  body.SetDirection(down);
  for (const auto& p : {std::array<double, 3>{-3, -1, 4}, {0, 0, 4}, {3, -1, 4}})
    body.GetControlPoints()->InsertNextPoint(p.data());
  body.GetPathSpline()->Modified();
  body.SetParameters({2.0f, 1.0f, 0.0f, 0.0f, 5.0f});
  vtkPolyData* tool = body.GetOutputMesh();
  ASSERT_GT(tool->GetNumberOfCells(), 0);

  vltest::CgalMesh a = vltest::ToCgalMesh(crown), b = vltest::ToCgalMesh(tool), difference;
  ASSERT_TRUE(CGAL::is_closed(b));
  EXPECT_FALSE(PMP::does_self_intersect(b)) << "the tube does not fold over itself";
  EXPECT_TRUE(PMP::is_outward_oriented(b));
  PMP::orient_to_bound_a_volume(a);
  ASSERT_TRUE(PMP::corefine_and_compute_difference(a, b, difference));
  const double peer = CGAL::to_double(PMP::volume(difference));

  ASSERT_TRUE(f.r.SubtractMillingMesh(tool));
  for (const QString& m : f.Messages()) ADD_FAILURE() << m.toStdString();
  vtkNew<vtkPolyData> ours;
  ball->GetWorldMesh(ours);
  const double before = CGAL::to_double(PMP::volume(a));
  EXPECT_LT(peer, before - 5.0) << "the body took a piece";
  EXPECT_NEAR(BridgeFixture::WorldVolume(*ball), peer, 1e-4 * peer);
  vltest::CgalMesh result = vltest::ToCgalMesh(ours);
  EXPECT_TRUE(CGAL::is_closed(result));
}
