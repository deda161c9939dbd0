// The part a tray or guide is built over: the preparation cuts the closed blocked-out model along
// the outline the user drew and keeps the part the outline encloses, on a dome and on an arch,
// whichever way the outline was drawn.
#include "ArchBlock.h"
#include "VolumeGenerationFixture.h"

#include "MeshChecks.h"
#include "xCreateGingivaBaseProgress.h"
#include "xMeshLabel.h"
#include "xPoissonReconstruct.h"
#include "xPoissonRunner.h"

#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyDataConnectivityFilter.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>

namespace {

using VolumeGeneration = volumetest::VolumeGenerationFixture;

// Where the part inside the outline lies: a test of each of its points.
using Inside = std::function<bool(const double p[3])>;

struct Shape {
  std::string name;
  vtkSmartPointer<vtkPolyData> mesh;
  std::vector<vtkIdType> outline;
  Inside inside;
};

std::vector<Shape> Shapes() {
  std::vector<Shape> shapes;
  const double capFloor = volumetest::kRadius * std::cos(40.0 * M_PI / 180.0) - 0.5;
  for (const bool reversed : {false, true}) {
    auto ball = volumetest::Ball();
    auto ring = volumetest::RingIds(ball, 40.0, 12);
    if (reversed) std::reverse(ring.begin(), ring.end());
    shapes.push_back({std::string("dome") + (reversed ? ", reversed" : ""), ball, ring,
                      [capFloor](const double p[3]) { return p[2] > capFloor; }});
  }
  // The outline round the band, running to the arms' ends or stopping short of them (the front
  // only), clicked, and on a top with cusps.
  const struct {
    const char* name;
    bool clicked;
    double end;
    bool cusps;
  } outlines[] = {{"arch", false, archblock::kArm + 1.0, false},
                  {"arch, front", false, -1.0, false},
                  {"arch, clicked", true, 0.0, false},
                  {"arch with cusps", false, archblock::kArm + 1.0, true}};
  for (const auto& o : outlines)
    for (const bool reversed : {false, true}) {
      auto arch = archblock::Block(o.cusps);
      shapes.push_back({std::string(o.name) + (reversed ? ", reversed" : ""), arch,
                        archblock::OutlineIds(arch, reversed, o.clicked, o.end, o.cusps), [o](const double p[3]) {
                          // The clicked outline runs along the lingual rim's rounding.
                          const double floor = archblock::kTop - (o.cusps ? 3.0 : 0.0) - (o.clicked ? 1.6 : 0.6);
                          return p[2] > floor && (o.clicked || archblock::WithinOutline(p[0], p[1], o.cusps ? 3.0 : 1.5, o.end));
                        }});
    }
  return shapes;
}

}  // namespace

TEST_F(VolumeGeneration, ThePreparationKeepsThePartTheOutlineEncloses) {
  // The side test reads the surface through the loop from the reconstruction the program installs.
  struct Reconstruction {
    Reconstruction() { SetPoissonRunner(&PoissonReconstructDefault); }
    ~Reconstruction() { SetPoissonRunner({}); }
  } reconstruction;
  for (const Shape& shape : Shapes()) {
    SCOPED_TRACE(shape.name);
    xMeshLabel model(QStringLiteral("Model"), 0, -1, shape.mesh, false);
    auto first = vtkSmartPointer<vtkPolyData>::New(), second = vtkSmartPointer<vtkPolyData>::New(),
         inside = vtkSmartPointer<vtkPolyData>::New();
    // As the tray and the guide run it (no re-orientation), without the band beyond the rim.
    xCreateGingivaBaseProgress job(&model, 2.1, 0.0, &shape.outline, first, second, inside, false);
    job.Run();
    ASSERT_GT(inside->GetNumberOfPolys(), 0);
    vtkIdType outside = 0;
    for (vtkIdType i = 0; i < inside->GetNumberOfPoints(); ++i)
      if (!shape.inside(inside->GetPoint(i))) ++outside;
    EXPECT_EQ(outside, 0) << "of " << inside->GetNumberOfPoints() << " points; bounds z "
                          << inside->GetBounds()[4] << " to " << inside->GetBounds()[5];
  }
}


// The shell the generation makes over the arch, its arms running to +y where the distance volume
// has no margin, is a closed solid with its faces wound one way.
TEST_F(VolumeGeneration, TheShellOverTheArchIsAClosedSolid) {
  struct Reconstruction {
    Reconstruction() { SetPoissonRunner(&PoissonReconstructDefault); }
    ~Reconstruction() { SetPoissonRunner({}); }
  } reconstruction;
  // The arms run to +y, where the grid has no margin.
  auto arch = archblock::Block(false, true);
  xMeshLabel model(QStringLiteral("Model"), 0, -1, arch, false);
  const std::shared_ptr<xVolumeLabel> body =
      Generate(model, archblock::OutlineIds(arch, false, false, archblock::kArm + 1.0, false, true));
  ASSERT_TRUE(body);
  vtkPolyData* shell = body->GetMesh();
  ASSERT_GT(shell->GetNumberOfCells(), 0);
  EXPECT_EQ(vltest::OpenEdgeCount(shell, vltest::kWithNonManifold), 0);
  std::set<std::pair<vtkIdType, vtkIdType>> directed;
  vtkIdType twice = 0;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < shell->GetNumberOfCells(); ++c) {
    shell->GetCellPoints(c, ids);
    for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k)
      if (!directed.insert({ids->GetId(k), ids->GetId((k + 1) % ids->GetNumberOfIds())}).second) ++twice;
  }
  EXPECT_EQ(twice, 0) << "edges run the same way by two faces";
  // One solid: the distance volume's sign leaves a speck of a voxel or two here and there.
  vtkNew<vtkPolyDataConnectivityFilter> largest;
  largest->SetInputData(shell);
  largest->SetExtractionModeToLargestRegion();
  largest->Update();
  EXPECT_GT(largest->GetOutput()->GetNumberOfCells(), shell->GetNumberOfCells() - 100);
  // It stands over the top inside the outline.
  EXPECT_GT(shell->GetBounds()[5], archblock::kTop + 1.0);
}
