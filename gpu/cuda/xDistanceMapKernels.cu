// The distance map on the CUDA device (xDistanceMapHost.h), built only with VL_WITH_CUDA: Part1
// (one thread per triangle: exact distances in its band box by an atomic minimum, crossings
// along x by atomic increments) and the neighbour passes Part2_1 ... Part2_7 (one thread per
// voxel of a sweep's range), on the geometry of xDistanceMapMath.h, then the sign pass on the
// host (xDistanceMapKernels.h).  Every voxel's distance and nearest triangle live in one 64-bit
// word (distance bits high, triangle low), so that the atomic minimum changes both as a unit.
//
// Any CUDA error (allocation, copy, launch, execution) is logged as
// "DistanceMap::<step>::CUDAError::<text>" and answers false, so that the caller never reads
// distances the device did not compute and can run the processor version instead.

// TBB before Qt: Qt's emit macro breaks its headers.
#include "xDistanceMapKernels.h"

#include "xDistanceMapHost.h"
#include "xGpuLogCallback.h"

#include <cuda_runtime.h>

#include <QElapsedTimer>
#include <QString>

#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

using dmap::Float3;

struct Grid {
  const vtkIdType* triangles;
  long long triangleCount;
  const float* points;
  double ox, oy, oz;
  float spacing;
  int nx, ny, nz;
};

__device__ Float3 Point(const Grid& g, long long id) {
  const float* p = g.points + 3 * id;
  return {__ldg(p), __ldg(p + 1), __ldg(p + 2)};
}

__device__ Float3 Centre(const Grid& g, int i, int j, int k) {
  return {static_cast<float>(static_cast<double>(static_cast<float>(i) * g.spacing) + g.ox),
          static_cast<float>(static_cast<double>(static_cast<float>(j) * g.spacing) + g.oy),
          static_cast<float>(static_cast<double>(static_cast<float>(k) * g.spacing) + g.oz)};
}

__device__ unsigned long long Pack(float distance, int triangle) {
  return (static_cast<unsigned long long>(__float_as_uint(distance)) << 32) | static_cast<unsigned>(triangle);
}

__device__ int Clamp(int v, int n) { return v < 0 ? 0 : (v > n - 1 ? n - 1 : v); }

__device__ int ToInt(double v) {
  if (!(v > -1.0e9)) return -1000000000;
  if (!(v < 1.0e9)) return 1000000000;
  return static_cast<int>(v);
}

__global__ void Part1(Grid g, int band, unsigned long long* state, int* crossings) {
  const long long t = static_cast<long long>(blockIdx.x) * blockDim.x + threadIdx.x;
  if (t >= g.triangleCount) return;
  const vtkIdType* ids = g.triangles + 3 * t;
  const Float3 A = Point(g, ids[0]), B = Point(g, ids[1]), C = Point(g, ids[2]);
  const double o[3] = {g.ox, g.oy, g.oz};
  const double ga[3] = {(A.x - o[0]) / g.spacing, (A.y - o[1]) / g.spacing, (A.z - o[2]) / g.spacing};
  const double gb[3] = {(B.x - o[0]) / g.spacing, (B.y - o[1]) / g.spacing, (B.z - o[2]) / g.spacing};
  const double gc[3] = {(C.x - o[0]) / g.spacing, (C.y - o[1]) / g.spacing, (C.z - o[2]) / g.spacing};
  const int n[3] = {g.nx, g.ny, g.nz};
  int lo[3], hi[3];
  for (int a = 0; a < 3; ++a) {
    const double mn = fmin(ga[a], fmin(gb[a], gc[a])), mx = fmax(ga[a], fmax(gb[a], gc[a]));
    lo[a] = Clamp(ToInt(trunc(mn)) - band, n[a]);
    hi[a] = Clamp(ToInt(trunc(mx)) + band + 1, n[a]);
  }
  const long long sx = static_cast<long long>(g.ny) * g.nz, sy = g.nz;
  for (int k = lo[2]; k <= hi[2]; ++k)
    for (int j = lo[1]; j <= hi[1]; ++j)
      for (int i = lo[0]; i <= hi[0]; ++i)
        atomicMin(state + i * sx + j * sy + k, Pack(dmap::TriangleDistance(Centre(g, i, j, k), A, B, C),
                                                    static_cast<int>(t)));
  const int j0 = Clamp(ToInt(ceil(fmin(ga[1], fmin(gb[1], gc[1])))), g.ny);
  const int j1 = Clamp(ToInt(floor(fmax(ga[1], fmax(gb[1], gc[1])))), g.ny);
  const int k0 = Clamp(ToInt(ceil(fmin(ga[2], fmin(gb[2], gc[2])))), g.nz);
  const int k1 = Clamp(ToInt(floor(fmax(ga[2], fmax(gb[2], gc[2])))), g.nz);
  for (int k = k0; k <= k1; ++k)
    for (int j = j0; j <= j1; ++j) {
      double wa, wb, wc;
      if (!dmap::ProjectedContains(j, k, ga[1], ga[2], gb[1], gb[2], gc[1], gc[2], wa, wb, wc)) continue;
      const int xi = ToInt(ceil(wa * ga[0] + wb * gb[0] + wc * gc[0]));
      if (xi >= g.nx) continue;
      atomicAdd(crossings + (xi < 0 ? 0 : xi) * sx + j * sy + k, 1);
    }
}

