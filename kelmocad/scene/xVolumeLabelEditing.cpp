// xVolumeLabel's voxel edits: the brush, the partial surface update, the impression of a
// cylindrical tool, pin channels and supports, and the edit of the blockout reconstruction.
// Every edit works on Volume in the label's own frame (values positive inside the material).
// TBB before Qt: Qt's emit macro breaks its headers.
#include <tbb/parallel_for.h>

#include "xVolumeLabel.h"

#include "xImageHelpers.h"
#include "xMeshAccess.h"
#include "xMeshRotations.h"

#include <vtkCellArray.h>
#include <vtkExtractVOI.h>
#include <vtkFlyingEdges3D.h>
#include <vtkImageData.h>
#include <vtkLinearTransform.h>
#include <vtkMath.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// The structure of a volume as the passes need it.
struct Grid {
  int dims[3];
  double origin[3];
  double spacing[3];
  vtkIdType inc[3];

  explicit Grid(vtkImageData* image) {
    image->GetDimensions(dims);
    image->GetOrigin(origin);
    image->GetSpacing(spacing);
    inc[0] = 1;
    inc[1] = dims[0];
    inc[2] = vtkIdType(dims[0]) * dims[1];
  }
  vtkIdType Index(int i, int j, int k) const { return i + j * inc[1] + k * inc[2]; }
  void Centre(int i, int j, int k, double out[3]) const {
    const int at[3] = {i, j, k};
    for (int a = 0; a < 3; ++a) out[a] = origin[a] + at[a] * spacing[a];
  }
  // Sum of the six face neighbours (all inside the volume).
  double FaceSum(const double* values, vtkIdType at) const {
    return values[at - inc[0]] + values[at + inc[0]] + values[at - inc[1]] + values[at + inc[1]] +
           values[at - inc[2]] + values[at + inc[2]];
  }
};

// Runs body(i, j, k) over the half-open voxel box, the z layers in parallel.
template <typename Body>
void ForBox(const int lo[3], const int hi[3], Body&& body) {
  if (lo[0] >= hi[0] || lo[1] >= hi[1] || lo[2] >= hi[2]) return;
  tbb::parallel_for(lo[2], hi[2], [&](int k) {
    for (int j = lo[1]; j < hi[1]; ++j)
      for (int i = lo[0]; i < hi[0]; ++i) body(i, j, k);
  });
}

double Distance(const double a[3], const double b[3]) { return std::sqrt(vtkMath::Distance2BetweenPoints(a, b)); }

}  // namespace

bool xVolumeLabel::GetBrushVoxelBox(const double world[3], double radius, int box[6]) const {
  if (GetVoxelCount() == 0) return false;
  double local[3];
  transformInv->TransformPoint(world, local);
  int c[3];
  if (!WorldToVoxelIndex(volume, local, c)) return false;
  const Grid grid(volume);
  for (int a = 0; a < 3; ++a) {
    const int reach = int(std::ceil(std::max(radius, 0.0) / grid.spacing[a]));
    box[2 * a] = std::clamp(c[a] - reach, 0, grid.dims[a] - 1);
    box[2 * a + 1] = std::clamp(c[a] + reach, 0, grid.dims[a] - 1);
  }
  return true;
}

