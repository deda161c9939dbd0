// TBB before Qt: Qt's emit macro breaks its headers.
#include <tbb/parallel_for.h>

#include "xGPUDistanceMap.h"

#include "xGeometryLog.h"
#include "xDistanceMapHost.h"
#include "xGpuFallback.h"
#include "xImageSmoothing.h"
#include "xMeshAccess.h"
#include "xMeshGeometry.h"
#include "xMillingKernels.h"
#include "xTriangleCells.h"

#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

void Log(const QString& line) { WriteGeometryLog(line.toStdString()); }

QString Seconds(const QElapsedTimer& clock) {
  return QString::number(static_cast<float>(clock.elapsed()) * 0.001f, 'g', 6);
}

// The mesh's points as floats: in place when they are stored so, else a copy.
const float* FloatPoints(vtkPolyData* mesh, std::vector<float>& copy) {
  // The copy must live as long as the returned pointer, which may point into it; it stays empty
  // when the mesh's own floats are used.
  vtkPoints* points = mesh->GetPoints();
  if (points->GetDataType() == VTK_FLOAT) return GetPointsPointer(mesh);
  const vtkIdType n = points->GetNumberOfPoints();
  copy.resize(static_cast<size_t>(3 * n));
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3];
    points->GetPoint(i, p);
    for (int a = 0; a < 3; ++a) copy[size_t(3 * i + a)] = static_cast<float>(p[a]);
  }
  return copy.data();
}

// The distance routines and the weighting index the points with these ids unchecked, so one bad id
// rejects the whole mesh. The relaxed flag suffices because parallel_for has finished before it is
// read.
bool IdsWithinPoints(const xTriangleCells& cells, vtkIdType points) {
  const vtkIdType* ids = cells.Data();
  const vtkIdType n = 3 * cells.NumberOfTriangles();
  std::atomic<bool> ok{true};
  tbb::parallel_for(vtkIdType(0), n, [&](vtkIdType i) {
    if (ids[i] < 0 || ids[i] >= points) ok.store(false, std::memory_order_relaxed);
  });
  return ok.load();
}

// The array holds one value per point, followed by the offset and optionally the curve, which
// otherwise keeps the default here. The values pointer refers to the mesh's own array and is not
// owned.
struct Weights {
  const float* values = nullptr;
  float offset = 0.f;
  float curve = -0.28f;
};

// The mesh's usable "Weights", or none (values null).
Weights ReadWeights(vtkPolyData* mesh) {
  Weights w;
  auto* array = vtkFloatArray::SafeDownCast(mesh->GetPointData()->GetArray("Weights"));
  if (!array) return w;
  const vtkIdType points = mesh->GetNumberOfPoints();
  const vtkIdType count = array->GetNumberOfTuples();
  // The offset is mandatory. For 100 points, 100 tuples are refused, 101 supply the offset at
  // index 100, and 102 also the curve at index 101. A missing or non-float array means no weights,
  // without a log line.
  if (count <= points || array->GetNumberOfComponents() != 1) {
    Log(QStringLiteral("xGPUDistanceMap::InvalidWeights"));
    return w;
  }
  w.values = array->GetPointer(0);
  w.offset = w.values[points];
  if (count > points + 1) w.curve = w.values[points + 1];
  return w;
}

// The area of the triangle spanned by two edge vectors: (3, 0, 0) and (0, 4, 0) give 6.
float HalfCrossLength(const float a[3], const float b[3]) {
  const float c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  return 0.5f * std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
}

// The area weights of the foot point of P on the triangle A B C: the areas of the sub-triangles
// opposite A, B and C.  Equal thirds of 1 for a triangle without area (no plane, no foot point).
void AreaWeights(const float P[3], const float A[3], const float B[3], const float C[3], float w[3], float& sum) {
  // The areas are unsigned and not normalised, so users divide by sum. For a foot point outside
  // the triangle, sum exceeds the triangle's area: A (0, 0), B (2, 0), C (0, 2) and foot (2, 2)
  // give 2, 2, 2 and sum 6, against an area of 2.
  const float cb[3] = {C[0] - B[0], C[1] - B[1], C[2] - B[2]}, ab[3] = {A[0] - B[0], A[1] - B[1], A[2] - B[2]};
  float n[3] = {cb[1] * ab[2] - cb[2] * ab[1], cb[2] * ab[0] - cb[0] * ab[2], cb[0] * ab[1] - cb[1] * ab[0]};
  const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (!(length > 0.f) || !std::isfinite(length)) {
    w[0] = w[1] = w[2] = 1.f / 3.f;
    sum = 1.f;
    return;
  }
  for (float& c : n) c /= length;
  float Q[3];
  ProjectPointOnPlaneF(P, B, n, Q);
  const auto sub = [](const float* u, const float* v, float* out) {
    for (int a = 0; a < 3; ++a) out[a] = u[a] - v[a];
  };
  float u[3], v[3];
  sub(Q, C, u), sub(B, C, v);
  w[0] = HalfCrossLength(u, v);
  sub(Q, A, u), sub(C, A, v);
  w[1] = HalfCrossLength(u, v);
  sub(Q, B, u), sub(A, B, v);
  w[2] = HalfCrossLength(u, v);
  sum = w[0] + w[1] + w[2];
  // Keeps the later division by sum defined when the areas vanish or overflow.
  if (!(sum > 0.f) || !std::isfinite(sum)) {
    w[0] = w[1] = w[2] = 1.f / 3.f;
    sum = 1.f;
  }
}

}  // namespace

