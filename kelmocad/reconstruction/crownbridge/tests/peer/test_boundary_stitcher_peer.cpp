// The stitcher's band judged by VTK's edge filters: two concentric 8-point circles give an annulus
// (Euler characteristic 0) with two open loops of 8 edges and no non-manifold edge.

#include "../StitcherLoops.h"
#include "MeshChecks.h"
#include "xBoundaryStitcher.h"

#include <gtest/gtest.h>

#include <vtkFeatureEdges.h>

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
