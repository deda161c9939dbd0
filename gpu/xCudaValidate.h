#pragma once
// The device check: whether this run may use its CUDA kernels.  It describes every CUDA device in
// seven lines, checks device 0's compute capability (3.0 or above) and runs a test kernel that
// counts 100 threads on it; all lines go through CUDA::LogCallback ("CUDA::Validate::...").
// A failure of the runtime is a false, never an exception.  The CAD core runs it once per
// document, through the function the module installs in xGpuSupport.

class IxCudaDevices;

namespace CUDA {
// On the program's runtime (MakeCudaDevices): without CUDA, the count error line and false.
bool Validate();
// On the given devices.
bool Validate(IxCudaDevices& devices);
// The last check's finding, which the GPU routines read before launching: false before the first.
bool LastValidation();
}  // namespace CUDA
