// The part a tray or guide is built over: the preparation cuts the closed blocked-out model along
// the outline the user drew and keeps the part the outline encloses, on a dome and on an arch,
// whichever way the outline was drawn.
#include "ArchBlock.h"
#include "VolumeGenerationFixture.h"

#include "MeshChecks.h"
#include "xCADDefaults.h"
#include "xCADRuntime.h"
#include "xCreateGingivaBaseProgress.h"
#include "xMeshLabel.h"
#include "xPoissonReconstruct.h"
#include "xPoissonRunner.h"

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkImageData.h>
#include <vtkMassProperties.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyDataConnectivityFilter.h>
#include <vtkPolyDataNormals.h>
#include <vtkSphereSource.h>
#include <vtkStaticPointLocator.h>
#include <vtkTriangleFilter.h>

#include <array>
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

namespace {

constexpr double kLoopHeight = 4.0;  // the outline runs round the flanks this high above the base

// The blocked-out arch as the tray wizard hands it on: in its model frame, lying along x with its
// teeth (the top) at -x, and open at its base (the block-out ends at its grid), x = 0.
vtkSmartPointer<vtkPolyData> ArchLyingAlongX() {
  // Wound outwards, as the block-out's surface is.
  vtkNew<vtkPolyDataNormals> outwards;
  outwards->SetInputData(archblock::Block());
  outwards->ConsistencyOn();
  outwards->AutoOrientNormalsOn();
  outwards->SplittingOff();
  outwards->ComputeCellNormalsOff();
  outwards->Update();
  vtkPolyData* block = outwards->GetOutput();
  vtkNew<vtkPoints> points;
  for (vtkIdType i = 0; i < block->GetNumberOfPoints(); ++i) {
    const double* p = block->GetPoint(i);
    points->InsertNextPoint(-p[2], p[1], p[0]);  // a quarter turn about y
  }
  vtkNew<vtkCellArray> polys;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < block->GetNumberOfCells(); ++c) {
    block->GetCellPoints(c, ids);
    bool onBase = true;
    for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) onBase = onBase && block->GetPoint(ids->GetId(k))[2] < 1.0;
    if (!onBase) polys->InsertNextCell(ids);
  }
  auto arch = vtkSmartPointer<vtkPolyData>::New();
  arch->SetPoints(points);
  arch->SetPolys(polys);
  return arch;
}

// The outline round the arch's flanks kLoopHeight above its base: down the outer flank, round the
// left arm's end, back up the inner flank and round the right arm's end; as mesh point ids, the
// first repeated at the end.
std::vector<vtkIdType> FlankOutlineIds(vtkPolyData* arch) {
  const double out = archblock::kArc + archblock::kHalfWidth, in = archblock::kArc - archblock::kHalfWidth;
  const double end = archblock::kArm;
  std::vector<std::array<double, 2>> plan;
  for (double y = end; y < 0; y += 3) plan.push_back({out, y});
  for (int k = 0; k <= 24; ++k) plan.push_back({out * std::cos(M_PI * k / 24), out * std::sin(M_PI * k / 24)});
  for (double y = -3; y > end; y -= 3) plan.push_back({-out, y});
  for (int k = 0; k <= 6; ++k) {
    const double a = M_PI * k / 6;
    plan.push_back({-archblock::kArc - archblock::kHalfWidth * std::cos(a), end - archblock::kHalfWidth * std::sin(a)});
  }
  for (double y = end + 3; y < 0; y += 3) plan.push_back({-in, y});
  for (int k = 24; k >= 0; --k) plan.push_back({in * std::cos(M_PI * k / 24), in * std::sin(M_PI * k / 24)});
  for (double y = -3; y > end; y -= 3) plan.push_back({in, y});
  for (int k = 0; k < 6; ++k) {
    const double a = M_PI * k / 6;
    plan.push_back({archblock::kArc - archblock::kHalfWidth * std::cos(a), end - archblock::kHalfWidth * std::sin(a)});
  }
  vtkNew<vtkStaticPointLocator> locator;
  locator->SetDataSet(arch);
  locator->BuildLocator();
  std::vector<vtkIdType> ids;
  for (const auto& p : plan) {
    const double at[3] = {-kLoopHeight, p[1], p[0]};
    ids.push_back(locator->FindClosestPoint(at));
  }
  ids.push_back(ids.front());
  return ids;
}

}  // namespace

