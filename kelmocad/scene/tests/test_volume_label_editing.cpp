// The voxel edits of the volume label: the brush and its box, the partial surface, collapsing
// triangles, impressions, pin channels and supports, and the GPU edit on the processor.
#include "VolumeLabelFixtures.h"
#include "xVolumeLabel.h"

#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using volumefixtures::FillRandom;
using volumefixtures::SphereLabel;
using volumefixtures::Values;

namespace {

struct Box {
  int lo[3], hi[3];  // inclusive
  bool Holds(int i, int j, int k) const {
    return i >= lo[0] && i <= hi[0] && j >= lo[1] && j <= hi[1] && k >= lo[2] && k <= hi[2];
  }
};

// Every voxel outside the box keeps its value bit for bit.
void ExpectUnchangedOutside(const xVolumeLabel& label, const std::vector<double>& before, const Box& box) {
  int dims[3];
  label.GetDimensions(dims);
  const double* values = label.GetVolumeValues();
  int changedOutside = 0;
  for (int k = 0; k < dims[2]; ++k)
    for (int j = 0; j < dims[1]; ++j)
      for (int i = 0; i < dims[0]; ++i) {
        const size_t at = size_t(i + dims[0] * (j + dims[1] * k));
        if (!box.Holds(i, j, k) && std::memcmp(&values[at], &before[at], sizeof(double)) != 0) ++changedOutside;
      }
  EXPECT_EQ(changedOutside, 0);
}

Box BrushBoxOf(const xVolumeLabel& label) {
  const auto& b = label.GetBrushBox();
  return Box{{b[0], b[2], b[4]}, {b[1], b[3], b[5]}};
}

}  // namespace

// Mode 0 with t = 1 at the centre replaces the centre by (6c + N) / 12.
TEST(VolumeLabelBrush, SmoothingWeightsTheCentreSix) {
  auto label = SphereLabel(21, 1.0, 5.0);
  FillRandom(*label, 7);
  const std::vector<double> before = Values(*label);
  const double centre[3] = {0, 0, 0};  // voxel (10, 10, 10)
  EXPECT_EQ(label->Brush(centre, 3.0, 1, 0), 1);
  const int at = 10 + 21 * (10 + 21 * 10);
  const double n = before[at - 1] + before[at + 1] + before[at - 21] + before[at + 21] + before[at - 441] +
                   before[at + 441];
  EXPECT_NEAR(label->GetVolumeValues()[at], (6 * before[at] + n) / 12, 1e-12);
  ExpectUnchangedOutside(*label, before, BrushBoxOf(*label));
}

TEST(VolumeLabelBrush, ModesAndBadInput) {
  auto label = SphereLabel(21, 1.0, 5.0);
  FillRandom(*label, 3);
  const std::vector<double> before = Values(*label);
  const double outside[3] = {100, 0, 0}, centre[3] = {0, 0, 0};
  EXPECT_EQ(label->Brush(outside, 2.0, 3, 0), 0);
  EXPECT_EQ(label->Brush(centre, 0.0, 3, 0), 0);
  EXPECT_EQ(label->Brush(centre, -1.0, 3, 1), 0);
  EXPECT_EQ(Values(*label), before) << "no change for a point outside or a radius that is not positive";

  EXPECT_EQ(label->Brush(centre, 2.0, 3, 3), 6) << "mode 3 runs twice the passes";
  ExpectUnchangedOutside(*label, before, BrushBoxOf(*label));

  // Grow never lowers a value, shrink never raises one.
  for (int mode : {1, 2}) {
    const std::vector<double> start = Values(*label);
    label->Brush(centre, 3.0, 2, mode);
    const double* values = label->GetVolumeValues();
    for (size_t i = 0; i < start.size(); ++i) {
      if (mode == 1) {
        ASSERT_GE(values[i], start[i]);
      } else {
        ASSERT_LE(values[i], start[i]);
      }
    }
  }

  // Mode 4 only computes the box.
  const std::vector<double> start = Values(*label);
  label->ComputeBrushBox(centre, 2.0, 1);
  EXPECT_EQ(Values(*label), start);
  EXPECT_EQ(label->GetBrushBox()[0], 10 - 2 - 5);
  EXPECT_DOUBLE_EQ(label->GetBrushBounds()[0], -10.0 + 3);
}