int xVolumeLabel::Brush(const double world[3], double r, double strength, int mode) {
  double* values = GetVolumeValues();
  if (!values || !(r > 0) || !std::isfinite(r)) return 0;
  double local[3];
  transformInv->TransformPoint(world, local);
  int c[3];
  if (!WorldToVoxelIndex(volume, local, c)) return 0;
  const Grid grid(volume);
  // The passes read the six neighbours of every box voxel: a volume without an inside has none.
  if (grid.dims[0] < 3 || grid.dims[1] < 3 || grid.dims[2] < 3) return 0;

  // The box runs from lo to hi inclusive; it keeps one voxel off the border, whose neighbours
  // the passes read.
  int lo[3], hi[3];
  for (int a = 0; a < 3; ++a) {
    const int reach = int(std::ceil(r / grid.spacing[a])) + 5;
    lo[a] = std::clamp(c[a] - reach, 1, grid.dims[a] - 2);
    hi[a] = std::clamp(c[a] + reach, 1, grid.dims[a] - 2);
    brushBox[size_t(2 * a)] = lo[a];
    brushBox[size_t(2 * a + 1)] = hi[a];
    brushBounds[size_t(2 * a)] = lo[a] * grid.spacing[a] + grid.origin[a];
    brushBounds[size_t(2 * a + 1)] = hi[a] * grid.spacing[a] + grid.origin[a];
  }
  if (mode == 4 || mode < 0 || mode > 6) return 0;
  if (work.size() != size_t(GetVoxelCount())) ResizeWorkVector();
  int end[3];
  for (int a = 0; a < 3; ++a) end[a] = hi[a] + 1;

  // The work copy covers the box and its one-voxel rim, so every neighbour a pass reads is a
  // value of this stroke, not one left from an earlier one.
  int copyLo[3], copyHi[3];
  for (int a = 0; a < 3; ++a) {
    copyLo[a] = lo[a] - 1;
    copyHi[a] = hi[a] + 2;
  }
  auto snapshot = [&] { ForBox(copyLo, copyHi, [&](int i, int j, int k) { work[size_t(grid.Index(i, j, k))] = values[grid.Index(i, j, k)]; }); };
  // Distances are measured from the brush point itself, not from the voxel holding it: a stroke
  // moving by less than a voxel still moves the sphere.
  auto distanceOf = [&](int i, int j, int k) {
    double p[3];
    grid.Centre(i, j, k, p);
    return Distance(p, local);
  };

  if (mode <= 3) {
    const double step = obtainedByThreshold ? 5.0 : kBrushStep;
    const double signedStep = mode == 1 ? step : mode == 2 ? -step : 0.0;
    // The smallest whole number of passes not below the strength (twice it when filling).
    const double wanted = std::isfinite(strength) ? std::max(strength, 0.0) : 0.0;
    const int passes = int(std::ceil(mode == 3 ? 2 * wanted : wanted));
    // The weights are the same in every pass: each row of the box gets the span the sphere
    // covers and t for each voxel of it (negative outside the sphere), once per dab.
    struct Row {
      vtkIdType first;  // index of the span's first voxel
      int length;
      size_t weights;   // offset of its weights
    };
    std::vector<Row> rows;
    size_t total = 0;
    for (int k = lo[2]; k <= hi[2]; ++k)
      for (int j = lo[1]; j <= hi[1]; ++j) {
        const double dy = grid.origin[1] + j * grid.spacing[1] - local[1];
        const double dz = grid.origin[2] + k * grid.spacing[2] - local[2];
        const double rest = r * r - dy * dy - dz * dz;
        if (rest < 0) continue;
        const double reach = std::sqrt(rest);
        // One voxel of slack on each side; the weights decide who is inside.
        const int i0 = std::max(lo[0], int(std::floor((local[0] - reach - grid.origin[0]) / grid.spacing[0])) - 1);
        const int i1 = std::min(hi[0], int(std::ceil((local[0] + reach - grid.origin[0]) / grid.spacing[0])) + 1);
        if (i0 > i1) continue;
        rows.push_back({grid.Index(i0, j, k), i1 - i0 + 1, total});
        total += size_t(i1 - i0 + 1);
      }
    std::vector<double> weights(total);
    tbb::parallel_for(size_t(0), rows.size(), [&](size_t n) {
      const Row& row = rows[n];
      const int j = int((row.first / grid.inc[1]) % grid.dims[1]), k = int(row.first / grid.inc[2]);
      const int i0 = int(row.first % grid.dims[0]);
      for (int a = 0; a < row.length; ++a) {
        const double d = distanceOf(i0 + a, j, k);
        weights[row.weights + size_t(a)] = d > r ? -1.0 : std::cos(d / r * vtkMath::Pi() / 2);
      }
    });
    // The passes read one buffer and write the other, in turn: outside the sphere both hold the
    // same values (copied once), so no pass needs a copy of its own.
    if (passes > 0) snapshot();
    double* from = values;
    double* to = work.data();
    int done = 0;
    for (; done < passes; ++done) {
      tbb::parallel_for(size_t(0), rows.size(), [&](size_t n) {
        const Row& row = rows[n];
        for (int a = 0; a < row.length; ++a) {
          const double t = weights[row.weights + size_t(a)];
          const vtkIdType at = row.first + a;
          if (t < 0) continue;
          const double v = signedStep * t;
          const double u = from[at];
          const double smoothed = ((6 * u + grid.FaceSum(from, at) + 7 * v) / 12) * t + u * (1 - t);
          to[at] = mode == 0 ? smoothed : mode == 2 ? std::min(u, smoothed) : std::max(u, smoothed);
        }
      });
      std::swap(from, to);
    }
    if (from != values)
      tbb::parallel_for(size_t(0), rows.size(), [&](size_t n) {
        const Row& row = rows[n];
        std::copy(from + row.first, from + row.first + row.length, values + row.first);
      });
    volume->Modified();
    return done;
  }

  // Modes 5 and 6: a sphere added or carved, then its shell smoothed.
  const double f = obtainedByThreshold ? 100.0 : 1.0;
  const double w = 2 * vtkMath::Norm(grid.spacing);
  ForBox(lo, end, [&](int i, int j, int k) {
    const double d = distanceOf(i, j, k);
    if (d > r + w) return;
    const vtkIdType at = grid.Index(i, j, k);
    values[at] = mode == 5 ? std::max(values[at], (r - d) * f) : std::min(values[at], (d - r) * f);
  });
  snapshot();
  ForBox(lo, end, [&](int i, int j, int k) {
    const double d = distanceOf(i, j, k);
    if (d < r - w || d > r + 2 * w) return;
    const double g = d < r ? 1 - (d - (r - w)) / w : d < r + w ? 0.0 : (d - (r + w)) / w;
    const vtkIdType at = grid.Index(i, j, k);
    values[at] = ((6 * work[size_t(at)] + grid.FaceSum(work.data(), at)) / 12) * (1 - g) + g * values[at];
  });
  volume->Modified();
  return 0;
}

