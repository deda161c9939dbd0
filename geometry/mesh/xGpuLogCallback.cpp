#include "xGpuLogCallback.h"

#include <utility>

xGpuLogCallback CUDA::LogCallback;

xGpuLogCallback& xGpuLogCallback::operator=(Function replacement) {
  const std::lock_guard<std::mutex> lock(mutex);
  function = std::move(replacement);
  return *this;
}

void xGpuLogCallback::operator()(const QString& line) const {
  Function copy;
  {
    const std::lock_guard<std::mutex> lock(mutex);
    copy = function;
  }
  // The forwarder takes the CAD log's own lock: it is called outside ours.
  if (copy) copy(line);
}

xGpuLogCallback::operator bool() const {
  const std::lock_guard<std::mutex> lock(mutex);
  return static_cast<bool>(function);
}
