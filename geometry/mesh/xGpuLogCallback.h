#pragma once
// xGpuLogCallback: the one channel every GPU routine (the device check, the milling and
// smoothing sweeps, the distance map) writes its lines through.  The CAD core's GPU-support
// object installs a forwarder to the CAD log while a document lives and empties it again when the
// document goes; a line written while it is empty is dropped, never an error, so a routine run
// outside a document (a test, a tool) just stays silent.
//
// It lives here, beside the geometry log, because the CAD core (which sets it) and the GPU
// library (which writes to it) both sit on the geometry library.
//
// Replace it only while no GPU routine runs (document construction and destruction); writers on
// any thread read it under a short lock and call their copy outside it.

#include <QString>

#include <functional>
#include <mutex>

class xGpuLogCallback {
 public:
  using Function = std::function<void(const QString& line)>;

  xGpuLogCallback& operator=(Function function);
  // Writes one line through the installed function, or drops it when there is none.
  void operator()(const QString& line) const;
  explicit operator bool() const;

 private:
  mutable std::mutex mutex;
  Function function;
};

namespace CUDA {
// Empty at program start.
extern xGpuLogCallback LogCallback;
}  // namespace CUDA