// On an arch lying along x, the outline round its flanks, the band of 10 beyond the rim running
// down to the open base: the shell covers the crest the outline encloses, teeth and flanks, and
// stops at the outline; nothing of it lies round the base.
TEST_F(VolumeGeneration, TheShellOverAnArchLyingAlongXCoversTheCrestAndStopsAtTheOutline) {
  struct Reconstruction {
    Reconstruction() { SetPoissonRunner(&PoissonReconstructDefault); }
    ~Reconstruction() { SetPoissonRunner({}); }
  } reconstruction;
  ASSERT_EQ(GetCADDefaults()->GetVolumeFromMeshesC(), 10.0f) << "the band beyond the rim";
  auto arch = ArchLyingAlongX();
  xMeshLabel model(QStringLiteral("Tray Undercut"), 0, -1, arch, false);
  const double towards[3] = {-1, 0, 0};
  model.SetUndercutDir(towards);
  params.Title = QStringLiteral("Tray");
  const std::shared_ptr<xVolumeLabel> tray = Generate(model, FlankOutlineIds(arch));
  ASSERT_TRUE(tray);
  vtkImageData* image = tray->GetVolume();
  const double* values = tray->GetVolumeValues();
  // Shell voxels over the teeth (beyond the top, over the outline's band seen along x), and on
  // the base's side of the outline (below it, clear of the cut's smoothing).
  const double top = -archblock::kTop;
  vtkIdType overTeeth = 0, belowOutline = 0, all = 0;
  double lowest = -1e300;
  for (vtkIdType i = 0; i < tray->GetVoxelCount(); ++i) {
    if (!(values[i] > 0)) continue;
    double p[3];
    image->GetPoint(i, p);
    ++all;
    lowest = std::max(lowest, p[0]);
    if (p[0] < top && archblock::FromMiddleLine(p[2], p[1]) < archblock::kHalfWidth - 1.0) ++overTeeth;
    if (p[0] > -kLoopHeight + 2.0) ++belowOutline;
  }
  ASSERT_GT(all, 0);
  const double spacing = tray->GetMaxSpacing();
  // The top's band seen along x, 2 thick, in voxels: most of it is covered.
  const double topArea = (M_PI * archblock::kArc + 2 * -archblock::kArm) * 2 * (archblock::kHalfWidth - 1.0);
  EXPECT_GT(double(overTeeth), 0.5 * topArea * 2.0 / (spacing * spacing * spacing))
      << "of " << all << " shell voxels; lowest at x " << lowest;
  EXPECT_EQ(belowOutline, 0) << "of " << all << " shell voxels; lowest at x " << lowest;
}

// Clicks that run out and back the same way (from the outline to the top of a coarse cap and back)
// add nothing to the outline: the part it encloses is the one the outline without the detour
// encloses, as the tray (as the model lies) and the graft (re-oriented) prepare it, not a sliver
// along the detour.
TEST_F(VolumeGeneration, AnOutlineThatRunsOutAndBackEnclosesWhatItWouldWithout) {
  struct Reconstruction {
    Reconstruction() { SetPoissonRunner(&PoissonReconstructDefault); }
    ~Reconstruction() { SetPoissonRunner({}); }
  } reconstruction;
  auto coarseBall = [] {
    vtkNew<vtkSphereSource> sphere;
    sphere->SetRadius(volumetest::kRadius);
    sphere->SetThetaResolution(20);
    sphere->SetPhiResolution(20);
    vtkNew<vtkTriangleFilter> triangles;
    triangles->SetInputConnection(sphere->GetOutputPort());
    triangles->Update();
    auto mesh = vtkSmartPointer<vtkPolyData>::New();
    mesh->DeepCopy(triangles->GetOutput());
    mesh->GetPointData()->Initialize();
    return mesh;
  };
  auto insideArea = [](vtkPolyData* ball, const std::vector<vtkIdType>& outline, bool reorient) {
    xMeshLabel model(QStringLiteral("Bone 1"), 45, -1, ball, true);
    const double up[3] = {0, 0, 1};
    model.SetUndercutDir(up);
    auto first = vtkSmartPointer<vtkPolyData>::New(), second = vtkSmartPointer<vtkPolyData>::New(),
         inside = vtkSmartPointer<vtkPolyData>::New();
    xCreateGingivaBaseProgress job(&model, 2.1, 0.0, &outline, first, second, inside, reorient);
    job.Run();
    if (inside->GetNumberOfPolys() == 0) return 0.0;
    vtkNew<vtkMassProperties> mass;
    mass->SetInputData(inside);
    mass->Update();
    return mass->GetSurfaceArea();
  };
  // The detour's far end: the top, or 10 degrees off it; the outline's middle point lies there.
  for (const double off : {0.0, 10.0})
    for (const bool reorient : {false, true}) {
      SCOPED_TRACE(std::to_string(off) + (reorient ? " degrees, re-oriented" : " degrees, as it lies"));
      auto ball = coarseBall();
      const std::vector<vtkIdType> plain = volumetest::RingIds(ball, 40.0, 12);
      vtkNew<vtkStaticPointLocator> locator;
      locator->SetDataSet(ball);
      locator->BuildLocator();
      const double a = off * M_PI / 180.0;
      const double tip[3] = {-volumetest::kRadius * std::sin(a), 0, volumetest::kRadius * std::cos(a)};
      std::vector<vtkIdType> detour = plain;
      detour.insert(detour.begin() + 7, {locator->FindClosestPoint(tip), plain[6]});
      const double expected = insideArea(coarseBall(), plain, reorient);
      ASSERT_GT(expected, 40.0);  // most of the cap 40 degrees round the top (52.9)
      EXPECT_NEAR(insideArea(ball, detour, reorient), expected, 0.01 * expected);
    }
}
