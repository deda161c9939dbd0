/*
 * Runs fast marches over a subsampled grid and turns their back-tracks into path points in
 * full-resolution voxels. The calls build on each other: SetSeed and SetTarget, then ExecuteMarch,
 * which sets `marched` and writes the first path, then ComputeMarchedBox, then
 * CalculateVesselCenterline, which overwrites that path. Without the box call the extents stay 0
 * and the centreline step returns with the first path untouched. Inside the box it marches once
 * for wall distances and once for cost, then shifts and thins the points by the width LocalRadius
 * measures.
 */
#include "TVesselSegmentator.h"

#include "GlobalSettings.h"
#include "MessageBoxes.h"
#include "MessageSink.h"
#include "PlaneFunctions.h"
#include "TRawData.h"
#include "VectorFunctions.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("TVesselSegmentator", text); }

constexpr double kWindowLimit = 10000.0;
constexpr double kDistanceTimeLimit = 100.0;
constexpr double kDistanceCostLimit = 10000.0;
constexpr double kCenterTimeLimit = 1.0e14;
constexpr double kCenterCostLimit = 2.0e14;
constexpr int kWallDistance = 7;
// Lies far above the 0 to 7 that reached cells get, so the two kinds of byte cannot be confused.
constexpr unsigned char kOutsideByte = 255;
// Rays take at most kRadiusSteps (15) steps, one less than this margin to the faces, so a ray from
// an accepted centre stays inside the volume. Raise both together.
constexpr int kRadiusReach = 16;
constexpr int kSearchSteps = 16;
constexpr int kRadiusSteps = 15;
constexpr int kCenterPasses = 2;

}  // namespace

// The factors are raised to at least 1 because they divide here and in the setters. The division
// drops a remainder: 513 voxels at factor 2 give 256 cells, and voxel 512 belongs to none. A null
// volume leaves all three cell counts at 0.
TVesselSegmentator::TVesselSegmentator(TRawData* volume_, int fxy_, int fz_, int left_, int right_)
    : volume(volume_), left(left_), right(right_), fxy(std::max(1, fxy_)), fz(std::max(1, fz_)) {
  if (volume) {
    nx = volume->GetDims()[0] / fxy;
    ny = volume->GetDims()[1] / fxy;
    nz = volume->GetDims()[2] / fz;
  }
  // A failed allocation is not passed on to the caller; it leaves mainGrid null, which the other
  // methods test before they use it.
  try {
    mainGrid = std::make_unique<TFastMarchingGrid>(nx, ny, nz, fxy, fz, left, right, volume);
  } catch (const std::bad_alloc&) {
    mainGrid.reset();
  } catch (const std::length_error&) {
    mainGrid.reset();
  }
}

TVesselSegmentator::~TVesselSegmentator() = default;

bool TVesselSegmentator::SetSeed(int x, int y, int z) {
  // Negative input must be refused before the division: -1 / 2 is 0 in C++, so it would land in
  // cell 0.
  if (!mainGrid || x < 0 || y < 0 || z < 0) return false;
  const int cell[3] = {x / fxy, y / fxy, z / fz};
  if (!mainGrid->Contains(cell[0], cell[1], cell[2])) return false;
  for (int a = 0; a < 3; ++a) seedCell[a] = cell[a];
  mainGrid->AddSeed(cell[0], cell[1], cell[2]);
  hasSeed = true;
  return true;
}

bool TVesselSegmentator::SetTarget(const double point[3]) {
  if (!mainGrid) return false;
  const double x = std::trunc(point[0] / fxy), y = std::trunc(point[1] / fxy), z = std::trunc(point[2] / fz);
  // Written as a negated conjunction so that a NaN coordinate, for which every comparison is
  // false, is refused too. The range is tested on doubles, before the casts to int.
  if (!(x >= 0 && y >= 0 && z >= 0 && x < nx && y < ny && z < nz)) return false;
  mainGrid->SetTarget(static_cast<int>(x), static_cast<int>(y), static_cast<int>(z));
  hasTarget = true;
  return true;
}

