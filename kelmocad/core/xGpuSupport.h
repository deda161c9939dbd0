#pragma once
// xGpuSupport: whether the GPU kernels may be used.  The program is built without CUDA, so there
// is never a device to validate: the flag is false and its construction writes "no GPU" to the
// CAD log, so that a run's log says why the CPU paths ran.
//
// @warning GUI thread only.

class xCADLog;

class xGpuSupport {
 public:
  // `log` may be null (nothing is written then).
  explicit xGpuSupport(xCADLog* log);
  bool IsAvailable() const { return available; }

 private:
  bool available = false;
};