// One neighbour pass: Pass's bits 1, 2, 4 say whether the neighbour lies back along x, y, z.
template <int Pass>
__device__ void NeighbourPass(const Grid& g, unsigned long long* state, int dx, int dy, int dz, long long count,
                              int zStart, int yStart, int xStart, long long cycz, int cz) {
  const long long t = static_cast<long long>(blockIdx.x) * blockDim.x + threadIdx.x;
  if (t >= count) return;
  const long long q = t / cycz, r = t % cycz;
  const int i = xStart + dx * static_cast<int>(q), j = yStart + dy * static_cast<int>(r / cz),
            k = zStart + dz * static_cast<int>(r % cz);
  const long long sx = static_cast<long long>(g.ny) * g.nz, sy = g.nz;
  const long long v = i * sx + j * sy + k;
  const long long back = ((Pass & 1) ? dx * sx : 0) + ((Pass & 2) ? dy * sy : 0) + ((Pass & 4) ? dz : 0);
  const int tn = static_cast<int>(static_cast<unsigned>(state[v - back] & 0xffffffffull));
  if (tn < 0) return;
  const unsigned long long own = state[v];
  if (static_cast<int>(static_cast<unsigned>(own & 0xffffffffull)) == tn) return;
  const vtkIdType* ids = g.triangles + 3 * static_cast<long long>(tn);
  const float delta = dmap::TriangleDistance(Centre(g, i, j, k), Point(g, __ldg(ids)), Point(g, __ldg(ids + 1)),
                                             Point(g, __ldg(ids + 2)));
  if (delta < __uint_as_float(static_cast<unsigned>(own >> 32))) state[v] = Pack(delta, tn);
}

#define VL_DISTANCE_MAP_PASS(N)                                                                                 \
  __global__ void Part2_##N(Grid g, unsigned long long* state, int dx, int dy, int dz, long long count,        \
                            int zStart, int yStart, int xStart, long long cycz, int cz) {                      \
    NeighbourPass<N>(g, state, dx, dy, dz, count, zStart, yStart, xStart, cycz, cz);                          \
  }
VL_DISTANCE_MAP_PASS(1)
VL_DISTANCE_MAP_PASS(2)
VL_DISTANCE_MAP_PASS(3)
VL_DISTANCE_MAP_PASS(4)
VL_DISTANCE_MAP_PASS(5)
VL_DISTANCE_MAP_PASS(6)
VL_DISTANCE_MAP_PASS(7)
#undef VL_DISTANCE_MAP_PASS

