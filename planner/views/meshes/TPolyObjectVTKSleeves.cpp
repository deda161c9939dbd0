// Sleeve supports and sleeve openings written straight into the guide shell's voxels.
//
// The shell's values are distances folded about the middle m of the inner and outer offsets: at
// most outerOffset is material.  A support lowers values toward m inside a cylinder around the
// sleeve; an opening raises values above outerOffset inside a cylinder, as a distance field, so
// that the re-contoured surface follows the tool's wall.  Every edit stays in a bounded
// neighbourhood of the sleeve.

#include "TPolyObjectVTK.h"
#include "TShellVoxelGrid.h"
#include "TViewServices.h"

#include <vtkMath.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The most sample points one support may walk (a real one takes some millions).
constexpr double kMaxSamples = 2e9;

// The rotation that turns (0, 0, -1) into the unit vector d.
void RotationFromDown(const double d[3], double R[3][3]) {
  const double down[3] = {0, 0, -1};
  const double c = vtkMath::Dot(down, d);
  vtkMath::Identity3x3(R);
  if (c > 1 - 1e-6) return;
  if (c < -1 + 1e-6) {  // opposite: half a turn about x
    R[1][1] = -1;
    R[2][2] = -1;
    return;
  }
  double axis[3];
  vtkMath::Cross(down, d, axis);
  vtkMath::Normalize(axis);
  const double angle = std::acos(std::clamp(c, -1.0, 1.0));
  const double s = std::sin(angle), t = 1 - c;
  const double x = axis[0], y = axis[1], z = axis[2];
  R[0][0] = t * x * x + c;     R[0][1] = t * x * y - s * z; R[0][2] = t * x * z + s * y;
  R[1][0] = t * x * y + s * z; R[1][1] = t * y * y + c;     R[1][2] = t * y * z - s * x;
  R[2][0] = t * x * z - s * y; R[2][1] = t * y * z + s * x; R[2][2] = t * z * z + c;
}

void Place(const double R[3][3], const double local[3], const double origin[3], double out[3]) {
  vtkMath::Multiply3x3(R, local, out);
  for (int a = 0; a < 3; ++a) out[a] += origin[a];
}

// Normalises d in place; false for a zero or broken direction.
bool NormaliseDirection(double d[3]) {
  if (!std::isfinite(d[0]) || !std::isfinite(d[1]) || !std::isfinite(d[2])) return false;
  return vtkMath::Normalize(d) > 1e-12;
}

bool Finite(const double p[3]) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

// The voxel box spanned by boxes of half size ceil(r / cell size) around the given points,
// clamped to the volume.  False when it lies wholly outside.
bool CutRegion(const TShellVoxelGrid& grid, const std::vector<const double*>& points, double r, int lo[3],
               int hi[3]) {
  for (int a = 0; a < 3; ++a) {
    const double half = std::min(std::ceil(r / grid.size[a]), 1e8);
    long long low = 0, high = 0;
    bool first = true;
    for (const double* p : points) {
      const long long c = grid.UnclampedIndex(p, a);
      const long long l = c - static_cast<long long>(half), h = c + static_cast<long long>(half);
      low = first ? l : std::min(low, l);
      high = first ? h : std::max(high, h);
      first = false;
    }
    if (high < 0 || low > grid.n[a] - 1) return false;
    lo[a] = static_cast<int>(std::max(low, 0LL));
    hi[a] = static_cast<int>(std::min(high, static_cast<long long>(grid.n[a] - 1)));
  }
  return true;
}

// What a cut does to one value: inside the tool (depth Q <= 0) it becomes empty space with the
// depth as distance, capped; just outside it keeps at least the distance to the tool's wall.
inline void CutValue(double& value, double Q, double outer, double cap) {
  if (Q <= 0)
    value = std::min(outer - Q, cap);
  else if (value < outer - Q)
    value = outer - Q;
}

}  // namespace

