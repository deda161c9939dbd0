#include "xGraftBoneClearance.h"

#include "xVolumeLabel.h"

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkImageData.h>
#include <vtkPoints.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Row-major 4x4 of a transform, applied to a point.
void Apply(const double m[16], const double in[3], double out[3]) {
  for (int r = 0; r < 3; ++r) out[r] = m[4 * r] * in[0] + m[4 * r + 1] * in[1] + m[4 * r + 2] * in[2] + m[4 * r + 3];
}

// The bone's surface in the world: its points and triangles only.
vtkSmartPointer<vtkPolyData> BareSurface(const xVolumeLabel& bone) {
  auto world = vtkSmartPointer<vtkPolyData>::New();
  bone.GetWorldMesh(world);
  auto bare = vtkSmartPointer<vtkPolyData>::New();
  bare->SetPoints(world->GetPoints());
  bare->SetPolys(world->GetPolys());
  return bare;
}

// The volume the faces enclose, negative when they are wound inwards.
double EnclosedVolume(vtkPolyData* surface) {
  double volume = 0;
  vtkPoints* points = surface->GetPoints();
  if (!points) return 0;
  auto ids = vtkSmartPointer<vtkIdList>::New();
  vtkCellArray* polys = surface->GetPolys();
  for (polys->InitTraversal(); polys->GetNextCell(ids);) {
    if (ids->GetNumberOfIds() < 3) continue;
    double a[3], b[3], c[3];
    points->GetPoint(ids->GetId(0), a);
    for (vtkIdType k = 1; k + 1 < ids->GetNumberOfIds(); ++k) {
      points->GetPoint(ids->GetId(k), b);
      points->GetPoint(ids->GetId(k + 1), c);
      volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                 a[2] * (b[0] * c[1] - b[1] * c[0])) / 6.0;
    }
  }
  return volume;
}

}  // namespace

