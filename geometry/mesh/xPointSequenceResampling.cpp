/*
 * Evaluates polylines and splines at parameters from 0 to 1 and smooths sequences by moving
 * averages. Resampling builds an interpolator from the source, sizes the output and writes
 * straight into its float storage. The loop variants append the first point for the duration of
 * the call and remove it again, so the input must not be read elsewhere meanwhile. Smoothing reads
 * a scratch copy and writes the live array, pass by pass; projection runs one such pass before
 * each round of surface searches.
 */
#include "xPointSequenceResampling.h"

#include "vtkCellLocator2.h"
#include "xMeshGeometry.h"
#include "xPointSearches.h"
#include "xPointSequences.h"
#include "xPolyLineInterpolation.h"
#include "xSplineInterpolation.h"
#include "xThreadSlotPool.h"

#include <vtkDataArray.h>
#include <vtkGenericCell.h>
#include <vtkLinearTransform.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkParametricSpline.h>
#include <vtkPoints.h>
#include <vtkSMPTools.h>

#include <cfloat>
#include <vector>

namespace {

float* Raw(vtkPoints* points) { return static_cast<float*>(points->GetData()->GetVoidPointer(0)); }

float* ResizeFloat(vtkPoints* target, vtkIdType n) {
  target->SetDataTypeToFloat();
  target->GetData()->SetNumberOfComponents(3);
  target->GetData()->SetNumberOfTuples(n);
  target->Modified();
  // The pointer is fetched last, since a change of type or size can replace the storage.
  return Raw(target);
}

}  // namespace

void ResamplePolyline(vtkPoints* source, int N, vtkPoints* target, bool closeFirst) {
  if (!source || source->GetNumberOfPoints() == 0 || N < 2) return;
  // The early returns lie above, so each close is matched by the open at the end.
  if (closeFirst) ClosePointLoop(source);
  const float unused[3] = {0, 0, 1};
  const xPolyLineInterpolation line(source, false, unused, nullptr);
  float* out = ResizeFloat(target, N);
  const float last = float(N - 1);
  vtkSMPTools::For(0, N, 1, [&](vtkIdType begin, vtkIdType end) {
    // N = 5 gives the parameters 0, 0.25, 0.5, 0.75 and 1, both ends included.
    for (vtkIdType i = begin; i < end; ++i) line.Evaluate(float(i) / last, out + 3 * i);
  });
  target->Modified();
  if (closeFirst) OpenPointLoop(source);
}

void ResampleSpline(vtkPoints* source, int N, vtkPoints* target, bool closed, int splineKind) {
  if (!source || source->GetNumberOfPoints() == 0 || N < 2) return;
  vtkNew<xSplineInterpolation> spline;
  spline->SetSplineType(splineKind);
  spline->SetPoints(source);
  spline->SetClosed(closed);
  spline->SetParameterizeByLength(true);
  float* out = ResizeFloat(target, N);
  // The settings above shape the curve, so they come before the first evaluation.
  for (int i = 0; i < N; ++i) spline->Evaluate(float(i) / float(N - 1), out + 3 * i);
  target->Modified();
}

void ResampleLikeSequence(vtkPoints* a, vtkPoints* b, bool angular, const float axis[3],
                          const float* centre) {
  // Both interpolators are built before b is reset. ib is evaluated while b is being overwritten,
  // so it must hold all it needs by then.
  const xPolyLineInterpolation ib(b, angular, axis, centre);
  const xPolyLineInterpolation ia(a, angular, axis, centre);
  const int na = ia.GetNumberOfPoints();
  if (na == 0 || ib.GetNumberOfPoints() == 0) return;
  b->Reset();
  float* out = ResizeFloat(b, na);
  ib.Evaluate(0.f, out);
  // The parameter list has no entry for the first point, which is evaluated at 0 above, hence i -
  // 1.
  for (int i = 1; i < na; ++i) ib.Evaluate(ia.GetParameters()[i - 1], out + 3 * i);
  b->Modified();
}

void ResampleLoopLikeLoop(vtkPoints* a, vtkPoints* b, bool angular, const float axis[3],
                          const float* centre) {
  ClosePointLoop(a);
  ClosePointLoop(b);
  // With 100 points in a and 60 in b, the closed forms have 101 and 61; b receives 101 and opens
  // to 100. If one loop is empty, the other is only closed and reopened.
  ResampleLikeSequence(a, b, angular, axis, centre);
  OpenPointLoop(a);
  OpenPointLoop(b);
}

void SmoothPointArray(float* xyz, vtkIdType n, int w, int iterations, bool fixEnds) {
  if (w < 0 || iterations < 0 || n < w || n == 0) return;
  std::vector<float> scratch(3 * n);
  const float reciprocal = 1.f / float(2 * w + 1);
  for (int it = 0; it < iterations; ++it) {
    vtkSMPTools::For(0, 3 * n, 1024, [&](vtkIdType begin, vtkIdType end) {
      // Without the copy a point would average neighbours already moved in this pass.
      std::copy(xyz + begin, xyz + end, scratch.data() + begin);
    });
    vtkSMPTools::For(0, n, 1, [&](vtkIdType begin, vtkIdType end) {
      for (vtkIdType i = begin; i < end; ++i) {
        // For n = 10 and w = 2, only points 2 to 6 move.
        if (fixEnds && (i < w || i > n - w - 2)) continue;
        float sum[3] = {0, 0, 0};
        for (vtkIdType k = i - w; k <= i + w; ++k) {
          // C++ remainders keep the sign, so a negative k needs the added n: for n = 10, k = -2
          // gives -2 and then 8. A window wider than the loop counts some points more than once.
          const vtkIdType j = ((k % n) + n) % n;
          for (int c = 0; c < 3; ++c) sum[c] += scratch[3 * j + c];
        }
        for (int c = 0; c < 3; ++c) xyz[3 * i + c] = sum[c] * reciprocal;
      }
    });
  }
}

