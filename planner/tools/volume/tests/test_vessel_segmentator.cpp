// The path tracking engine: the heap's tie rules, arrival times under uniform cost (the L1
// distance), the tissue-window march (reached, stopped, seed = target, the out-of-window cell at
// exactly the limit), cells outside the grid refused, the absent grid, the trace-back's steps and
// its 2000-point limit, the distance map against scipy, and a centreline through a curved tube.

#include "TFastMarchingGrid.h"
#include "TMarchingHeap.h"
#include "TVesselSegmentator.h"
#include "PythonPeer.h"
#include "VoxelToolTestVolume.h"

#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

constexpr int kTissue = 500;
constexpr int kOther = -800;

TEST(MarchingHeap, EqualKeysRiseOnPushAndTheRightChildWinsOnPop) {
  TFastMarchingGrid grid(8, 1, 1, 1, 1, 0, 0, nullptr);
  TMarchingHeap heap(grid, 2);
  heap.Push({1.0f, 0, 0, 0});
  heap.Push({1.0f, 1, 0, 0});  // equal to its parent: rises above it
  EXPECT_EQ(heap.At(0).x, 1);
  EXPECT_EQ(grid.Cell(1, 0, 0).heapIndex, 0);
  EXPECT_EQ(grid.Cell(0, 0, 0).heapIndex, 1);
  heap.Push({1.0f, 2, 0, 0});  // grows past the first capacity
  EXPECT_EQ(heap.Capacity(), 4);
  EXPECT_EQ(heap.At(0).x, 2);
  // Popping the root 2 moves the last entry (1) to the root, where it sinks below its equal
  // child 0.
  HeapEntry top;
  ASSERT_TRUE(heap.PopMin(top));
  EXPECT_EQ(top.x, 2);
  EXPECT_EQ(heap.At(0).x, 0);
  std::vector<int> order;
  while (heap.PopMin(top)) order.push_back(top.x);
  EXPECT_EQ(order, (std::vector<int>{0, 1}));

  // Keys come out in order.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> key(0.0f, 100.0f);
  TFastMarchingGrid wide(200, 1, 1, 1, 1, 0, 0, nullptr);
  TMarchingHeap sorted(wide, 3);
  for (std::uint16_t x = 0; x < 200; ++x) sorted.Push({key(random), x, 0, 0});
  float previous = -1.0f;
  while (sorted.PopMin(top)) {
    EXPECT_GE(top.key, previous);
    previous = top.key;
  }
}

TEST(FastMarchingGrid, UniformCostGivesTheL1Distance) {
  TFastMarchingGrid grid(9, 7, 6, 1, 1, 0, 0, nullptr);
  grid.SetMode(CostMode::Uniform);
  grid.AddSeed(3, 2, 4);
  EXPECT_EQ(grid.March(), TFastMarchingGrid::kExhausted);
  EXPECT_FALSE(grid.HasHeap());
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 7; ++y)
      for (int z = 0; z < 6; ++z) {
        EXPECT_EQ(grid.Cell(x, y, z).time, std::abs(x - 3) + std::abs(y - 2) + std::abs(z - 4));
        EXPECT_EQ(grid.Cell(x, y, z).state, CellState::Known);
      }
  EXPECT_EQ(grid.GetAcceptedCount(), 9 * 7 * 6 - 1);
}

TEST(FastMarchingGrid, TraceBackStepsAndStopsAt2000Points) {
  // A straight row of 40 cells: from the end, the second point 2 moves away, then every 3.
  TFastMarchingGrid row(40, 1, 1, 1, 1, 0, 0, nullptr);
  row.SetMode(CostMode::Uniform);
  row.AddSeed(0, 0, 0);
  row.SetTarget(39, 0, 0);
  EXPECT_EQ(row.March(), TFastMarchingGrid::kTargetReached);
  std::vector<int> xs(2000), ys(2000), zs(2000);
  int count = 0;
  row.TraceBack(xs.data(), ys.data(), zs.data(), count, 3);
  ASSERT_EQ(count, 14);
  EXPECT_EQ(xs[0], 39);
  EXPECT_EQ(xs[1], 37);
  for (int i = 2; i < count; ++i) EXPECT_EQ(xs[i - 1] - xs[i], 3);
  EXPECT_EQ(xs[count - 1], 1);  // the seed is left out: no multiple of 3 falls on it

  vltest::MessageRecorder messages;
  TFastMarchingGrid line(7000, 1, 1, 1, 1, 0, 0, nullptr);
  line.SetMode(CostMode::Uniform);
  line.AddSeed(0, 0, 0);
  line.SetTarget(6999, 0, 0);
  ASSERT_EQ(line.March(), TFastMarchingGrid::kTargetReached);
  line.TraceBack(xs.data(), ys.data(), zs.data(), count, 3);
  EXPECT_EQ(count, 2000);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_TRUE(messages.Messages()[0].text.contains("Not Enough memory - Centerline too long."));
}

