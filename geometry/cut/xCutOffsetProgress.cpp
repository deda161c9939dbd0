#include "xCutOffsetProgress.h"

#include "xMeshAccess.h"
#include "xMeshNormals.h"
#include "xPointSearches.h"
#include "xPointSequences.h"
#include "xRoundHalfAway.h"
#include "xSurfaceClosestPointQuery.h"
#include "xThreadSlotPool.h"
#include "xTriangleBVH.h"

#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkKdTreePointLocator.h>
#include <vtkSmartPointer.h>

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using Status = xCutOffsetProgress::Status;
using Label = xCutOffsetProgress::Label;

// The voxel grid of the volume: indices count from the extent's start.
struct Grid {
  int dims[3];
  int start[3];
  double spacing[3];
  double origin[3];

  explicit Grid(vtkImageData* image) {
    image->GetDimensions(dims);
    int extent[6];
    image->GetExtent(extent);
    for (int a = 0; a < 3; ++a) start[a] = extent[2 * a];
    image->GetSpacing(spacing);
    image->GetOrigin(origin);
  }
  vtkIdType Count() const {
    return static_cast<vtkIdType>(dims[0]) * dims[1] * dims[2];
  }
  vtkIdType Index(int i, int j, int k) const {
    return i + static_cast<vtkIdType>(dims[0]) * (j + static_cast<vtkIdType>(dims[1]) * k);
  }
  bool Inside(const int ijk[3]) const {
    for (int a = 0; a < 3; ++a) {
      if (ijk[a] < 0 || ijk[a] >= dims[a]) return false;
    }
    return true;
  }
  void Centre(const int ijk[3], double x[3]) const {
    for (int a = 0; a < 3; ++a) x[a] = (start[a] + ijk[a]) * spacing[a] + origin[a];
  }
  void CentreOf(vtkIdType index, double x[3]) const {
    const int ijk[3] = {static_cast<int>(index % dims[0]),
                        static_cast<int>((index / dims[0]) % dims[1]),
                        static_cast<int>(index / (static_cast<vtkIdType>(dims[0]) * dims[1]))};
    Centre(ijk, x);
  }
  // The voxel whose centre is nearest x along each axis (halves away from zero).
  void VoxelOf(const double x[3], int ijk[3]) const {
    for (int a = 0; a < 3; ++a) {
      ijk[a] = static_cast<int>(RoundHalfAway((x[a] - origin[a]) / spacing[a])) - start[a];
    }
  }
};

struct QueueRecord {
  double Position[3];
  int Index[3];
};

// Calls line(first, stride, length) for every grid line along the axis, lines in parallel.
template <typename Line>
void ForEachLine(const Grid& grid, int axis, Line line) {
  const vtkIdType strides[3] = {1, grid.dims[0],
                                static_cast<vtkIdType>(grid.dims[0]) * grid.dims[1]};
  const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
  const vtkIdType lines = static_cast<vtkIdType>(grid.dims[a1]) * grid.dims[a2];
  vtkSMPTools::For(0, lines, [&](vtkIdType begin, vtkIdType end) {
    for (vtkIdType l = begin; l < end; ++l) {
      const vtkIdType u = l % grid.dims[a1], w = l / grid.dims[a1];
      line(u * strides[a1] + w * strides[a2], strides[axis], grid.dims[axis]);
    }
  });
}

// mask := 1 wherever the cube of half-width w (clipped to the grid) around a voxel holds a 1.
void DilateCube(const Grid& grid, std::vector<unsigned char>& mask, int w) {
  for (int axis = 0; axis < 3; ++axis) {
    ForEachLine(grid, axis, [&](vtkIdType first, vtkIdType stride, int length) {
      std::vector<unsigned char> in(static_cast<size_t>(length));
      for (int i = 0; i < length; ++i) in[static_cast<size_t>(i)] = mask[first + i * stride];
      int count = 0;  // ones in [i - w, i + w]
      for (int i = 0; i < std::min(w, length); ++i) count += in[static_cast<size_t>(i)];
      for (int i = 0; i < length; ++i) {
        if (i + w < length) count += in[static_cast<size_t>(i + w)];
        if (i - w - 1 >= 0) count -= in[static_cast<size_t>(i - w - 1)];
        mask[first + i * stride] = count > 0 ? 1 : 0;
      }
    });
  }
}

