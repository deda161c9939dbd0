// The crown bottom on a nearly flat site: the gum inside the margin line over an implant, the
// die a program run cut there (lightened to 3,747 triangles), barely 0.5 mm from its margin to its
// top.  The cement-gap offset of its top must come out as one patch with one rim, so that the
// bottom made from it is open at its margin rim only; judged by VTK's edge filters and CGAL.

#include "../../../../../geometry/tests/peer/xCgalMeshes.h"
#include "../../../../core/tests/CADRuntimeFixture.h"
#include "MeshChecks.h"
#include "TestSupport.h"
#include "xCrownBottom.h"
#include "xCrownBottomParameters.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <CGAL/Polygon_mesh_processing/self_intersections.h>

#include <vtkFeatureEdges.h>
#include <vtkSTLReader.h>
#include <vtkStaticCleanPolyData.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

vtkSmartPointer<vtkPolyData> ReadDie() {
  vtkNew<vtkSTLReader> reader;
  reader->SetFileName(
      (std::string(VL_SOURCE_DIR) + "/kelmocad/reconstruction/crownbridge/tests/data/implant_site_die_34.stl").c_str());
  vtkNew<vtkStaticCleanPolyData> clean;
  clean->SetInputConnection(reader->GetOutputPort());
  clean->Update();
  vtkSmartPointer<vtkPolyData> mesh = clean->GetOutput();
  return mesh;
}

vtkIdType NonManifoldEdges(vtkPolyData* mesh) {
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->BoundaryEdgesOff();
  edges->FeatureEdgesOff();
  edges->ManifoldEdgesOff();
  edges->NonManifoldEdgesOn();
  edges->Update();
  return edges->GetOutput()->GetNumberOfLines();
}

}  // namespace

// Upright and along the walked site's own insertion direction (4 degrees off the die's axis), with
// the milling tool and without: the offset top has one rim, the bottom stitched from it has one rim
// (its foot on the tight band), and the created bottom is open only along the margin, its rim where
// the die's is.  None of the three crosses itself: on this die the cut of the tight band doubles
// back among a few points micrometres apart, and the band from the top fanned over that turn
// crossed itself (in every case before the bottom was lightened, tilted also after it).
TEST(FlatSiteBottomPeer, TheBottomOverAFlatImplantSiteIsOpenAtItsMarginOnly) {
  CADRuntimeFixture runtime;
  vltest::App();
  const vtkSmartPointer<vtkPolyData> die = ReadDie();
  ASSERT_GT(die->GetNumberOfPolys(), 3000);
  ASSERT_EQ(vltest::BoundaryLoops(die)->GetNumberOfLines(), 1);
  struct Case {
    const char* name;
    double direction[3];
  };
  const Case cases[] = {{"upright", {0.0, 0.0, 1.0}}, {"walked direction", {-0.0709035, 0.0336737, 0.9969146}}};
  for (const Case& c : cases)
    for (const bool tool : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (tool ? ", milling tool" : ", no tool"));
      xCrownBottom bottom(die, nullptr, 0.05f);
      double direction[3] = {c.direction[0], c.direction[1], c.direction[2]};
      bottom.GetBottomLabel()->SetUndercutDir(direction);
      bottom.BuildInitialBottom();
      xCrownBottomParameters settings;
      settings.ApplyTool = tool;
      bottom.ComputeWeights();
      bottom.ClipInitialBottom(settings.TightHeight);
      ASSERT_GT(bottom.GetTopRegion()->GetNumberOfPolys(), 0);
      bottom.ApplyCementGap(settings);
      vtkPolyData* top = bottom.GetTopRegion();
      ASSERT_GT(top->GetNumberOfPolys(), 0) << "the cement gap was refused";
      EXPECT_EQ(vltest::BoundaryLoops(top)->GetNumberOfLines(), 1) << "holes in the offset top";
      EXPECT_EQ(NonManifoldEdges(top), 0);

      bottom.BuildCrownBottomMesh();
      ASSERT_TRUE(bottom.IsBuilt());
      EXPECT_EQ(vltest::BoundaryLoops(bottom.GetCrownBottomMesh())->GetNumberOfLines(), 1);

      const std::shared_ptr<xMeshLabel> created = bottom.CreateBottomMesh(nullptr);
      ASSERT_TRUE(created);
      vtkPolyData* mesh = created->GetMesh();
      const vtkSmartPointer<vtkPolyData> rims = vltest::BoundaryLoops(mesh);
      ASSERT_EQ(rims->GetNumberOfLines(), 1) << "the created bottom is open beyond its margin rim";
      EXPECT_EQ(NonManifoldEdges(mesh), 0);
      double rimBox[6], dieBox[6];
      rims->GetBounds(rimBox);
      vltest::BoundaryLoops(die)->GetBounds(dieBox);
      for (int k = 0; k < 4; ++k) EXPECT_NEAR(rimBox[k], dieBox[k], 0.5) << "the rim is the margin's, bound " << k;

      const std::pair<vtkPolyData*, const char*> judged[] = {
          {top, "the offset top"}, {bottom.GetCrownBottomMesh(), "the stitched bottom"}, {mesh, "the created bottom"}};
      for (const auto& [surface, what] : judged) {
        const vltest::CgalMesh cgal = vltest::ToCgalMesh(surface);
        std::vector<std::pair<vltest::CgalMesh::Face_index, vltest::CgalMesh::Face_index>> crossings;
        CGAL::Polygon_mesh_processing::self_intersections(cgal, std::back_inserter(crossings));
        EXPECT_TRUE(crossings.empty()) << crossings.size() << " pairs of triangles cross, of " << what;
      }
    }
}
