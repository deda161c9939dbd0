// The device check's view of the CUDA runtime (IxCudaDevices), with its test kernel, built only
// with VL_WITH_CUDA.  No device is ever selected: the test runs on the runtime's device 0.

#include "IxCudaDevices.h"

#include <cuda_runtime.h>

namespace {

__global__ void ValidateKernel(int* counter, int n) {
  const unsigned t = blockDim.x * blockIdx.x + threadIdx.x;
  if (t <= static_cast<unsigned>(n) - 1u) atomicAdd(counter, 1);
}

class xCudaRuntimeDevices final : public IxCudaDevices {
 public:
  bool GetDeviceCount(int& count) override {
    count = 0;
    return cudaGetDeviceCount(&count) == cudaSuccess;
  }

  Properties GetProperties(int device) override {
    cudaDeviceProp p{};
    cudaGetDeviceProperties(&p, device);
    Properties out;
    out.name = p.name;
    out.memoryClockRate = p.memoryClockRate;
    out.memoryBusWidth = p.memoryBusWidth;
    out.major = p.major;
    out.minor = p.minor;
    out.maxThreadsPerBlock = p.maxThreadsPerBlock;
    return out;
  }

  Launch RunValidateKernel(int blocks, int threads, int n) override {
    Launch launch;
    int* counter = nullptr;
    cudaMalloc(&counter, sizeof(int));
    cudaMemcpy(counter, &launch.counter, sizeof(int), cudaMemcpyHostToDevice);
    ValidateKernel<<<blocks, threads>>>(counter, n);
    // The last error also reports a failed allocation or copy before the launch.
    const cudaError_t err = cudaGetLastError();
    if (err != cudaSuccess)
      launch.error = cudaGetErrorString(err);
    else
      cudaMemcpy(&launch.counter, counter, sizeof(int), cudaMemcpyDeviceToHost);
    cudaFree(counter);
    return launch;
  }
};

}  // namespace

std::unique_ptr<IxCudaDevices> MakeCudaDevices() { return std::make_unique<xCudaRuntimeDevices>(); }
