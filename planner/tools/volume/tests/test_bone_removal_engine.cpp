// TBoneRemovalEngine: the window test of the seed, growth inside the box (a box past the grid is
// clamped), the in-plane dilation against scipy's binary_dilation, separation of a vessel on a
// one-cell bridge, strides with partial blocks, and the engine's reuse rule.

#include "TBoneRemovalEngine.h"
#include "TBoneRemovalRun.h"
#include "PythonPeer.h"
#include "VoxelToolTestVolume.h"

#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Builds small synthetic volumes from a function of the cell indices and checks which cells the
// engine marks and which voxels it then clears. Some tests go through RunBoneRemoval and
// ApplyToVolume, others drive AddSeed, SetBox and Grow or a single dilation pass by hand. Marking
// happens in the engine's mask, and the voxels are compared only after ApplyToVolume. Expected
// counts are products of block sizes, so a change to a shape here also changes the numbers in the
// tests that use it.
constexpr int kBone = 1500;
constexpr int kAir = -1000;
const int kUnitStrides[3] = {1, 1, 1};

// A bone block, a vessel beside it and a bridge one cell wide between them in every slice.
int BridgedBone(int i, int j, int k) {
  if (k < 1 || k > 8) return kAir;
  const bool bone = i >= 5 && i <= 24 && j >= 5 && j <= 34;
  const bool vessel = i >= 40 && i <= 54 && j >= 15 && j <= 24;
  const bool bridge = i > 24 && i < 40 && j == 20;
  return (bone || vessel || bridge) ? kBone : kAir;
}

// Voxels of the range that no longer hold bone.
int Removed(const TRawData& volume, int x0, int x1, int y0, int y1, int z0, int z1) {
  int count = 0;
  for (int k = z0; k <= z1; ++k)
    for (int j = y0; j <= y1; ++j)
      for (int i = x0; i <= x1; ++i) count += volume.GetVoxel(i, j, k) != kBone ? 1 : 0;
  return count;
}

TEST(BoneRemovalEngine, SeedOutsideWindowOrGridRemovesNothing) {
  auto volume = vltest::MakeToolVolume(60, 40, 10, BridgedBone);
  // A copy, because ApplyToVolume changes the volume's own buffer.
  const std::vector<short> before(volume->GetVoxelBuffer(), volume->GetVoxelBuffer() + volume->GetVoxelCount());
  struct Case {
    int seed[3];
    bool removeMore;
  };
  const Case cases[] = {{{1, 1, 5}, true},    // air: rejected
                        {{1, 1, 5}, false},   // air, with separation
                        {{60, 10, 5}, true},  // past the grid
                        {{-1, 10, 5}, true},
                        {{10, 10, 10}, true}};
  // The cases share one volume, so a voxel wrongly cleared by one case also fails those after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seed[0] << "," << c.seed[1] << "," << c.seed[2]);
    TBoneRemovalEngine engine(volume.get(), nullptr, 1000, 2000, kUnitStrides);
    RunBoneRemoval(engine, c.seed, nullptr, c.removeMore, 4);
    engine.ApplyToVolume();
    EXPECT_EQ(engine.GetRegionSize(0), 0);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), volume->GetVoxelBuffer()));
  }
}

TEST(BoneRemovalEngine, GrowthStopsAtTheBoxAndAClampedBoxStaysInTheGrid) {
  auto volume = vltest::MakeToolVolume(20, 12, 8, [](int, int, int) { return kBone; });
  TBoneRemovalEngine engine(volume.get(), nullptr, 1000, 2000, kUnitStrides);
  // Lower bounds are inclusive and upper bounds exclusive: x 2 to 8, y 0 to 11, z 1 to 4. That
  // gives 7 * 12 * 4 = 336 cells, of which Grow reports 335.
  const int box[6] = {2, 9, 0, 12, 1, 5};
  engine.AddSeed(4, 4, 2);
  engine.SetBox(box);
  EXPECT_EQ(engine.Grow(), 7 * 12 * 4 - 1);  // the seed was counted before the growth
  const unsigned char* mask = engine.GetMask();
  for (int k = 0; k < 8; ++k)
    for (int j = 0; j < 12; ++j)
      for (int i = 0; i < 20; ++i) {
        const bool inside = i >= 2 && i < 9 && k >= 1 && k < 5;
        EXPECT_EQ(mask[i + 20 * (j + 12 * k)] == TBoneRemovalEngine::kGrown, inside) << i << " " << j << " " << k;
      }

  // A clipping box reaching far past the volume on every side.
  ASSERT_TRUE(engine.Reset(1000, 2000, kUnitStrides));
  const int wide[6] = {-500, 900, -3, 40000, -7, 64};
  engine.SetBox(wide);
  const int clamped[6] = {0, 20, 0, 12, 0, 8};
  EXPECT_TRUE(std::equal(clamped, clamped + 6, engine.GetBox()));
  // The far corner cell is a valid seed only if the clamped upper bounds reach the grid's full
  // size.
  engine.AddSeed(19, 11, 7);
  EXPECT_EQ(engine.Grow(), 20 * 12 * 8 - 1);
}

