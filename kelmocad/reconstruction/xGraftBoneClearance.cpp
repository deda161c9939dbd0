// TBB (under vtkSMPTools) before Qt: Qt's emit macro breaks its headers.
#include <vtkSMPTools.h>

#include "xGraftBoneClearance.h"

#include "xVolumeLabel.h"

#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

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

vtkIdType KeepGraftOutOfBone(xVolumeLabel& graft, const xVolumeLabel& bone, double gap) {
  double* values = graft.GetVolumeValues();
  BoneField field;
  field.values = bone.GetVolumeValues();
  if (!values || !field.values) return 0;
  bone.GetDimensions(field.dims);
  bone.GetSpacing(field.spacing);
  bone.GetOrigin(field.origin);
  int dims[3];
  double spacing[3], origin[3];
  graft.GetDimensions(dims);
  graft.GetSpacing(spacing);
  graft.GetOrigin(origin);

  // Graft voxel (local) -> world -> bone's own frame, as one matrix.
  auto toBone = vtkSmartPointer<vtkTransform>::New();
  toBone->PostMultiply();
  toBone->Concatenate(graft.GetTransform());
  toBone->Concatenate(bone.GetTransformInv());
  toBone->Update();
  double m[16];
  vtkMatrix4x4::DeepCopy(m, toBone->GetMatrix());

  // Values this far below the surface cannot come back up to it.
  const double below = -2.0 * graft.GetMaxSpacing();
  const vtkIdType nx = dims[0], nxy = vtkIdType(dims[0]) * dims[1];
  std::atomic<vtkIdType> lowered{0};
  vtkSMPTools::For(0, graft.GetVoxelCount(), [&](vtkIdType b, vtkIdType e) {
    vtkIdType count = 0;
    for (vtkIdType i = b; i < e; ++i) {
      if (values[i] < below) continue;
      const double local[3] = {origin[0] + spacing[0] * double(i % nx), origin[1] + spacing[1] * double((i % nxy) / nx),
                               origin[2] + spacing[2] * double(i / nxy)};
      double p[3];
      for (int r = 0; r < 3; ++r) p[r] = m[4 * r] * local[0] + m[4 * r + 1] * local[1] + m[4 * r + 2] * local[2] + m[4 * r + 3];
      double distance = 0;
      if (!field.Distance(p, distance)) continue;
      const double limit = distance - gap;
      if (limit < values[i]) {
        values[i] = limit;
        ++count;
      }
    }
    lowered += count;
  });
  if (lowered > 0) graft.GetVolume()->Modified();
  return lowered;
}
