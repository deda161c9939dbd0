/*
 * Lengthens the feet of a mesh along a given direction until they stand in the material of a
 * volume, where positive values count as material. SinkFeet takes the lowest points as the base,
 * groups them into feet by their shared edges and samples each sole. Cast sends a ray from each
 * sample through VolumeSampler, and the shallowest footing found sets one common depth for the
 * foot. Points are changed in place, and the base and the samples are fixed beforehand, so moving
 * one foot does not affect another.
 */
#include "xHandleFeet.h"

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace handlefeet {
namespace {

using Point = std::array<double, 3>;

// Trilinear value of the volume at p; points outside the grid count as outside the material.
class VolumeSampler {
 public:
  explicit VolumeSampler(vtkImageData* image) {
    image->GetDimensions(dims);
    image->GetSpacing(spacing);
    image->GetOrigin(origin);
    // Scalars of another type leave values null, and Valid then refuses the volume. The pointer
    // refers to the image's own memory, so the image must outlive the sampler.
    values = image->GetScalarType() == VTK_DOUBLE ? static_cast<const double*>(image->GetScalarPointer()) : nullptr;
  }
  // Interpolation reads two neighbours along each axis, hence at least two samples per axis.
  bool Valid() const { return values && dims[0] > 1 && dims[1] > 1 && dims[2] > 1; }
  double MinSpacing() const { return std::min({spacing[0], spacing[1], spacing[2]}); }
  double MaxSpacing() const { return std::max({spacing[0], spacing[1], spacing[2]}); }

  double At(const Point& p) const {
    int i[3];
    double f[3];
    for (int a = 0; a < 3; ++a) {
      const double u = (p[a] - origin[a]) / spacing[a];
      // Written as a negation so that a NaN coordinate is refused as well.
      if (!(u >= 0.0) || u > dims[a] - 1) return -1.0;
      // The last grid plane belongs to the cell before it: with 10 samples and u = 9, i is 8 and f
      // is 1, so no read goes past the end.
      i[a] = std::min(int(u), dims[a] - 2);
      f[a] = u - i[a];
    }
    const vtkIdType nx = dims[0], nxy = vtkIdType(dims[0]) * dims[1];
    const double* v = values + i[2] * nxy + i[1] * nx + i[0];
    const auto lerp = [](double a, double b, double t) { return a + (b - a) * t; };
    const double c00 = lerp(v[0], v[1], f[0]), c10 = lerp(v[nx], v[nx + 1], f[0]);
    const double c01 = lerp(v[nxy], v[nxy + 1], f[0]), c11 = lerp(v[nxy + nx], v[nxy + nx + 1], f[0]);
    return lerp(lerp(c00, c10, f[1]), lerp(c01, c11, f[1]), f[2]);
  }

 private:
  int dims[3];
  double spacing[3], origin[3];
  const double* values;
};

// What a ray from a sole point finds below it.
struct Probe {
  bool inside = false;  // the point lies in material already
  bool hit = false;
  // Distances along down, meaningful only when hit is set.
  double entry = 0, exit = 0;  // the first layer along the ray (exit capped by the search)
};

Probe Cast(const VolumeSampler& volume, const Point& from, const double down[3]) {
  Probe probe;
  // Half the smallest spacing, so that the ray samples each voxel it crosses more than once in
  // most directions.
  const double step = 0.5 * volume.MinSpacing();
  const auto at = [&](double t) {
    return volume.At({from[0] + t * down[0], from[1] + t * down[1], from[2] + t * down[2]});
  };
  double previous = at(0.0);
  if (previous > 0.0) {
    probe.inside = true;
    return probe;
  }
  for (double t = step; t <= kReach; t += step) {
    const double value = at(t);
    if (value > 0.0) {
      probe.hit = true;
      // The surface lies where the value crosses zero between two steps. With step 0.5, -1 at 1.5
      // and 3 at t = 2, entry is 2 - 0.5 * 3 / 4 = 1.625. The divisor cannot be zero, since
      // previous is not positive here and value is.
      probe.entry = t - step * value / (value - previous);
      previous = value;
      break;
    }
    previous = value;
  }
  if (!probe.hit) return probe;
  // The default when no far side is found. The middle of such a layer is entry + kMaxSink, the
  // most SinkFeet would take anyway, so looking farther could not change the depth.
  probe.exit = probe.entry + 2.0 * kMaxSink;
  for (double t = probe.entry + step; t <= probe.entry + 2.0 * kMaxSink; t += step) {
    const double value = at(t);
    if (value <= 0.0) {
      probe.exit = t - step * value / (value - previous);
      break;
    }
    previous = value;
  }
  return probe;
}

// Finds the representative of a foot and shortens the path to it on the way, which keeps later
// lookups quick.
int Root(std::vector<int>& parent, int i) {
  while (parent[size_t(i)] != i) i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
  return i;
}

}  // namespace

// Expects one height per mesh point and returns how many feet were lengthened, 0 also for missing
// or unusable input. Depths are multiples of down, so they are true lengths only if it has length
// 1. The heights are not updated for the moved points.
int SinkFeet(vtkPolyData* mesh, const double* heights, const double down[3], vtkImageData* image) {
  if (!mesh || !heights || !image || !mesh->GetPoints() || !mesh->GetPolys()) return 0;
  const VolumeSampler volume(image);
  if (!volume.Valid()) return 0;
  vtkPoints* points = mesh->GetPoints();
  const vtkIdType count = points->GetNumberOfPoints();
  if (count == 0) return 0;
  const double lowest = *std::min_element(heights, heights + count);
  const double highest = *std::max_element(heights, heights + count);
  // Scales with the height of the mesh but has a floor: a range of 20 gives 0.0002, a range of 0.3
  // gives 0.00001.
  const double tolerance = 1e-5 * std::max(1.0, highest - lowest);
  std::vector<char> base(size_t(count), 0);
  for (vtkIdType i = 0; i < count; ++i) base[size_t(i)] = heights[i] <= lowest + tolerance;

  // Feet: the base points joined by base edges; the sole's triangles are those wholly on the base.
  std::vector<int> parent(static_cast<size_t>(count));
  std::iota(parent.begin(), parent.end(), 0);
  std::vector<std::array<vtkIdType, 3>> soles;
  vtkNew<vtkIdList> ids;
  vtkCellArray* polys = mesh->GetPolys();
  for (vtkIdType c = 0; c < polys->GetNumberOfCells(); ++c) {
    polys->GetCellAtId(c, ids);
    const vtkIdType n = ids->GetNumberOfIds();
    // Any polygon can join base points through its edges, a side wall included, but only a
    // triangle with all three corners on the base becomes part of a sole.
    bool whole = n == 3;
    for (vtkIdType k = 0; k < n; ++k) {
      const vtkIdType a = ids->GetId(k), b = ids->GetId((k + 1) % n);
      if (base[size_t(a)] && base[size_t(b)]) parent[size_t(Root(parent, int(a)))] = Root(parent, int(b));
      whole = whole && base[size_t(a)];
    }
    if (whole) soles.push_back({ids->GetId(0), ids->GetId(1), ids->GetId(2)});
  }

  // Each foot's sole sampled: its corners and a grid over its triangles.
  std::vector<std::vector<Point>> samples(static_cast<size_t>(count));
  const auto point = [points](vtkIdType i) {
    Point p;
    points->GetPoint(i, p.data());
    return p;
  };
  // The groups are final by now, so each list is filed under its foot's root. A base point without
  // base edges forms a foot of its own with one sample.
  for (vtkIdType i = 0; i < count; ++i)
    if (base[size_t(i)]) samples[size_t(Root(parent, int(i)))].push_back(point(i));
  constexpr int kGrid = 8;
  for (const auto& t : soles) {
    const Point a = point(t[0]), b = point(t[1]), c = point(t[2]);
    auto& list = samples[size_t(Root(parent, int(t[0])))];
    // Gives 45 points per triangle, weighted by u, v and w: i = 2 and j = 4 mean 0.25, 0.5 and
    // 0.25. The corners appear again, which changes nothing because only the minimum depth is
    // used.
    for (int i = 0; i <= kGrid; ++i)
      for (int j = 0; i + j <= kGrid; ++j) {
        const double u = double(i) / kGrid, v = double(j) / kGrid, w = 1.0 - u - v;
        list.push_back({w * a[0] + u * b[0] + v * c[0], w * a[1] + u * b[1] + v * c[1], w * a[2] + u * b[2] + v * c[2]});
      }
  }

  // A layer only grazed (thinner than two voxels along the ray) is no footing while a real one
  // lies below another part of the sole.
  const double grazing = 2.0 * volume.MaxSpacing();
  int lengthened = 0;
  for (vtkIdType foot = 0; foot < count; ++foot) {
    const auto& list = samples[size_t(foot)];
    // Only roots own samples, so this passes over the other points and leaves one round per foot.
    if (list.empty()) continue;
    double depth = std::numeric_limits<double>::infinity(), grazed = depth;
    bool standing = false;
    for (const Point& p : list) {
      const Probe probe = Cast(volume, p, down);
      if (probe.inside) {
        // One sample already in material is enough to leave the whole foot as it is.
        standing = true;
        break;
      }
      if (!probe.hit) continue;
      // Aims at the middle of the layer, but no deeper than kMaxSink past its surface. The
      // smallest value over the samples wins, so the foot stops at the first footing that any part
      // of its sole meets.
      const double into = std::min(0.5 * (probe.entry + probe.exit), probe.entry + kMaxSink);
      double& best = probe.exit - probe.entry >= grazing ? depth : grazed;
      best = std::min(best, into);
    }
    if (standing) continue;
    // Grazed layers count only when no sample met a thicker one. If nothing was hit at all, the
    // depth is still infinite and the foot keeps its length.
    if (!std::isfinite(depth)) depth = grazed;
    if (!std::isfinite(depth) || depth <= 0.0) continue;
    for (vtkIdType i = 0; i < count; ++i) {
      if (!base[size_t(i)] || Root(parent, int(i)) != foot) continue;
      Point p = point(i);
      // All base points of the foot shift by the same vector, so the sole keeps its shape and the
      // faces above it stretch.
      for (int a = 0; a < 3; ++a) p[a] += depth * down[a];
      points->SetPoint(i, p.data());
    }
    ++lengthened;
  }
  if (lengthened) points->Modified();
  return lengthened;
}

}  // namespace handlefeet