// Nothing is computed until Execute. With geometryGiven, bounds and resolution are not read and
// the image must already have its dimensions, spacing and double scalars.
xGPUDistanceMap::xGPUDistanceMap(vtkPolyData* mesh, const double* bounds, vtkImageData* image, int resolution,
                                 double* farDistance, bool geometryGiven)
    : mesh(mesh), bounds(bounds), image(image), resolution(resolution), farDistance(farDistance),
      geometryGiven(geometryGiven) {}

xGPUDistanceMap::~xGPUDistanceMap() = default;

// The outcome is left in succeeded, which is cleared first so that an early return cannot leave
// the true of a previous run.
void xGPUDistanceMap::Execute() {
  QElapsedTimer clock;
  clock.start();
  Log(QStringLiteral("xGPUDistanceMap::Start ") + Seconds(clock));
  succeeded = false;
  if (!image || !mesh) return;
  if (!geometryGiven) {
    if (!bounds || resolution < 1) return;
    // Cubic voxels, sized so that the longest side holds resolution of them: a box of 8 x 4 x 2 at
    // resolution 16 gives h = 0.5 and 16 x 8 x 4 voxels. The negated test below also stops
    // inverted bounds and values that are not numbers.
    const double h =
        std::max({bounds[1] - bounds[0], bounds[3] - bounds[2], bounds[5] - bounds[4]}) / resolution;
    if (!(h > 0.0) || !std::isfinite(h)) return;
    int dims[3];
    for (int a = 0; a < 3; ++a) dims[a] = static_cast<int>(std::ceil((bounds[2 * a + 1] - bounds[2 * a]) / h));
    image->SetDimensions(dims);
    image->SetSpacing(h, h, h);
    image->SetOrigin(bounds[0], bounds[2], bounds[4]);
    image->AllocateScalars(VTK_DOUBLE, 1);
  }
  if (!Compute()) return;
  succeeded = true;
  Log(QStringLiteral("xGPUDistanceMap::Finalize ") + Seconds(clock));
}

