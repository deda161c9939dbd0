/*
 * Provides the geometry for laying one surface over another: a rigid pose from point pairs, boxes
 * cut out of a scan, a closest-point refinement and an error measure. A pose from pairs can be
 * passed as the transform when cutting, so the patches already lie in the target's frame and the
 * refinement starts close. The functions keep no shared state and leave their input meshes
 * unchanged. A null matrix means that no fit was possible.
 */
#include "ScanRegistration.h"

#include "ResampledIsoSurface.h"
#include "SurfaceClosestPoints.h"

#include <vtkCellArray.h>
#include <vtkIdTypeArray.h>
#include <vtkFloatArray.h>
#include <vtkLandmarkTransform.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkTransform.h>

#include <algorithm>
#include <utility>
#include <cmath>
#include <cstdint>

namespace vl::registration {

// Pairs are matched by index, and the surplus of the longer list is ignored. One or two pairs, or
// pairs in a line, still give a matrix but leave a rotation open; PairsFixRigidFit tells these
// cases apart.
vtkSmartPointer<vtkMatrix4x4> RigidLandmarkMatrix(const std::vector<Point3>& source, const std::vector<Point3>& target) {
  const size_t n = std::min(source.size(), target.size());
  if (n == 0) return nullptr;
  vtkNew<vtkPoints> from;
  vtkNew<vtkPoints> to;
  for (size_t i = 0; i < n; ++i) {
    from->InsertNextPoint(source[i].data());
    to->InsertNextPoint(target[i].data());
  }
  vtkNew<vtkLandmarkTransform> landmarks;
  landmarks->SetSourceLandmarks(from);
  landmarks->SetTargetLandmarks(to);
  landmarks->SetModeToRigidBody();
  landmarks->Update();
  auto matrix = vtkSmartPointer<vtkMatrix4x4>::New();
  // The transform owns its matrix and is gone on return, so the values are copied.
  matrix->DeepCopy(landmarks->GetMatrix());
  return matrix;
}

namespace {

// Takes the line from the first point to the one farthest from it and measures how far the others
// lie off it. It reads points[0], so n must be at least 1; the caller's n >= 3 test runs first.
bool OnOneLine(const std::vector<Point3>& points, size_t n) {
  const Point3& first = points[0];
  const auto distance2 = [&first](const Point3& p) {
    return (p[0] - first[0]) * (p[0] - first[0]) + (p[1] - first[1]) * (p[1] - first[1]) +
           (p[2] - first[2]) * (p[2] - first[2]);
  };
  size_t far = 0;
  for (size_t i = 1; i < n; ++i)
    if (distance2(points[i]) > distance2(points[far])) far = i;
  const double length2 = distance2(points[far]);
  // All points coincide, so there is no direction to divide by; a NaN length also ends here.
  if (!(length2 > 0.0)) return true;
  const double length = std::sqrt(length2);
  const double u[3] = {(points[far][0] - first[0]) / length, (points[far][1] - first[1]) / length,
                       (points[far][2] - first[2]) / length};
  for (size_t i = 1; i < n; ++i) {
    const double d[3] = {points[i][0] - first[0], points[i][1] - first[1], points[i][2] - first[2]};
    const double c[3] = {d[1] * u[2] - d[2] * u[1], d[2] * u[0] - d[0] * u[2], d[0] * u[1] - d[1] * u[0]};
    // As u has unit length, the cross product's length is the distance from the line. The
    // tolerance grows with the spread: for a length of 50, a point 0.4 off still counts as on the
    // line and one 0.6 off does not.
    if (std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]) > 0.01 * length) return false;
  }
  return true;
}

}  // namespace

// Both lists are tested, because a line on either side leaves the turn about it undetermined.
bool PairsFixRigidFit(const std::vector<Point3>& source, const std::vector<Point3>& target) {
  const size_t n = std::min(source.size(), target.size());
  return n >= 3 && !OnOneLine(source, n) && !OnOneLine(target, n);
}