// A straight canal along x at y = 5, z = 3 from x = 2 to x = 27, in a block of other tissue.
int Canal(int i, int j, int k) { return (j == 5 && k == 3 && i >= 2 && i <= 27) ? kTissue : kOther; }

TEST(VesselSegmentator, MarchesAlongTheWindowAndStopsAtItsLimit) {
  auto volume = vltest::MakeToolVolume(30, 11, 7, Canal);
  {
    TVesselSegmentator engine(volume.get(), 1, 1, 0, 1000);
    ASSERT_TRUE(engine.SetSeed(2, 5, 3));
    const double end[3] = {27.4, 5.0, 3.9};
    ASSERT_TRUE(engine.SetTarget(end));
    EXPECT_EQ(engine.ExecuteMarch(2), 1);
    ASSERT_GE(engine.pathCount, 2);
    EXPECT_EQ(engine.pathX[engine.pathCount - 1], 27);
    for (int i = 0; i < engine.pathCount; ++i) {
      EXPECT_EQ(engine.pathY[i], 5);
      EXPECT_EQ(engine.pathZ[i], 3);
    }
  }
  struct Case {
    const char* name;
    double end[3];
  };
  const Case cases[] = {{"disconnected", {27.0, 9.0, 3.0}}, {"start is end", {2.0, 5.0, 3.0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TVesselSegmentator engine(volume.get(), 1, 1, 0, 1000);
    ASSERT_TRUE(engine.SetSeed(2, 5, 3));
    ASSERT_TRUE(engine.SetTarget(c.end));
    EXPECT_EQ(engine.ExecuteMarch(2), 2);
    // Once the canal is used up, the out-of-window cells beside it are accepted at exactly the
    // limit; the cells only reachable through them are not.
    TFastMarchingGrid* grid = engine.GetMainGrid();
    EXPECT_EQ(grid->Cell(2, 4, 3).time, 10000.0f);
    EXPECT_EQ(grid->Cell(2, 4, 3).state, CellState::Known);
    EXPECT_NE(grid->Cell(2, 3, 3).state, CellState::Known);
  }
}

TEST(VesselSegmentator, RefusesCellsOutsideTheGridAndAnAbsentGrid) {
  auto volume = vltest::MakeToolVolume(31, 11, 7, Canal);
  TVesselSegmentator engine(volume.get(), 2, 1, 0, 1000);  // 15 cells: voxel 30 has none
  EXPECT_FALSE(engine.SetSeed(30, 5, 3));
  EXPECT_FALSE(engine.SetSeed(-1, 5, 3));
  const double past[3] = {30.0, 5.0, 3.0};
  EXPECT_FALSE(engine.SetTarget(past));
  EXPECT_EQ(engine.ExecuteMarch(2), 0);
  EXPECT_FALSE(engine.marched);

  // A grid whose cells cannot carry 16-bit coordinates is never built.
  vltest::MessageRecorder messages;
  auto wide = vltest::MakeToolVolume(70000, 1, 1, [](int, int, int) { return 0; });
  TVesselSegmentator none(wide.get(), 1, 1, 0, 1000);
  EXPECT_FALSE(none.HasMainGrid());
  EXPECT_FALSE(none.SetSeed(0, 0, 0));
  EXPECT_EQ(none.ExecuteMarch(2), -1);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, "Select a seedpoint!");
  none.CalculateVesselCenterline();
  ASSERT_EQ(messages.Messages().size(), 2u);
  EXPECT_EQ(messages.Messages()[1].text, "Cannot create centerline! No initial marching!");
}

TEST(VesselSegmentatorPeer, WallDistanceEqualsScipyTaxicabTransform) {
  // Known cells: a random blob; Trial: its outside face neighbours; Far: the rest.
  constexpr int bx = 26, by = 21, bz = 15;
  std::vector<unsigned char> inside(bx * by * bz, 0);
  std::mt19937 random(99);
  std::uniform_real_distribution<double> wobble(0.8, 1.2);
  const double r = 6.0 * wobble(random);
  for (int z = 1; z < bz - 1; ++z)
    for (int y = 1; y < by - 1; ++y)
      for (int x = 1; x < bx - 1; ++x) {
        const double dx = (x - 12.5) / 1.6, dy = y - 10.0, dz = z - 7.0;
        inside[x + bx * (y + by * z)] = (dx * dx + dy * dy + dz * dz < r * r * wobble(random)) ? 1 : 0;
      }
  std::vector<unsigned char> states(inside.size(), static_cast<unsigned char>(CellState::Far));
  for (int z = 0; z < bz; ++z)
    for (int y = 0; y < by; ++y)
      for (int x = 0; x < bx; ++x) {
        const int i = x + bx * (y + by * z);
        if (inside[i]) {
          states[i] = static_cast<unsigned char>(CellState::Known);
          continue;
        }
        const int n[6][3] = {{x - 1, y, z}, {x + 1, y, z}, {x, y - 1, z}, {x, y + 1, z}, {x, y, z - 1}, {x, y, z + 1}};
        for (const auto& p : n) {
          if (p[0] < 0 || p[1] < 0 || p[2] < 0 || p[0] >= bx || p[1] >= by || p[2] >= bz) continue;
          if (inside[p[0] + bx * (p[1] + by * p[2])]) states[i] = static_cast<unsigned char>(CellState::Trial);
        }
      }
  TFastMarchingGrid grid(bx, by, bz, 1, 1, 0, 0, nullptr);
  TVesselSegmentator::MarchWallDistance(grid, states);

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile in(dir.filePath("inside.raw"));
  ASSERT_TRUE(in.open(QIODevice::WriteOnly));
  in.write(reinterpret_cast<const char*>(inside.data()), static_cast<qint64>(inside.size()));
  in.close();
  const QString script = QStringLiteral(
      "import sys, numpy as np\n"
      "from scipy import ndimage\n"
      "m = np.fromfile(sys.argv[1], dtype=np.uint8).reshape(%1, %2, %3)\n"
      "ndimage.distance_transform_cdt(m, metric='taxicab').astype(np.int32).tofile(sys.argv[2])\n")
                             .arg(bz)
                             .arg(by)
                             .arg(bx);
  QString error;
  vltest::RunPython(script, {in.fileName(), dir.filePath("out.raw")}, &error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  QFile out(dir.filePath("out.raw"));
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  const QByteArray bytes = out.readAll();
  ASSERT_EQ(bytes.size(), static_cast<int>(inside.size() * sizeof(std::int32_t)));
  const auto* expected = reinterpret_cast<const std::int32_t*>(bytes.constData());
  int compared = 0;
  for (int z = 0; z < bz; ++z)
    for (int y = 0; y < by; ++y)
      for (int x = 0; x < bx; ++x) {
        const int i = x + bx * (y + by * z);
        if (!inside[i]) continue;
        ASSERT_LE(expected[i], 100);
        EXPECT_EQ(grid.Cell(x, y, z).time, float(expected[i])) << x << " " << y << " " << z;
        ++compared;
      }
  EXPECT_GT(compared, 300);
}

// Distance of p to the arc x = 40 + 22 cos t, y = 20 + 22 sin t, z = 24 (t in [0, pi]).
double DistanceToArc(double x, double y, double z) {
  const double radial = std::hypot(x - 40.0, y - 20.0) - 22.0;
  return std::hypot(radial, z - 24.0);
}

TEST(VesselSegmentator, CenterlineOfACurvedTubeStaysOnItsAxis) {
  vltest::MessageRecorder messages;
  // A half ring of radius 22 around (40, 20), tube radius 4, far enough from every face for the
  // local radius to be measured.
  auto volume = vltest::MakeToolVolume(80, 60, 48, [](int i, int j, int k) {
    const bool half = j >= 20;
    return (half && DistanceToArc(i, j, k) <= 4.0) ? kTissue : kOther;
  });
  TVesselSegmentator engine(volume.get(), 1, 1, 0, 1000);
  ASSERT_TRUE(engine.SetSeed(62, 21, 24));
  const double end[3] = {18.0, 21.0, 24.0};
  ASSERT_TRUE(engine.SetTarget(end));
  ASSERT_EQ(engine.ExecuteMarch(2), 1);
  engine.ComputeMarchedBox();
  engine.CalculateVesselCenterline();
  ASSERT_GE(engine.pathCount, 4);
  // Whole voxels: one voxel from the axis is a step to a neighbour, diagonals in the plane
  // included.
  const double oneVoxel = std::sqrt(2.0) + 1e-9;
  for (int i = 0; i < engine.pathCount; ++i) {
    EXPECT_LE(DistanceToArc(engine.pathX[i], engine.pathY[i], engine.pathZ[i]), oneVoxel)
        << i << ": " << engine.pathX[i] << " " << engine.pathY[i] << " " << engine.pathZ[i];
  }
  // From the start side to the end side.
  EXPECT_GT(engine.pathX[0], 50);
  EXPECT_LT(engine.pathX[engine.pathCount - 1], 30);
  for (const auto& m : messages.Messages()) ADD_FAILURE() << m.text.toStdString();
}

}  // namespace
