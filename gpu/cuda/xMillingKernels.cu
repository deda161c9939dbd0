// The CUDA versions of the milling and smoothing sweeps (xMillingKernels.h), built only with
// VL_WITH_CUDA.  They compute what the processor versions compute: one thread per path entry
// walking its voxel box with an atomic float minimum, and the masked smoothing with its mask
// growth, on a single precision copy of the volume.  Every CUDA failure is logged as one
// "<routine>::CUDAError::<text>" line and leaves the caller's volume unchanged.

#include "xMillingKernels.h"

#include "xGpuLogCallback.h"

#include <cuda_runtime.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Sphere {
  int extent;
  float radius;
  __device__ float Distance(float rho, float a) const {
    const float t = a - radius;
    return sqrtf(rho * rho + t * t) - radius;
  }
};

struct Cylinder {
  int extent;
  float corner, radius, height;
  __device__ float Distance(float rho, float a) const {
    const double hh = height / 2.0;
    const float g = static_cast<float>(fabs(static_cast<double>(a) - hh));
    if (static_cast<double>(g) <= hh - corner)
      return rho >= radius ? rho - radius : fmaxf(rho - radius, static_cast<float>(g - hh));
    if (!(rho <= radius - corner)) {
      const float x = rho - (radius - corner), y = static_cast<float>(g - (hh - corner));
      return sqrtf(x * x + y * y) - corner;
    }
    return fmaxf(rho - radius, static_cast<float>(g - hh));
  }
};

// The float minimum on the bit patterns: a signed minimum for f >= 0, an unsigned maximum below.
__device__ void AtomicMinFloat(float* address, float f) {
  if (f >= 0.f)
    atomicMin(reinterpret_cast<int*>(address), __float_as_int(f));
  else
    atomicMax(reinterpret_cast<unsigned int*>(address), __float_as_uint(f));
}

template <typename Shape>
__global__ void ApplyTool(float* volume, const float* positions, const float* directions, int count,
                          const int* dims, const double* origin, const double* spacing, Shape shape) {
  const unsigned e = blockDim.x * blockIdx.x + threadIdx.x;
  if (e >= static_cast<unsigned>(count)) return;
  const float D[3] = {directions[3 * e], directions[3 * e + 1], directions[3 * e + 2]};
  const float P[3] = {positions[3 * e], positions[3 * e + 1], positions[3 * e + 2]};
  const float DD = D[0] * D[0] + D[1] * D[1] + D[2] * D[2];
  if (!(DD > 0.f)) return;
  const float length = sqrtf(DD);
  const float u[3] = {D[0] / length, D[1] / length, D[2] / length};
  int lo[3], hi[3];
  for (int a = 0; a < 3; ++a) {
    const double voxel = (static_cast<double>(P[a]) - origin[a]) / spacing[a];
    if (!(voxel > -1.0) || !(voxel < static_cast<double>(dims[a]))) return;
    const int c = static_cast<int>(voxel);
    lo[a] = max(c - shape.extent, 0);
    hi[a] = min(c + shape.extent + 2, dims[a]);
    if (hi[a] - lo[a] <= 0) return;
  }
  const long long sy = dims[0], sz = static_cast<long long>(dims[0]) * dims[1];
  for (int k = lo[2]; k < hi[2]; ++k)
    for (int j = lo[1]; j < hi[1]; ++j)
      for (int i = lo[0]; i < hi[0]; ++i) {
        const float V[3] = {static_cast<float>(i * spacing[0] + origin[0]), static_cast<float>(j * spacing[1] + origin[1]),
                            static_cast<float>(k * spacing[2] + origin[2])};
        const float d[3] = {V[0] - P[0], V[1] - P[1], V[2] - P[2]};
        const float s = (D[0] * d[0] + D[1] * d[1] + D[2] * d[2]) / DD;
        const float r[3] = {d[0] - s * D[0], d[1] - s * D[1], d[2] - s * D[2]};
        const float rho = sqrtf(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
        const float a = -(d[0] * u[0] + d[1] * u[1] + d[2] * u[2]);
        AtomicMinFloat(volume + i + j * sy + k * sz, shape.Distance(rho, a));
      }
}

__device__ bool Inside(int c, int dim) { return static_cast<unsigned>(c) <= static_cast<unsigned>(dim - 1); }

__global__ void ApplySmooth(float* destination, const float* source, const unsigned char* mask, const int* dims,
                            long long n) {
  const long long t = static_cast<long long>(blockDim.x) * blockIdx.x + threadIdx.x;
  if (t >= n || !mask[t]) return;
  const long long sy = dims[0], sz = static_cast<long long>(dims[0]) * dims[1];
  const int k = static_cast<int>(t / sz), j = static_cast<int>((t % sz) / sy), i = static_cast<int>(t % sy);
  double sum = 0.0, wsum = 0.0;
  for (int dz = -3; dz <= 3; ++dz)
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx) {
        const int d2 = dx * dx + dy * dy + dz * dz;
        if (d2 > 9 || !Inside(i + dx, dims[0]) || !Inside(j + dy, dims[1]) || !Inside(k + dz, dims[2])) continue;
        const double w = 2.0f + sqrtf(static_cast<float>(d2)) / -3.0f;
        sum = fma(w, static_cast<double>(source[t + dx + dy * sy + dz * sz]), sum);
        wsum += w;
      }
  if (wsum == 0.0) return;
  destination[t] = static_cast<float>(fmin(sum / wsum, static_cast<double>(destination[t])));
}