// The passes are the smallest whole number not below the strength (twice it when filling), and
// whatever the passes, growing and filling never lower a voxel and shrinking never raises one.
TEST(VolumeLabelBrush, PassesFollowTheStrengthAndKeepTheirDirection) {
  auto label = SphereLabel(21, 1.0, 5.0);
  FillRandom(*label, 11);
  const double centre[3] = {0.3, -0.4, 0.2};
  struct Case {
    double strength;
    int mode, passes;
  };
  const Case cases[] = {{0.2, 0, 1}, {1.0, 1, 1}, {1.5, 2, 2}, {20.0, 1, 20}, {1.5, 3, 3}, {8.0, 3, 16}, {0.0, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "strength " << c.strength << " mode " << c.mode);
    const std::vector<double> start = Values(*label);
    EXPECT_EQ(label->Brush(centre, 3.0, c.strength, c.mode), c.passes);
    const double* values = label->GetVolumeValues();
    size_t wrong = 0;
    for (size_t i = 0; i < start.size(); ++i)
      wrong += (c.mode == 2 && values[i] > start[i]) || ((c.mode == 1 || c.mode == 3) && values[i] < start[i]);
    EXPECT_EQ(wrong, 0u);
  }
}

TEST(VolumeLabelBrush, SpheresAddAndCarve) {
  auto label = SphereLabel(31, 0.25, -1.0);  // all outside
  label->SetObtainedByThreshold(true);
  const std::vector<double> before = Values(*label);
  const double centre[3] = {0, 0, 0};
  EXPECT_EQ(label->Brush(centre, 1.0, 1, 5), 0);
  EXPECT_GE(label->GetVolumeValues()[15 + 31 * (15 + 31 * 15)], 100.0);
  ExpectUnchangedOutside(*label, before, BrushBoxOf(*label));

  label->SetObtainedByThreshold(false);
  label->Brush(centre, 0.5, 1, 6);
  EXPECT_LT(label->GetVolumeValues()[15 + 31 * (15 + 31 * 15)], 0.0) << "the carve empties the centre";
}

TEST(VolumeLabelBrush, BrushVoxelBoxIsClampedAndFailsOutside) {
  auto label = SphereLabel(11, 1.0, 2.0);
  int box[6];
  const double nearCorner[3] = {-4.6, -5, 0};
  ASSERT_TRUE(label->GetBrushVoxelBox(nearCorner, 1.5, box));
  EXPECT_EQ(box[0], 0);
  EXPECT_EQ(box[1], 2);
  EXPECT_EQ(box[4], 3);
  EXPECT_EQ(box[5], 7);
  const double away[3] = {0, 0, 30};
  EXPECT_FALSE(label->GetBrushVoxelBox(away, 1.5, box));
}

// The partial surface covers only the box; the label's own surface stays.
TEST(VolumeLabelSurface, PartialUpdateAndCollapse) {
  auto label = SphereLabel(25, 0.5, 4.0);
  label->UpdatePipeline();
  const vtkIdType whole = label->GetMesh()->GetNumberOfPoints();
  auto piece = vtkSmartPointer<vtkPolyData>::New();
  const int box[6] = {12, 24, 0, 24, 0, 24};  // x >= 0
  label->UpdateSurfaceInBox(piece, box);
  ASSERT_GT(piece->GetNumberOfPoints(), 0);
  EXPECT_LT(piece->GetNumberOfPoints(), whole);
  EXPECT_GE(piece->GetBounds()[0], -1e-9);
  EXPECT_EQ(label->GetMesh()->GetNumberOfPoints(), whole);

  const vtkIdType cells = label->GetMesh()->GetNumberOfCells();
  const double outside[6] = {100, 101, 100, 101, 100, 101};
  label->CollapseTrianglesInsideBounds(outside);
  vtkIdType degenerate = 0;
  auto countDegenerate = [&] {
    degenerate = 0;
    for (vtkIdType c = 0; c < cells; ++c) {
      vtkIdType n;
      const vtkIdType* ids;
      label->GetMesh()->GetCellPoints(c, n, ids);
      degenerate += ids[0] == ids[1] && ids[1] == ids[2];
    }
  };
  countDegenerate();
  EXPECT_EQ(degenerate, 0);
  const double all[6] = {-10, 10, -10, 10, -10, 10};
  label->CollapseTrianglesInsideBounds(all);
  countDegenerate();
  EXPECT_EQ(degenerate, cells);
}

// ---------------------------------------------------------------------------- impressions

