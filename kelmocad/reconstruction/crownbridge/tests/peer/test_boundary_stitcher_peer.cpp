// The stitcher's band judged by VTK's edge filters: two concentric 8-point circles give an annulus
// (Euler characteristic 0) with two open loops of 8 edges and no non-manifold edge.  And by CGAL:
// the band a crown bottom is made with, between its top region and its tight band, on the rims
// the program made for two teeth of a real jaw, does not cross itself.

#include "../../../../../geometry/tests/peer/xCgalMeshes.h"
#include "../StitcherLoops.h"
#include "MeshChecks.h"
#include "xBoundaryStitcher.h"

#include <gtest/gtest.h>

#include <CGAL/Polygon_mesh_processing/self_intersections.h>

#include <vtkFeatureEdges.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkSTLReader.h>
#include <vtkStaticCleanPolyData.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

vtkSmartPointer<vtkPolyData> ReadData(const std::string& name) {
  vtkNew<vtkSTLReader> reader;
  reader->SetFileName((std::string(VL_SOURCE_DIR) + "/kelmocad/reconstruction/crownbridge/tests/data/" + name).c_str());
  vtkNew<vtkStaticCleanPolyData> clean;
  clean->SetInputConnection(reader->GetOutputPort());
  clean->Update();
  vtkSmartPointer<vtkPolyData> mesh = clean->GetOutput();
  return mesh;
}

}  // namespace

TEST(BoundaryStitcherPeer, TwoEightPointCirclesMakeAnAnnulus) {
  const float up[3] = {0, 0, 1};
  auto outer = stitchtest::Circle(8, 2.0f, 0.0f);
  auto inner = stitchtest::Circle(8, 1.0f, 0.0f);
  vtkNew<vtkPolyData> band;
  ASSERT_TRUE(xBoundaryStitcher(up, 1.0f, 1).StitchLoops(outer, inner, band));
  EXPECT_EQ(band->GetNumberOfPolys(), 16);
  EXPECT_EQ(band->GetNumberOfPoints(), 16);

  // Every edge once: boundary, manifold and non-manifold edges together.
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(band);
  edges->BoundaryEdgesOn();
  edges->ManifoldEdgesOn();
  edges->NonManifoldEdgesOn();
  edges->FeatureEdgesOff();
  edges->Update();
  const vtkIdType V = band->GetNumberOfPoints(), E = edges->GetOutput()->GetNumberOfLines(),
                  F = band->GetNumberOfPolys();
  EXPECT_EQ(V - E + F, 0) << "an annulus";
  EXPECT_EQ(vltest::OpenEdgeCount(band), 16) << "the two circles stay open";
  EXPECT_EQ(vltest::BoundaryLoops(band)->GetNumberOfLines(), 2);
  vtkNew<vtkFeatureEdges> nonManifold;
  nonManifold->SetInputData(band);
  nonManifold->BoundaryEdgesOff();
  nonManifold->FeatureEdgesOff();
  nonManifold->ManifoldEdgesOff();
  nonManifold->NonManifoldEdgesOn();
  nonManifold->Update();
  EXPECT_EQ(nonManifold->GetOutput()->GetNumberOfLines(), 0);
}

// The rims of the top region (the offset surface) and of the tight band of two crown bottoms of a
// lower bridge, as the program made them, each closed by a fan from its centre so that it is an
// open mesh again.  The tight band follows the die 0.25 mm off the top region's rim, but on the
// steep walls it dips into notches some 1.4 mm deep that the top region's rim passes over in a few
// points.  The band walked the shorter loop through a window of 50 points, could not reach the
// notch's far side, stalled and then caught up in fans several millimetres wide that crossed the
// rest of the band (78 and 38 crossing pairs): every boolean on the bottom refused it.
TEST(BoundaryStitcherPeer, TheCrownBottomBandOverNotchedWallsDoesNotCrossItself) {
  struct Case {
    const char* tooth;
    float direction[3];
    vtkIdType points;
  };
  for (const Case& c : {Case{"34", {-0.026f, -0.093f, 0.995f}, 3739 + 1366},
                        Case{"36", {0.205f, 0.093f, 0.974f}, 1415 + 1432}}) {
    SCOPED_TRACE(c.tooth);
    const auto top = ReadData(std::string("bottom") + c.tooth + "_top_rim.stl");
    const auto tight = ReadData(std::string("bottom") + c.tooth + "_tight_rim.stl");
    ASSERT_EQ(top->GetNumberOfPoints() + tight->GetNumberOfPoints(), c.points + 2) << "the rims and their centres";
    vtkNew<vtkPolyData> band;
    ASSERT_TRUE(xBoundaryStitcher(c.direction, 1.0f, 1).Stitch(top, tight, band, false));
    EXPECT_EQ(band->GetNumberOfPolys(), c.points) << "one triangle per step along either rim";
    EXPECT_EQ(band->GetNumberOfPoints(), c.points) << "every point of both rims in the band";
    const vltest::CgalMesh mesh = vltest::ToCgalMesh(band);
    std::vector<std::pair<vltest::CgalMesh::Face_index, vltest::CgalMesh::Face_index>> crossings;
    CGAL::Polygon_mesh_processing::self_intersections(mesh, std::back_inserter(crossings));
    EXPECT_TRUE(crossings.empty()) << crossings.size() << " pairs of the band's triangles cross";
    // No span across from one rim to the other reaches far along them: the band stays over the gap.
    double widest = 0;
    vtkNew<vtkIdList> ids;
    for (vtkIdType cell = 0; cell < band->GetNumberOfCells(); ++cell) {
      band->GetCellPoints(cell, ids);
      for (int e = 0; e < 3; ++e) {
        double a[3], b[3];
        band->GetPoint(ids->GetId(e), a);
        band->GetPoint(ids->GetId((e + 1) % 3), b);
        widest = std::max(widest, std::sqrt(vtkMath::Distance2BetweenPoints(a, b)));
      }
    }
    EXPECT_LT(widest, 1.5) << "mm, as deep as the notches";
  }
}