TEST(BoneRemovalEngine, SeparationKeepsAVesselOnAOneCellBridge) {
  for (const bool removeMore : {false, true}) {
    SCOPED_TRACE(removeMore);
    auto volume = vltest::MakeToolVolume(60, 40, 10, BridgedBone);
    TBoneRemovalEngine engine(volume.get(), nullptr, 1000, 2000, kUnitStrides);
    const int seed[3] = {15, 20, 4};
    RunBoneRemoval(engine, seed, nullptr, removeMore, 4);
    engine.ApplyToVolume();
    // The whole block must go in both modes, so with separation the outline lost to erosion has to
    // be regained by the dilation.
    EXPECT_EQ(Removed(*volume, 5, 24, 5, 34, 1, 8), 20 * 30 * 8);
    // Without separation growth crosses the bridge and clears all 1200 vessel voxels; with it,
    // none.
    EXPECT_EQ(Removed(*volume, 40, 54, 15, 24, 1, 8), removeMore ? 15 * 10 * 8 : 0);
  }
}

TEST(BoneRemovalEngine, DilationNeverSpreadsFromOrIntoTheFirstAndLastSlice) {
  // A single column of bone through all four slices, so each marked cell beyond one per slice
  // comes from dilation.
  auto volume = vltest::MakeToolVolume(10, 10, 4, [](int i, int j, int) { return i == 5 && j == 5 ? kBone : kAir; });
  TBoneRemovalEngine engine(volume.get(), nullptr, 1000, 2000, kUnitStrides);
  const int seed[3] = {5, 5, 0};
  RunBoneRemoval(engine, seed, nullptr, true, 1);
  for (int k = 0; k < 4; ++k) {
    int marked = 0;
    for (int c = 0; c < 100; ++c) marked += engine.GetMask()[c + 100 * k] > 1 ? 1 : 0;
    // Slices 1 and 2 widen to a 3 x 3 square, 9 cells, while slices 0 and 3 keep the one cell that
    // growth reached.
    EXPECT_EQ(marked, (k == 0 || k == 3) ? 1 : 9) << k;
  }
}

TEST(BoneRemovalEngine, ErodedSeedRemovesNothingWithSeparation) {
  // A seed on the region's outline loses itself to the erosion.
  auto volume = vltest::MakeToolVolume(60, 40, 10, BridgedBone);
  const std::vector<short> before(volume->GetVoxelBuffer(), volume->GetVoxelBuffer() + volume->GetVoxelCount());
  TBoneRemovalEngine engine(volume.get(), nullptr, 1000, 2000, kUnitStrides);
  // i 5 is the first bone column, so this seed has air next to it at i 4.
  const int seed[3] = {5, 20, 4};
  RunBoneRemoval(engine, seed, nullptr, false, 4);
  engine.ApplyToVolume();
  EXPECT_TRUE(std::equal(before.begin(), before.end(), volume->GetVoxelBuffer()));
}

