// The graft over a real arch bone (a lower jaw's bone surface as the program hands it to the
// generation, crest up, in the world frame, cut down to its front, y < -22 and z > -42, to stay
// small, with its own triangles there): an outline clicked from the top round the
// front, which wraps the crest and runs down both flanks, gives a closed shell over the part it
// encloses, wherever the point nearest the part's centroid happens to lie.
#include "VolumeGenerationFixture.h"

#include "MeshChecks.h"
#include "xMeshLabel.h"

#include <vtkLinearTransform.h>
#include <vtkSTLReader.h>
#include <vtkStaticPointLocator.h>

#include <algorithm>
#include <array>
#include <string>

namespace {

using VolumeGeneration = volumetest::VolumeGenerationFixture;
using Loop = std::array<std::array<double, 3>, 6>;

vtkSmartPointer<vtkPolyData> ArchBone() {
  const std::string here = __FILE__;
  auto reader = vtkSmartPointer<vtkSTLReader>::New();
  reader->SetFileName((here.substr(0, here.find_last_of('/')) + "/data/arch_bone.stl").c_str());
  reader->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(reader->GetOutput());
  return mesh;
}

void ExpectGraftOverLoop(volumetest::VolumeGenerationFixture& fixture, const Loop& loop) {
  auto surface = ArchBone();
  ASSERT_GT(surface->GetNumberOfPolys(), 1000);
  auto locator = vtkSmartPointer<vtkStaticPointLocator>::New();
  locator->SetDataSet(surface);
  locator->BuildLocator();
  std::vector<vtkIdType> ids;
  double box[6] = {1e9, -1e9, 1e9, -1e9, 1e9, -1e9};
  for (const auto& p : loop) {
    ids.push_back(locator->FindClosestPoint(p.data()));
    for (int a = 0; a < 3; ++a) box[2 * a] = std::min(box[2 * a], p[a]), box[2 * a + 1] = std::max(box[2 * a + 1], p[a]);
  }
  ids.push_back(ids.front());
  xMeshLabel bone(QStringLiteral("Bone 1"), 45, -1, surface, true);
  const std::shared_ptr<xVolumeLabel> graft = fixture.Generate(bone, ids);
  ASSERT_TRUE(graft);
  vtkPolyData* shell = graft->GetMesh();
  ASSERT_GT(shell->GetNumberOfPolys(), 500);
  EXPECT_EQ(vltest::OpenEdgeCount(shell, vltest::kWithNonManifold), 0);
  // In the world: over the crest the loop wraps (up to the bone's top, -23, and the thickness
  // beyond it), round the loop's middle, not running on round the arch or down into the bone.
  double world[6] = {1e9, -1e9, 1e9, -1e9, 1e9, -1e9};
  for (vtkIdType i = 0; i < shell->GetNumberOfPoints(); ++i) {
    double q[3];
    graft->GetTransform()->TransformPoint(shell->GetPoint(i), q);
    for (int a = 0; a < 3; ++a) world[2 * a] = std::min(world[2 * a], q[a]), world[2 * a + 1] = std::max(world[2 * a + 1], q[a]);
  }
  const double middle[2] = {(box[0] + box[1]) / 2, (box[2] + box[3]) / 2};
  for (int a = 0; a < 2; ++a) {
    EXPECT_LT(world[2 * a], middle[a]);
    EXPECT_GT(world[2 * a + 1], middle[a]);
    EXPECT_GT(world[2 * a], box[2 * a] - 10.0) << "axis " << a;
    EXPECT_LT(world[2 * a + 1], box[2 * a + 1] + 10.0) << "axis " << a;
  }
  EXPECT_GT(world[4], box[4] - 1.0);
  EXPECT_GT(world[5], -23.0);
  EXPECT_LT(world[5], -23.0 + 3.5);
}

}  // namespace

TEST_F(VolumeGeneration, TheGraftCoversTheFrontOfARealArchBone) {
  // As the graft runs it, with its tool's values.
  params.ObjectKind = 87;
  params.Title = QStringLiteral("Bone Graft");
  params.Tray = false;
  params.Option = true;
  params.TwoSidedCut = false;
  params.GuideCutSettings = false;
  params.Reorient = true;
  params.Offset = 0.1f;
  params.MaxThickness = 3.0f;
  params.PerimeterThickness = 2.0f;
  // Round the front a little below the crest: two loops drawn by hand, on which the point
  // nearest the enclosed part's centroid lies on a flank facing across the insertion direction,
  // and one clicked in the program.
  const Loop loops[] = {
      {{{-10, -31, -32}, {0, -31, -32}, {10, -31, -32}, {10, -38, -32}, {0, -39, -32}, {-10, -38, -32}}},
      {{{-10, -31, -31.3}, {0, -31, -31.3}, {10, -31, -31.3}, {10, -38, -30.9}, {0, -39, -31}, {-10, -38, -30.9}}},
      {{{-12.09, -27.62, -31.01}, {-0.24, -30.46, -32.07}, {11.62, -27.62, -31.02}, {10.90, -37.57, -33.32},
        {-0.24, -39.94, -32.72}, {-11.14, -37.57, -33.25}}},
  };
  for (const Loop& loop : loops) {
    SCOPED_TRACE(loop[0][2]);
    ExpectGraftOverLoop(*this, loop);
  }
}
