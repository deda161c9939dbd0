// TBB (under vtkSMPTools) before Qt: Qt's emit macro breaks its headers.
#include <vtkSMPTools.h>

#include "xGraftBoneClearance.h"

#include "xVolumeLabel.h"

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkImageData.h>
#include <vtkPoints.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The bone's field, read trilinearly in its own frame; points off its grid read as "far out".
struct BoneField {
  const double* values = nullptr;
  int dims[3] = {0, 0, 0};
  double spacing[3] = {1, 1, 1};
  double origin[3] = {0, 0, 0};

  bool Sample(const double p[3], double& out) const {
    int base[3];
    double t[3];
    for (int a = 0; a < 3; ++a) {
      const double u = (p[a] - origin[a]) / spacing[a];
      if (!(u >= 0.0) || u > double(dims[a] - 1)) return false;
      base[a] = std::min(int(u), std::max(dims[a] - 2, 0));
      t[a] = dims[a] > 1 ? u - base[a] : 0.0;
    }
    const vtkIdType sx = 1, sy = dims[0], sz = vtkIdType(dims[0]) * dims[1];
    const vtkIdType at = base[0] + sy * base[1] + sz * base[2];
    const vtkIdType dx = dims[0] > 1 ? sx : 0, dy = dims[1] > 1 ? sy : 0, dz = dims[2] > 1 ? sz : 0;
    auto v = [&](int i, int j, int k) { return values[at + i * dx + j * dy + k * dz]; };
    const double x00 = v(0, 0, 0) + t[0] * (v(1, 0, 0) - v(0, 0, 0));
    const double x10 = v(0, 1, 0) + t[0] * (v(1, 1, 0) - v(0, 1, 0));
    const double x01 = v(0, 0, 1) + t[0] * (v(1, 0, 1) - v(0, 0, 1));
    const double x11 = v(0, 1, 1) + t[0] * (v(1, 1, 1) - v(0, 1, 1));
    const double y0 = x00 + t[1] * (x10 - x00), y1 = x01 + t[1] * (x11 - x01);
    out = y0 + t[2] * (y1 - y0);
    return true;
  }

  // The signed distance, positive outside: -value / |gradient| by central differences.  A flat
  // field (inside a homogeneous block or far out in air) counts as far in or far out.
  bool Distance(const double p[3], double& out) const {
    double centre = 0;
    if (!Sample(p, centre)) return false;
    double gradient2 = 0;
    for (int a = 0; a < 3; ++a) {
      double lo[3] = {p[0], p[1], p[2]}, hi[3] = {p[0], p[1], p[2]};
      lo[a] -= spacing[a];
      hi[a] += spacing[a];
      double l = centre, h = centre;
      const bool hasLo = Sample(lo, l), hasHi = Sample(hi, h);
      const double span = (hasLo ? spacing[a] : 0.0) + (hasHi ? spacing[a] : 0.0);
      const double g = span > 0 ? (h - l) / span : 0.0;
      gradient2 += g * g;
    }
    const double gradient = std::sqrt(gradient2);
    if (!(gradient > 1e-12)) {
      out = centre > 0 ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
      return true;
    }
    out = -centre / gradient;
    return true;
  }
};

}  // namespace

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
  BoneField field;
  field.values = bone.GetVolumeValues();
  if (!values || !field.values || !bone.GetMesh() || bone.GetMesh()->GetNumberOfPolys() == 0) return 0;
  bone.GetDimensions(field.dims);
  bone.GetSpacing(field.spacing);
  bone.GetOrigin(field.origin);
  int dims[3];
  double spacing[3], origin[3];
  graft.GetDimensions(dims);
  graft.GetSpacing(spacing);
  graft.GetOrigin(origin);

  // Graft voxel (local) -> world, and world -> the bone's own frame.
  double toWorld[16], toBone[16];
  vtkMatrix4x4::DeepCopy(toWorld, graft.GetTransform()->GetMatrix());
  vtkMatrix4x4::DeepCopy(toBone, bone.GetTransformInv()->GetMatrix());
  const vtkIdType nx = dims[0], nxy = vtkIdType(dims[0]) * dims[1];
  const auto worldPoint = [&](vtkIdType i, double p[3]) {
    const double local[3] = {origin[0] + spacing[0] * double(i % nx), origin[1] + spacing[1] * double((i % nxy) / nx),
                             origin[2] + spacing[2] * double(i / nxy)};
    Apply(toWorld, local, p);
  };

  // First the bone's own field picks the voxels where the bone may reach the graft's material:
  // its value over its gradient is a rough distance, off by up to a voxel or so near thin parts
  // (cusps), so the pick allows a band of a few spacings.  Values this far below the surface
  // cannot come back up to it.
  const double below = -2.0 * graft.GetMaxSpacing();
  const double band = 2.0 * graft.GetMaxSpacing() + 2.0 * bone.GetMaxSpacing();
  std::vector<std::uint8_t> near(std::size_t(graft.GetVoxelCount()), 0);
  vtkSMPTools::For(0, graft.GetVoxelCount(), [&](vtkIdType b, vtkIdType e) {
    for (vtkIdType i = b; i < e; ++i) {
      if (values[i] < below) continue;
      double p[3], q[3];
      worldPoint(i, p);
      Apply(toBone, p, q);
      double distance = 0;
      if (field.Distance(q, distance) && distance - gap < values[i] + band) near[std::size_t(i)] = 1;
    }
  });

  // Then the signed distance to the bone's surface itself (the shape the views show and the
  // export writes) limits those voxels.  The distance sees only the surface's points and faces
  // (not the normals a view may have left on it), and its sign is turned when the faces are wound
  // inwards (a negative enclosed volume).
  const vtkSmartPointer<vtkPolyData> surface = BareSurface(bone);
  auto distance = vtkSmartPointer<vtkImplicitPolyDataDistance>::New();
  distance->SetInput(surface);
  const double side = EnclosedVolume(surface) < 0 ? -1.0 : 1.0;
  vtkIdType lowered = 0;
  for (vtkIdType i = 0; i < graft.GetVoxelCount(); ++i) {
    if (!near[std::size_t(i)]) continue;
    double p[3];
    worldPoint(i, p);
    const double limit = side * distance->EvaluateFunction(p) - gap;
    if (limit < values[i]) {
      values[i] = limit;
      ++lowered;
    }
  }
  if (lowered > 0) graft.GetVolume()->Modified();
  return lowered;
}
