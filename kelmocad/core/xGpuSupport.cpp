#include "xGpuSupport.h"

#include "xCADLog.h"

xGpuSupport::xGpuSupport(xCADLog* log) {
  if (log) log->Write("GPU support: no GPU (built without CUDA); the CPU paths run");
}