void xVolumeLabel::UpdateSurfaceInBox(vtkPolyData* out, const int box[6]) {
  out->Initialize();
  MarkVolumeModified();
  if (GetVoxelCount() == 0) return;
  const Grid grid(volume);
  int voi[6];
  for (int a = 0; a < 3; ++a) {
    voi[2 * a] = std::clamp(std::min(box[2 * a], box[2 * a + 1]), 0, grid.dims[a] - 1);
    voi[2 * a + 1] = std::clamp(std::max(box[2 * a], box[2 * a + 1]), 0, grid.dims[a] - 1);
  }
  auto extract = vtkSmartPointer<vtkExtractVOI>::New();
  extract->SetInputData(volume);
  extract->SetVOI(voi);
  auto surface = vtkSmartPointer<vtkFlyingEdges3D>::New();
  surface->SetInputConnection(extract->GetOutputPort());
  surface->SetNumberOfContours(1);
  surface->SetValue(0, 0.0);
  surface->ComputeNormalsOn();
  surface->ComputeGradientsOff();
  surface->ComputeScalarsOff();
  surface->Update();
  out->ShallowCopy(surface->GetOutput());
}

void xVolumeLabel::CollapseTrianglesInsideBounds(const double bounds[6]) {
  mesh->GetPointData()->RemoveArray("Thickness");
  const vtkIdType n = mesh->GetNumberOfPoints();
  vtkCellArray* polys = mesh->GetPolys();
  if (n == 0 || !polys || polys->GetNumberOfCells() == 0) return;
  const double e = 0.0001;
  std::vector<std::uint8_t> outside(static_cast<size_t>(n));
  tbb::parallel_for(vtkIdType(0), n, [&](vtkIdType i) {
    double p[3];
    mesh->GetPoint(i, p);
    bool inside = true;
    for (int a = 0; a < 3; ++a) inside = inside && p[a] > bounds[2 * a] + e && p[a] < bounds[2 * a + 1] - e;
    outside[size_t(i)] = inside ? 0 : 1;
  });
  // The triangles are rewritten through the cell array's own connectivity, of whichever width.
  vtkDataArray* connectivity = polys->GetConnectivityArray();
  const vtkIdType cells = polys->GetNumberOfCells();
  for (vtkIdType t = 0; t < cells; ++t) {
    if (polys->GetCellSize(t) != 3) continue;
    const vtkIdType at = polys->GetOffsetsArray()->GetComponent(t, 0);
    bool any = false;
    for (int c = 0; c < 3; ++c) any = any || !outside[size_t(connectivity->GetComponent(at + c, 0))];
    if (any)
      for (int c = 0; c < 3; ++c) connectivity->SetComponent(at + c, 0, 0);
  }
  connectivity->Modified();
  polys->Modified();
  mesh->Modified();
}