// The smallest box [lo, hi] of voxels holding every voxel the mask marks; false when none.
bool MarkedBox(const Grid& grid, const std::vector<unsigned char>& mask, int lo[3], int hi[3]) {
  for (int a = 0; a < 3; ++a) {
    lo[a] = grid.dims[a];
    hi[a] = -1;
  }
  vtkIdType i = 0;
  for (int z = 0; z < grid.dims[2]; ++z)
    for (int y = 0; y < grid.dims[1]; ++y)
      for (int x = 0; x < grid.dims[0]; ++x, ++i)
        if (mask[static_cast<size_t>(i)]) {
          const int ijk[3] = {x, y, z};
          for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], ijk[a]);
            hi[a] = std::max(hi[a], ijk[a]);
          }
        }
  return hi[0] >= 0;
}

// out := within the box [lo, hi], the mean of values over the cube of half-width 1 around each
// voxel, clipped to the grid (the divisor is the number of voxels of the clipped cube); outside
// the box out holds nothing meaningful.  The three passes along x, y and z each cover the box
// grown by one voxel along the axes still to come, which is all the next pass reads, so the box's
// values are those of a pass over the whole grid while a small zone in a large volume costs
// little.
void BoxMean(const Grid& grid, const std::vector<double>& values, std::vector<double>& out, const int lo[3],
             const int hi[3]) {
  out.resize(values.size());
  const vtkIdType strides[3] = {1, grid.dims[0], static_cast<vtkIdType>(grid.dims[0]) * grid.dims[1]};
  int from[3], to[3];
  for (int a = 0; a < 3; ++a) {
    from[a] = std::max(0, lo[a] - 1);
    to[a] = std::min(grid.dims[a] - 1, hi[a] + 1);
  }
  vtkSMPTools::For(from[2], to[2] + 1, [&](vtkIdType zb, vtkIdType ze) {
    for (vtkIdType z = zb; z < ze; ++z)
      for (int y = from[1]; y <= to[1]; ++y) {
        const vtkIdType first = grid.Index(from[0], y, static_cast<int>(z));
        std::copy(values.begin() + first, values.begin() + first + (to[0] - from[0] + 1), out.begin() + first);
      }
  });
  for (int axis = 0; axis < 3; ++axis) {
    // This pass writes the box grown by one along the later axes.
    int a0[3], a1[3];
    for (int a = 0; a < 3; ++a) {
      const int grow = a > axis ? 1 : 0;
      a0[a] = std::max(0, lo[a] - grow);
      a1[a] = std::min(grid.dims[a] - 1, hi[a] + grow);
    }
    const int u = (axis + 1) % 3, w = (axis + 2) % 3;
    const int nu = a1[u] - a0[u] + 1, nw = a1[w] - a0[w] + 1;
    const int length = grid.dims[axis];
    const int read0 = std::max(0, a0[axis] - 1), read1 = std::min(length - 1, a1[axis] + 1);
    vtkSMPTools::For(0, static_cast<vtkIdType>(nu) * nw, [&](vtkIdType begin, vtkIdType end) {
      std::vector<double> in(static_cast<size_t>(read1 - read0 + 1));
      for (vtkIdType l = begin; l < end; ++l) {
        const vtkIdType base = (a0[u] + l % nu) * strides[u] + (a0[w] + l / nu) * strides[w];
        for (int i = read0; i <= read1; ++i) in[static_cast<size_t>(i - read0)] = out[base + i * strides[axis]];
        for (int i = a0[axis]; i <= a1[axis]; ++i) {
          double sum = in[static_cast<size_t>(i - read0)];
          int count = 1;
          if (i > 0) sum += in[static_cast<size_t>(i - 1 - read0)], ++count;
          if (i + 1 < length) sum += in[static_cast<size_t>(i + 1 - read0)], ++count;
          out[base + i * strides[axis]] = sum / count;  // the mean of a product of ranges factors
        }
      }
    });
  }
}

