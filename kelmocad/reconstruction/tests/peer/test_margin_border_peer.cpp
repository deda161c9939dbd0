// The bottoms' geometry records judged by peers: the border's first ring by VTK's distance
// filter against the margin's wall, the minimal-thickness shell by the same filter against the
// hemisphere it was made on, the stitched crown by admesh (one closed, oriented part), and a
// crown set so low that its top dips below the margin's band, re-shaped, by CGAL (one border,
// nowhere crossing itself).

#include "../../../../geometry/tests/peer/AdmeshReport.h"
#include "../../../core/tests/CADRuntimeFixture.h"
#include "../../../scene/tests/MeshLabelFixtures.h"
#include "../MarginLoops.h"
#include "TestSupport.h"
#include "xCgalMeshes.h"
#include "xCrownMarginStitcher.h"
#include "xMarginLineBorder.h"
#include "xMeshAccess.h"
#include "xMeshLabel.h"
#include "xMinimalThickness.h"
#include "xProfileBands.h"

#include <gtest/gtest.h>

#include <CGAL/Polygon_mesh_processing/border.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkDistancePolyDataFilter.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Every point of `points` as a vertex.
vtkSmartPointer<vtkPolyData> Vertices(vtkPoints* points) {
  auto cloud = vtkSmartPointer<vtkPolyData>::New();
  cloud->SetPoints(points);
  vtkNew<vtkCellArray> verts;
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    verts->InsertNextCell(1);
    verts->InsertCellPoint(i);
  }
  cloud->SetVerts(verts);
  return cloud;
}

// The unsigned distance from each point of a to the surface b, by vtkDistancePolyDataFilter.
vtkDataArray* Distances(vtkPolyData* a, vtkPolyData* b, vtkDistancePolyDataFilter* filter) {
  filter->SetInputData(0, a);
  filter->SetInputData(1, b);
  filter->SignedDistanceOff();
  filter->ComputeSecondDistanceOff();
  filter->Update();
  return filter->GetOutput()->GetPointData()->GetArray("Distance");
}

}  // namespace

TEST(MarginBorderPeer, FirstRingLiesTheHorizontalOffsetOffTheMargin) {
  vtkSmartPointer<vtkPoints> loop = marginloops::Circle(300, 30.0);
  xMarginLineBorder border(loop, false, false);
  const float up[3] = {0, 0, 1};
  vtkNew<vtkPolyData> band;
  ASSERT_EQ(border.Build(band, up), 200);
  vtkNew<vtkPoints> ring1;
  for (vtkIdType i = 300; i < 500; ++i) ring1->InsertNextPoint(band->GetPoint(i));
  // The margin's wall along the direction: the loop from 1 below to 1 above.
  vtkNew<vtkPoints> below, above;
  for (vtkIdType i = 0; i < 300; ++i) {
    const double* p = loop->GetPoint(i);
    below->InsertNextPoint(p[0], p[1], p[2] - 1.0);
    above->InsertNextPoint(p[0], p[1], p[2] + 1.0);
  }
  vtkNew<vtkPolyData> wall;
  BuildRuledBand(below, above, wall, true, 4);
  vtkNew<vtkDistancePolyDataFilter> filter;
  vtkDataArray* d = Distances(Vertices(ring1), wall, filter);
  ASSERT_NE(d, nullptr);
  for (vtkIdType i = 0; i < d->GetNumberOfTuples(); ++i) EXPECT_NEAR(d->GetTuple1(i), 0.2, 0.005);
}