void SmoothPoints(vtkPoints* points, int w, int iterations, bool fixEnds) {
  if (!points || points->GetDataType() != VTK_FLOAT) return;
  SmoothPointArray(Raw(points), points->GetNumberOfPoints(), w, iterations, fixEnds);
}

void SmoothOpenPolyline(vtkPoints* points, int w, int iterations) {
  if (!points || points->GetDataType() != VTK_FLOAT || w < 0) return;
  const vtkIdType n = points->GetNumberOfPoints();
  if (n < w) return;
  float* xyz = Raw(points);
  std::vector<float> scratch(3 * n);
  const float reciprocal = 1.f / float(2 * w + 1);
  for (int it = 0; it < iterations; ++it) {
    std::copy(xyz, xyz + 3 * n, scratch.data());
    vtkSMPTools::For(0, n, 1, [&](vtkIdType begin, vtkIdType end) {
      for (vtkIdType i = begin; i < end; ++i) {
        // No window wraps round here: with n = 10 and w = 2 points 2 to 7 move, and with fewer
        // than 2w + 1 points nothing does.
        if (i - w < 0 || i + w > n - 1) continue;
        float sum[3] = {0, 0, 0};
        for (vtkIdType k = i - w; k <= i + w; ++k) {
          for (int c = 0; c < 3; ++c) sum[c] += scratch[3 * k + c];
        }
        for (int c = 0; c < 3; ++c) xyz[3 * i + c] = sum[c] * reciprocal;
      }
    });
  }
}

void SplineDirectionAtControlPoint(vtkParametricSpline* spline, vtkIdType index, float direction[3],
                                   vtkIdType samples) {
  vtkPoints* controls = spline ? spline->GetPoints() : nullptr;
  if (!controls || controls->GetNumberOfPoints() < 2 || samples < 2) return;
  double target[3];
  controls->GetPoint(index, target);
  double best = DBL_MAX, nearest = 0;
  for (vtkIdType i = 0; i < samples; ++i) {
    double u[3] = {double(i) / double(samples - 1), 0, 0}, p[3], du[9];
    spline->Evaluate(u, p, du);
    const double d = (p[0] - target[0]) * (p[0] - target[0]) + (p[1] - target[1]) * (p[1] - target[1]) +
                     (p[2] - target[2]) * (p[2] - target[2]);
    // Among equally near samples the lowest parameter stays.
    if (d < best) {
      best = d;
      nearest = u[0];
    }
  }
  // The direction is a difference across a short span of the parameter. A nearest value of 0.5
  // compares 0.49 with 0.51; at 0 the span is 0 to 0.01, and from 0.99 on it is 0.99 to 1.
  double a = nearest - 0.01, b = nearest + 0.01;
  if (nearest == 0) {
    a = 0;
    b = 0.01;
  } else if (nearest >= 0.99) {
    a = 0.99;
    b = 1.0;
  }
  double ua[3] = {a, 0, 0}, ub[3] = {b, 0, 0}, p1[3], p2[3], du[9];
  spline->Evaluate(ua, p1, du);
  spline->Evaluate(ub, p2, du);
  for (int c = 0; c < 3; ++c) direction[c] = float(p1[c] - p2[c]);
  NormalizeVectorF(direction);
}

void SmoothAndProjectPoints(vtkCellLocator2* locator, vtkLinearTransform* transform,
                            vtkPoints* points, int w, int iterations, bool fixEnds) {
  if (!locator || !points || points->GetDataType() != VTK_FLOAT) return;
  const vtkIdType n = points->GetNumberOfPoints();
  if (n <= 2) return;
  vtkNew<vtkMatrix4x4> forward, inverse;
  if (transform) {
    transform->Update();
    forward->DeepCopy(transform->GetMatrix());
    // The inverse brings the surface hits back into the points' own coordinates.
    vtkMatrix4x4::Invert(forward, inverse);
  }
  auto apply = [](vtkMatrix4x4* m, const double in[3], double out[3]) {
    for (int r = 0; r < 3; ++r) {
      out[r] = m->GetElement(r, 0) * in[0] + m->GetElement(r, 1) * in[1] + m->GetElement(r, 2) * in[2] +
               m->GetElement(r, 3);
    }
  };
  xThreadSlotPool pool;
  float* xyz = Raw(points);
  for (int it = 0; it < iterations; ++it) {
    // One pass per round lets the projection correct each smoothing step before the next. fixEnds
    // exempts points from the averaging only, and a negative w skips the averaging but not the
    // projection.
    SmoothPointArray(xyz, n, w, 1, fixEnds);
    vtkSMPTools::For(0, n, std::max<vtkIdType>(1, pool.Grain(n)), [&](vtkIdType begin, vtkIdType end) {
      // Ranges running at once need different slots and cells, so both belong to one range. Any
      // new exit from this body would have to release the slot as well.
      const int slot = pool.Acquire();
      vtkNew<vtkGenericCell> cell;
      for (vtkIdType i = begin; i < end; ++i) {
        double p[3] = {xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]}, x[3], q[3];
        if (transform) {
          apply(forward, p, x);
        } else {
          std::copy(p, p + 3, x);
        }
        // A failed search leaves the point at its smoothed position.
        if (FindClosestCellPoint(locator, x, q, cell, slot) < 0) continue;
        if (transform) {
          apply(inverse, q, p);
        } else {
          std::copy(q, q + 3, p);
        }
        for (int c = 0; c < 3; ++c) xyz[3 * i + c] = float(p[c]);
      }
      pool.Release(slot);
    });
  }
  points->Modified();
}