__global__ void ApplyFill(unsigned char* destination, const unsigned char* source, const int* dims, long long n) {
  const long long t = static_cast<long long>(blockDim.x) * blockIdx.x + threadIdx.x;
  if (t >= n || !source[t]) return;
  const long long sy = dims[0], sz = static_cast<long long>(dims[0]) * dims[1];
  const int k = static_cast<int>(t / sz), j = static_cast<int>((t % sz) / sy), i = static_cast<int>(t % sy);
  for (int dz = -2; dz <= 2; ++dz)
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (dx * dx + dy * dy + dz * dz <= 4 && Inside(i + dx, dims[0]) && Inside(j + dy, dims[1]) &&
            Inside(k + dz, dims[2]))
          destination[t + dx + dy * sy + dz * sz] = 1;
}

void Log(const std::string& line) { CUDA::LogCallback(QString::fromStdString(line)); }

int Threads() {
  cudaDeviceProp properties{};
  cudaGetDeviceProperties(&properties, 0);
  return properties.maxThreadsPerBlock < 192 ? properties.maxThreadsPerBlock : 192;
}

// Device buffers freed whatever happens.
template <typename T>
struct DeviceBuffer {
  T* data = nullptr;
  explicit DeviceBuffer(size_t count, const T* from = nullptr) {
    if (cudaMalloc(&data, count * sizeof(T) + 1) == cudaSuccess && from)
      cudaMemcpy(data, from, count * sizeof(T), cudaMemcpyHostToDevice);
  }
  ~DeviceBuffer() { cudaFree(data); }
  DeviceBuffer(const DeviceBuffer&) = delete;
  DeviceBuffer& operator=(const DeviceBuffer&) = delete;
};

bool Finish(const char* routine, cudaError_t err) {
  if (err == cudaSuccess) return true;
  Log(std::string(routine) + "::CUDAError::" + cudaGetErrorString(err));
  return false;
}

}  // namespace

bool CUDA::ApplyMillingToolDevice(float radius, float height, float cornerRadius, const float* positions,
                                  const float* directions, int count, double* volume, const int dims[3],
                                  const double origin[3], const double spacing[3]) {
  const size_t n = static_cast<size_t>(dims[0]) * dims[1] * dims[2];
  std::vector<float> values(volume, volume + n);
  cudaError_t err = cudaSuccess;
  {
    DeviceBuffer<float> dVolume(n, values.data()), dPositions(3 * size_t(count), positions),
        dDirections(3 * size_t(count), directions);
    DeviceBuffer<double> dOrigin(3, origin), dSpacing(3, spacing);
    DeviceBuffer<int> dDims(3, dims);
    const int threads = Threads(), blocks = (count + threads - 1) / threads;
    const double smallest = fmin(spacing[0], fmin(spacing[1], spacing[2]));
    const int extent = static_cast<int>(2.0 * radius / smallest);
    if (height == 0.f)
      ApplyTool<Sphere><<<blocks, threads>>>(dVolume.data, dPositions.data, dDirections.data, count, dDims.data,
                                             dOrigin.data, dSpacing.data, Sphere{extent, radius});
    else
      ApplyTool<Cylinder><<<blocks, threads>>>(dVolume.data, dPositions.data, dDirections.data, count, dDims.data,
                                               dOrigin.data, dSpacing.data,
                                               Cylinder{extent, cornerRadius, radius, height});
    cudaDeviceSynchronize();
    err = cudaGetLastError();
    if (err == cudaSuccess) err = cudaMemcpy(values.data(), dVolume.data, n * sizeof(float), cudaMemcpyDeviceToHost);
  }
  if (!Finish("ApplyMillingTool", err)) return false;
  for (size_t i = 0; i < n; ++i) volume[i] = values[i];
  return true;
}

bool CUDA::SmoothVolumeDevice(double* volume, const std::uint8_t* mask, const int dims[3], int passes,
                              int growthPasses) {
  const long long n = static_cast<long long>(dims[0]) * dims[1] * dims[2];
  std::vector<float> values(volume, volume + n);
  cudaError_t err = cudaSuccess;
  {
    DeviceBuffer<float> dVolume(size_t(n), values.data()), dScratch(size_t(n));
    DeviceBuffer<unsigned char> dMask(size_t(n), mask), dScratchMask(size_t(n));
    DeviceBuffer<int> dDims(3, dims);
    const int threads = Threads();
    const long long blocks = (n + threads - 1) / threads;
    for (int p = 0; p < passes && err == cudaSuccess; ++p) {
      cudaMemcpy(dScratch.data, dVolume.data, size_t(n) * sizeof(float), cudaMemcpyDeviceToDevice);
      ApplySmooth<<<static_cast<unsigned>(blocks), threads>>>(dVolume.data, dScratch.data, dMask.data, dDims.data, n);
      err = cudaGetLastError();
      if (err == cudaSuccess && p < growthPasses) {
        cudaMemcpy(dScratchMask.data, dMask.data, size_t(n), cudaMemcpyDeviceToDevice);
        ApplyFill<<<static_cast<unsigned>(blocks), threads>>>(dMask.data, dScratchMask.data, dDims.data, n);
        err = cudaGetLastError();
      }
    }
    cudaDeviceSynchronize();
    if (err == cudaSuccess) err = cudaGetLastError();
    if (err == cudaSuccess)
      err = cudaMemcpy(values.data(), dVolume.data, size_t(n) * sizeof(float), cudaMemcpyDeviceToHost);
  }
  if (!Finish("SmoothVolume", err)) return false;
  for (long long i = 0; i < n; ++i) volume[i] = values[size_t(i)];
  return true;
}