int TVesselSegmentator::ExecuteMarch(int mode) {
  if (!mainGrid) {
    ShowInformationMessage(Tr("Select a seedpoint!"));
    return kNoGrid;
  }
  if (!hasSeed || !hasTarget) return TFastMarchingGrid::kExhausted;
  mainGrid->SetMode(static_cast<CostMode>(mode));
  // Only this mode gets its limits here; for the others the grid keeps the ones it has.
  if (mode == static_cast<int>(CostMode::TissueWindow)) {
    mainGrid->SetTimeLimit(kWindowLimit);
    mainGrid->SetCostLimit(kWindowLimit);
  }
  int result = 0;
  try {
    result = mainGrid->March();
  } catch (...) {
    // An exception may leave a half-finished march, so the grid is dropped before rethrowing.
    // Later calls then report the missing grid instead of reading it.
    mainGrid.reset();
    throw;
  }
  marched = true;
  traceStep = 3;
  // Heap buffers of full capacity, since the count is known only after the trace; pathX, pathY and
  // pathZ have the same capacity.
  std::vector<int> xs(kMaxPoints), ys(kMaxPoints), zs(kMaxPoints);
  int count = 0;
  mainGrid->TraceBack(xs.data(), ys.data(), zs.data(), count, traceStep);
  pathCount = count;
  for (int i = 0; i < count; ++i) {
    // The trace runs from the target back to the seed, so it is copied in reverse. A cell becomes
    // its lowest voxel: cell 10 at factor 2 gives 20.
    const int from = count - 1 - i;
    pathX[i] = xs[from] * fxy;
    pathY[i] = ys[from] * fxy;
    pathZ[i] = zs[from] * fz;
  }
  return result;
}

void TVesselSegmentator::ComputeMarchedBox() {
  if (!marched || !mainGrid) return;
  // The cells that left Far are the reached region's box, kept by the grid as it marched.
  int low[3], high[3];
  if (!mainGrid->GetReachedBounds(low, high)) return;
  const int factor[3] = {fxy, fxy, fz};
  const int cells[3] = {nx, ny, nz};
  for (int a = 0; a < 3; ++a) {
    // Box values are in voxels and clipped to the part of the volume that has cells. With factor
    // 2, margin 2 and reached cells 10 to 20, the origin is 18, the end 42 and the extent 24,
    // which is 12 cells from cell 9 to cell 20.
    boxOrigin[a] = std::max(low[a] * factor[a] - boxMargin, 0);
    const int end = std::min(high[a] * factor[a] + boxMargin, cells[a] * factor[a]);
    boxExtent[a] = end - boxOrigin[a];
  }
}

void TVesselSegmentator::MarchWallDistance(TFastMarchingGrid& grid, const std::vector<unsigned char>& states) {
  const int bx = grid.GetNx(), by = grid.GetNy(), bz = grid.GetNz();
  grid.SetMode(CostMode::Uniform);
  grid.SetTimeLimit(kDistanceTimeLimit);
  grid.SetCostLimit(kDistanceCostLimit);
  // The casts widen before multiplying, so a large box cannot overflow int. In a 12 by 10 by n
  // box, cell (3, 2, 1) has index 3 + 24 + 120 = 147.
  auto stateAt = [&](int x, int y, int z) {
    return static_cast<CellState>(states[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * bx +
                                         static_cast<std::size_t>(z) * bx * by]);
  };
  for (int z = 0; z < bz; ++z)
    for (int y = 0; y < by; ++y)
      for (int x = 0; x < bx; ++x) {
        if (stateAt(x, y, z) == CellState::Far) grid.SetCell(x, y, z, 0.0f, CellState::Known);
      }
  for (int z = 0; z < bz; ++z)
    for (int y = 0; y < by; ++y)
      for (int x = 0; x < bx; ++x)
        if (stateAt(x, y, z) == CellState::Trial) grid.AddSeed(x, y, z);
  grid.March();
}

