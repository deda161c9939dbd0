// A crown merged onto a bottom finished with its cement gap (the created object joins the
// bottom mesh and its border band), judged by admesh (one closed, consistently oriented part)
// and by CGAL's is_closed.
#include "../../../../geometry/tests/peer/AdmeshReport.h"
#include "../../../../geometry/tests/peer/xCgalMeshes.h"
#include "../../../core/tests/CADRuntimeFixture.h"
#include "../../../scene/tests/MeshLabelFixtures.h"
#include "../CrownBottomFixtures.h"
#include "MeshChecks.h"
#include "TestSupport.h"
#include "xCrownBottom.h"
#include "xCrownBridgeReconstruction.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <CGAL/boost/graph/helpers.h>

#include <vtkNew.h>
#include <vtkPolyData.h>

TEST(CrownMergePeer, TheMergedCrownOnAFinishedBottomIsClosed) {
  vltest::App();
  CADRuntimeFixture runtime;
  auto bottom = std::make_shared<xCrownBottom>(stumpfixture::StumpArch({{0, 0}}, -3.8, 3.8, -3.8, 3.8, 0.1), nullptr,
                                               0.05f);
  bottom->BuildInitialBottom();
  xCrownBottomSettings settings;
  settings.ApplyTool = false;
  bottom->ComputeWeights();
  bottom->ClipInitialBottom(settings.TightHeight);
  bottom->ApplyCementGap(settings);
  bottom->BuildCrownBottomMesh();
  ASSERT_TRUE(bottom->IsBuilt());
  // The created object's seam between the bottom and its band is closed too.
  EXPECT_EQ(vltest::BoundaryLoops(bottom->GetMarginBorderMesh())->GetNumberOfCells(), 2);
  std::shared_ptr<xMeshLabel> created = bottom->CreateBottomMesh(nullptr);
  ASSERT_TRUE(created);
  EXPECT_EQ(vltest::BoundaryLoops(created->GetMesh())->GetNumberOfCells(), 1);
  auto crown = std::make_shared<xMeshLabel>("11", 2, created->GetId() + 1, SphereMesh(6.0, 48), false);
  runtime.document->GetObjects() = {created, crown};
  bottom->CreatedId = created->GetId();
  bottom->CrownId = crown->GetId();
  ASSERT_TRUE(bottom->MergeCrown(0.8f, 0.05f, false));
  std::shared_ptr<xMeshLabel> merged = bottom->CreateMergedCrown();
  ASSERT_TRUE(merged);
  const vltest::AdmeshReport report = vltest::RunAdmesh(bottom->CrownMergedMesh);
  ASSERT_TRUE(report.ran) << report.text;
  EXPECT_EQ(report.parts, 1);
  EXPECT_EQ(report.disconnectedFacets, 0) << "closed";
  EXPECT_EQ(report.backwardsEdges, 0) << "consistently oriented";
  EXPECT_TRUE(CGAL::is_closed(vltest::ToCgalMesh(bottom->CrownMergedMesh)));
}