namespace {

// Carved voxels (value below 0 that were above) along the line through the centre on an axis.
int CarvedAlong(const xVolumeLabel& label, const std::vector<double>& before, int axis) {
  int dims[3];
  label.GetDimensions(dims);
  const int c = dims[0] / 2;
  int carved = 0;
  for (int s = 0; s < dims[axis]; ++s) {
    int at[3] = {c, c, c};
    at[axis] = s;
    const size_t i = size_t(at[0] + dims[0] * (at[1] + dims[1] * at[2]));
    carved += before[i] > 0 && label.GetVolumeValues()[i] < 0;
  }
  return carved;
}

}  // namespace

TEST(VolumeLabelImpress, CarvesTheToolCylinderOnly) {
  auto label = SphereLabel(41, 0.25, 10.0);  // all material
  const std::vector<double> before = Values(*label);
  auto tool = vtkSmartPointer<vtkTransform>::New();  // axis z, side x, at the centre

  // A radius below twice the largest spacing (0.5), or a height below four times it, is too small.
  label->Impress(tool, 0.49, 3.0, false, false);
  label->Impress(tool, 2.0, 0.99, false, false);
  EXPECT_EQ(Values(*label), before);

  label->Impress(tool, 2.0, 3.0, false, false);
  // a' = 1.5, b' = 2: carved within 1.5 across and 1 along the axis.
  EXPECT_EQ(CarvedAlong(*label, before, 0), 11);
  EXPECT_EQ(CarvedAlong(*label, before, 2), 7);
  // Outside the box of half-size H around the centre nothing changed.
  const double h = std::sqrt(1.0 + 1.5 * 1.5) + 0.75 + 1.0;
  const int reach = int(std::lround(h / 0.25));
  ExpectUnchangedOutside(*label, before, Box{{20 - reach, 20 - reach, 20 - reach}, {20 + reach, 20 + reach, 20 + reach}});
}

// A centre above the grid (a pin's origin over the surface) still cuts the part that reaches in.
TEST(VolumeLabelImpress, CentreOutsideTheGridCutsWhatReachesIn) {
  auto label = SphereLabel(41, 0.25, 10.0);  // all material, the grid ends at z = 5
  const std::vector<double> before = Values(*label);
  auto tool = vtkSmartPointer<vtkTransform>::New();
  tool->Translate(0, 0, 6.0);
  label->Impress(tool, 1.5, 6.0, false, false);  // h' = 5: down to z = 3.5
  const int top = 20 + 41 * (20 + 41 * 40), below = 20 + 41 * (20 + 41 * 28);  // z = 5, z = 2
  EXPECT_LT(label->GetVolumeValues()[top - 41 * 41 * 3], 0);  // z = 4.25, kept by the 3-voxel rim
  EXPECT_EQ(label->GetVolumeValues()[below], before[size_t(below)]);
  EXPECT_EQ(label->GetVolumeValues()[top], before[size_t(top)]);
}

TEST(VolumeLabelImpress, EllipticIsTwiceAsWideAlongTheToolX) {
  auto label = SphereLabel(41, 0.25, 10.0);
  const std::vector<double> before = Values(*label);
  auto tool = vtkSmartPointer<vtkTransform>::New();
  label->Impress(tool, 2.5, 3.0, true, false);  // a' = 2
  const int alongX = CarvedAlong(*label, before, 0), acrossX = CarvedAlong(*label, before, 1);
  EXPECT_EQ(alongX, 15);  // |x| < 2
  EXPECT_EQ(acrossX, 7);  // |y| < 1
}

TEST(VolumeLabelImpress, SmoothImpressionStaysInItsBox) {
  auto label = SphereLabel(41, 0.25, 1.0);
  const std::vector<double> before = Values(*label);
  auto tool = vtkSmartPointer<vtkTransform>::New();
  tool->Translate(0, 0, 1.0);
  label->Impress(tool, 1.5, 2.0, false, true);
  EXPECT_NE(Values(*label), before);
  const double h = std::sqrt(0.25 + 1.0) + 0.75 + 1.0;
  const int reach = int(std::lround(h / 0.25)) + 2;  // the smoothing reaches one dilation further
  ExpectUnchangedOutside(*label, before, Box{{20 - reach, 20 - reach, 24 - reach}, {20 + reach, 20 + reach, 24 + reach}});
}

// ---------------------------------------------------------------------------- pins