// Replaces the path only at the end; the early returns leave the first path and its count as they
// were. From here on cell indices are relative to the box, so the origin o is subtracted going in
// and boxOrigin added coming out.
void TVesselSegmentator::CalculateVesselCenterline() {
  if (!marched || !mainGrid) {
    ShowInformationMessage(Tr("Cannot create centerline! No initial marching!"));
    return;
  }
  const int factor[3] = {fxy, fxy, fz};
  int b[3], o[3];
  for (int a = 0; a < 3; ++a) {
    b[a] = boxExtent[a] / factor[a];
    o[a] = boxOrigin[a] / factor[a];
  }
  if (b[0] <= 0 || b[1] <= 0 || b[2] <= 0) return;
  // Copies the main march's states, which both the distance march and the cost bytes below need.
  std::vector<unsigned char> states(static_cast<std::size_t>(b[0]) * b[1] * b[2]);
  for (int z = 0; z < b[2]; ++z)
    for (int y = 0; y < b[1]; ++y)
      for (int x = 0; x < b[0]; ++x)
        states[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * b[0] +
               static_cast<std::size_t>(z) * b[0] * b[1]] =
            static_cast<unsigned char>(mainGrid->Cell(x + o[0], y + o[1], z + o[2]).state);
  const int* mainTarget = mainGrid->GetTarget();
  const int target[3] = {mainTarget[0] - o[0], mainTarget[1] - o[1], mainTarget[2] - o[2]};

  centerlineGrid = std::make_unique<TFastMarchingGrid>(b[0], b[1], b[2], fxy, fz, 0, 0, volume);
  TFastMarchingGrid& grid = *centerlineGrid;
  MarchWallDistance(grid, states);

  // Cost from the distance to the wall: 7 at the region's boundary down to 0 seven cells inside.
  std::vector<unsigned char> bytes(states.size());
  for (int z = 0; z < b[2]; ++z)
    for (int y = 0; y < b[1]; ++y)
      for (int x = 0; x < b[0]; ++x) {
        const std::size_t i = static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * b[0] +
                              static_cast<std::size_t>(z) * b[0] * b[1];
        if (static_cast<CellState>(states[i]) == CellState::Far) {
          bytes[i] = kOutsideByte;
        } else {
          const double t = grid.Cell(x, y, z).time;
          // A time of 2.5 gives 4.5 and is stored as 4. The clamp at 0 matters because times above
          // 7 would otherwise turn negative before the cast to an unsigned byte.
          bytes[i] = static_cast<unsigned char>(std::trunc(std::max(kWallDistance - t, 0.0)));
        }
      }
  states.clear();
  states.shrink_to_fit();
  grid.SetMode(CostMode::Centeredness);
  grid.SetTimeLimit(kCenterTimeLimit);
  grid.SetCostLimit(kCenterCostLimit);
  grid.SetDistanceBytes(bytes.data());
  // The distances have been turned into bytes by now, so the same grid can be cleared for the
  // second march. Clearing it earlier would lose them.
  grid.ResetCells();
  grid.SetTarget(target[0], target[1], target[2]);
  grid.AddSeed(seedCell[0] - o[0], seedCell[1] - o[1], seedCell[2] - o[2]);
  if (grid.March() != TFastMarchingGrid::kTargetReached) {
    vl::ShowOkMessage(vl::MessageKind::Warning, Tr("Warning"), Tr("Centerline: Vessel can not be traced."));
  }
  // Detached before the vector is emptied, so the grid is not left pointing at its data. The
  // back-track below still uses the grid.
  grid.SetDistanceBytes(nullptr);
  bytes.clear();

  traceStep = ReadSettingInt("Segmentation", "Centerline_Step", 10);
  std::vector<int> xs(kMaxPoints), ys(kMaxPoints), zs(kMaxPoints);
  int count = 0;
  grid.TraceBack(xs.data(), ys.data(), zs.data(), count, traceStep);
  Points points(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const int from = count - 1 - i;
    points[i] = {double(xs[from] * fxy + boxOrigin[0]), double(ys[from] * fxy + boxOrigin[1]),
                 double(zs[from] * fz + boxOrigin[2])};
  }
  CenterPoints(points);
  ThinPoints(points, ReadSettingInt("Segmentation", "Centerline_Filter_Size", 10));
  // Thinning gives points new neighbours and so new path directions, hence the second centring.
  CenterPoints(points);
  pathCount = static_cast<int>(points.size());
  for (int i = 0; i < pathCount; ++i) {
    pathX[i] = static_cast<int>(points[i][0]);
    pathY[i] = static_cast<int>(points[i][1]);
    pathZ[i] = static_cast<int>(points[i][2]);
  }
  centerlineGrid.reset();
}

// Both window ends count as inside: with right at 1000, a value of 1000 passes and 1001 does not.
bool TVesselSegmentator::InWindow(int x, int y, int z) const {
  const int* d = volume->GetDims();
  if (x < 0 || y < 0 || z < 0 || x >= d[0] || y >= d[1] || z >= d[2]) return false;
  const short v = volume->GetVoxel(x, y, z);
  return v >= left && v <= right;
}

double TVesselSegmentator::LocalRadius(const double p[3]) const {
  if (!volume) return 0.0;
  const int* d = volume->GetDims();
  const double* s = volume->GetSpacing();
  const int c[3] = {static_cast<int>(p[0]), static_cast<int>(p[1]), static_cast<int>(p[2])};
  for (int a = 0; a < 3; ++a) {
    if (c[a] - kRadiusReach < 0 || c[a] + kRadiusReach >= d[a]) return 0.0;
  }
  if (!InWindow(c[0], c[1], c[2])) return 0.0;
  // Starts from a bound longer than any ray, then takes the shortest distance to a voxel outside
  // the window over the 26 neighbour directions. At 0.3 mm spacing the bound is about 8.3 mm, and
  // a wall 4 voxels along x lowers it to 1.2 mm.
  double m = kRadiusReach * std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      for (int dz = -1; dz <= 1; ++dz) {
        if (dx == 0 && dy == 0 && dz == 0) continue;
        // Millimetres per step along this direction, so anisotropic spacing is respected; only the
        // axes that move contribute.
        const double length = std::sqrt((dx ? s[0] * s[0] : 0.0) + (dy ? s[1] * s[1] : 0.0) + (dz ? s[2] * s[2] : 0.0));
        for (int i = 1; i <= kRadiusSteps; ++i) {
          if (!InWindow(c[0] + i * dx, c[1] + i * dy, c[2] + i * dz)) {
            m = std::min(m, i * length);
            break;
          }
        }
      }
  return m;
}