void xVolumeLabel::DilateMarks(std::vector<std::uint8_t>& marks, int n) const {
  if (marks.size() != size_t(GetVoxelCount()) || n <= 0) return;
  const Grid grid(volume);
  // The voxels that spread are those marked 1 before the pass.
  std::vector<vtkIdType> seeds;
  for (size_t i = 0; i < marks.size(); ++i)
    if (marks[i] == 1) seeds.push_back(vtkIdType(i));
  for (const vtkIdType seed : seeds) {
    const int at[3] = {int(seed % grid.dims[0]), int((seed / grid.dims[0]) % grid.dims[1]), int(seed / grid.inc[2])};
    int lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::max(at[a] - n, 0);
      hi[a] = std::min(at[a] + n, grid.dims[a] - 1);
    }
    for (int k = lo[2]; k <= hi[2]; ++k)
      for (int j = lo[1]; j <= hi[1]; ++j)
        for (int i = lo[0]; i <= hi[0]; ++i) {
          std::uint8_t& mark = marks[size_t(grid.Index(i, j, k))];
          if (mark == 0) mark = 2;
        }
  }
}

void xVolumeLabel::SmoothMarked(const std::vector<std::uint8_t>& marks, const WorkValues& source, int n) {
  double* values = GetVolumeValues();
  const size_t count = size_t(GetVoxelCount());
  if (!values || marks.size() != count || source.size() != count || n < 0) return;
  const Grid grid(volume);
  const int lo[3] = {0, 0, 0};
  ForBox(lo, grid.dims, [&](int i, int j, int k) {
    const vtkIdType at = grid.Index(i, j, k);
    if (!marks[size_t(at)]) return;
    double sum = 0;
    int inside = 0;
    for (int z = std::max(k - n, 0); z <= std::min(k + n, grid.dims[2] - 1); ++z)
      for (int y = std::max(j - n, 0); y <= std::min(j + n, grid.dims[1] - 1); ++y)
        for (int x = std::max(i - n, 0); x <= std::min(i + n, grid.dims[0] - 1); ++x) {
          sum += source[size_t(grid.Index(x, y, z))];
          ++inside;
        }
    values[at] = sum / inside;
  });
  volume->Modified();
}

void xVolumeLabel::Impress(vtkLinearTransform* tool, double a, double b, bool elliptic, bool smooth) {
  double* values = GetVolumeValues();
  if (!values || !tool) return;
  const Grid grid(volume);
  const double maxSp = GetMaxSpacing();
  double origin[3], axis[3], side[3];
  const double zero[3] = {0, 0, 0}, z[3] = {0, 0, 1}, x[3] = {1, 0, 0};
  tool->TransformPoint(zero, origin);
  tool->TransformVector(z, axis);
  tool->TransformVector(x, side);
  transformInv->TransformPoint(origin, origin);
  transformInv->TransformVector(axis, axis);
  transformInv->TransformVector(side, side);
  if (vtkMath::Normalize(axis) == 0) return;
  // The side axis across the tool's axis, so the angle about the axis is measured in its plane.
  const double along = vtkMath::Dot(side, axis);
  for (int i = 0; i < 3; ++i) side[i] -= along * axis[i];
  if (elliptic && vtkMath::Normalize(side) == 0) return;

  const double ra = a - 2 * maxSp, hb = b - 4 * maxSp;
  if (ra < 0 || hb < 0) return;
  const double band = kBandFactor * maxSp, reach = 4 * maxSp;
  const double half = std::sqrt((hb / 2) * (hb / 2) + ra * ra) + band + reach;
  // The centre may lie outside the grid (a pin's origin above the surface): only the box is
  // clamped, so the part of the shape that reaches into the volume is still cut.
  if (grid.dims[0] < 7 || grid.dims[1] < 7 || grid.dims[2] < 7) return;
  int lo[3], hi[3];
  for (int i = 0; i < 3; ++i) {
    lo[i] = std::clamp(int(std::lround((origin[i] - half - grid.origin[i]) / grid.spacing[i])), 3, grid.dims[i] - 3);
    hi[i] = std::clamp(int(std::lround((origin[i] + half - grid.origin[i]) / grid.spacing[i])), 3, grid.dims[i] - 3);
  }
  std::vector<std::uint8_t> marks(smooth ? size_t(GetVoxelCount()) : 0);
  ForBox(lo, hi, [&](int i, int j, int k) {
    double v[3];
    grid.Centre(i, j, k, v);
    for (int c = 0; c < 3; ++c) v[c] -= origin[c];
    const double projection = vtkMath::Dot(v, axis);
    const double u = std::abs(projection);
    if (u > hb / 2 + reach) return;
    double radial[3];
    for (int c = 0; c < 3; ++c) radial[c] = v[c] - projection * axis[c];
    double rho = vtkMath::Norm(radial);
    if (elliptic && rho > 0) {
      const double cosine = vtkMath::Dot(radial, side) / rho;
      const double sine2 = std::max(0.0, 1 - cosine * cosine);
      rho *= 2 * std::sqrt(0.75 * sine2 + 0.25);
    }
    if (rho > ra + reach) return;
    const vtkIdType at = grid.Index(i, j, k);
    const double o = values[at];
    if (smooth && o >= 0 && o < band) marks[size_t(at)] = 1;
    values[at] = std::min(o, -std::min(hb / 2 - u, ra - rho));
  });
  volume->Modified();
  if (smooth) {
    const WorkValues carved(values, values + GetVoxelCount());
    DilateMarks(marks, 1);
    SmoothMarked(marks, carved, 1);
  }
}