// How often the segment from a to b crosses the triangles.
int CountCrossings(const xTriangleBVH& bvh, const xTriangleSource& source, const double a[3],
                   const double b[3]) {
  double d[3], length = 0.0;
  for (int k = 0; k < 3; ++k) {
    d[k] = b[k] - a[k];
    length += d[k] * d[k];
  }
  length = std::sqrt(length);
  if (!(length > 0.0)) return 0;
  xRayQuery ray;
  for (int k = 0; k < 3; ++k) {
    ray.Origin[k] = static_cast<float>(a[k]);
    ray.Direction[k] = static_cast<float>(d[k] / length);
  }
  ray.MaxT = static_cast<float>(length);
  // A hit on an edge shared by two triangles counts once: the next search starts past it.
  const float step = 1e-5f * static_cast<float>(std::max(1.0, length));
  int count = 0;
  xRayHit hit;
  while (count < 100000 && bvh.Trace(ray, source, hit)) {
    ++count;
    ray.MinT = hit.T + step;
  }
  return count;
}

}  // namespace

bool xCutOffsetProgress::SeedOverSurface(vtkPolyData* surface, vtkImageData* volume, double middle,
                                         xCutOffsetSeed& seed, const double* towards) {
  vtkDataArray* scalars = volume ? volume->GetPointData()->GetScalars() : nullptr;
  const vtkIdType count = surface && surface->GetPoints() ? surface->GetNumberOfPoints() : 0;
  if (count == 0 || !scalars || scalars->GetNumberOfComponents() != 1) return false;
  float mean[3];
  ComputePointsCentroid(surface->GetPoints(), mean);
  const vtkIdType nearest = FindClosestPointIndex(surface->GetPoints(), mean, nullptr);
  if (nearest < 0) return false;
  auto withNormals = vtkSmartPointer<vtkPolyData>::New();
  withNormals->ShallowCopy(surface);
  ComputeMeshNormals(withNormals);
  vtkDataArray* normals = withNormals->GetPointData()->GetNormals();
  if (!normals) return false;
  const Grid grid(volume);
  // The seed over one point of the surface and how far the value there lies from middle.
  const auto over = [&](vtkIdType point, xCutOffsetSeed& found, double& bestError, bool& directed) {
    double at[3], n[3];
    surface->GetPoint(point, at);
    normals->GetTuple(point, n);
    // A model that is itself a thin closed shell has distances of one sign on both of its
    // sides, so the direction decides where it can.
    double along = 0.0;
    if (towards) {
      const double length = std::sqrt(vtkMath::Dot(towards, towards) * vtkMath::Dot(n, n));
      along = length > 0.0 ? vtkMath::Dot(towards, n) / length : 0.0;
    }
    directed = std::fabs(along) >= 0.5;
    bestError = std::numeric_limits<double>::max();
    bool any = false;
    for (const double side : {1.0, -1.0}) {
      if (directed && side * along < 0.0) continue;
      const double x[3] = {at[0] + side * middle * n[0], at[1] + side * middle * n[1],
                           at[2] + side * middle * n[2]};
      int ijk[3];
      grid.VoxelOf(x, ijk);
      if (!grid.Inside(ijk)) continue;
      const double error =
          std::fabs(scalars->GetComponent(grid.Index(ijk[0], ijk[1], ijk[2]), 0) - middle);
      if (error >= bestError) continue;
      bestError = error;
      any = true;
      std::copy(ijk, ijk + 3, found.Index);
      grid.Centre(ijk, found.Position);
    }
    return any;
  };
  double error = 0.0;
  bool facing = false;
  const bool found = over(nearest, seed, error, facing);
  // A seed a whole middle or more off the band's middle lies outside the band: the flood from it
  // keeps nothing.  Only one that fell just within the model (less than half the middle under
  // its surface: a neighbouring sheet of it, run together with this one) is sought again; one
  // deeper in says the part's sides are wrong, and the shell is refused as before.
  const double at = found ? scalars->GetComponent(grid.Index(seed.Index[0], seed.Index[1], seed.Index[2]), 0) : 0.0;
  const bool offBand = found && error >= middle && at < 0.0 && at > -middle / 2;
  if (!towards || (facing && !offBand) || (found && error < middle / 2)) return found;
  // Where the point nearest the centroid faces across the direction and gives no seed in the
  // band's middle (on an outline that wraps an arch's crest it may lie on a flank, where the open
  // part's distances are signed wrongly), the next points outwards from the centroid that face
  // along the direction are tried, the first with a seed well within the band taken.  A point
  // that faces along it keeps its seed (the direction has decided its side) unless that seed
  // lies off the band: a tooth resting on the crest within less than a voxel joins the crest's
  // surface, and the seed a shell's middle over the crest under it falls into the tooth.
  const double centre[3] = {mean[0], mean[1], mean[2]};
  std::vector<std::pair<double, vtkIdType>> byDistance;
  byDistance.reserve(static_cast<size_t>(count));
  for (vtkIdType v = 0; v < count; ++v) {
    double p[3];
    surface->GetPoint(v, p);
    if (v != nearest) byDistance.emplace_back(vtkMath::Distance2BetweenPoints(p, centre), v);
  }
  std::sort(byDistance.begin(), byDistance.end());
  for (const auto& candidate : byDistance) {
    xCutOffsetSeed other;
    double otherError = 0.0;
    bool along = false;
    if (over(candidate.second, other, otherError, along) && along && otherError < middle / 2) {
      seed = other;
      return true;
    }
  }
  return found;
}

