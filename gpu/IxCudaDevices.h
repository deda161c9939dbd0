#pragma once
// IxCudaDevices: what the device check asks of the CUDA runtime, behind one interface, so that
// the check's lines and decisions can be exercised with made-up devices.  The program's own
// implementation (MakeCudaDevices) is the CUDA runtime when built with CUDA; without it, a runtime
// whose device count always fails, as on a machine without the NVIDIA driver.

#include <memory>
#include <string>

class IxCudaDevices {
 public:
  // The fields the check reads of a device's property record.
  struct Properties {
    std::string name;
    int memoryClockRate = 0;  // kHz
    int memoryBusWidth = 0;   // bits
    int major = 0;
    int minor = 0;
    int maxThreadsPerBlock = 0;
  };
  // The test launch's outcome: an empty error means it ran and counter holds the count read back.
  struct Launch {
    std::string error;
    int counter = 0;
  };

  virtual ~IxCudaDevices() = default;
  // False when the runtime cannot count its devices (no driver, no runtime).
  virtual bool GetDeviceCount(int& count) = 0;
  virtual Properties GetProperties(int device) = 0;
  // The test kernel on device 0 over a grid of `blocks` blocks of `threads` threads, each thread
  // below n adding 1 to a device counter that starts at 0.
  virtual Launch RunValidateKernel(int blocks, int threads, int n) = 0;
};

std::unique_ptr<IxCudaDevices> MakeCudaDevices();
