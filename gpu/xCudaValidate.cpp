#include "xCudaValidate.h"

#include "IxCudaDevices.h"
#include "xGpuLogCallback.h"

#include <atomic>

// The switchable-graphics driver's hint that CUDA work belongs on the discrete GPU.
extern "C" {
__attribute__((visibility("default"))) int NvOptimusEnablementCuda = 1;
}

namespace {

std::atomic<bool>& Finding() {
  static std::atomic<bool> finding{false};
  return finding;
}

void Log(const QString& line) { CUDA::LogCallback(QStringLiteral("CUDA::Validate::") + line); }

bool Check(IxCudaDevices& devices) {
  int count = 0;
  if (!devices.GetDeviceCount(count)) {
    Log(QStringLiteral("cudaGetDeviceCount::Error"));
    return false;
  }
  Log(QStringLiteral("Number Of Devices::") + QString::number(count));
  if (count <= 0) return false;
  for (int i = 0; i < count; ++i) {
    const IxCudaDevices::Properties p = devices.GetProperties(i);
    Log(QStringLiteral("Device Number::") + QString::number(i));
    Log(QStringLiteral("Device Name::") + QString::fromUtf8(p.name.c_str()));
    Log(QStringLiteral("Memory Clock Rate (KHz)::") + QString::number(p.memoryClockRate));
    Log(QStringLiteral("Memory Bus Width (bits)::") + QString::number(p.memoryBusWidth));
    // Double data rate; the bus width in whole bytes.
    const double bandwidth = 2.0 * p.memoryClockRate * (p.memoryBusWidth / 8) / 1.0e6;
    Log(QStringLiteral("Peak Memory Bandwidth (GB/s)::") + QString::number(bandwidth, 'g', 6));
    Log(QStringLiteral("major::") + QString::number(p.major));
    Log(QStringLiteral("minor::") + QString::number(p.minor));
  }
  const IxCudaDevices::Properties first = devices.GetProperties(0);
  if (first.major < 3) {
    Log(QStringLiteral("Invalid Compute Compatibility"));
    return false;
  }
  // A device reporting no threads per block cannot launch anything; one thread per block keeps
  // the block count finite and lets the launch report the failure.
  const int threads = first.maxThreadsPerBlock > 0 ? first.maxThreadsPerBlock : 1;
  const int blocks = (100 + threads - 1) / threads;
  const IxCudaDevices::Launch launch = devices.RunValidateKernel(blocks, threads, 100);
  if (!launch.error.empty()) {
    Log(QStringLiteral("TestKernel::CUDAError::") + QString::fromStdString(launch.error));
    return false;
  }
  Log(QStringLiteral("TestKernel::Count::") + QString::number(launch.counter));
  return true;
}

}  // namespace

bool CUDA::Validate(IxCudaDevices& devices) {
  const bool usable = Check(devices);
  Finding() = usable;
  return usable;
}

bool CUDA::Validate() {
  const std::unique_ptr<IxCudaDevices> devices = MakeCudaDevices();
  return Validate(*devices);
}

bool CUDA::LastValidation() { return Finding(); }

#ifndef VL_WITH_CUDA
namespace {

// Built without CUDA: as a machine without the driver, the devices cannot even be counted.
class xNoCudaDevices final : public IxCudaDevices {
 public:
  bool GetDeviceCount(int& count) override {
    count = 0;
    return false;
  }
  Properties GetProperties(int) override { return {}; }
  Launch RunValidateKernel(int, int, int) override { return {"no CUDA runtime", 0}; }
};

}  // namespace

std::unique_ptr<IxCudaDevices> MakeCudaDevices() { return std::make_unique<xNoCudaDevices>(); }
#endif