using PassKernel = void (*)(Grid, unsigned long long*, int, int, int, long long, int, int, int, long long, int);
const PassKernel kPasses[7] = {Part2_1, Part2_2, Part2_3, Part2_4, Part2_5, Part2_6, Part2_7};

void Log(const QString& line) { CUDA::LogCallback(QStringLiteral("DistanceMap::") + line); }

QString Seconds(const QElapsedTimer& clock) {
  return QString::number(static_cast<double>(clock.elapsed()) / 1000.0, 'g', 6);
}

// Logs err for the step and answers whether all is well.
bool Check(const char* step, cudaError_t err) {
  if (err == cudaSuccess) return true;
  Log(QString::fromLatin1(step) + QStringLiteral("::CUDAError::") + QString::fromUtf8(cudaGetErrorString(err)));
  return false;
}

// A device buffer freed whatever happens; ok() is false when the allocation failed.
template <typename T>
struct DeviceBuffer {
  T* data = nullptr;
  cudaError_t status;
  explicit DeviceBuffer(size_t count) : status(cudaMalloc(&data, count * sizeof(T))) {}
  ~DeviceBuffer() {
    if (data) cudaFree(data);
  }
  DeviceBuffer(const DeviceBuffer&) = delete;
  DeviceBuffer& operator=(const DeviceBuffer&) = delete;
};

struct PinnedBuffer {
  void* data = nullptr;
  cudaError_t status;
  explicit PinnedBuffer(size_t bytes) : status(cudaHostAlloc(&data, bytes, cudaHostAllocDefault)) {}
  ~PinnedBuffer() {
    if (data) cudaFreeHost(data);
  }
  PinnedBuffer(const PinnedBuffer&) = delete;
  PinnedBuffer& operator=(const PinnedBuffer&) = delete;
};

}  // namespace