vtkSmartPointer<vtkPolyData> VolumeIsoSurface(vtkImageData* image, double isoValue, const double* boxMin,
                                              const double* boxMax) {
  return ResampledIsoSurface(image, isoValue, boxMin, boxMax);
}

namespace {

// A point of the scan, moved by the 4x4 row-major matrix when there is one.
struct MovedPoints {
  vtkDataArray* coordinates;
  const float* raw;  // the coordinates when they are floats, else null
  const double* m;   // null: not moved
  void Get(vtkIdType i, double p[3]) const {
    double q[3];
    if (raw) {
      q[0] = raw[3 * i];
      q[1] = raw[3 * i + 1];
      q[2] = raw[3 * i + 2];
    } else {
      // This form fills the caller's buffer, so threads reading different points do not share a
      // result.
      coordinates->GetTuple(i, q);
    }
    if (!m) {
      std::copy_n(q, 3, p);
      return;
    }
    // The translation sits in the fourth column. The bottom row is not read, so the matrix has to
    // be affine.
    for (int r = 0; r < 3; ++r) p[r] = m[4 * r] * q[0] + m[4 * r + 1] * q[1] + m[4 * r + 2] * q[2] + m[4 * r + 3];
  }
};

}  // namespace

// The box test and the output both use moved coordinates, so the centres must be given in the
// frame the transform leads to. halfSize is half the edge of each axis-aligned cube. The result is
// never null, but it is empty when there is nothing to cut.
vtkSmartPointer<vtkPolyData> CutScanPatches(vtkPolyData* scan, vtkMatrix4x4* transform,
                                            const std::vector<Point3>& centres, double halfSize) {
  auto patches = vtkSmartPointer<vtkPolyData>::New();
  if (!scan || centres.empty() || !(halfSize > 0.0) || scan->GetNumberOfPoints() == 0) return patches;
  double matrix[16];
  if (transform) vtkMatrix4x4::DeepCopy(matrix, transform);
  vtkDataArray* coordinates = scan->GetPoints()->GetData();
  auto* floats = vtkFloatArray::FastDownCast(coordinates);
  const MovedPoints source{coordinates, floats ? floats->GetPointer(0) : nullptr, transform ? matrix : nullptr};

  // Pass 1, the points: which boxes hold each (a bit per box; more than 64 boxes share the last
  // bit, which only makes a cell's test looser there).
  const vtkIdType pointCount = scan->GetNumberOfPoints();
  std::vector<std::uint64_t> boxes(static_cast<size_t>(pointCount), 0);
  vtkSMPTools::For(0, pointCount, [&](vtkIdType begin, vtkIdType end) {
    for (vtkIdType i = begin; i < end; ++i) {
      double p[3];
      source.Get(i, p);
      std::uint64_t in = 0;
      // A point in boxes 0 and 2 gets the value 5; boxes 63 and 70 both set bit 63.
      for (size_t b = 0; b < centres.size(); ++b) {
        const Point3& c = centres[b];
        if (std::abs(p[0] - c[0]) <= halfSize && std::abs(p[1] - c[1]) <= halfSize &&
            std::abs(p[2] - c[2]) <= halfSize)
          in |= std::uint64_t(1) << std::min<size_t>(b, 63);
      }
      boxes[static_cast<size_t>(i)] = in;
    }
  });

  // Pass 2, the cells: one is kept when one box holds all its points.  Its points are taken once
  // each, so patches of overlapping boxes share them and no cell comes twice.  Pass 3 writes the
  // kept cells and points into arrays sized by the count.
  vtkCellArray* polys = scan->GetPolys();
  // Only polygons are cut; vertices, lines, strips and attribute arrays are not carried over.
  const vtkIdType cellCount = polys->GetNumberOfCells();
  std::vector<vtkIdType> renumber(static_cast<size_t>(pointCount), -1);
  vtkNew<vtkIdTypeArray> offsetArray;
  vtkNew<vtkIdTypeArray> connectivityArray;
  vtkNew<vtkPoints> points;
  points->SetDataTypeToDouble();
  // Generic because the cell array stores its ids in either 32 or 64 bits; the matching pointers
  // are chosen at the end.
  auto cut = [&](auto* cellOffsets, auto* cellPoints) {
    // Threads write neighbouring entries at once, which separate chars allow; the packed bits of a
    // vector<bool> would race.
    std::vector<char> kept(static_cast<size_t>(cellCount), 0);
    vtkSMPTools::For(0, cellCount, [&](vtkIdType begin, vtkIdType end) {
      for (vtkIdType c = begin; c < end; ++c) {
        const auto first = cellOffsets[c], last = cellOffsets[c + 1];
        std::uint64_t common = first == last ? 0 : ~std::uint64_t(0);
        // The bits left are the boxes that hold every corner so far. Corners 5, 4 and 6 leave 4,
        // which is box 2; corners 1 and 2 leave 0, so a cell spanning two boxes is dropped. An
        // empty cell starts at 0 and is dropped too.
        for (auto k = first; k < last && common; ++k) common &= boxes[static_cast<size_t>(cellPoints[k])];
        kept[static_cast<size_t>(c)] = common != 0;
      }
    });
    // This pass is serial, since it hands out new point numbers in order of first use. It has to
    // finish before the arrays are sized and filled.
    vtkIdType keptCells = 0, keptCorners = 0, keptPoints = 0;
    for (vtkIdType c = 0; c < cellCount; ++c) {
      if (!kept[static_cast<size_t>(c)]) continue;
      const auto first = cellOffsets[c], last = cellOffsets[c + 1];
      ++keptCells;
      keptCorners += static_cast<vtkIdType>(last - first);
      for (auto k = first; k < last; ++k) {
        vtkIdType& id = renumber[static_cast<size_t>(cellPoints[k])];
        if (id < 0) id = keptPoints++;
      }
    }
    // There is one offset more than there are cells: two triangles give 0, 3, 6.
    offsetArray->SetNumberOfValues(keptCells + 1);
    connectivityArray->SetNumberOfValues(keptCorners);
    points->SetNumberOfPoints(keptPoints);
    vtkIdType* offsets = offsetArray->GetPointer(0);
    vtkIdType* corners = connectivityArray->GetPointer(0);
    auto* out = static_cast<double*>(points->GetVoidPointer(0));
    offsets[0] = 0;
    vtkIdType cell = 0, corner = 0;
    for (vtkIdType c = 0; c < cellCount; ++c) {
      if (!kept[static_cast<size_t>(c)]) continue;
      for (auto k = cellOffsets[c]; k < cellOffsets[c + 1]; ++k) corners[corner++] = renumber[static_cast<size_t>(cellPoints[k])];
      offsets[++cell] = corner;
    }
    for (vtkIdType i = 0; i < pointCount; ++i)
      if (const vtkIdType id = renumber[static_cast<size_t>(i)]; id >= 0) source.Get(i, out + 3 * id);
  };
  if (polys->IsStorage64Bit()) {
    cut(polys->GetOffsetsArray64()->GetPointer(0), polys->GetConnectivityArray64()->GetPointer(0));
  } else {
    cut(polys->GetOffsetsArray32()->GetPointer(0), polys->GetConnectivityArray32()->GetPointer(0));
  }
  vtkNew<vtkCellArray> cells;
  cells->SetData(offsetArray, connectivityArray);
  patches->SetPoints(points);
  patches->SetPolys(cells);
  return patches;
}

