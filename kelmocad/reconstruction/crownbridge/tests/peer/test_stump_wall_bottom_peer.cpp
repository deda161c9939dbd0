// The crown bottom on a steep prepared stump: the die a program run cut inside the margin line of a
// lower premolar stump, along that run's insertion direction, with the milling tool.  The milling's
// smoothing drew the values of the volume's padding down, so the cement-gap offset ran open out of
// the volume's side opposite the insertion direction and its cut along the top strip was refused
// ("The first mesh is not closed."); the trim by the distance from the margin that took over ran
// across the offset's steep wall, and its rim doubled back on itself, so the band stitched from the
// tight band up to it crossed itself.  The offset is cut along the strip now, and the bottom is one
// piece, open at its rim only, that does not cross itself.  Judged by CGAL.

#include "../../../../../geometry/tests/peer/xCgalMeshes.h"
#include "../../../../core/tests/CADRuntimeFixture.h"
#include "../../../../core/tests/TestLog.h"
#include "MeshChecks.h"
#include "TestSupport.h"
#include "xCrownBottom.h"
#include "xCrownBottomParameters.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Polygon_mesh_processing/connected_components.h>

#include <vtkSTLReader.h>
#include <vtkStaticCleanPolyData.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

TEST(StumpWallBottomPeer, TheBandUpToTheOffsetTopDoesNotCrossItself) {
  CADRuntimeFixture runtime;
  TestLog log;
  vltest::App();
  vtkNew<vtkSTLReader> reader;
  reader->SetFileName(
      (std::string(VL_SOURCE_DIR) + "/kelmocad/reconstruction/crownbridge/tests/data/stump_wall_die_35.stl").c_str());
  vtkNew<vtkStaticCleanPolyData> clean;
  clean->SetInputConnection(reader->GetOutputPort());
  clean->Update();
  vtkPolyData* die = clean->GetOutput();
  ASSERT_GT(die->GetNumberOfPolys(), 100000);

  xCrownBottom bottom(die, nullptr, 0.05f);
  double direction[3] = {-0.0896631, -0.0386173, 0.9940993};
  bottom.GetBottomLabel()->SetUndercutDir(direction);
  bottom.BuildInitialBottom();
  xCrownBottomParameters settings;
  settings.ApplyTool = true;
  bottom.ComputeWeights();
  bottom.ClipInitialBottom(settings.TightHeight);
  ASSERT_GT(bottom.GetTopRegion()->GetNumberOfPolys(), 0);
  bottom.ApplyCementGap(settings);
  EXPECT_FALSE(log.Text().contains("Cut Top Crown failed")) << log.Text().toStdString();
  vtkPolyData* top = bottom.GetTopRegion();
  ASSERT_GT(top->GetNumberOfPolys(), 0) << "the cement gap was refused";
  EXPECT_EQ(vltest::BoundaryLoops(top)->GetNumberOfLines(), 1);
  bottom.BuildCrownBottomMesh();
  ASSERT_TRUE(bottom.IsBuilt());

  const std::pair<vtkPolyData*, const char*> judged[] = {{top, "the offset top"},
                                                          {bottom.GetCrownBottomMesh(), "the stitched bottom"}};
  for (const auto& [surface, what] : judged) {
    const vltest::CgalMesh cgal = vltest::ToCgalMesh(surface);
    std::vector<std::pair<vltest::CgalMesh::Face_index, vltest::CgalMesh::Face_index>> crossings;
    CGAL::Polygon_mesh_processing::self_intersections(cgal, std::back_inserter(crossings));
    EXPECT_TRUE(crossings.empty()) << crossings.size() << " pairs of triangles cross, of " << what;
  }
  EXPECT_EQ(vltest::BoundaryLoops(bottom.GetCrownBottomMesh())->GetNumberOfLines(), 1) << "only the rim is open";
  vltest::CgalMesh stitched = vltest::ToCgalMesh(bottom.GetCrownBottomMesh());
  auto pieces = stitched.add_property_map<vltest::CgalMesh::Face_index, std::size_t>("f:piece").first;
  EXPECT_EQ(CGAL::Polygon_mesh_processing::connected_components(stitched, pieces), 1u);
}