bool DistanceMap(const vtkIdType* triangles, std::int64_t triangleCount, const float* points,
                 std::int64_t pointCount, const double origin[3], float spacing, int nx, int ny, int nz,
                 double* output, int band, const DistanceMapProgress& progress, std::int32_t* nearest) {
  QElapsedTimer clock;
  clock.start();
  int devices = 0;
  if (cudaGetDeviceCount(&devices) != cudaSuccess) {
    CUDA::LogCallback(QStringLiteral("CUDA::cudaGetDeviceCount::Error"));
    return false;
  }
  if (devices == 0) return false;
  if (!DistanceMapArgumentsValid(triangles, triangleCount, points, pointCount, origin, spacing, nx, ny, nz, output,
                                 nearest))
    return false;
  const auto report = [&progress](double fraction) {
    if (progress) progress(fraction);
  };
  const size_t n = static_cast<size_t>(nx) * ny * nz;
  PinnedBuffer host(n * sizeof(unsigned long long));
  if (!Check("HostAlloc", host.status)) return false;
  auto* state = static_cast<unsigned long long*>(host.data);
  std::vector<std::int32_t> crossings;
  try {
    crossings.assign(n, 0);
  } catch (const std::bad_alloc&) {
    Log(QStringLiteral("AllocationFailed::") + QString::number(n));
    return false;
  }
  const float far = static_cast<float>(nx + ny + nz) * spacing;
  std::uint32_t farBits;
  std::memcpy(&farBits, &far, sizeof farBits);
  const unsigned long long empty = (static_cast<unsigned long long>(farBits) << 32) | 0xffffffffull;
  tbb::parallel_for(size_t(0), n, [&](size_t v) { state[v] = empty; });

  DeviceBuffer<vtkIdType> dTriangles(3 * static_cast<size_t>(triangleCount));
  DeviceBuffer<float> dPoints(3 * static_cast<size_t>(pointCount));
  DeviceBuffer<int> dCrossings(n);
  DeviceBuffer<unsigned long long> dState(n);
  if (!Check("Malloc", dTriangles.status) || !Check("Malloc", dPoints.status) ||
      !Check("Malloc", dCrossings.status) || !Check("Malloc", dState.status))
    return false;
  if (!Check("Memcpy", cudaMemcpy(dTriangles.data, triangles, 3 * sizeof(vtkIdType) * triangleCount,
                                  cudaMemcpyHostToDevice)) ||
      !Check("Memcpy", cudaMemcpy(dPoints.data, points, 3 * sizeof(float) * pointCount, cudaMemcpyHostToDevice)) ||
      !Check("Memcpy", cudaMemcpy(dCrossings.data, crossings.data(), n * sizeof(int), cudaMemcpyHostToDevice)) ||
      !Check("Memcpy", cudaMemcpy(dState.data, state, n * sizeof(unsigned long long), cudaMemcpyHostToDevice)))
    return false;

  cudaDeviceProp properties{};
  if (!Check("GetDeviceProperties", cudaGetDeviceProperties(&properties, 0))) return false;
  const int block = properties.maxThreadsPerBlock < 192 ? properties.maxThreadsPerBlock : 192;
  const Grid grid{dTriangles.data, triangleCount, dPoints.data, origin[0], origin[1], origin[2], spacing, nx, ny, nz};

  report(1.0 / 13.0);
  const long long part1Blocks = (triangleCount + block - 1) / block;
  Part1<<<static_cast<unsigned>(part1Blocks), block>>>(grid, band, dState.data, dCrossings.data);
  if (!Check("Part1", cudaGetLastError()) || !Check("Part1", cudaDeviceSynchronize())) return false;
  Log(QStringLiteral("Part1::DeviceSynchronize::") + Seconds(clock));
  report(2.0 / 13.0);

  const int dims[3] = {nx, ny, nz};
  for (int s = 0; s < 8; ++s) {
    report((3.0 + s) / 13.0);
    const int* d = kDistanceMapSweeps[s];
    int start[3], count[3];
    for (int a = 0; a < 3; ++a) {
      start[a] = d[a] > 0 ? 1 : dims[a] - 2;
      count[a] = dims[a] - 1;
    }
    const long long voxels = static_cast<long long>(count[0]) * count[1] * count[2];
    // An axis of one voxel leaves the sweep nothing to visit.
    if (voxels <= 0) continue;
    const unsigned blocks = static_cast<unsigned>((voxels + block - 1) / block);
    for (const PassKernel pass : kPasses) {
      pass<<<blocks, block>>>(grid, dState.data, d[0], d[1], d[2], voxels, start[2], start[1], start[0],
                              static_cast<long long>(count[1]) * count[2], count[2]);
      if (!Check("Part2", cudaGetLastError()) || !Check("Part2::DeviceSynchronize", cudaDeviceSynchronize()))
        return false;
    }
  }
  report(11.0 / 13.0);
  if (!Check("Memcpy", cudaMemcpy(crossings.data(), dCrossings.data, n * sizeof(int), cudaMemcpyDeviceToHost)) ||
      !Check("Memcpy", cudaMemcpy(state, dState.data, n * sizeof(unsigned long long), cudaMemcpyDeviceToHost)))
    return false;
  report(12.0 / 13.0);
  tbb::parallel_for(size_t(0), n, [&](size_t v) {
    nearest[v] = static_cast<std::int32_t>(static_cast<std::uint32_t>(state[v] & 0xffffffffull));
  });
  dmap::ApplyCrossingSigns(
      nx, ny, nz, [&](std::int64_t v) { return crossings[size_t(v)]; },
      [&](std::int64_t v) {
        const std::uint32_t bits = static_cast<std::uint32_t>(state[v] >> 32);
        float distance;
        std::memcpy(&distance, &bits, sizeof distance);
        return distance;
      },
      output);
  report(1.0);
  Log(QStringLiteral("Part2::") + Seconds(clock));
  return true;
}