void TPolyObjectVTK::AddSleeveSupport(const double P[3], double d[3], double length, double radius, int isPin) {
  if (!P || !d || !Finite(P) || !NormaliseDirection(d)) return;
  TPolyObjectVTK* shell = ViewServices().GetShellVolumeObject();
  if (!shell) shell = this;
  TShellVoxelGrid grid(shell->shellVolume);
  if (!grid.Valid() || static_cast<vtkIdType>(generatedDistances.size()) != grid.Count()) return;
  if (!(length > 0) || !(radius > 0) || !std::isfinite(length) || !std::isfinite(radius)) return;

  const double O = shell->outerOffset;
  const double m = (shell->innerOffset + shell->outerOffset) / 2;
  const double I = innerOffset;
  const double s = grid.Smallest();
  const double r = 1.1 * radius;
  double R[3][3];
  RotationFromDown(d, R);
  const double delta = ViewServices().MmToModel(0.1);
  const double n[3] = {-d[0], -d[1], -d[2]};
  const double S[3] = {P[0] - delta * d[0], P[1] - delta * d[1], P[2] - delta * d[2]};

  const double fSteps = 2 * r / s, hSteps = 2 * length / s;
  // A support far larger than the volume would only sample outside it, for a very long time.
  if (fSteps * 1.1 * 6 * fSteps * 1.5 * hSteps > kMaxSamples) return;
  const int f = static_cast<int>(fSteps);
  const int g = 6 * f;
  const int h = static_cast<int>(hSteps);
  if (f < 1 || h < 1) return;
  const int lastRadial = f + f / 10;

  std::vector<double> C = generatedDistances;
  double* v = grid.values;

  // Walks the rays of radial indices from firstRadial on; visit returns false to end the ray.
  auto walk = [&](int firstRadial, auto&& visit) {
    for (int D = firstRadial; D <= lastRadial; ++D) {
      const double rho = D * r / f;
      for (int F = 0; F < g; ++F) {
        const double theta = F * 2 * vtkMath::Pi() / g;
        for (int J = -h / 2; J <= h; ++J) {
          const double rhoJ = isPin ? (static_cast<double>(J) / h + 1) * rho : rho;
          const double local[3] = {-std::cos(theta) * rhoJ, std::sin(theta) * rhoJ,
                                   -static_cast<double>(J) * length / h};
          double position[3];
          Place(R, local, S, position);
          int ijk[3];
          if (!grid.VoxelOf(position, ijk)) continue;
          if (!visit(ijk)) break;
        }
      }
    }
  };

  walk(0, [&](const int ijk[3]) {
    const vtkIdType index = grid.Index(ijk[0], ijk[1], ijk[2]);
    const double G = C[static_cast<size_t>(index)];
    if (G < I) return false;  // the scan's clearance is reached
    double e[3];
    grid.Centre(ijk[0], ijk[1], ijk[2], e);
    const double toE[3] = {e[0] - P[0], e[1] - P[1], e[2] - P[2]};
    const double N = vtkMath::Dot(n, toE);
    const double foot[3] = {P[0] + N * n[0] - e[0], P[1] + N * n[1] - e[1], P[2] + N * n[2] - e[2]};
    const double t = vtkMath::Norm(foot);
    const double wall = isPin ? (1 - 0.01 * N) * r : r;
    const double Q = std::max(N, t - wall);
    double Qn;
    if (Q <= 0)
      Qn = std::max(Q + O, m);
    else if (Q <= capDistance - O)
      Qn = Q + O;
    else
      return true;
    double value = std::min(Qn, G);
    if (value <= m) value = 2 * m - value;
    v[index] = value;
    return true;
  });

  const vtkIdType nx = grid.n[0], nxy = static_cast<vtkIdType>(grid.n[0]) * grid.n[1];
  for (int pass = 0; pass < 4; ++pass) {
    C.assign(v, v + grid.Count());
    walk(static_cast<int>(0.9 * f), [&](const int ijk[3]) {
      for (int a = 0; a < 3; ++a)
        if (ijk[a] < 2 || ijk[a] > grid.n[a] - 3) return true;
      const vtkIdType index = grid.Index(ijk[0], ijk[1], ijk[2]);
      const double* c = C.data() + index;
      if (*c < I) return false;
      v[index] = (2 * c[0] + c[-1] + c[1] + c[-nx] + c[nx] + c[-nxy] + c[nxy]) / 8;
      return true;
    });
  }
  grid.Touch(shell->shellVolume);
}

void TPolyObjectVTK::CutCylinder(const double P[3], double d[3], double radius) {
  if (!P || !d || !Finite(P) || !NormaliseDirection(d)) return;
  TPolyObjectVTK* shell = ViewServices().GetShellVolumeObject();
  if (!shell) shell = this;
  TShellVoxelGrid grid(shell->shellVolume);
  if (!grid.Valid() || !(radius >= 0) || !std::isfinite(radius)) return;
  const double O = shell->outerOffset;
  const double r = 1.1 * radius;
  const double D = grid.diagonal;
  const double far[3] = {P[0] - D * d[0], P[1] - D * d[1], P[2] - D * d[2]};

  // The box spans both ends, so the whole stretch of the cylinder inside the volume is cut, even
  // when the start point lies outside it.
  int lo[3], hi[3];
  if (!CutRegion(grid, {P, far}, r, lo, hi)) return;
  for (int k = lo[2]; k <= hi[2]; ++k)
    for (int j = lo[1]; j <= hi[1]; ++j)
      for (int i = lo[0]; i <= hi[0]; ++i) {
        double e[3];
        grid.Centre(i, j, k, e);
        const double toE[3] = {e[0] - P[0], e[1] - P[1], e[2] - P[2]};
        const double a = vtkMath::Dot(d, toE);
        const double foot[3] = {P[0] + a * d[0] - e[0], P[1] + a * d[1] - e[1], P[2] + a * d[2] - e[2]};
        const double t = vtkMath::Norm(foot) - radius;
        CutValue(grid.values[grid.Index(i, j, k)], std::max(a, t), O, capDistance);
      }
  grid.Touch(shell->shellVolume);
}