TEST(MarginBorderPeer, ShellLiesTheThicknessOffTheHemisphere) {
  vltest::App();
  CADRuntimeFixture runtime;
  vtkSmartPointer<vtkPolyData> dome = marginloops::Hemisphere(4.0, true, 64);
  const float up[3] = {0, 0, 1};
  xMinimalThickness shell(dome, false, up);
  shell.Compute(0.6f);
  ASSERT_GT(shell.GetResult()->GetNumberOfPolys(), 0);
  vtkNew<vtkPoints> far;
  for (vtkIdType i = 0; i < shell.GetResult()->GetNumberOfPoints(); ++i)
    if (shell.GetResult()->GetPoint(i)[2] > 1.5) far->InsertNextPoint(shell.GetResult()->GetPoint(i));
  ASSERT_GT(far->GetNumberOfPoints(), 100);
  vtkNew<vtkDistancePolyDataFilter> filter;
  vtkDataArray* d = Distances(Vertices(far), dome, filter);
  ASSERT_NE(d, nullptr);
  for (vtkIdType i = 0; i < d->GetNumberOfTuples(); ++i) EXPECT_NEAR(d->GetTuple1(i), 0.6, 0.1);
}

TEST(MarginBorderPeer, StitchedCrownIsOneClosedOrientedPart) {
  vltest::App();
  CADRuntimeFixture runtime;
  auto crown = std::make_shared<xMeshLabel>("11", 2, 1, SphereMesh(6, 64), false);
  vtkNew<vtkTransform> lift;
  lift->Translate(0, 0, 2);
  crown->SetTransform(lift->GetMatrix());
  // A created bottom faces into the crown (the die's outward side): the bowl is turned so.
  vtkSmartPointer<vtkPolyData> bottom = marginloops::Hemisphere(5.0, false, 96);
  FlipTriangles(bottom);
  auto bowl = std::make_shared<xMeshLabel>("11", 3, 2, bottom, false);
  runtime.document->GetObjects() = {crown, bowl};
  const float axis[3] = {0, 0, 1};
  vtkNew<vtkPolyData> joined;
  xCrownMarginStitcher(crown.get(), bowl.get(), axis, false).Build(joined, 0.5f, 0.0f, true);
  const vltest::AdmeshReport report = vltest::RunAdmesh(joined);
  ASSERT_TRUE(report.ran) << report.text;
  EXPECT_EQ(report.parts, 1) << report.text;
  EXPECT_EQ(report.disconnectedFacets, 0) << report.text;
  EXPECT_EQ(report.backwardsEdges, 0) << report.text;
  EXPECT_EQ(report.facetsReversed, 0) << report.text;
}

TEST(MarginBorderPeer, LowCrownWithADipEndsInOneBorderWithoutCrossingItself) {
  // The margin (radius 4 at z 3) lies inside the crown's body and the crown's top dips to z 2.5,
  // below the band of every margin point.
  vltest::App();
  CADRuntimeFixture runtime;
  auto crown = std::make_shared<xMeshLabel>("11", 2, 1, marginloops::DippedCrown(3.5), false);
  auto bowl = std::make_shared<xMeshLabel>("11", 3, 2, marginloops::Hemisphere(4.0, false, 96), false);
  vtkNew<vtkTransform> lift;
  lift->Translate(0, 0, 3);
  bowl->SetTransform(lift->GetMatrix());
  runtime.document->GetObjects() = {crown, bowl};
  const float axis[3] = {0, 0, 1};
  namespace PMP = CGAL::Polygon_mesh_processing;
  vtkNew<vtkPolyData> reshaped;
  xCrownMarginStitcher(crown.get(), bowl.get(), axis, false).Build(reshaped, 0.5f, 0.0f, false);
  const vltest::CgalMesh mesh = vltest::ToCgalMesh(reshaped);
  ASSERT_GT(mesh.number_of_faces(), 0u);
  std::vector<vltest::CgalMesh::Halfedge_index> borders;
  PMP::extract_boundary_cycles(mesh, std::back_inserter(borders));
  EXPECT_EQ(borders.size(), 1u);
  EXPECT_FALSE(PMP::does_self_intersect(mesh));
}