xCutOffsetProgress::xCutOffsetProgress(vtkPolyData* cuttingMesh, vtkImageData* volume,
                                       float* innerOffset, float* outerOffset,
                                       int smoothingPasses, bool centred, xCutOffsetSeed* seed)
    : CuttingMesh(cuttingMesh),
      Volume(volume),
      InnerOffset(innerOffset),
      OuterOffset(outerOffset),
      SmoothingPasses(smoothingPasses),
      Centred(centred),
      Seed(seed) {}

void xCutOffsetProgress::SetKeepSide(const double point[3]) {
  std::copy(point, point + 3, KeepSide);
  HasKeepSide = true;
}

Status xCutOffsetProgress::Execute() {
  LastStatus = Outside(CuttingMesh, Volume, InnerOffset, OuterOffset, SmoothingPasses, Centred,
                       Seed, HasKeepSide ? KeepSide : nullptr);
  return LastStatus;
}

const char* xCutOffsetProgress::StatusText(Status status) {
  switch (status) {
    case Status::Done: return "";
    case Status::NotRun: return "xCutOffsetProgress::NotRun";
    case Status::BadVolume: return "xCutOffsetProgress::BadVolume";
    case Status::NoTriangles: return "xCutOffsetProgress::NoTriangles";
    case Status::Outside: return "xCutOffsetProgress::Outside";
    case Status::SeedOffGrid: return "xCutOffsetProgress::SeedOffGrid";
  }
  return "";
}

