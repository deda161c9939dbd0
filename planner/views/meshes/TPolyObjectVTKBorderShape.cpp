// The border shape of a shell: the shell is cut off beyond a border strip (a mesh drawn across
// it), keeping the side where the seed lies, and the cut edge is smoothed.

#include "TPolyObjectVTK.h"
#include "TPolyObjectVTKInternal.h"

#include "ErrorReporting.h"
#include "TSimpleLogger.h"

#include <QElapsedTimer>

#include <vtkActor.h>
#include <vtkCellLocator.h>
#include <vtkDoubleArray.h>
#include <vtkIdList.h>
#include <vtkImageData.h>
#include <vtkKdTreePointLocator.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <new>
#include <vector>

namespace {

// Labels of the flood fill.
constexpr std::uint16_t kShell = 0;      // inside the shell, not reached (yet)
constexpr std::uint16_t kOutside = 1;    // empty space
constexpr std::uint16_t kBeyond = 2;     // just beyond the border, seen from the seed side
constexpr std::uint16_t kReached = 3;    // reached from the seed
constexpr std::uint16_t kBorderBand = 4; // reached, next to the border

// Rounds half away from zero.
int RoundAway(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

// Works in three passes over shellVolume: a flood fill from the seed labels the part to keep, the
// rest gets values of at least outerOffset, and a band along the border is averaged. Each false
// return comes before the first voxel is written, so a failure leaves the volume unchanged, though
// a computed seed may already be stored. keepNormals picks the side only while the seed is still
// to be computed; a seed passed in decides the side by itself.
bool TPolyObjectVTK::ApplyBorderShape(TPolyObjectVTK* border, int keepNormals, TBorderSeed& seed) {
  QElapsedTimer timer;
  timer.start();
  // Null both without a volume and when its scalars are not doubles; the code below writes through
  // a raw double pointer.
  vtkDoubleArray* valueArray =
      shellVolume ? vtkDoubleArray::SafeDownCast(shellVolume->GetPointData()->GetScalars()) : nullptr;
  if (!valueArray) {
    CatchException("Volume data not available, plese start from scratch.");
    return false;
  }
  if (!border || border->GetPolyData()->GetNumberOfPoints() == 0) {
    CatchException("The guide border could not be applied: the border has no mesh.");
    return false;
  }

  // ---- the border mesh in this object's space ------------------------------------------------------
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputData(border->GetPolyData());
  vtkNew<vtkTransform> toObject;
  // With PostMultiply the border's own placement acts first and the inverse of this object's
  // placement second: border space to world, then world to object space.
  toObject->PostMultiply();
  toObject->SetMatrix(border->GetActor()->GetMatrix());
  vtkNew<vtkMatrix4x4> inverse;
  vtkMatrix4x4::Invert(GetActor()->GetMatrix(), inverse);
  toObject->Concatenate(inverse);
  vtkNew<vtkTransformPolyDataFilter> placed;
  placed->SetTransform(toObject);
  placed->SetInputConnection(triangles->GetOutputPort());
  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputConnection(placed->GetOutputPort());
  // Splitting would duplicate points along sharp edges, and the seed point would then see only
  // part of its triangles.
  normals->SplittingOff();
  normals->ComputeCellNormalsOff();
  normals->ComputePointNormalsOn();
  // Flipping also reverses the point order of the triangles. The seed normal below is built from
  // that order, so this switch moves the seed to the other side of the strip.
  normals->SetFlipNormals(keepNormals == 0);
  normals->Update();
  vtkPolyData* strip = normals->GetOutput();
  vtkPoints* P = strip->GetPoints();
  if (!P || P->GetNumberOfPoints() == 0 || strip->GetNumberOfCells() == 0) {
    CatchException("The guide border could not be applied: the border has no mesh.");
    return false;
  }

  // ---- volume geometry ---------------------------------------------------------------------------
  double o[3], s[3];
  int n[3];
  shellVolume->GetOrigin(o);
  shellVolume->GetSpacing(s);
  shellVolume->GetDimensions(n);
  double* v = valueArray->GetPointer(0);
  // Widened before multiplying: 2000 voxels along each axis give 8e9, too many for an int.
  const vtkIdType count = static_cast<vtkIdType>(n[0]) * n[1] * n[2];
  // The loops below index the raw pointer up to count, so the array must match the dimensions
  // exactly.
  if (valueArray->GetNumberOfTuples() != count || count == 0) {
    CatchException("Volume data not available, plese start from scratch.");
    return false;
  }
  const double O = outerOffset;
  // The fill runs through values from m to O, and q is the middle of that range. With offsets 0
  // and 2, m is 1, O is 2 and q is 1.5.
  const double m = (innerOffset + outerOffset) / 2;
  const double q = (O + m) / 2;
  auto inside = [&](const int idx[3]) {
    return idx[0] >= 0 && idx[0] < n[0] && idx[1] >= 0 && idx[1] < n[1] && idx[2] >= 0 && idx[2] < n[2];
  };
  // x runs fastest, then y, then z: in a 10 x 10 x 10 volume, voxel (3, 2, 1) has index 3 + 10 *
  // (2 + 10 * 1) = 123.
  auto linear = [&](int i, int j, int k) {
    return static_cast<vtkIdType>(i) + static_cast<vtkIdType>(n[0]) * (j + static_cast<vtkIdType>(n[1]) * k);
  };

  // ---- seed --------------------------------------------------------------------------------------
  if (seed.index[0] == -1 && seed.index[1] == -1 && seed.index[2] == -1) {
    vtkIdType best = -1;
    double bestGap = 0;
    for (vtkIdType p = 0; p < P->GetNumberOfPoints(); ++p) {
      double x[3];
      P->GetPoint(p, x);
      int idx[3];
      for (int a = 0; a < 3; ++a) {
        const double f = (x[a] - o[a]) / s[a];
        // A coordinate that is not finite or too large for an int becomes -1, which the inside
        // test then rejects.
        idx[a] = std::isfinite(f) && std::fabs(f) < 1e9 ? RoundAway(f) : -1;
      }
      if (!inside(idx)) continue;
      // The border point whose voxel value is closest to q lies deepest in the fillable range,
      // which gives the seed the best chance to land in the shell. On a tie the first point stays.
      const double gap = std::fabs(q - v[linear(idx[0], idx[1], idx[2])]);
      if (best < 0 || gap < bestGap) {
        best = p;
        bestGap = gap;
      }
    }
    if (best < 0) {
      // Without a point inside the volume there is no side to keep: filling from an arbitrary
      // voxel would cut the wrong part away.
      CatchException("The guide border could not be applied: the border does not reach the shell.");
      return false;
    }
    // The point's normal: the unit normals of its triangles, averaged.
    strip->BuildLinks();
    vtkNew<vtkIdList> cells;
    strip->GetPointCells(best, cells);
    double normal[3] = {0, 0, 0};
    for (vtkIdType c = 0; c < cells->GetNumberOfIds(); ++c) {
      vtkIdType npts = 0;
      const vtkIdType* pts = nullptr;
      strip->GetCellPoints(cells->GetId(c), npts, pts);
      if (npts < 3) continue;
      double a[3], b[3], cc[3];
      P->GetPoint(pts[0], a);
      P->GetPoint(pts[1], b);
      P->GetPoint(pts[2], cc);
      const double cb[3] = {cc[0] - b[0], cc[1] - b[1], cc[2] - b[2]};
      const double ab[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
      double cross[3];
      vtkMath::Cross(cb, ab, cross);
      // Unit length before summing, so that a large triangle weighs no more than a small one.
      polyobject::NormalizeVector(cross);
      for (int i = 0; i < 3; ++i) normal[i] += cross[i];
    }
    polyobject::NormalizeVector(normal);
    // Two average voxel sizes: with a spacing of 0.2 the seed stands 0.4 off the strip, clear of
    // the voxels that the border itself runs through.
    const double w = 2 * (s[0] + s[1] + s[2]) / 3;
    double point[3];
    P->GetPoint(best, point);
    for (int a = 0; a < 3; ++a) {
      seed.index[a] = RoundAway((w * normal[a] + point[a] - o[a]) / s[a]);
      // The position is that of the rounded voxel, not of the exact offset point.
      seed.position[a] = seed.index[a] * s[a] + o[a];
    }
  }
  // Holds for a passed seed as well as a computed one; the label write below has no check of its
  // own.
  if (!inside(seed.index)) {
    CatchException("The guide border could not be applied: its start point lies outside the shell.");
    return false;
  }

  // ---- labels and flood fill ---------------------------------------------------------------------
  // Every buffer is taken before the first value changes: without the memory the volume stays.
  std::vector<std::uint16_t> labels, before;
  std::vector<double> copy;
  try {
    labels.resize(static_cast<size_t>(count));
    before.resize(static_cast<size_t>(count));
    copy.resize(static_cast<size_t>(count));
  } catch (const std::bad_alloc&) {
    CatchException("The guide border could not be applied: not enough memory.");
    return false;
  }
  // Both limits belong to the shell. A NaN fails both comparisons and counts as empty space.
  for (vtkIdType i = 0; i < count; ++i) labels[static_cast<size_t>(i)] = m <= v[i] && v[i] <= O ? kShell : kOutside;
  vtkNew<vtkCellLocator> locator;
  locator->SetDataSet(strip);
  locator->BuildLocator();
  double stripBounds[6];
  strip->GetBounds(stripBounds);
  // A flat strip has bounds of no thickness; the slack keeps rounding from rejecting a segment
  // that touches it.
  const double slack = 1e-3 + std::max({s[0], s[1], s[2]}) * 1e-6;

  auto gridPoint = [&](int i, int j, int k, double out[3]) {
    out[0] = i * s[0] + o[0];
    out[1] = j * s[1] + o[1];
    out[2] = k * s[2] + o[2];
  };
  // The bounds test comes first because it spares most segments far from the strip the costlier
  // locator query.
  auto crossesBorder = [&](const double a[3], const double b[3]) {
    for (int axis = 0; axis < 3; ++axis) {
      if (std::max(a[axis], b[axis]) < stripBounds[2 * axis] - slack) return false;
      if (std::min(a[axis], b[axis]) > stripBounds[2 * axis + 1] + slack) return false;
    }
    double t = 0, x[3], pcoords[3];
    int subId = 0;
    return locator->IntersectWithLine(a, b, 1e-4, t, x, pcoords, subId) != 0;
  };

  struct Voxel {
    int i, j, k;
  };
  std::deque<Voxel> queue;
  // Set whatever the voxel's value is, so the fill starts here even if the seed lies outside the
  // range; from there on it enters only kShell voxels.
  labels[static_cast<size_t>(linear(seed.index[0], seed.index[1], seed.index[2]))] = kReached;
  queue.push_back({seed.index[0], seed.index[1], seed.index[2]});
  // Face neighbours only, so each tested segment is a single grid edge along one axis.
  static const int kSteps[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
  while (!queue.empty()) {
    const Voxel front = queue.front();
    const vtkIdType frontIndex = linear(front.i, front.j, front.k);
    double frontPoint[3];
    gridPoint(front.i, front.j, front.k, frontPoint);
    for (const auto& step : kSteps) {
      const int next[3] = {front.i + step[0], front.j + step[1], front.k + step[2]};
      if (!inside(next)) continue;
      const vtkIdType nextIndex = linear(next[0], next[1], next[2]);
      // A label other than kShell is final here, so no voxel is queued twice and the loop ends.
      if (labels[static_cast<size_t>(nextIndex)] != kShell) continue;
      double nextPoint[3];
      gridPoint(next[0], next[1], next[2], nextPoint);
      if (crossesBorder(nextPoint, frontPoint)) {
        // Not queued, so the fill stops at the strip. The front voxel turns into border band but
        // still visits its remaining neighbours.
        labels[static_cast<size_t>(nextIndex)] = kBeyond;
        labels[static_cast<size_t>(frontIndex)] = kBorderBand;
      } else {
        labels[static_cast<size_t>(nextIndex)] = kReached;
        queue.push_back({next[0], next[1], next[2]});
      }
    }
    queue.pop_front();
  }

  // ---- cut: what the fill did not reach becomes empty space ---------------------------------------
  vtkNew<vtkKdTreePointLocator> nearest;
  nearest->SetDataSet(strip);
  nearest->BuildLocator();
  for (int k = 0; k < n[2]; ++k)
    for (int j = 0; j < n[1]; ++j)
      for (int i = 0; i < n[0]; ++i) {
        const vtkIdType index = linear(i, j, k);
        const std::uint16_t label = labels[static_cast<size_t>(index)];
        // Empty space, reached voxels and the border band keep their values. kShell at this point
        // means shell that the fill never got to.
        if (label != kShell && label != kBeyond) continue;
        double x[3], y[3];
        gridPoint(i, j, k, x);
        const vtkIdType id = nearest->FindClosestPoint(x);
        P->GetPoint(id, y);
        const float fx[3] = {float(x[0]), float(x[1]), float(x[2])};
        const float fy[3] = {float(y[0]), float(y[1]), float(y[2])};
        const float d2 = (fx[0] - fy[0]) * (fx[0] - fy[0]) + (fx[1] - fy[1]) * (fx[1] - fy[1]) +
                         (fx[2] - fy[2]) * (fx[2] - fy[2]);
        // The distance to the nearest strip point, not to its surface, is added to O, so values
        // rise away from the border as they do outside a shell. With O = 2 and an offset of (0, 3,
        // 4) the voxel gets 2 + 5 = 7.
        v[index] = O + static_cast<double>(std::sqrt(d2));
      }

  // ---- widen the border band to 5 x 5 x 5 around each of its voxels ---------------------------------
  std::copy(labels.begin(), labels.end(), before.begin());
  // Clipped at the volume's faces: up to 125 voxels, but only 27 around a corner voxel of a large
  // volume.
  auto block = [&](int i, int j, int k, auto&& visit) {
    for (int z = std::max(0, k - 2); z <= std::min(n[2] - 1, k + 2); ++z)
      for (int y = std::max(0, j - 2); y <= std::min(n[1] - 1, j + 2); ++y)
        for (int x = std::max(0, i - 2); x <= std::min(n[0] - 1, i + 2); ++x) visit(linear(x, y, z));
  };
  for (int k = 0; k < n[2]; ++k)
    for (int j = 0; j < n[1]; ++j)
      for (int i = 0; i < n[0]; ++i)
        if (before[static_cast<size_t>(linear(i, j, k))] == kBorderBand)
          block(i, j, k, [&](vtkIdType index) { labels[static_cast<size_t>(index)] = kBorderBand; });

  // ---- smooth the band ----------------------------------------------------------------------------
  std::copy(v, v + count, copy.begin());
  for (int k = 0; k < n[2]; ++k)
    for (int j = 0; j < n[1]; ++j)
      for (int i = 0; i < n[0]; ++i) {
        const vtkIdType index = linear(i, j, k);
        // The widened band overwrote every label in its way, so voxels on both sides of the border
        // and in empty space are smoothed too.
        if (labels[static_cast<size_t>(index)] != kBorderBand) continue;
        double sum = 0;
        int samples = 0;
        block(i, j, k, [&](vtkIdType other) {
          sum += copy[static_cast<size_t>(other)];
          ++samples;
        });
        // Divides by the voxels actually visited, never zero because the block includes the voxel
        // itself.
        v[index] = sum / samples;
      }
  // The values changed through a raw pointer, which VTK cannot notice; without these calls filters
  // fed by the volume would keep their old output.
  valueArray->Modified();
  shellVolume->Modified();
  GlobalLog(QString("ApplyBorderShape time %1").arg(timer.elapsed()));
  return true;
}