vtkIdType KeepGraftOutOfBone(xVolumeLabel& graft, const xVolumeLabel& bone, double gap) {
  double* values = graft.GetVolumeValues();
  if (!values || !bone.GetMesh() || bone.GetMesh()->GetNumberOfPolys() == 0) return 0;
  int dims[3];
  double spacing[3], origin[3];
  graft.GetDimensions(dims);
  graft.GetSpacing(spacing);
  graft.GetOrigin(origin);

  // Graft grid (local, in voxels) -> world.
  double toWorld[16];
  vtkMatrix4x4::DeepCopy(toWorld, graft.GetTransform()->GetMatrix());
  const vtkIdType nx = dims[0], ny = dims[1], nz = dims[2], nxy = nx * ny;
  const auto gridPoint = [&](double x, double y, double z, double p[3]) {
    const double local[3] = {origin[0] + spacing[0] * x, origin[1] + spacing[1] * y, origin[2] + spacing[2] * z};
    Apply(toWorld, local, p);
  };
  const auto worldPoint = [&](vtkIdType i, double p[3]) {
    gridPoint(double(i % nx), double((i % nxy) / nx), double(i / nxy), p);
  };

  // The longest edge of a voxel in the world.
  double edge = 0;
  {
    double p0[3], p1[3];
    gridPoint(0, 0, 0, p0);
    for (int a = 0; a < 3; ++a) {
      gridPoint(a == 0 ? 1 : 0, a == 1 ? 1 : 0, a == 2 ? 1 : 0, p1);
      edge = std::max(edge, std::sqrt(vtkMath::Distance2BetweenPoints(p0, p1)));
    }
  }

  // Values this far below the surface cannot come back up to it: those voxels are left alone.
  // The rest (the material and a rim round it) and its highest value bound what a bone can touch.
  const double below = -2.0 * graft.GetMaxSpacing();
  vtkIdType low[3] = {nx, ny, nz}, high[3] = {-1, -1, -1};
  double top = below;
  for (vtkIdType i = 0; i < graft.GetVoxelCount(); ++i) {
    if (values[i] < below) continue;
    const vtkIdType at[3] = {i % nx, (i % nxy) / nx, i / nxy};
    for (int a = 0; a < 3; ++a) {
      low[a] = std::min(low[a], at[a]);
      high[a] = std::max(high[a], at[a]);
    }
    top = std::max(top, values[i]);
  }
  if (high[0] < 0) return 0;

  // A bone whose box stays farther off that part's box than the gap, the highest value and a
  // voxel's edge (a bone across the jaw) cannot come into it nor near the crossings.
  const vtkSmartPointer<vtkPolyData> surface = BareSurface(bone);
  double boneBox[6];
  surface->GetBounds(boneBox);
  double reach[6] = {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                     std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                     std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
  for (int corner = 0; corner < 8; ++corner) {
    double p[3];
    gridPoint(double(corner & 1 ? high[0] : low[0]), double(corner & 2 ? high[1] : low[1]),
              double(corner & 4 ? high[2] : low[2]), p);
    for (int a = 0; a < 3; ++a) {
      reach[2 * a] = std::min(reach[2 * a], p[a] - gap - top - edge);
      reach[2 * a + 1] = std::max(reach[2 * a + 1], p[a] + gap + top + edge);
    }
  }
  for (int a = 0; a < 3; ++a)
    if (reach[2 * a] > boneBox[2 * a + 1] || reach[2 * a + 1] < boneBox[2 * a]) return 0;

  // The signed distance to the bone's surface itself (the shape the views show and the export
  // writes).  The distance sees only the surface's points and faces (not the normals a view may
  // have left on it), and its sign is turned when the faces are wound inwards (a negative
  // enclosed volume).
  auto distance = vtkSmartPointer<vtkImplicitPolyDataDistance>::New();
  distance->SetInput(surface);
  const double side = EnclosedVolume(surface) < 0 ? -1.0 : 1.0;
  const auto boneDistance = [&](double p[3]) { return side * distance->EvaluateFunction(p); };

  // The voxels where the bone may reach the graft's material, found in blocks: a distance changes
  // no faster than the way, so the distance at a block's centre less the block's radius bounds it
  // at each of the block's voxels.  A block whose bound leaves the gap and a voxel's edge to its
  // highest value is left alone (the shell's surface through the edges out of it stays the gap
  // off the bone too); in the others each voxel that the same bound does not clear is limited by
  // its own distance.
  constexpr vtkIdType kBlock = 4;
  std::vector<std::uint8_t> changed(std::size_t(graft.GetVoxelCount()), 0);
  // The limited voxels inside the shell, with their distances (NaN: not measured yet).
  std::vector<std::pair<vtkIdType, double>> inShell;
  for (vtkIdType bz = low[2]; bz <= high[2]; bz += kBlock)
    for (vtkIdType by = low[1]; by <= high[1]; by += kBlock)
      for (vtkIdType bx = low[0]; bx <= high[0]; bx += kBlock) {
        const vtkIdType ex = std::min(bx + kBlock, high[0] + 1), ey = std::min(by + kBlock, high[1] + 1),
                        ez = std::min(bz + kBlock, high[2] + 1);
        double blockTop = -std::numeric_limits<double>::max();
        for (vtkIdType z = bz; z < ez; ++z)
          for (vtkIdType y = by; y < ey; ++y)
            for (vtkIdType x = bx; x < ex; ++x) blockTop = std::max(blockTop, values[x + nx * y + nxy * z]);
        if (blockTop < below) continue;
        double centre[3], corner[3];
        gridPoint(0.5 * double(bx + ex - 1), 0.5 * double(by + ey - 1), 0.5 * double(bz + ez - 1), centre);
        double radius = 0;
        for (int c = 0; c < 4; ++c) {  // the four diagonals of the (possibly sheared) block
          gridPoint(double(c & 1 ? ex - 1 : bx), double(c & 2 ? ey - 1 : by), double(bz), corner);
          radius = std::max(radius, std::sqrt(vtkMath::Distance2BetweenPoints(centre, corner)));
        }
        const double atCentre = boneDistance(centre);
        if (atCentre - radius - gap - edge >= blockTop) continue;
        for (vtkIdType z = bz; z < ez; ++z)
          for (vtkIdType y = by; y < ey; ++y)
            for (vtkIdType x = bx; x < ex; ++x) {
              const vtkIdType i = x + nx * y + nxy * z;
              if (values[i] < below) continue;
              double p[3];
              worldPoint(i, p);
              // The same bound from the centre, voxel by voxel.
              if (atCentre - std::sqrt(vtkMath::Distance2BetweenPoints(centre, p)) - gap - edge >= values[i]) continue;
              const double d = boneDistance(p);
              if (d - gap < values[i]) {
                values[i] = d - gap;
                changed[std::size_t(i)] = 1;
              }
              if (values[i] > 0) inShell.emplace_back(i, d);
            }
      }

  // The shell's surface crosses a grid edge where its two end values interpolate to zero.  Along
  // an edge that passes a bulge of the bone (a cusp, a crest's rim, a block's edge) the distance
  // is not linear, and that point lies nearer the bone than the gap, by up to a tenth of a voxel
  // or so.  Such a crossing is moved back along its edge, towards the shell, to where the distance
  // is the gap again: the value inside the shell is lowered to put the zero there.  Values only
  // go down, so the crossings of that voxel's other edges move towards the shell as well.  A value
  // at about the level, or that would come down to it (the crossing at the voxel itself), goes
  // just below it instead: a value that small is moved off the level before the surface is drawn,
  // which could put the crossing back anywhere along an edge to another small value.  The voxel then
  // leaves the shell, and the edges from its neighbours inside the shell are checked anew.
  constexpr double kTolerance = 1e-3;  // mm
  const double floor = 1e-2 * std::min({spacing[0], spacing[1], spacing[2]});
  const vtkIdType size[3] = {nx, ny, nz}, stride[3] = {1, nx, nxy};
  for (std::size_t n = 0; n < inShell.size(); ++n) {
    const vtkIdType i = inShell[n].first;
    const double vi = values[i];
    if (!(vi > 0)) continue;
    const vtkIdType at[3] = {i % nx, (i % nxy) / nx, i / nxy};
    double pi[3];
    worldPoint(i, pi);
    const double di = std::isnan(inShell[n].second) ? boneDistance(pi) : inShell[n].second;
    double wanted = vi;
    for (int a = 0; a < 3; ++a)
      for (const int step : {-1, 1}) {
        if (at[a] + step < 0 || at[a] + step >= size[a]) continue;
        const vtkIdType j = i + step * stride[a];
        const double vj = values[j];
        if (vj > 0) continue;
        double pj[3];
        worldPoint(j, pj);
        const double length = std::sqrt(vtkMath::Distance2BetweenPoints(pi, pj));
        const double t = vi / (vi - vj);
        // The distance changes by at most the way along the edge.
        if (di - t * length >= gap - kTolerance) continue;
        const auto along = [&](double u, double q[3]) {
          for (int c = 0; c < 3; ++c) q[c] = pi[c] + u * (pj[c] - pi[c]);
        };
        double q[3];
        along(t, q);
        if (boneDistance(q) >= gap - kTolerance) continue;
        double lo = 0, hi = t;  // the distance is the gap or more at lo, under it at hi
        while ((hi - lo) * length > kTolerance) {
          const double mid = 0.5 * (lo + hi);
          along(mid, q);
          (boneDistance(q) >= gap ? lo : hi) = mid;
        }
        wanted = std::min(wanted, -lo * vj / (1.0 - lo));
      }
    if (!(wanted < vi) && vi >= floor) continue;
    changed[std::size_t(i)] = 1;
    if (wanted >= floor) {
      values[i] = wanted;
      continue;
    }
    values[i] = -floor;
    for (int a = 0; a < 3; ++a)
      for (const int step : {-1, 1}) {
        if (at[a] + step < 0 || at[a] + step >= size[a]) continue;
        const vtkIdType k = i + step * stride[a];
        if (values[k] > 0) inShell.emplace_back(k, std::numeric_limits<double>::quiet_NaN());
      }
  }
  const vtkIdType lowered = std::count(changed.begin(), changed.end(), std::uint8_t(1));
  if (lowered > 0) graft.GetVolume()->Modified();
  return lowered;
}