TEST(VolumeLabelPins, ChannelCarvedAndSupportNeedsTheMask) {
  auto label = SphereLabel(41, 0.25, 3.0);
  const std::vector<double> before = Values(*label);
  const double top[3] = {0, 0, 3}, down[3] = {0, 0, 1};  // the channel runs against D
  label->ApplyPinShape(top, down, 1.0, 4.0, false, true, 0);
  const double* values = label->GetVolumeValues();
  EXPECT_LT(values[20 + 41 * (20 + 41 * 20)], 0) << "the centre lies on the channel";
  EXPECT_GT(values[30 + 41 * (20 + 41 * 20)], 0) << "2.5 beside the axis stays";
  // Nothing beyond the channel's reach (2.25 from the axis) and its two-voxel dilation changed.
  ExpectUnchangedOutside(*label, before, Box{{8, 8, 0}, {32, 32, 40}});

  // A support in mode 0 on a label without mask values of 2 x maxSp or more adds nothing.
  auto empty = SphereLabel(41, 0.25, -1.0);
  empty->ResetVolumeMask(0.0);  // mask = value < 0 everywhere
  const std::vector<double> start = Values(*empty);
  const double base[3] = {0, 0, -2};
  empty->ApplyPinShape(base, down, 1.0, 4.0, true, false, 0);
  EXPECT_EQ(Values(*empty), start);
  // With the mask open along the way the support is added.
  for (vtkIdType i = 0; i < empty->GetVoxelCount(); ++i) empty->GetMaskValues()[i] = 10.0;
  empty->ApplyPinShape(base, down, 1.0, 4.0, true, false, 0);
  EXPECT_GT(empty->GetVolumeValues()[20 + 41 * (20 + 41 * 20)], 0);
}

// The work values are the volume after a snapshot and all zero again once resized: new memory,
// never what the previous snapshot left in it.
TEST(VolumeLabelWork, SnapshotCopiesAndResizeClears) {
  auto label = SphereLabel(21, 1.0, 5.0);
  FillRandom(*label, 3);
  const std::vector<double> values = Values(*label);
  label->SnapshotVolume();
  const auto& work = label->GetWorkVector();
  EXPECT_EQ(std::vector<double>(work.begin(), work.end()), values);
  label->ResizeWorkVector();
  const auto& cleared = label->GetWorkVector();
  ASSERT_EQ(cleared.size(), values.size());
  EXPECT_EQ(std::count(cleared.begin(), cleared.end(), 0.0), std::ptrdiff_t(values.size()));
}

// Every edit and query of a label without a volume does nothing and says so where it answers.
TEST(VolumeLabelEmpty, EditsAndQueriesDoNothing) {
  xVolumeLabel empty("none", 25, 2);
  const double p[3] = {0, 0, 0}, d[3] = {0, 0, 1};
  int box[6];
  EXPECT_FALSE(empty.GetBrushVoxelBox(p, 1.0, box));
  for (int mode = 0; mode <= 6; ++mode) EXPECT_EQ(empty.Brush(p, 1.0, 2, mode), 0);
  auto tool = vtkSmartPointer<vtkTransform>::New();
  empty.Impress(tool, 2.0, 3.0, true, true);
  empty.ApplyPinShape(p, d, 1.0, 4.0, true, true, 0);
  empty.ApplyPinShape(p, d, 1.0, 4.0, true, false, 0);
  auto out = vtkSmartPointer<vtkPolyData>::New();
  const int whole[6] = {0, 10, 0, 10, 0, 10};
  empty.UpdateSurfaceInBox(out, whole);
  EXPECT_EQ(out->GetNumberOfPoints(), 0);
  empty.ExtractSection(out, p, d);
  EXPECT_EQ(out->GetNumberOfPoints(), 0);
  double value = 0, normal[3];
  EXPECT_FALSE(empty.SampleAt(p, value));
  EXPECT_LT(empty.GetNormalAt(p, normal, true), 0);
  empty.ResetVolumeMask(0.0);
  empty.ApplyVolumeMask();
  empty.SnapshotVolume();
  empty.UpdatePipeline();
  empty.UpdateThickness();
  EXPECT_EQ(empty.GetVoxelCount(), 0);
  EXPECT_EQ(empty.GetMesh()->GetNumberOfPoints(), 0);
  EXPECT_TRUE(empty.GetWorkVector().empty());
}