Status xCutOffsetProgress::Outside(vtkPolyData* cuttingMesh, vtkImageData* volume,
                                   float* innerOffset, float* outerOffset, int smoothingPasses,
                                   bool centred, xCutOffsetSeed* seed, const double* keepSide) {
  vtkDataArray* scalars = volume ? volume->GetPointData()->GetScalars() : nullptr;
  if (!scalars || scalars->GetDataType() != VTK_DOUBLE || scalars->GetNumberOfComponents() != 1 ||
      !innerOffset || !outerOffset || !seed) {
    return Status::BadVolume;
  }
  const Grid grid(volume);
  const vtkIdType voxels = grid.Count();
  if (voxels <= 0 || scalars->GetNumberOfTuples() != voxels) return Status::BadVolume;
  double* d = static_cast<double*>(scalars->GetVoidPointer(0));

  // 1. Triangles and hierarchy over a float copy of the points.
  std::vector<std::uint32_t> triangles;
  if (!cuttingMesh || !cuttingMesh->GetPoints() || !CollectTriangleIds(cuttingMesh, triangles)) {
    return Status::NoTriangles;
  }
  const vtkIdType pointCount = cuttingMesh->GetNumberOfPoints();
  std::vector<float> points(3 * static_cast<size_t>(pointCount));
  for (vtkIdType v = 0; v < pointCount; ++v) {
    double p[3];
    cuttingMesh->GetPoint(v, p);
    for (int a = 0; a < 3; ++a) points[3 * static_cast<size_t>(v) + a] = static_cast<float>(p[a]);
  }
  const xTriangleSource source{points.data(), triangles.data(), 12};

  // 2.-3. The fold and the shell, decided before anything is written so that a refusal leaves
  // the caller's volume and offsets as they were.
  const double m = (static_cast<double>(*innerOffset) + static_cast<double>(*outerOffset)) / 2.0;
  const float p = centred ? static_cast<float>(*innerOffset - m) : *innerOffset;
  const float q = centred ? static_cast<float>(*outerOffset - m) : *outerOffset;
  const auto folded = [&](double value) { return centred ? std::fabs(value - m) : value; };
  const double c = (static_cast<double>(p) + static_cast<double>(q)) / 2.0;
  qDebug("shift %i %f", centred ? 1 : 0, c);

  // 4. Seed.
  xCutOffsetSeed start = *seed;
  const bool search = start.Index[0] == -1 && start.Index[1] == -1 && start.Index[2] == -1;
  if (search) {
    double best = 1e299;
    vtkIdType bestPoint = -1;
    for (vtkIdType v = 0; v < pointCount; ++v) {
      const double x[3] = {points[3 * v], points[3 * v + 1], points[3 * v + 2]};
      int ijk[3];
      grid.VoxelOf(x, ijk);
      if (!grid.Inside(ijk)) continue;
      const double e = std::fabs(c - folded(d[grid.Index(ijk[0], ijk[1], ijk[2])]));
      if (e < best) {
        best = e;
        bestPoint = v;
      }
    }
    if (bestPoint < 0 || best > q - c) return Status::Outside;
    double u[3] = {0.0, 0.0, 0.0};
    for (size_t t = 0; t < triangles.size(); t += 3) {
      if (triangles[t] != bestPoint && triangles[t + 1] != bestPoint &&
          triangles[t + 2] != bestPoint) {
        continue;
      }
      const float* t0 = &points[3 * static_cast<size_t>(triangles[t])];
      const float* t1 = &points[3 * static_cast<size_t>(triangles[t + 1])];
      const float* t2 = &points[3 * static_cast<size_t>(triangles[t + 2])];
      const double e1[3] = {t1[0] - t0[0], t1[1] - t0[1], t1[2] - t0[2]};
      const double e2[3] = {t2[0] - t0[0], t2[1] - t0[1], t2[2] - t0[2]};
      const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                           e1[0] * e2[1] - e1[1] * e2[0]};
      const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
      for (int a = 0; a < 3; ++a) u[a] += length > 0.0 ? n[a] / length : n[a];
    }
    const double length = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    if (length > 0.0) {
      for (double& x : u) x /= length;
    }
    double h = 2.0 * (grid.spacing[0] + grid.spacing[1] + grid.spacing[2]) / 3.0;
    const double at[3] = {points[3 * bestPoint], points[3 * bestPoint + 1], points[3 * bestPoint + 2]};
    double x[3] = {at[0] + h * u[0], at[1] + h * u[1], at[2] + h * u[2]};
    if (keepSide) {
      xTriangleBVH sides;
      sides.Build(static_cast<std::uint32_t>(triangles.size() / 3), source);
      if (CountCrossings(sides, source, x, keepSide) % 2 == 1) {
        h = -h;
        for (int a = 0; a < 3; ++a) x[a] = at[a] + h * u[a];
      }
    }
    grid.VoxelOf(x, start.Index);
    grid.Centre(start.Index, start.Position);
  }
  qDebug("findInitSeed %i", search ? 1 : 0);
  if (!grid.Inside(start.Index)) return Status::SeedOffGrid;

  xTriangleBVH bvh;
  bvh.Build(static_cast<std::uint32_t>(triangles.size() / 3), source);

  // From here on the caller's variables are written.
  if (centred) {
    vtkSMPTools::For(0, voxels, [&](vtkIdType b, vtkIdType e) {
      for (vtkIdType i = b; i < e; ++i) d[i] = std::fabs(d[i] - m);
    });
    *innerOffset = p;
    *outerOffset = q;
  }
  *seed = start;

  // 5. Labels.
  std::vector<short> labels(static_cast<size_t>(voxels));
  vtkSMPTools::For(0, voxels, [&](vtkIdType b, vtkIdType e) {
    for (vtkIdType i = b; i < e; ++i) {
      labels[static_cast<size_t>(i)] = p <= d[i] && d[i] <= q ? Label::Unreached : Label::OutOfBand;
    }
  });
  labels[static_cast<size_t>(grid.Index(start.Index[0], start.Index[1], start.Index[2]))] =
      Label::Flooded;

  // 6. Flood, first in first out, one record per voxel at most.
  {
    std::vector<QueueRecord> queue(static_cast<size_t>(voxels));
    size_t head = 0, tail = 0;
    QueueRecord first;
    std::copy(start.Position, start.Position + 3, first.Position);
    std::copy(start.Index, start.Index + 3, first.Index);
    queue[tail++] = first;
    const xTraceFilter everyTriangle;
    static constexpr int kSteps[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0},
                                         {0, 1, 0},  {0, 0, -1}, {0, 0, 1}};
    while (head < tail) {
      const QueueRecord current = queue[head++];
      const vtkIdType currentIndex =
          grid.Index(current.Index[0], current.Index[1], current.Index[2]);
      for (const auto& step : kSteps) {
        const int n[3] = {current.Index[0] + step[0], current.Index[1] + step[1],
                          current.Index[2] + step[2]};
        if (!grid.Inside(n)) continue;
        const vtkIdType neighbour = grid.Index(n[0], n[1], n[2]);
        if (labels[static_cast<size_t>(neighbour)] != Label::Unreached) continue;
        double centre[3];
        grid.Centre(n, centre);
        xRayQuery ray;
        double direction[3], length = 0.0;
        for (int a = 0; a < 3; ++a) {
          ray.Origin[a] = static_cast<float>(centre[a]);
          direction[a] = current.Position[a] - centre[a];
          length += direction[a] * direction[a];
        }
        length = std::sqrt(length);
        for (int a = 0; a < 3; ++a) {
          ray.Direction[a] = static_cast<float>(length > 0.0 ? direction[a] / length : direction[a]);
        }
        ray.MinT = 0.0f;
        ray.MaxT = static_cast<float>(length);
        xRayHit hit;
        if (bvh.Trace(ray, source, hit, everyTriangle)) {
          labels[static_cast<size_t>(neighbour)] = Label::Blocked;
          labels[static_cast<size_t>(currentIndex)] = Label::FloodedContact;
        } else {
          labels[static_cast<size_t>(neighbour)] = Label::Flooded;
          QueueRecord next;
          std::copy(centre, centre + 3, next.Position);
          std::copy(n, n + 3, next.Index);
          queue[tail++] = next;
        }
      }
    }
  }

  // 7. Contact zone: the cubes of half-width w around the voxels that touch the cut.
  const int w = std::max(0, smoothingPasses) + 2;
  {
    std::vector<unsigned char> zone(static_cast<size_t>(voxels));
    for (size_t i = 0; i < zone.size(); ++i) {
      zone[i] = labels[i] == Label::Blocked || labels[i] == Label::FloodedContact ? 1 : 0;
    }
    DilateCube(grid, zone, w);
    vtkSMPTools::For(0, voxels, [&](vtkIdType b, vtkIdType e) {
      for (vtkIdType i = b; i < e; ++i) {
        if (!zone[static_cast<size_t>(i)]) continue;
        short& label = labels[static_cast<size_t>(i)];
        if (label == Label::Flooded || label == Label::FloodedContact) {
          label = Label::KeepSideNearCut;
        } else if (label == Label::Unreached || label == Label::Blocked) {
          label = Label::CutSideNearCut;
        } else if (label == Label::OutOfBand) {
          label = Label::SmoothOnly;
        }
      }
    });
  }

  // 8. Distance rewrite.
  {
    vtkNew<vtkPoints> meshPoints;
    meshPoints->SetDataTypeToFloat();
    meshPoints->SetNumberOfPoints(pointCount);
    for (vtkIdType v = 0; v < pointCount; ++v) {
      meshPoints->SetPoint(v, points[3 * v], points[3 * v + 1], points[3 * v + 2]);
    }
    vtkNew<vtkPolyData> surface;
    surface->SetPoints(meshPoints);
    vtkNew<vtkCellArray> cells;
    for (size_t t = 0; t < triangles.size(); t += 3) {
      const vtkIdType ids[3] = {triangles[t], triangles[t + 1], triangles[t + 2]};
      cells->InsertNextCell(3, ids);
    }
    surface->SetPolys(cells);
    const xSurfaceClosestPointQuery nearestSurface(surface);
    xThreadSlotPool slots;
    // One k-d tree per query slot, built before the loop: fast also far from the mesh, where a
    // bucket locator searches many empty rings.
    std::vector<vtkSmartPointer<vtkKdTreePointLocator>> nearestPoints(
        static_cast<size_t>(slots.GetSlotCount()));
    vtkSMPTools::For(0, slots.GetSlotCount(), [&](vtkIdType b, vtkIdType e) {
      for (vtkIdType t = b; t < e; ++t) {
        auto locator = vtkSmartPointer<vtkKdTreePointLocator>::New();
        locator->SetDataSet(surface);
        locator->BuildLocator();
        nearestPoints[static_cast<size_t>(t)] = locator;
      }
    });
    const double top = q;
    vtkSMPTools::For(0, voxels, slots.Grain(voxels), [&](vtkIdType b, vtkIdType e) {
      const int slot = slots.Acquire();
      for (vtkIdType i = b; i < e; ++i) {
        const short label = labels[static_cast<size_t>(i)];
        if (label != Label::Unreached && label != Label::Blocked &&
            label != Label::KeepSideNearCut && label != Label::CutSideNearCut) {
          continue;
        }
        double x[3];
        grid.CentreOf(i, x);
        if (label == Label::Unreached || label == Label::Blocked) {
          double v[3];
          meshPoints->GetPoint(nearestPoints[static_cast<size_t>(slot)]->FindClosestPoint(x), v);
          d[i] = std::max(d[i], top + std::sqrt(vtkMath::Distance2BetweenPoints(x, v)));
        } else {
          double closest[3];
          const double distance = std::fabs(nearestSurface.FindClosestPoint(x, closest, slot));
          d[i] = std::max(d[i], label == Label::KeepSideNearCut ? top - distance : top + distance);
        }
      }
      slots.Release(slot);
    });
  }

  // 9. Smoothing of the rewritten zone and its surroundings.
  if (smoothingPasses > 0) {
    std::vector<unsigned char> widen(static_cast<size_t>(voxels));
    for (size_t i = 0; i < widen.size(); ++i) {
      widen[i] = labels[i] != Label::OutOfBand && labels[i] != Label::Flooded &&
                         labels[i] != Label::SmoothOnly
                     ? 1
                     : 0;
    }
    DilateCube(grid, widen, w);
    for (size_t i = 0; i < widen.size(); ++i) {
      if (widen[i]) labels[i] = Label::SmoothOnly;
    }
    // Only the zone takes the means: they are computed over its box alone.
    std::vector<unsigned char> zone(static_cast<size_t>(voxels));
    for (size_t i = 0; i < zone.size(); ++i)
      zone[i] = labels[i] != Label::OutOfBand && labels[i] != Label::Flooded ? 1 : 0;
    int lo[3] = {0, 0, 0}, hi[3] = {-1, -1, -1};
    const bool any = MarkedBox(grid, zone, lo, hi);
    std::vector<double> copy(static_cast<size_t>(voxels)), mean;
    for (int pass = 0; any && pass < 2 * smoothingPasses; ++pass) {
      std::copy(d, d + voxels, copy.begin());
      BoxMean(grid, copy, mean, lo, hi);
      vtkSMPTools::For(0, voxels, [&](vtkIdType b, vtkIdType e) {
        for (vtkIdType i = b; i < e; ++i) {
          const short label = labels[static_cast<size_t>(i)];
          if (label != Label::OutOfBand && label != Label::Flooded) d[i] = mean[static_cast<size_t>(i)];
        }
      });
    }
  }
  scalars->Modified();
  volume->Modified();
  return Status::Done;
}