namespace {

// A margin cut out of a fine mesh, 3 round, climbing and falling 0.5 about its middle, points
// every 0.03 along it, with the two defects such a cut leaves: a slit (the margin runs 0.09 on
// and out, back 0.13 and in, and on again to within a hundredth of where it turned) and, where
// it falls steeply, an inward jog of 0.02 while it drops 0.12 in three points.  Each entry is
// (along, out, down) from where the defect starts.
vtkSmartPointer<vtkPoints> ZigzaggedMargin() {
  const double radius = 3.0, step = 0.03, pi = 3.141592653589793;
  const double length = 2.0 * pi * radius;
  const std::vector<std::array<double, 3>> slit = {{0.09, 0.03, 0.0},   {0.03, 0.005, 0.0},  {-0.04, -0.03, 0.0},
                                                  {0.0, -0.025, 0.0},  {0.05, -0.005, 0.0}, {0.088, 0.028, 0.0}};
  const std::vector<std::array<double, 3>> jog = {{0.011, 0.0, 0.0}, {0.015, -0.02, 0.0}, {0.019, -0.016, 0.05},
                                                 {0.022, -0.018, 0.08}, {0.025, -0.015, 0.12}};
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();  // as the band keeps them
  const auto place = [&](double s, double out, double down) {
    const double a = s / radius;
    points->InsertNextPoint((radius + out) * std::cos(a), (radius + out) * std::sin(a), 0.5 * std::sin(a) - down);
  };
  double dropped = 0.0;
  for (double s = 0.0; s < length - 0.5 * step; s += step) {
    if (std::fabs(s - 0.25 * length) < 0.5 * step) {  // the slit, on the rising side
      place(s, 0.0, dropped);
      for (const auto& p : slit) place(s + p[0], p[1], dropped + p[2]);
      s += slit.back()[0];
      continue;
    }
    if (std::fabs(s - 0.6 * length) < 0.5 * step) {  // the jog, where the margin falls
      place(s, 0.0, dropped);
      for (const auto& p : jog) place(s + p[0], p[1], dropped + p[2]);
      s += jog.back()[0];
      dropped += jog.back()[2];
      continue;
    }
    place(s, 0.0, dropped * (1.0 - s / length) / (1.0 - 0.6));
  }
  return points;
}

}  // namespace

TEST(MarginBorderPeer, BandOffAZigzaggedMarginCrossesNeitherItselfNorTheWallAboveTheMargin) {
  // Fanned to ring 1, the slit's and the jog's sides face away from the ring point they reach:
  // the band folded over itself there and through the wall the margin was cut from.
  const vtkSmartPointer<vtkPoints> loop = ZigzaggedMargin();
  const vtkIdType m = loop->GetNumberOfPoints();
  xMarginLineBorder border(loop, false, false);
  const float up[3] = {0, 0, 1};
  vtkNew<vtkPolyData> band;
  ASSERT_GT(border.Build(band, up), 0);
  // The band still starts on the margin's own points (to the float's last bit).
  for (vtkIdType i = 0; i < m; ++i)
    for (int k = 0; k < 3; ++k) ASSERT_NEAR(band->GetPoint(i)[k], loop->GetPoint(i)[k], 1e-6) << i;
  // The wall above the margin, as a die's tight band: the margin lifted 0.5.
  vtkNew<vtkPoints> lifted;
  for (vtkIdType i = 0; i < m; ++i) {
    const double* p = loop->GetPoint(i);
    lifted->InsertNextPoint(p[0], p[1], p[2] + 0.5);
  }
  vtkNew<vtkPolyData> wall;
  BuildRuledBand(loop, lifted, wall, true, 1);
  namespace PMP = CGAL::Polygon_mesh_processing;
  ASSERT_FALSE(PMP::does_self_intersect(vltest::ToCgalMesh(wall)));
  EXPECT_FALSE(PMP::does_self_intersect(vltest::ToCgalMesh(band)));
  // Band and wall share the margin's points: merged, they meet along it and nowhere else.
  vtkNew<vtkPolyData> both;
  vtkNew<vtkPoints> points;
  vtkNew<vtkCellArray> cells;
  for (vtkIdType i = 0; i < band->GetNumberOfPoints(); ++i) points->InsertNextPoint(band->GetPoint(i));
  for (vtkIdType i = 0; i < m; ++i) points->InsertNextPoint(lifted->GetPoint(i));
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < band->GetNumberOfCells(); ++c) {
    band->GetCellPoints(c, ids);
    cells->InsertNextCell(ids);
  }
  // The wall's points run margin point, lifted point, column by column.
  const vtkIdType liftedStart = band->GetNumberOfPoints();
  for (vtkIdType c = 0; c < wall->GetNumberOfCells(); ++c) {
    wall->GetCellPoints(c, ids);
    for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) {
      const vtkIdType w = ids->GetId(k);
      ids->SetId(k, w % 2 == 0 ? w / 2 : liftedStart + w / 2);
    }
    cells->InsertNextCell(ids);
  }
  both->SetPoints(points);
  both->SetPolys(cells);
  std::vector<std::pair<vltest::CgalMesh::Face_index, vltest::CgalMesh::Face_index>> pairs;
  PMP::self_intersections(vltest::ToCgalMesh(both), std::back_inserter(pairs));
  EXPECT_EQ(pairs.size(), 0u);
}

