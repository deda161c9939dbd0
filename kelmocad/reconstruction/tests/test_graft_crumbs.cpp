// The loose crumbs of a clipped graft: pieces of material joined through voxel faces under the
// given share of the largest piece leave the graft; the largest piece and any piece of real size
// stay voxel for voxel.
#include "xGraftCrumbs.h"
#include "xVolumeLabel.h"

#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataConnectivityFilter.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr int kN = 40;

struct Voxel {
  int i, j, k;
};

vtkIdType At(const Voxel& v) { return v.i + kN * (v.j + kN * v.k); }

// Air everywhere (-0.5); material values differ from voxel to voxel, so a stray write shows.
std::unique_ptr<xVolumeLabel> EmptyGraft() {
  auto label = std::make_unique<xVolumeLabel>("graft", 87, 1);
  const int dims[3] = {kN, kN, kN};
  const double spacing[3] = {0.25, 0.25, 0.25}, origin[3] = {0, 0, 0};
  label->SetGrid(dims, spacing, origin);
  double* values = label->GetVolumeValues();
  for (vtkIdType i = 0; i < label->GetVoxelCount(); ++i) values[i] = -0.5;
  return label;
}

void Fill(xVolumeLabel& label, const Voxel& low, const Voxel& high) {
  double* values = label.GetVolumeValues();
  for (int k = low.k; k < high.k; ++k)
    for (int j = low.j; j < high.j; ++j)
      for (int i = low.i; i < high.i; ++i) values[At({i, j, k})] = 0.1 + 0.001 * ((i * 7 + j * 3 + k) % 11);
}

vtkIdType Pieces(xVolumeLabel& label) {
  label.UpdatePipeline();
  vtkNew<vtkPolyDataConnectivityFilter> pieces;
  pieces->SetInputData(label.GetMesh());
  pieces->SetExtractionModeToAllRegions();
  pieces->Update();
  return pieces->GetNumberOfExtractedRegions();
}

}  // namespace

TEST(GraftCrumbs, CrumbsGoAndPiecesOfRealSizeStayAsTheyWere) {
  std::unique_ptr<xVolumeLabel> graft = EmptyGraft();
  Fill(*graft, {5, 5, 5}, {25, 25, 25});     // the graft: 8,000 voxels
  Fill(*graft, {28, 20, 20}, {34, 26, 26});  // a second piece of 216 voxels (2.7 %)
  const std::vector<Voxel> crumbs = {
      {30, 30, 30},                // alone
      {25, 25, 25},                // on the graft's corner voxel by a corner only
      {30, 10, 10}, {31, 10, 10},  // two voxels side by side
  };
  for (const Voxel& v : crumbs) graft->GetVolumeValues()[At(v)] = 0.2;
  // The surface may or may not join the corner crumb to the graft: 4 or 5 shells.
  ASSERT_GE(Pieces(*graft), 4) << "the crumbs are shells of their own";
  const std::vector<double> before(graft->GetVolumeValues(), graft->GetVolumeValues() + graft->GetVoxelCount());

  EXPECT_EQ(DropGraftCrumbs(*graft, 0.02), vtkIdType(crumbs.size()));

  const double* after = graft->GetVolumeValues();
  for (const Voxel& v : crumbs) EXPECT_LT(after[At(v)], 0) << v.i << " " << v.j << " " << v.k;
  vtkIdType changed = 0;
  for (vtkIdType i = 0; i < graft->GetVoxelCount(); ++i)
    if (after[i] != before[std::size_t(i)]) ++changed;
  EXPECT_EQ(changed, vtkIdType(crumbs.size())) << "only the crumbs change";
  EXPECT_EQ(Pieces(*graft), 2) << "the graft and the piece of real size";
}

// Nothing to part: a single piece, however ragged, and a graft with no material stay as they were.
TEST(GraftCrumbs, ASinglePieceOrNoMaterialIsLeftAlone) {
  const struct {
    const char* what;
    bool material;
  } cases[] = {{"one piece", true}, {"no material", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<xVolumeLabel> graft = EmptyGraft();
    if (c.material) {
      Fill(*graft, {5, 5, 5}, {8, 30, 8});
      Fill(*graft, {8, 5, 5}, {9, 6, 6});  // a one-voxel spur on a face: part of the piece
    }
    const std::vector<double> before(graft->GetVolumeValues(), graft->GetVolumeValues() + graft->GetVoxelCount());
    EXPECT_EQ(DropGraftCrumbs(*graft, 0.5), 0);
    EXPECT_EQ(std::vector<double>(graft->GetVolumeValues(), graft->GetVolumeValues() + graft->GetVoxelCount()), before);
  }
}