void xVolumeLabel::ApplyPinShape(const double worldPoint[3], const double worldDirection[3], double diameter,
                                 double length, bool conical, bool carve, int mode) {
  double* values = GetVolumeValues();
  if (!values || !(diameter > 0) || !(length >= 0) || !std::isfinite(diameter) || !std::isfinite(length)) return;
  const double* maskValues = GetMaskValues();
  const Grid grid(volume);
  const double maxSp = GetMaxSpacing(), minSp = GetMinSpacing();
  const double r = diameter / 2, band = kBandFactor * maxSp, reach = 4 * maxSp, h = minSp / 2;
  const double k = conical ? 0.125 : 0.0;
  SnapshotVolume();

  double p[3], d[3];
  transformInv->TransformPoint(worldPoint, p);
  transformInv->TransformNormal(worldDirection, d);
  if (vtkMath::Normalize(d) == 0) return;
  auto rotation = vtkSmartPointer<vtkTransform>::New();
  const double up[3] = {0, 0, 1};
  RotationBetweenVectors(up, d, rotation);
  double ex[3] = {1, 0, 0}, ey[3] = {0, 1, 0};
  rotation->TransformNormal(ex, ex);
  rotation->TransformNormal(ey, ey);

  const int rays = int(std::ceil((2 * r + reach + band) / h));
  const int steps = int(std::ceil((length + 2 * reach) / h));
  const bool maskUsable = maskValues && volumeMask->GetNumberOfPoints() == volume->GetNumberOfPoints();
  std::vector<std::uint8_t> marks(carve ? size_t(GetVoxelCount()) : 0);
  // The rays run one after the other: several samples fall into one voxel, and the voxel keeps
  // the extreme of all of them whatever the order.
  for (int ry = -rays; ry < rays; ++ry) {
    for (int rx = -rays; rx < rays; ++rx) {
      const double x = rx * h, y = ry * h;
      const double radial = std::sqrt(x * x + y * y);
      for (int s = 0; s <= steps; ++s) {
        const double depth = -reach + s * h;  // along -D when carving, along D when adding
        const double sign = carve ? -1.0 : 1.0;
        double sample[3];
        for (int c = 0; c < 3; ++c) sample[c] = p[c] + sign * depth * d[c] + x * ex[c] + y * ey[c];
        int at3[3];
        if (!WorldToVoxelIndex(volume, sample, at3)) continue;
        const vtkIdType at = grid.Index(at3[0], at3[1], at3[2]);
        const double o = work[size_t(at)];
        if (carve) {
          double q = r + band;
          if (o >= 0 && o < band) q = r + band - std::sqrt(band * band - (band - o) * (band - o));
          if (o >= band) q = r;
          if (radial > reach + q) continue;
          if (o >= 0 && o < band && (mode == 0 || radial >= r)) marks[size_t(at)] = 1;
          double value;
          if (depth <= band && radial >= q - band) {
            const double dy = radial - (q - band), dz = depth - band;
            value = std::min(o, std::sqrt(dy * dy + dz * dz) - band);
          } else {
            value = std::min(o, std::max(-depth, radial - q));
          }
          values[at] = std::min(values[at], value);
        } else {
          const bool stop = mode == 0 ? !maskUsable || maskValues[at] < 2 * maxSp : o > 2 * maxSp;
          if (stop) break;
          const double g = depth <= length / 2 ? depth : length - depth;
          const double radius = k > 0 ? r + k * std::min(g - band, r / k) : r;
          if (radial > radius + reach) continue;
          double value;
          if (g <= band && radial >= radius - band) {
            const double dy = radial - (radius - band), dz = g - band;
            value = std::max(o, band - std::sqrt(dy * dy + dz * dz));
          } else {
            value = std::max(o, std::min(g, radius - radial));
          }
          values[at] = std::max(values[at], value);
        }
      }
    }
  }
  volume->Modified();
  if (carve) {
    DilateMarks(marks, 2);
    SnapshotVolume();
    SmoothMarked(marks, work, 1);
  }
}