// Checks the image and mesh, fills the image with signed distances, then reshapes them by
// VoxelFunction or, failing that, by the mesh's weights. The second stage needs the nearest
// triangles found by the first.
bool xGPUDistanceMap::Compute() {
  if (image->GetNumberOfPoints() <= 0 || !HasPointsAndPolys(mesh)) return false;
  if (image->GetScalarType() != VTK_DOUBLE || image->GetNumberOfScalarComponents() != 1) return false;
  const xTriangleCells cells(mesh->GetPolys());
  if (!cells.IsTriangles() || !IdsWithinPoints(cells, mesh->GetNumberOfPoints())) return false;
  int dims[3];
  double origin[3], spacing[3];
  image->GetDimensions(dims);
  image->GetOrigin(origin);
  image->GetSpacing(spacing);
  const int nx = dims[0], ny = dims[1], nz = dims[2];
  if (static_cast<std::int64_t>(nx) * ny * nz > INT32_MAX) return false;
  const std::int64_t n = static_cast<std::int64_t>(nx) * ny * nz;
  const double far = (nx + ny + nz) * spacing[0];

  std::vector<float> pointCopy;
  const float* points = FloatPoints(mesh, pointCopy);
  std::vector<std::int32_t> nearest;
  double* output = static_cast<double*>(image->GetScalarPointer());
  const vtkIdType triangles = cells.NumberOfTriangles();
  // The routines take a single spacing, so an image supplied by the caller must have the same one
  // along all axes.
  const float h = static_cast<float>(spacing[0]);
  // Fractions become truncated percentages: 2/13 is reported as 15.
  const DistanceMapProgress progress = [this](double fraction) {
    if (Progress) Progress(static_cast<int>(fraction * 100.0));
  };
  const auto run = [&](decltype(&DistanceMapCpu) routine) {
    return routine(cells.Data(), triangles, points, mesh->GetNumberOfPoints(), origin, h, nx, ny, nz, output, 1,
                   progress, nearest.data());
  };
  try {
    nearest.assign(static_cast<size_t>(n), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Either routine leaves output and nearest unspecified when it answers false, so nothing below
  // may read them after a failure.
  if (!RunOnDeviceOrProcessor(
          "xGPUDistanceMap", CUDA::DeviceUsable(), [&] { return run(&DistanceMap); },
          [&] { return run(&DistanceMapCpu); }))
    return false;
  // Set only after success; on the earlier returns the caller's value is untouched.
  if (farDistance) *farDistance = far;
  image->Modified();

  const Weights weights = ReadWeights(mesh);
  if (!weights.values && !VoxelFunction) return true;

  std::vector<float> blend(static_cast<size_t>(n), 0.f), weight(static_cast<size_t>(n), 0.f);
  const vtkIdType* ids = cells.Data();
  const std::int64_t sliceX = static_cast<std::int64_t>(ny) * nz;
  tbb::parallel_for(std::int64_t(0), n, [&](std::int64_t v) {
    // v counts in image order while nearest is in device order, hence the conversion. With 10 x 5
    // x 4 voxels, v = 123 is (3, 2, 2), found in nearest at 3 * 20 + 2 * 4 + 2 = 70.
    const std::int64_t x = v % nx, y = (v / nx) % ny, z = v / (static_cast<std::int64_t>(nx) * ny);
    const std::int32_t t = nearest[size_t(x * sliceX + y * nz + z)];
    // Such a voxel keeps its distance, and its blend and weight stay 0.
    if (t < 0) return;
    const float P[3] = {static_cast<float>(x * spacing[0] + origin[0]), static_cast<float>(y * spacing[1] + origin[1]),
                        static_cast<float>(z * spacing[2] + origin[2])};
    const vtkIdType* corner = ids + 3 * static_cast<vtkIdType>(t);
    float w[3], sum;
    AreaWeights(P, points + 3 * corner[0], points + 3 * corner[1], points + 3 * corner[2], w, sum);
    if (VoxelFunction) {
      float factor = 0.f;
      // Called from several threads at once, so the function must tolerate that. It receives the
      // raw areas with their sum, and its result replaces the distance.
      output[v] = VoxelFunction(w[0], w[1], w[2], sum, corner, output[v], factor);
      blend[size_t(v)] = factor;
    } else {
      // The corner weights averaged by area: areas 1, 1, 2 with weights 0, 1, 0.5 give 0.5.
      weight[size_t(v)] = w[0] * weights.values[corner[0]] / sum + w[1] * weights.values[corner[1]] / sum +
                          w[2] * weights.values[corner[2]] / sum;
    }
  });
  // Without a voxel function every blend factor is 0 and the smoothing would change nothing.
  if (VoxelFunction) {
    // Returning here means the mesh's weights are ignored whenever a voxel function is set.
    SmoothImageMasked(image, 3, blend.data());
    return true;
  }
  const std::int64_t iy = nx, iz = static_cast<std::int64_t>(nx) * ny;
  // The stencil reaches two voxels each way, so the two outer layers keep their unweighted
  // distance, and a grid under five voxels along any axis is not weighted at all.
  tbb::parallel_for(2, nz - 2, [&](int z) {
    for (int y = 2; y < ny - 2; ++y)
      for (int x = 2; x < nx - 2; ++x) {
        const std::int64_t v = x + y * iy + z * iz;
        const float* c = weight.data() + v;
        // The factors add up to 6 + 6 * 3 + 6 * 1 = 30, so a uniform weight is unchanged. Reading
        // weight and writing output keeps the result independent of thread order.
        const float m = (6.f * c[0] + 3.f * (c[-1] + c[1] + c[-iy] + c[iy] + c[-iz] + c[iz]) +
                         (c[-2] + c[2] + c[-2 * iy] + c[2 * iy] + c[-2 * iz] + c[2 * iz])) /
                        30.f;
        // A non-zero offset shifts the distance by an amount shaped by the curve; the argument
        // maps m from 0..1 to -1..1, so 0.75 becomes 0.5. With offset 0 the distance is scaled
        // instead: m = 0.5 halves it.
        if (weights.offset != 0.f)
          output[v] += static_cast<double>(weights.offset * (0.5f * TunableSigmoid(2.f * m - 1.f, weights.curve) + 0.5f));
        else
          output[v] *= m;
      }
  });
  return true;
}
