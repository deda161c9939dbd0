/*
 * Finds nearest and extreme points by scanning raw float coordinates in parallel, and matches
 * points onto curves and surfaces. In the parallel scans each range keeps a local best and merges
 * it into a shared one under a mutex; index -1 marks a best that holds nothing yet. The variants
 * for the other float width convert their arguments and forward. Surface searches hand the work to
 * the locator.
 */
#include "xPointSearches.h"

#include <vtkGenericCell.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkSMPTools.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "vtkCellLocator2.h"
#include "xMeshRotations.h"

namespace {

// A reduction's best (value, index): a strictly better value wins, an equal one the lower index.
struct Best {
  float Value;
  vtkIdType Index = -1;
  bool Beats(float value, vtkIdType index, bool wantMax) const {
    if (wantMax ? value > Value : value < Value) return true;
    // Ranges finish in any order, so the lower index must win here: equal values at 7 and 3 give 3
    // whichever range merges first.
    return value == Value && Index >= 0 && index >= 0 && index < Index;
  }
};

}  // namespace

vtkIdType FindClosestPointIndex(vtkPoints* points, const float position[3], float* distance) {
  const vtkIdType n = points ? points->GetNumberOfPoints() : 0;
  if (n == 0) {
    return -1;
  }
  // The coordinates are read as floats without a type check, so the points must be stored as
  // float.
  const float* p = static_cast<const float*>(points->GetData()->GetVoidPointer(0));
  Best shared{1e38f};
  std::mutex mutex;
  vtkSMPTools::For(0, n, [&](vtkIdType b, vtkIdType e) {
    Best local{1e38f};
    for (vtkIdType i = b; i < e; ++i) {
      const float dx = p[3 * i] - position[0], dy = p[3 * i + 1] - position[1],
                  dz = p[3 * i + 2] - position[2];
      const float d2 = dx * dx + dy * dy + dz * dz;
      // The strict comparison over rising i keeps the lowest index within a range. A squared
      // distance of 1e38 or more, about 1e19 away, is never taken.
      if (d2 < local.Value) {
        local = {d2, i};
      }
    }
    std::lock_guard<std::mutex> lock(mutex);
    if (local.Index >= 0 && (shared.Index < 0 || shared.Beats(local.Value, local.Index, false))) {
      shared = local;
    }
  });
  if (distance && shared.Index >= 0) {
    *distance = std::sqrt(shared.Value);
  }
  return shared.Index;
}

vtkIdType FindClosestPointIndexD(vtkPoints* points, const double position[3], double* distance) {
  const float p[3] = {float(position[0]), float(position[1]), float(position[2])};
  float d = 0.f;
  const vtkIdType index = FindClosestPointIndex(points, p, &d);
  if (index >= 0 && distance) {
    *distance = d;
  }
  return index;
}

void FindExtremePointAlongDirection(vtkPoints* points, const float direction[3], float out[3],
                                    bool opposite, const float* weights) {
  const vtkIdType n = points ? points->GetNumberOfPoints() : 0;
  if (n == 0) {
    return;
  }
  double c[3] = {0, 0, 0};
  for (vtkIdType i = 0; i < n; ++i) {
    double q[3];
    points->GetPoint(i, q);
    for (int k = 0; k < 3; ++k) c[k] += q[k];
  }
  for (double& v : c) v /= double(n);
  vtkNew<vtkTransform> t;
  t->PostMultiply();
  // Turning direction onto -Z flips the sign of each height, so one maximum search serves both
  // cases.
  const float up[3] = {0, 0, opposite ? -1.f : 1.f};
  RotationBetweenVectorsF(direction, up, t);
  t->PreMultiply();
  t->Translate(-c[0], -c[1], -c[2]);
  double m[4];
  // Row 2 alone yields the transformed z, which is the height above the centroid.
  for (int k = 0; k < 4; ++k) m[k] = t->GetMatrix()->GetElement(2, k);
  const float* p = static_cast<const float*>(points->GetData()->GetVoidPointer(0));
  constexpr float kFloor = 1.1754944e-38f;
  Best shared{kFloor};
  std::mutex mutex;
  vtkSMPTools::For(0, n, [&](vtkIdType b, vtkIdType e) {
    Best local{kFloor};
    for (vtkIdType i = b; i < e; ++i) {
      float h =
          static_cast<float>(m[0] * p[3 * i] + m[1] * p[3 * i + 1] + m[2] * p[3 * i + 2] + m[3]);
      if (weights) h *= weights[i];
      // Only a positive weighted height can beat the start value, so a weight of 0 rules a point
      // out. Heights 2 and 3 with weights 1 and 0.5 compare as 2 and 1.5, and the first wins.
      if (h > local.Value) local = {h, i};
    }
    std::lock_guard<std::mutex> lock(mutex);
    if (local.Index >= 0 && (shared.Index < 0 || shared.Beats(local.Value, local.Index, true))) {
      shared = local;
    }
  });
  const vtkIdType chosen = std::max<vtkIdType>(shared.Index, 0);
  for (int k = 0; k < 3; ++k) out[k] = p[3 * chosen + k];
}

void MatchPointsForward(vtkPoints* a, vtkPoints* b) {
  if (!a || !b) {
    return;
  }
  const vtkIdType na = a->GetNumberOfPoints(), nb = b->GetNumberOfPoints();
  if (na > 0 && nb == 0) {
    return;  // nothing to match onto: b stays as it was
  }
  // The matches go to a separate set because b is still read for later points of a.
  auto t = vtkSmartPointer<vtkPoints>::New();
  t->SetDataTypeToFloat();
  t->SetNumberOfPoints(na);
  vtkIdType m = 0;
  for (vtkIdType i = 0; i < na; ++i) {
    double ai[3];
    a->GetPoint(i, ai);
    double best = 1e299;
    // The limit follows m as it moves: from m = 0 the scan covers 0 to 24, and a better point at
    // 10 extends it to 34. m never steps back, so the matches keep b's order, and one point may be
    // matched repeatedly.
    for (vtkIdType j = m; j < std::min(m + 25, nb); ++j) {
      double bj[3];
      b->GetPoint(j, bj);
      const double d2 = (ai[0] - bj[0]) * (ai[0] - bj[0]) + (ai[1] - bj[1]) * (ai[1] - bj[1]) +
                        (ai[2] - bj[2]) * (ai[2] - bj[2]);
      if (d2 < best) {
        best = d2;
        m = j;
      }
    }
    t->SetPoint(i, b->GetPoint(m));
  }
  b->DeepCopy(t);
}

vtkIdType FindClosestCellPoint(vtkCellLocator2* locator, const double position[3],
                               double closest[3], vtkGenericCell* cell, int slot) {
  vtkSmartPointer<vtkGenericCell> temporary;
  // A caller that searches in a loop can pass its own cell and spare this allocation per call.
  if (!cell) {
    temporary = vtkSmartPointer<vtkGenericCell>::New();
    cell = temporary;
  }
  vtkIdType cellId = -1;
  int subId = 0;
  double dist2 = 0;
  locator->FindClosestPoint(position, closest, cell, cellId, subId, dist2, slot);
  return cellId;
}

vtkIdType FindClosestCellPointF(vtkCellLocator2* locator, const float position[3], float closest[3],
                                vtkGenericCell* cell, int slot) {
  const double p[3] = {position[0], position[1], position[2]};
  // Zeros keep closest defined should the locator write nothing.
  double c[3] = {0, 0, 0};
  const vtkIdType cellId = FindClosestCellPoint(locator, p, c, cell, slot);
  for (int i = 0; i < 3; ++i) closest[i] = float(c[i]);
  return cellId;
}