double TVesselSegmentator::SearchAlong(const double centre[3], const double direction[3], double best,
                                       double bestPoint[3]) const {
  for (const double sign : {1.0, -1.0}) {
    for (int i = 1; i <= kSearchSteps; ++i) {
      double p[3];
      // Candidates are truncated to whole voxels, so a point that moves ends up on integer
      // coordinates.
      for (int a = 0; a < 3; ++a) p[a] = std::trunc(centre[a] + sign * i * direction[a]);
      // Leaving the volume or the tissue ends the search.
      if (!InWindow(static_cast<int>(p[0]), static_cast<int>(p[1]), static_cast<int>(p[2])) || p[0] < 0 ||
          p[1] < 0 || p[2] < 0) {
        return best;
      }
      const double r = LocalRadius(p);
      // The strict comparison keeps the earlier candidate on a tie, so a point does not drift
      // along a stretch of equal width.
      if (r > best) {
        best = r;
        for (int a = 0; a < 3; ++a) bestPoint[a] = p[a];
      }
    }
  }
  return best;
}

void TVesselSegmentator::CenterPoints(Points& points) const {
  const int n = static_cast<int>(points.size());
  for (int pass = 0; pass < kCenterPasses; ++pass) {
    std::array<double, 3> reference = n > 0 ? points[0] : std::array<double, 3>{0, 0, 0};
    // The first and last points are never moved; with fewer than three points the loop does
    // nothing.
    for (int j = 1; j <= n - 2; ++j) {
      double d[3];
      for (int a = 0; a < 3; ++a) d[a] = points[j + 1][a] - reference[a];
      // Saved before point j may move, so the next direction uses its position from the start of
      // this pass. Taken after the move, sideways shifts would tilt the following directions.
      reference = points[j];
      const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      if (length < 1e-6) {
        vl::ShowOkMessage(vl::MessageKind::Warning, Tr("Warning"), Tr("Centerline: Normalize error."));
        continue;
      }
      for (double& v : d) v /= length;
      double u[3], v[3];
      PerpendicularBasis(d, u, v);
      const double* centre = points[j].data();
      const double r0 = LocalRadius(centre);
      double best = r0;
      double bestPoint[3] = {centre[0], centre[1], centre[2]};
      // Halving makes the diagonals shorter than u and v: for perpendicular unit vectors the
      // length is about 0.71, so 16 steps reach about 11 voxels.
      const double sum[3] = {(u[0] + v[0]) / 2, (u[1] + v[1]) / 2, (u[2] + v[2]) / 2};
      const double diff[3] = {(u[0] - v[0]) / 2, (u[1] - v[1]) / 2, (u[2] - v[2]) / 2};
      for (const double* direction : {static_cast<const double*>(u), static_cast<const double*>(v), sum, diff}) {
        best = SearchAlong(centre, direction, best, bestPoint);
      }
      if (best > r0) points[j] = {bestPoint[0], bestPoint[1], bestPoint[2]};
    }
  }
}

void TVesselSegmentator::ThinPoints(Points& points, double filterSize) const {
  if (points.size() < 4) return;
  bool removed = true;
  while (removed) {
    removed = false;
    // Removal hits j + 1, so the first two points and the last one always stay.
    for (int j = 1; j <= static_cast<int>(points.size()) - 3; ++j) {
      if (Distance(points[j].data(), points[j + 1].data()) >= filterSize) continue;
      double m[3];
      for (int a = 0; a < 3; ++a) m[a] = std::trunc((points[j][a] + points[j + 2][a]) * 0.5);
      // Drops a point when the midpoint of its neighbours is less than 1 mm narrower: 3.2 + 1
      // exceeds 4.0, so it goes; 2.8 + 1 does not, so it stays.
      if (LocalRadius(m) + 1 > LocalRadius(points[j + 1].data())) {
        points.erase(points.begin() + j + 1);
        removed = true;
        // Erasing shifts the indices, so the scan restarts. Each restart has one point less, which
        // bounds the loop.
        break;
      }
    }
  }
}