// Returns the rigid matrix that carries the source onto the target, composed from all iterations.
// An empty mesh, or a target that gives nothing to search, returns null.
vtkSmartPointer<vtkMatrix4x4> BestFitMatrix(vtkPolyData* source, vtkPolyData* target) {
  if (!source || !target || source->GetNumberOfPoints() == 0 || target->GetNumberOfPoints() == 0) return nullptr;
  // VTK's iterative closest point transform, step for step (its defaults: at most 50 iterations
  // on at most 200 evenly strided source points, rigid landmark fits in float points, stopped
  // once the points move less than 0.01 root mean square), but for how the closest points are
  // found: the transform's cell locator (an octree of one cell a bucket, built anew for every
  // fit) costs several times the rest; a grid of the target's triangles finds the same points.
  constexpr int kMaxIterations = 50;
  constexpr vtkIdType kMaxLandmarks = 200;
  constexpr double kMaxMeanDistance = 0.01;
  const SurfaceClosestPoints surface(target);
  if (surface.Empty()) return nullptr;

  // The stride is a whole number, so the count can pass 200: 1050 points give a step of 5 and 210
  // samples, while 399 give a step of 1 and all 399.
  const vtkIdType step = source->GetNumberOfPoints() > kMaxLandmarks ? source->GetNumberOfPoints() / kMaxLandmarks : 1;
  const vtkIdType count = source->GetNumberOfPoints() / step;
  vtkNew<vtkPoints> moving, closest, moved;
  moving->SetNumberOfPoints(count);
  closest->SetNumberOfPoints(count);
  moved->SetNumberOfPoints(count);
  for (vtkIdType i = 0, j = 0; i < count; ++i, j += step) moving->SetPoint(i, source->GetPoint(j));

  vtkNew<vtkLandmarkTransform> landmarks;
  landmarks->SetModeToRigidBody();
  vtkNew<vtkTransform> accumulated;
  // Each iteration's fit starts from points already moved, so it must be applied after the earlier
  // ones.
  accumulated->PostMultiply();
  std::vector<double> found(3 * static_cast<size_t>(count));
  // a holds the current positions and b receives the next; the two change roles after each round.
  vtkPoints* a = moving;
  vtkPoints* b = moved;
  for (int iteration = 1;; ++iteration) {
    // The points' searches are independent: spread over threads, kept in order.
    vtkSMPTools::For(0, count, 16, [&](vtkIdType begin, vtkIdType end) {
      for (vtkIdType i = begin; i < end; ++i) {
        double p[3];
        a->GetPoint(i, p);
        // Each index writes its own three values, so the threads need no lock.
        surface.Closest(p, &found[3 * static_cast<size_t>(i)]);
      }
    });
    for (vtkIdType i = 0; i < count; ++i) closest->SetPoint(i, &found[3 * static_cast<size_t>(i)]);
    landmarks->SetSourceLandmarks(a);
    landmarks->SetTargetLandmarks(closest);
    landmarks->Update();
    accumulated->Concatenate(landmarks->GetMatrix());
    // The last fit is already in the accumulated matrix, so leaving before moving the points loses
    // nothing.
    if (iteration >= kMaxIterations) break;
    double total = 0.0;
    for (vtkIdType i = 0; i < count; ++i) {
      double p[3], q[3];
      a->GetPoint(i, p);
      landmarks->InternalTransformPoint(p, q);
      b->SetPoint(i, q);
      total += vtkMath::Distance2BetweenPoints(p, q);
    }
    // This measures how far the points moved in this round, not how far they are from the target;
    // a fit that settles with a gap stops as well.
    if (std::sqrt(total / static_cast<double>(count)) <= kMaxMeanDistance) break;
    // The swap also hands SetSourceLandmarks a different object next round, which marks the
    // transform as modified. SetPoint does not, so with a single buffer Update would keep the old
    // fit.
    std::swap(a, b);
  }
  auto matrix = vtkSmartPointer<vtkMatrix4x4>::New();
  matrix->DeepCopy(accumulated->GetMatrix());
  return matrix;
}

// Points are paired by index and the longer mesh's surplus is ignored, so both should come from
// the same points in the same order. Distances of 3 and 4 give sqrt(25 / 2), about 3.54. Null or
// empty meshes also return 0, so 0 alone does not prove a match.
double PointRms(vtkPolyData* a, vtkPolyData* b) {
  if (!a || !b) return 0.0;
  const vtkIdType n = std::min(a->GetNumberOfPoints(), b->GetNumberOfPoints());
  if (n == 0) return 0.0;
  double sum = 0.0;
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3], q[3];
    a->GetPoint(i, p);
    b->GetPoint(i, q);
    sum += (p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]);
  }
  return std::sqrt(sum / static_cast<double>(n));
}

}  // namespace vl::registration
