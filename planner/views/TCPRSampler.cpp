#include "TCPRSampler.h"

#include <vtkMultiThreader.h>
#include <vtkNew.h>
#include <vtkPiecewiseFunction.h>

#include <QString>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "CXml.h"
#include "DataFolder.h"
#include "ErrorReporting.h"
#include "GlobalSettings.h"
#include "TFilterMode.h"
#include "x3DEngine.h"

namespace {

// Guards against images no display could use (and sizes whose products overflow).
constexpr double kMaxPixels = 256.0 * 1024 * 1024;
// Upper bound of the arc-length table; a finer requested step is widened to fit.
constexpr double kMaxTableSize = 1 << 24;

// Keeps a weighted sum inside the int range whatever the weights.
constexpr double kAccumulatorLimit = 2.0e9;

constexpr int kInt16Low = std::numeric_limits<short>::min();
constexpr int kInt16High = std::numeric_limits<short>::max();

double Length3(const double v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

bool IsWeightedMode(int mode) {
  return mode == FILTER_RAY || (mode >= FILTER_TMP1 && mode <= FILTER_TMP4);
}

bool IsFinite(const double* values, int count) {
  for (int i = 0; i < count; ++i) {
    if (!std::isfinite(values[i])) return false;
  }
  return true;
}

// Evaluates the cubic of coordinate k, segment s of a coefficient array.
double Cubic(const std::vector<double>& spline, int segments, int k, int s, double t) {
  const double* c = &spline[static_cast<std::size_t>((k * segments + s) * 4)];
  return c[0] + t * (c[1] + t * (c[2] + t * c[3]));
}

struct ThreadJob {
  TCPRSampler* sampler;
};

VTK_THREAD_RETURN_TYPE SampleThread(void* argument) {
  auto* info = static_cast<vtkMultiThreader::ThreadInfo*>(argument);
  auto* job = static_cast<ThreadJob*>(info->UserData);
  job->sampler->SampleColumns(info->ThreadID, info->NumberOfThreads);
  return VTK_THREAD_RETURN_VALUE;
}

}  // namespace

TCPRSampler::TCPRSampler(int backgroundValue)
    : opacity(vtkSmartPointer<vtkPiecewiseFunction>::New()), background(backgroundValue) {
  innerOpacity = ReadSettingDouble(QString(), QStringLiteral("CPR_inner_opacity"), 1.0);
  outerOpacity = ReadSettingDouble(QString(), QStringLiteral("CPR_outer_opacity"), 1.0);
  LoadTransferFunction();
}

TCPRSampler::~TCPRSampler() = default;

void TCPRSampler::SetVolume(const short* voxelBuffer, const int dims[3], const double spacing[3]) {
  voxels = voxelBuffer;
  dimX = dims ? std::max(0, dims[0]) : 0;
  dimY = dims ? std::max(0, dims[1]) : 0;
  dimZ = dims ? std::max(0, dims[2]) : 0;
  // A spacing that is not a positive number would turn every conversion into inf or NaN.
  auto positive = [](double v) { return std::isfinite(v) && v > 0 ? v : 1.0; };
  spacingX = spacing ? positive(spacing[0]) : 1.0;
  spacingY = spacing ? positive(spacing[1]) : 1.0;
  spacingZ = spacing ? positive(spacing[2]) : 1.0;
}

void TCPRSampler::SetScalarRange(int low, int high) {
  scalarLow = std::min(low, high);
  scalarHigh = std::max(low, high);
}

void TCPRSampler::SetOpacityWeights(double inner, double outer) {
  innerOpacity = inner;
  outerOpacity = outer;
}

// ---- splines ------------------------------------------------------------------------------------

std::vector<double> TCPRSampler::SolveSpline(int n, const double* values) {
  std::vector<double> coefficients;
  if (n < 2 || !values) return coefficients;
  const int segments = n - 1;
  coefficients.resize(static_cast<std::size_t>(3 * segments * 4));

  // The derivatives D solve a tridiagonal system: diagonal 2 at both ends (zero second
  // derivative there), 4 inside, 1 beside the diagonal.  It is strictly diagonally dominant, so
  // elimination without pivoting is stable and gives the same D as a dense solve, in O(n).
  const auto size = static_cast<std::size_t>(n);
  std::vector<double> upper(size), rhs(size), derivative(size), y(size);
  for (int k = 0; k < 3; ++k) {
    for (int i = 0; i < n; ++i) y[i] = values[3 * i + k];
    for (int i = 0; i < n; ++i) {
      const int before = std::max(0, i - 1);
      const int after = std::min(n - 1, i + 1);
      rhs[i] = 3 * (y[after] - y[before]);
    }
    // Forward sweep (Thomas algorithm): the sub- and super-diagonals are 1.
    double diagonal = 2;
    upper[0] = 1 / diagonal;
    rhs[0] /= diagonal;
    for (int i = 1; i < n; ++i) {
      const double d = (i == n - 1 ? 2.0 : 4.0) - upper[i - 1];
      upper[i] = 1 / d;
      rhs[i] = (rhs[i] - rhs[i - 1]) / d;
    }
    derivative[n - 1] = rhs[n - 1];
    for (int i = n - 2; i >= 0; --i) derivative[i] = rhs[i] - upper[i] * derivative[i + 1];

    for (int s = 0; s < segments; ++s) {
      double* c = &coefficients[static_cast<std::size_t>((k * segments + s) * 4)];
      c[0] = y[s];
      c[1] = derivative[s];
      c[2] = 3 * (y[s + 1] - y[s]) - 2 * derivative[s] - derivative[s + 1];
      c[3] = 2 * (y[s] - y[s + 1]) + derivative[s] + derivative[s + 1];
    }
  }
  return coefficients;
}

bool TCPRSampler::FitSplines(int n, const double* points, const double* directions) {
  Clear();
  if (n < 2 || !points || !directions || !IsFinite(points, 3 * n) || !IsFinite(directions, 3 * n)) {
    return false;
  }
  std::vector<double> millimetres(points, points + 3 * n);
  for (int i = 0; i < n; ++i) {
    millimetres[3 * i] *= spacingX;
    millimetres[3 * i + 1] *= spacingY;
    millimetres[3 * i + 2] *= spacingZ;
  }
  positionSpline = SolveSpline(n, millimetres.data());
  directionSpline = SolveSpline(n, directions);
  pointCount = n;
  return true;
}

void TCPRSampler::Clear() {
  pointCount = 0;
  positionSpline.clear();
  directionSpline.clear();
  tableSize = 0;
  tableParameter.clear();
  tableLength.clear();
  image.clear();
  columnSegment.clear();
  columnParameter.clear();
  rowCount = 0;
  columnCount = 0;
  columnStep = 0;
}

void TCPRSampler::EvaluatePosition(int s, double t, double out[3]) const {
  const int segments = pointCount - 1;
  if (segments < 1) {
    out[0] = out[1] = out[2] = 0;
    return;
  }
  s = std::clamp(s, 0, segments - 1);
  for (int k = 0; k < 3; ++k) out[k] = Cubic(positionSpline, segments, k, s, t);
}

void TCPRSampler::EvaluateDirection(int s, double t, double out[3]) const {
  const int segments = pointCount - 1;
  if (segments < 1) {
    out[0] = out[1] = out[2] = 0;
    return;
  }
  s = std::clamp(s, 0, segments - 1);
  for (int k = 0; k < 3; ++k) out[k] = Cubic(directionSpline, segments, k, s, t);
}

double TCPRSampler::BuildArcLengthTable(double h) {
  tableSize = 0;
  tableParameter.clear();
  tableLength.clear();
  if (pointCount < 2 || !std::isfinite(h) || h <= 0) return 0;
  const double range = pointCount - 1;
  if (range / h > kMaxTableSize) h = range / kMaxTableSize;
  // At least two entries, so that the entry step never divides by zero.
  const int count = std::max(2, static_cast<int>(std::floor(range / h)) + 1);
  const double b = range / (count - 1);
  tableSize = count;
  tableParameter.resize(static_cast<std::size_t>(count));
  tableLength.resize(static_cast<std::size_t>(count));
  tableParameter[0] = 0;
  tableLength[0] = 0;
  double previous[3];
  EvaluatePosition(0, 0, previous);
  for (int j = 1; j < count; ++j) {
    const double t = j == count - 1 ? range : j * b;
    const int s = std::min(pointCount - 2, static_cast<int>(std::floor(t)));
    double p[3];
    EvaluatePosition(s, t - s, p);
    // The chord from the previous entry: each entry holds the length up to its own parameter.
    const double d[3] = {p[0] - previous[0], p[1] - previous[1], p[2] - previous[2]};
    tableParameter[j] = t;
    tableLength[j] = tableLength[j - 1] + Length3(d);
    std::copy(p, p + 3, previous);
  }
  return tableLength.back();
}

double TCPRSampler::ParameterAtLength(double length, int& entry) const {
  if (tableSize < 2) return 0;
  int k = std::clamp(entry, 0, tableSize - 1);
  while (k < tableSize - 1 && length > tableLength[k]) ++k;
  entry = k;
  if (k == 0) return 0;
  const double span = tableLength[k] - tableLength[k - 1];
  double t = tableParameter[k];
  if (span > 0) {
    t = tableParameter[k - 1] +
        (length - tableLength[k - 1]) / span * (tableParameter[k] - tableParameter[k - 1]);
  }
  // Beyond the last entry (rounding) the parameter stays on the curve's end.
  return std::clamp(t, 0.0, static_cast<double>(pointCount - 1));
}

// ---- opacity ------------------------------------------------------------------------------------

QString TCPRSampler::TemplatePath(int filterMode) {
  if (filterMode < FILTER_TMP1 || filterMode > FILTER_TMP4) return QString();
  return AppDataFolder() + QStringLiteral("3D_Templates") + QStringLiteral("/CPR") +
         QStringLiteral("/CPR_Template_%1.3dv").arg(filterMode - FILTER_TMP1);
}

void TCPRSampler::LoadTransferFunction() {
  opacity->RemoveAllPoints();
  if (mode < FILTER_TMP1 || mode > FILTER_TMP4) {
    opacity->AddPoint(scalarLow, 1);
    opacity->AddPoint(scalarHigh + 1.0, 1);
    return;
  }
  const QString path = TemplatePath(mode);
  CXml store;
  if (store.LoadFromFile(path) != 0) {
    CatchException(QStringLiteral("Error Loading Pano template:") + path);
    return;
  }
  // The transfer points of a volume template: "DATA::POINT_COUNT", then per point i
  // "DATA::POINT_<i>::intensity" and "::alpha".
  int count = 0;
  if (store.GetIntData("DATA::POINT_COUNT", count) != 0 || count <= 0) return;
  std::vector<std::pair<int, double>> points;
  for (int i = 0; i < count; ++i) {
    const QString key = QStringLiteral("DATA::POINT_%1::").arg(i);
    int intensity = 0;
    double alpha = 0;
    store.GetIntData(key + QStringLiteral("intensity"), intensity);
    store.GetDoubleData(key + QStringLiteral("alpha"), alpha);
    points.emplace_back(intensity, alpha);
  }
  int rangeLow = -1024;
  int rangeHigh = 3071;
  if (const x3DEngine* engine = x3DEngine::Global()) {
    rangeLow = engine->GetRangeLow();
    rangeHigh = engine->GetRangeHigh();
  }
  if (scalarLow < rangeLow) opacity->AddPoint(scalarLow, points.front().second);
  for (const auto& [intensity, alpha] : points) opacity->AddPoint(intensity, alpha);
  if (rangeHigh < scalarHigh) opacity->AddPoint(scalarHigh + 1.0, points.back().second);
}

vtkPiecewiseFunction* TCPRSampler::GetOpacity() const { return opacity; }

void TCPRSampler::BuildWeightTable() {
  weights.clear();
  if (!IsWeightedMode(mode)) return;
  // Every sample is an int16 value, so the function tabulated on that range is exact; the
  // threads then read a table instead of a VTK object.
  weightLow = kInt16Low;
  const int size = kInt16High - kInt16Low + 1;
  weights.assign(static_cast<std::size_t>(size), 0.0);
  if (opacity->GetSize() > 0) opacity->GetTable(kInt16Low, kInt16High, size, weights.data());
}

// ---- resampling ---------------------------------------------------------------------------------

bool TCPRSampler::Resample(double halfHeight, double stepMm, int divisor, double columnFraction,
                           int scale) {
  image.clear();
  columnSegment.clear();
  columnParameter.clear();
  rowCount = 0;
  columnCount = 0;
  columnStep = 0;

  step = stepMm < 0 ? std::min({spacingX, spacingY, spacingZ}) : stepMm;
  fraction = columnFraction > 0 && columnFraction < 1 ? columnFraction : 1.0;
  scaleColumns = scale;
  if (pointCount < 2 || !voxels || !std::isfinite(step) || step <= 0) return false;
  if (!std::isfinite(halfHeight)) return false;

  const double length = BuildArcLengthTable(step / (divisor > 0 ? divisor : kDefaultDivisor));
  // A hair of tolerance so that a length of exactly k steps, summed with rounding, keeps its
  // k + 1 columns.
  const double columns = std::floor(length / step * (scaleColumns ? fraction : 1.0) + 1e-9) + 1;
  if (!(columns >= 2)) return false;  // shorter than one step: no column spacing
  const double gapLength = length / (columns - 1);
  const double rows = 2 * std::floor(std::max(0.0, halfHeight) / gapLength) + 1;
  if (columns * rows > kMaxPixels) return false;

  columnCount = static_cast<int>(columns);
  rowCount = static_cast<int>(rows);
  columnStep = gapLength;
  columnSegment.assign(static_cast<std::size_t>(columnCount), 0);
  columnParameter.assign(static_cast<std::size_t>(columnCount), 0.0);
  image.assign(static_cast<std::size_t>(columnCount) * static_cast<std::size_t>(rowCount),
               static_cast<short>(std::clamp(background, kInt16Low, kInt16High)));
  BuildWeightTable();

  vtkNew<vtkMultiThreader> threader;
  if (threadCount > 0) threader->SetNumberOfThreads(threadCount);
  if (threader->GetNumberOfThreads() > columnCount) threader->SetNumberOfThreads(columnCount);
  ThreadJob job{this};
  threader->SetSingleMethod(SampleThread, &job);
  threader->SingleMethodExecute();
  return true;
}

void TCPRSampler::SampleColumns(int threadId, int threads) {
  const int n = columnCount;
  if (n < 1 || threads < 1 || threadId < 0 || threadId >= threads) return;
  // Block bounds in single precision; the last block always ends at the last column.
  const int first = static_cast<int>(static_cast<float>(threadId) / threads * n);
  const int end = threadId == threads - 1
                      ? n
                      : static_cast<int>(static_cast<float>(threadId + 1) / threads * n);
  if (first >= end) return;

  int entry = 0;
  auto locate = [&](int c, int& segment, double& u) {
    const double t = ParameterAtLength(c * columnStep, entry);
    segment = std::min(pointCount - 2, static_cast<int>(std::floor(t)));
    u = t - segment;
  };
  auto positionOf = [&](int c, double out[3]) {
    int segment = 0;
    double u = 0;
    locate(c, segment, u);
    EvaluatePosition(segment, u, out);
  };

  // The tangent of a column is its position minus the previous column's, so a block starts
  // from the column before it: every thread count gives the same slab directions.  Column 0 has
  // no predecessor and takes the step to column 1, mirrored to a point before it.
  double previous[3];
  if (first > 0) {
    positionOf(first - 1, previous);
  } else {
    double p0[3];
    double p1[3];
    positionOf(0, p0);
    positionOf(1, p1);
    for (int k = 0; k < 3; ++k) previous[k] = p0[k] - (p1[k] - p0[k]);
  }
  entry = 0;

  std::vector<ColumnSlab> slabs;
  slabs.reserve(static_cast<std::size_t>(end - first));
  for (int c = first; c < end; ++c) {
    int s = 0;
    double u = 0;
    locate(c, s, u);
    double position[3];
    double up[3];
    EvaluatePosition(s, u, position);
    EvaluateDirection(s, u, up);
    const double tangent[3] = {position[0] - previous[0], position[1] - previous[1],
                               position[2] - previous[2]};
    slabs.push_back(PrepareColumn(position, up, tangent));
    columnSegment[static_cast<std::size_t>(c)] = s;
    columnParameter[static_cast<std::size_t>(c)] = u;
    std::copy(position, position + 3, previous);
  }

  // The block is walked in bands of rows, every column of the block per band: neighbouring
  // columns read nearly the same voxels at the same row, so a band's voxels stay in the core's
  // cache, while a whole column's slab reaches more voxels than the cache holds.  Every pixel is
  // computed as it would be column by column.
  constexpr int kBandRows = 16;
  for (int r = 0; r < rowCount; r += kBandRows) {
    const int bandEnd = std::min(rowCount, r + kBandRows);
    for (int c = first; c < end; ++c) SampleRows(c, slabs[static_cast<std::size_t>(c - first)], r, bandEnd);
  }
}

namespace {

// The volume as the sampling threads read it: copied out of the sampler once per column, so the
// inner loop keeps it in registers instead of reloading members after every image write.
struct VoxelGrid {
  const short* voxels;
  int dimX;
  int dimY;
  int dimZ;
  int background;
};

// Whether the floored position has its eight voxels inside the volume.  Compared as doubles: a
// huge or NaN position must not reach the int conversion.
[[gnu::always_inline]] inline bool HasCell(const VoxelGrid& g, double fx, double fy, double fz) {
  return fx >= 0 && fy >= 0 && fz >= 0 && fx + 1 < g.dimX && fy + 1 < g.dimY && fz + 1 < g.dimZ && g.voxels;
}

// The trilinear sample of a position whose cell is inside the volume.
[[gnu::always_inline]] inline int Interpolate(const VoxelGrid& g, double x, double y, double z, double fx,
                                              double fy, double fz) {
  const int i = static_cast<int>(fx);
  const int j = static_cast<int>(fy);
  const int k = static_cast<int>(fz);
  const double dx = x - fx;
  const double dy = y - fy;
  const double dz = z - fz;
  const std::ptrdiff_t row = g.dimX;
  const std::ptrdiff_t slice = static_cast<std::ptrdiff_t>(g.dimX) * g.dimY;
  const short* v = g.voxels + i + j * row + k * slice;
  const double c00 = v[0] + dx * (v[1] - v[0]);
  const double c10 = v[row] + dx * (v[row + 1] - v[row]);
  const double c01 = v[slice] + dx * (v[slice + 1] - v[slice]);
  const double c11 = v[slice + row] + dx * (v[slice + row + 1] - v[slice + row]);
  const double c0 = c00 + dy * (c10 - c00);
  const double c1 = c01 + dy * (c11 - c01);
  return static_cast<int>(c0 + dz * (c1 - c0));
}

// Trilinear sample at a voxel position, or the background outside; inlined into the slab loops,
// the sampler's hot path.
[[gnu::always_inline]] inline int Trilinear(const VoxelGrid& g, double x, double y, double z) {
  const double fx = std::floor(x);
  const double fy = std::floor(y);
  const double fz = std::floor(z);
  if (!HasCell(g, fx, fy, fz)) return g.background;
  return Interpolate(g, x, y, z, fx, fy, fz);
}

}  // namespace

int TCPRSampler::SampleVoxel(double x, double y, double z) const {
  return Trilinear(VoxelGrid{voxels, dimX, dimY, dimZ, background}, x, y, z);
}

void TCPRSampler::SampleColumn(int c, const double P[3], const double U[3], const double T[3]) {
  SampleRows(c, PrepareColumn(P, U, T), 0, rowCount);
}

TCPRSampler::ColumnSlab TCPRSampler::PrepareColumn(const double P[3], const double U[3],
                                                   const double T[3]) const {
  ColumnSlab column;
  std::copy(P, P + 3, column.position);
  const double spacing[3] = {spacingX, spacingY, spacingZ};

  // One row step along the up direction; without a usable direction the rows run along z.
  double* rowStep = column.rowStep;
  rowStep[0] = rowStep[1] = 0;
  rowStep[2] = step;
  const double upLength = Length3(U);
  if (upLength > 1e-12) {
    for (int k = 0; k < 3; ++k) rowStep[k] = U[k] * step / upLength;
  }

  const bool aggregate = mode == FILTER_MIP || mode == FILTER_MIN || IsWeightedMode(mode);
  if (thickness <= 0 || !aggregate) return column;

  // The slab direction: across the surface (up x tangent), as a unit step in voxel positions.
  double* across = column.across;
  across[0] = rowStep[1] * T[2] - rowStep[2] * T[1];
  across[1] = rowStep[2] * T[0] - rowStep[0] * T[2];
  across[2] = rowStep[0] * T[1] - rowStep[1] * T[0];
  double length = Length3(across);
  if (length > 1e-5) {
    for (int k = 0; k < 3; ++k) across[k] /= length;
  }
  for (int k = 0; k < 3; ++k) across[k] /= spacing[k];
  length = Length3(across);
  if (length > 1e-12) {
    for (int k = 0; k < 3; ++k) across[k] /= length;
    const double mmPerStep[3] = {across[0] * spacing[0], across[1] * spacing[1],
                                 across[2] * spacing[2]};
    const double stepMm = Length3(mmPerStep);
    // No slab reaches further than the volume's diagonal.
    const double reach = std::sqrt(double(dimX) * dimX + double(dimY) * dimY + double(dimZ) * dimZ);
    column.last = static_cast<int>(std::min(reach + 1, thickness * 0.5 / stepMm));
  } else {
    across[0] = across[1] = across[2] = 0;
  }
  return column;
}

void TCPRSampler::SampleRows(int c, const ColumnSlab& column, int firstRow, int endRow) {
  const int rows = rowCount;
  const int n = columnCount;
  if (c < 0 || c >= n) return;
  firstRow = std::max(firstRow, 0);
  endRow = std::min(endRow, rows);
  const double* P = column.position;
  const double* rowStep = column.rowStep;
  const double* across = column.across;
  const int last = column.last;
  const int half = (rows - 1) / 2;

  short* out = image.data() + c;
  const auto stride = static_cast<std::ptrdiff_t>(n);
  const short fill = static_cast<short>(std::clamp(background, kInt16Low, kInt16High));
  auto store = [&](int r, int value) {
    out[r * stride] = static_cast<short>(std::clamp(value, kInt16Low, kInt16High));
  };

  const bool aggregate = mode == FILTER_MIP || mode == FILTER_MIN || IsWeightedMode(mode);
  if (thickness <= 0 || !aggregate) {
    // One sample per pixel.  Modes without a slab aggregate (MPR and the capture modes) show the
    // plain surface rather than an empty image.
    for (int r = firstRow; r < endRow; ++r) {
      const int i = r - half;
      store(r, SampleVoxel((P[0] + i * rowStep[0]) / spacingX, (P[1] + i * rowStep[1]) / spacingY,
                           (P[2] + i * rowStep[2]) / spacingZ));
    }
    return;
  }

  // One loop per aggregate, so that the mode is not decided again for every sample.
  const VoxelGrid grid{voxels, dimX, dimY, dimZ, background};
  auto slab = [&](int initial, auto add, auto finish) {
    for (int r = firstRow; r < endRow; ++r) {
      const int i = r - half;
      const double q[3] = {(P[0] + i * rowStep[0]) / spacingX, (P[1] + i * rowStep[1]) / spacingY,
                           (P[2] + i * rowStep[2]) / spacingZ};
      int accumulator = initial;
      int count = 0;
      // The slab's positions move monotonically along each axis (rounding keeps the order), so
      // when both ends have their cells inside the volume every position between has too, and
      // the per-sample bounds test is left out.
      auto endInside = [&](int k) {
        return HasCell(grid, std::floor(q[0] + k * across[0]), std::floor(q[1] + k * across[1]),
                       std::floor(q[2] + k * across[2]));
      };
      if (endInside(-last) && endInside(last)) {
        for (int k = -last; k <= last; ++k) {
          const double x = q[0] + k * across[0], y = q[1] + k * across[1], z = q[2] + k * across[2];
          // Every position here is at or above zero, where truncation is the floor.
          const int v = Interpolate(grid, x, y, z, static_cast<double>(static_cast<int>(x)),
                                    static_cast<double>(static_cast<int>(y)),
                                    static_cast<double>(static_cast<int>(z)));
          if (v != grid.background) add(accumulator, count, v, k);
        }
      } else {
        for (int k = -last; k <= last; ++k) {
          const int v = Trilinear(grid, q[0] + k * across[0], q[1] + k * across[1], q[2] + k * across[2]);
          if (v != grid.background) add(accumulator, count, v, k);
        }
      }
      if (count == 0) {
        out[r * stride] = fill;
      } else {
        store(r, finish(accumulator, count));
      }
    }
  };
  auto itself = [](int accumulator, int) { return accumulator; };
  if (mode == FILTER_MIP) {
    slab(
        -99999,
        [](int& accumulator, int& count, int v, int) {
          accumulator = std::max(accumulator, v);
          ++count;
        },
        itself);
  } else if (mode == FILTER_MIN) {
    slab(
        99999,
        [](int& accumulator, int& count, int v, int) {
          accumulator = std::min(accumulator, v);
          ++count;
        },
        itself);
  } else {
    const double* weightTable = weights.empty() ? nullptr : weights.data();
    const int low = weightLow;
    const double inner = innerOpacity;
    const double outer = outerOpacity;
    slab(
        0,
        [=](int& accumulator, int& count, int v, int k) {
          const double w = weightTable ? weightTable[v - low] : 0.0;
          // The weight runs from innerOpacity on the slab's first face (k = -last) to
          // outerOpacity on the other; a slab of one sample sits half way (no division by zero).
          const double x = last > 0 ? static_cast<double>(last + k) / (2.0 * last) : 0.5;
          const double sum = accumulator + ((1 - x) * inner + x * outer) * v * w;
          accumulator = static_cast<int>(std::clamp(sum, -kAccumulatorLimit, kAccumulatorLimit));
          if (w > 0) ++count;
        },
        [](int accumulator, int count) { return accumulator / count; });
  }
}

// ---- results ------------------------------------------------------------------------------------

const short* TCPRSampler::GetImage(int& rows, int& columns, double& spacing,
                                   double& spacing2) const {
  rows = rowCount;
  columns = columnCount;
  spacing = columnStep;
  spacing2 = scaleColumns ? columnStep / fraction : columnStep;
  return GetImage();
}

const short* TCPRSampler::GetImage() const { return image.empty() ? nullptr : image.data(); }

bool TCPRSampler::GetColumnPoint(int column, double out[3]) const {
  if (column < 0 || column >= columnCount) return false;
  double p[3];
  EvaluatePosition(columnSegment[static_cast<std::size_t>(column)],
                   columnParameter[static_cast<std::size_t>(column)], p);
  out[0] = p[0] / spacingX;
  out[1] = p[1] / spacingY;
  out[2] = p[2] / spacingZ;
  return true;
}

bool TCPRSampler::GetPixelPosition(int row, int column, double out[3]) const {
  if (column < 0 || column >= columnCount || row < 0 || row >= rowCount) return false;
  const auto at = static_cast<std::size_t>(column);
  double p[3];
  double u[3];
  EvaluatePosition(columnSegment[at], columnParameter[at], p);
  EvaluateDirection(columnSegment[at], columnParameter[at], u);
  double rowStep[3] = {0, 0, step};
  const double upLength = Length3(u);
  if (upLength > 1e-12) {
    for (int k = 0; k < 3; ++k) rowStep[k] = u[k] * step / upLength;
  }
  const int offset = row - (rowCount - 1) / 2;
  out[0] = (p[0] + rowStep[0] * offset) / spacingX;
  out[1] = (p[1] + rowStep[1] * offset) / spacingY;
  out[2] = (p[2] + rowStep[2] * offset) / spacingZ;
  return true;
}

int TCPRSampler::GetColumnSegment(int column) const {
  return column >= 0 && column < columnCount ? columnSegment[static_cast<std::size_t>(column)] : 0;
}

double TCPRSampler::GetColumnParameter(int column) const {
  return column >= 0 && column < columnCount ? columnParameter[static_cast<std::size_t>(column)]
                                             : 0.0;
}