namespace {

// A flat margin that bends back round its centre: seen from the centre it folds in a Z between 30
// and 60 degrees (arms at radii 5, 4 and 3, 1 apart), then winds on outward back to the first
// arm, with a point every 0.05.  Started at `startDegrees` on the arm of radius `startRadius`.
vtkSmartPointer<vtkPoints> FoldedMargin(double startRadius, double startDegrees) {
  struct Leg {
    double r0, a0, r1, a1;
  };
  const std::vector<Leg> legs{{5, 30, 5, 60}, {5, 60, 4, 60}, {4, 60, 4, 30}, {4, 30, 3, 30},
                              {3, 30, 3, 60}, {3, 60, 5, 390}};
  const double radian = std::acos(-1.0) / 180.0;
  std::vector<std::array<double, 3>> path;
  for (const Leg& leg : legs) {
    const double mean = 0.5 * (leg.r0 + leg.r1);
    const double length = std::hypot(leg.r1 - leg.r0, mean * (leg.a1 - leg.a0) * radian);
    const int steps = std::max(1, static_cast<int>(std::round(length / 0.05)));
    for (int s = 0; s < steps; ++s) {
      const double t = double(s) / steps;
      const double r = leg.r0 + t * (leg.r1 - leg.r0);
      const double a = (leg.a0 + t * (leg.a1 - leg.a0)) * radian;
      path.push_back({r * std::cos(a), r * std::sin(a), 0.0});
    }
  }
  std::size_t start = 0;
  double best = 1e9;
  const double want[2] = {startRadius * std::cos(startDegrees * radian), startRadius * std::sin(startDegrees * radian)};
  for (std::size_t i = 0; i < path.size(); ++i) {
    const double d = std::hypot(path[i][0] - want[0], path[i][1] - want[1]);
    if (d < best) {
      best = d;
      start = i;
    }
  }
  auto points = vtkSmartPointer<vtkPoints>::New();
  for (std::size_t k = 0; k < path.size(); ++k) points->InsertNextPoint(path[(start + k) % path.size()].data());
  return points;
}

}  // namespace

TEST(MarginBorderPeer, BandOffAMarginBendingBackRoundItsCentreDoesNotCrossItselfWhereverTheMarginStarts) {
  // Seen from the centre, the ray to the margin's start meets both rings on several arms of the
  // fold; a ring started on another arm than its neighbour's runs out of step with it, and the
  // band between them fans across itself by the fold's length.
  namespace PMP = CGAL::Polygon_mesh_processing;
  const float up[3] = {0, 0, 1};
  for (const double radius : {5.0, 4.0, 3.0})
    for (const double degrees : {35.0, 45.0, 55.0}) {
      SCOPED_TRACE(testing::Message() << "start on the arm of radius " << radius << " at " << degrees << " degrees");
      xMarginLineBorder border(FoldedMargin(radius, degrees), false, false);
      vtkNew<vtkPolyData> band;
      ASSERT_GT(border.Build(band, up), 0);
      std::vector<std::pair<vltest::CgalMesh::Face_index, vltest::CgalMesh::Face_index>> pairs;
      PMP::self_intersections(vltest::ToCgalMesh(band), std::back_inserter(pairs));
      EXPECT_EQ(pairs.size(), 0u);
    }
}
