#pragma once
// xGpuSupport: whether this document may use the GPU kernels, decided once while the document is
// constructed.  Its constructor points the GPU log channel (CUDA::LogCallback) at the CAD log and
// runs the device check the module installed (SetCheck; the core does not reach the GPU library
// itself); its destructor empties the channel again.  With no check installed, or a check that
// says no, the flag is false and the CPU paths run; either way the log says which paths run.
//
// The flag is the object's first and only byte, which the GPU users read.
//
// @warning GUI thread only: constructed and destroyed with the document, while no GPU routine runs.

#include <cstdint>
#include <functional>

class xGpuSupport {
 public:
  // The device check: true when the kernels may run.  It logs through CUDA::LogCallback.
  using Check = std::function<bool()>;
  static void SetCheck(Check check);

  xGpuSupport();
  ~xGpuSupport();
  xGpuSupport(const xGpuSupport&) = delete;
  xGpuSupport& operator=(const xGpuSupport&) = delete;

  bool IsAvailable() const { return available; }

 private:
  bool available = false;
};

// The object's first byte.  The GPU users read the document's flag as FirstByte(GetGpuSupport());
// a null object (no document) reads 0, so no GPU work starts without a document.
std::uint8_t FirstByte(const void* object);