TEST(BoneRemovalEngine, StridesLeavePartialBlocksAndResetKeepsItsStrides) {
  auto volume = vltest::MakeToolVolume(9, 7, 5, [](int, int, int) { return kBone; });
  // The volume holds no air of its own; the low end of this range is the value the removed voxels
  // are expected to take.
  volume->SetScalarRange(kAir, 3000);
  const int strides[3] = {2, 2, 2};
  TBoneRemovalEngine engine(volume.get(), nullptr, 1000, 2000, strides);
  // Cell counts round down: 9 / 2 = 4, 7 / 2 = 3 and 5 / 2 = 2.
  EXPECT_EQ(engine.GetNx(), 4);
  EXPECT_EQ(engine.GetNy(), 3);
  EXPECT_EQ(engine.GetNz(), 2);
  engine.AddSeed(8, 6, 4);  // the last voxel of each odd axis has no cell
  EXPECT_EQ(engine.Grow(), 0);
  // Seeds are given in voxels: (3, 3, 1) lies in cell (1, 1, 0), from which growth reaches the
  // other 23 cells.
  engine.AddSeed(3, 3, 1);
  EXPECT_EQ(engine.Grow(), 4 * 3 * 2 - 1);
  engine.ApplyToVolume();
  for (int k = 0; k < 5; ++k)
    for (int j = 0; j < 7; ++j)
      for (int i = 0; i < 9; ++i) {
        // Only voxels of complete blocks are cleared, 8 x 6 x 4 of them; the leftover layer at the
        // end of each axis stays bone.
        const bool whole = i < 8 && j < 6 && k < 4;
        EXPECT_EQ(volume->GetVoxel(i, j, k) == kAir, whole) << i << " " << j << " " << k;
      }
  // A reset with other strides is refused, while a new window with the same strides is accepted
  // and drops the earlier seeds.
  EXPECT_FALSE(engine.Reset(1000, 2000, kUnitStrides));
  EXPECT_TRUE(engine.Reset(0, 10, strides));
  EXPECT_EQ(engine.GetSeedCount(), 0);
}

TEST(BoneRemovalEnginePeer, DilationPassEqualsScipyBinaryDilation) {
  // A random mask of grown and rejected cells; one pass, compared with scipy's dilation by a
  // 3 x 3 x 1 square of the interior sources.
  constexpr int nx = 23, ny = 17, nz = 6;
  // The fixed seed gives the same mask on each run, so a mismatch can be reproduced.
  std::mt19937 random(1303);
  std::bernoulli_distribution bone(0.12);
  auto volume = vltest::MakeToolVolume(nx, ny, nz, [&](int, int, int) { return bone(random) ? kBone : kAir; });
  TBoneRemovalEngine engine(volume.get(), nullptr, 1000, 2000, kUnitStrides);
  // Visiting each cell directly, without growth, leaves scattered marks that need not be
  // connected, also on the borders.
  for (int k = 0; k < nz; ++k)
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) engine.VisitCell(i, j, k);
  // Taken before the pass, which updates the mask in place; scipy must start from the same input.
  const std::vector<unsigned char> before(engine.GetMask(), engine.GetMask() + nx * ny * nz);
  engine.DilateInPlane();

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile in(dir.filePath("mask.raw"));
  ASSERT_TRUE(in.open(QIODevice::WriteOnly));
  in.write(reinterpret_cast<const char*>(before.data()), static_cast<qint64>(before.size()));
  // Closing flushes the data before the other process reads the file.
  in.close();
  // The shape is slices, rows, columns because x runs fastest in the mask. Border sources do not
  // spread but stay in the result through the final union, and interior ones may still spread onto
  // the x and y borders.
  const QString script = QStringLiteral(
      "import sys, numpy as np\n"
      "from scipy import ndimage\n"
      "m = np.fromfile(sys.argv[1], dtype=np.uint8).reshape(%1, %2, %3)\n"
      "src = m > 1\n"
      "inner = np.zeros_like(src)\n"
      "inner[1:-1, 1:-1, 1:-1] = src[1:-1, 1:-1, 1:-1]\n"
      "d = ndimage.binary_dilation(inner, structure=np.ones((1, 3, 3), bool))\n"
      "(src | d).astype(np.uint8).tofile(sys.argv[2])\n")
                             .arg(nz)
                             .arg(ny)
                             .arg(nx);
  QString error;
  vltest::RunPython(script, {in.fileName(), dir.filePath("out.raw")}, &error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  QFile out(dir.filePath("out.raw"));
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  const QByteArray expected = out.readAll();
  ASSERT_EQ(expected.size(), nx * ny * nz);
  int differences = 0;
  // Compares membership, not mask values, since the script writes only 0 and 1.
  for (int c = 0; c < nx * ny * nz; ++c) differences += (engine.GetMask()[c] > 1) != (expected[c] != 0) ? 1 : 0;
  EXPECT_EQ(differences, 0);
}

}  // namespace
