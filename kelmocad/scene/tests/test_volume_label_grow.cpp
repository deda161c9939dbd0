// Widening a volume label's grid: the old values stay at their world places, the new voxels lie
// outside the material (below 0, with flipped intensities as without: the flag turns only the
// mask) and the mask limits nothing there, a box the grid holds changes nothing; the grid undo
// swaps grid and values both ways.
#include "VolumeLabelFixtures.h"
#include "xVolumeLabelGridUndo.h"
#include "xVolumeLabelGrow.h"

#include <vtkImageData.h>

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using volumefixtures::SphereLabel;
using volumefixtures::Values;

std::vector<double> Grid(const xVolumeLabel& label) {
  int d[3];
  double o[3];
  label.GetDimensions(d);
  label.GetOrigin(o);
  return {double(d[0]), double(d[1]), double(d[2]), o[0], o[1], o[2]};
}

double At(const xVolumeLabel& label, const double* values, int i, int j, int k) {
  int d[3];
  label.GetDimensions(d);
  return values[i + d[0] * (j + d[1] * k)];
}

TEST(VolumeLabelGrow, TheGridWidensKeepingValuesAndTheMaskLimitsNothingNew) {
  for (const bool flip : {false, true}) {
    SCOPED_TRACE(flip ? "flipped" : "not flipped");
    // 9^3 voxels of 1 mm about the origin (-4..4), a ball of radius 3 (positive inside, as the
    // undercut tool leaves its flipped volumes too).
    std::unique_ptr<xVolumeLabel> label = SphereLabel(9, 1.0, 3.0);
    label->SetFlipIntensities(flip);
    label->ResetVolumeMask(flip ? 1.0 : -1.0);
    label->SetEnableVolumeMask(true);
    const std::vector<double> old = Values(*label);

    const double held[6] = {-3, 3, -4, 4, 0, 2};
    EXPECT_TRUE(VolumeLabelHoldsBox(*label, held));
    EXPECT_FALSE(GrowVolumeLabelToHold(*label, held));
    EXPECT_EQ(Values(*label), old);

    // Beyond the grid at -x by 1.5 voxels and at +z by 3.
    const double beyond[6] = {-5.5, 0, 0, 1, 0, 7};
    EXPECT_FALSE(VolumeLabelHoldsBox(*label, beyond));
    ASSERT_TRUE(GrowVolumeLabelToHold(*label, beyond));
    EXPECT_TRUE(VolumeLabelHoldsBox(*label, beyond));
    EXPECT_EQ(Grid(*label), (std::vector<double>{11, 9, 12, -6, -4, -4}));
    EXPECT_EQ(label->GetWorkVector().size(), size_t(11 * 9 * 12));
    const double* values = label->GetVolumeValues();
    for (int k = 0; k < 12; ++k)
      for (int j = 0; j < 9; ++j)
        for (int i = 0; i < 11; ++i) {
          const bool wasThere = i >= 2 && k < 9;
          const double v = At(*label, values, i, j, k);
          if (wasThere)
            ASSERT_EQ(v, old[(i - 2) + 9 * (j + 9 * k)]) << i << " " << j << " " << k;
          else
            ASSERT_LT(v, 0) << "new voxels lie outside: " << i << " " << j << " " << k;
        }
    // The mask grew with the volume: material added in the new voxels stays, and the empty new
    // voxels stay empty (a flipped mask, which can only add, adds nothing there).
    double* edited = label->GetVolumeValues();
    for (int k = 0; k < 12; ++k)
      for (int i = 0; i < 11; ++i) {
        if (i < 2 || k >= 9) edited[i + 11 * (4 + 9 * k)] = 5.0;
      }
    label->ApplyVolumeMask();
    const double* masked = label->GetVolumeValues();
    for (int k = 0; k < 12; ++k)
      for (int j = 0; j < 9; ++j)
        for (int i = 0; i < 11; ++i) {
          if (i >= 2 && k < 9) continue;
          if (j == 4)
            ASSERT_EQ(At(*label, masked, i, j, k), 5.0) << i << " " << k;
          else
            ASSERT_LT(At(*label, masked, i, j, k), 0) << i << " " << j << " " << k;
        }
  }
}

TEST(VolumeLabelGrow, BoxesThatCannotBeHeldAreRefused) {
  std::unique_ptr<xVolumeLabel> label = SphereLabel(5, 1.0, 1.5);
  const std::vector<double> old = Values(*label);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double huge = 1e12;
  const double boxes[][6] = {{nan, 0, 0, 0, 0, 0}, {-huge, huge, -1, 1, -1, 1}, {-1e5, 1e5, -1e5, 1e5, -1e5, 1e5}};
  for (const auto& box : boxes) {
    EXPECT_FALSE(GrowVolumeLabelToHold(*label, box));
    EXPECT_EQ(Values(*label), old);
  }
  xVolumeLabel empty("empty", 25, 2);
  const double box[6] = {0, 1, 0, 1, 0, 1};
  EXPECT_FALSE(VolumeLabelHoldsBox(empty, box));
  EXPECT_FALSE(GrowVolumeLabelToHold(empty, box));
}

TEST(VolumeLabelGrow, TheGridUndoSwapsGridValuesAndMask) {
  std::unique_ptr<xVolumeLabel> label = SphereLabel(7, 0.5, 1.0);
  label->ResetVolumeMask(-0.5);
  const std::vector<double> oldGrid = Grid(*label), oldValues = Values(*label);
  const std::vector<double> oldMask(label->GetMaskValues(), label->GetMaskValues() + label->GetVoxelCount());
  xVolumeLabelGridUndo record(label.get());
  const double box[6] = {0, 4, 0, 1, 0, 1};
  ASSERT_TRUE(GrowVolumeLabelToHold(*label, box));
  label->GetVolumeValues()[0] = 42;
  const std::vector<double> newGrid = Grid(*label), newValues = Values(*label);
  ASSERT_NE(newGrid, oldGrid);
  EXPECT_GT(record.GetCost(), 0);
  for (int round = 0; round < 2; ++round) {
    record.Undo();
    EXPECT_EQ(Grid(*label), oldGrid);
    EXPECT_EQ(Values(*label), oldValues);
    EXPECT_EQ(std::vector<double>(label->GetMaskValues(), label->GetMaskValues() + label->GetVoxelCount()), oldMask);
    EXPECT_EQ(label->GetWorkVector().size(), oldValues.size());
    record.Redo();
    EXPECT_EQ(Grid(*label), newGrid);
    EXPECT_EQ(Values(*label), newValues);
  }
}

}  // namespace
