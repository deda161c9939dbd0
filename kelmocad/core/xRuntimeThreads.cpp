/*
 * Sets the worker counts of VTK, TBB and, where built in, ITK once in the constructor and holds
 * the TBB limit until destruction.
 */
#if defined(VL_CAD_ITK_THREADS)
#include <itkMultiThreaderBase.h>
#endif
#include <tbb/global_control.h>
#include <tbb/info.h>
#include <vtkSMPTools.h>

#include "xRuntimeThreads.h"

#include "xCADLog.h"

#include <QThread>

#include <algorithm>
#include <string>

// TBB honours a global_control only while the object exists, hence a member instead of a local.
struct xRuntimeThreads::Limit {
  explicit Limit(int threads) : control(tbb::global_control::max_allowed_parallelism, size_t(threads)) {}
  tbb::global_control control;
};

xRuntimeThreads::xRuntimeThreads(xCADLog* log) {
  const int processors = std::max(1, QThread::idealThreadCount());
  // With 96 processors VTK gets 64 workers, while ITK below gets 96.
  smpThreads = std::min(processors, 64);
  vtkSMPTools::Initialize(smpThreads);
  if (log) log->Write("NumberOfThreads::" + std::to_string(smpThreads));

  tbbThreads = std::max(1, tbb::info::default_concurrency());
  limit = std::make_unique<Limit>(tbbThreads);
  if (log) log->Write("NumberOfThreads::" + std::to_string(tbbThreads));

#if defined(VL_CAD_ITK_THREADS)
  const int maximum = std::clamp(processors, 1, 128);
  itk::MultiThreaderBase::SetGlobalMaximumNumberOfThreads(itk::ThreadIdType(maximum));
  itk::MultiThreaderBase::SetGlobalDefaultNumberOfThreads(itk::ThreadIdType(std::clamp(processors, 1, maximum)));
#endif
}

// Defined here because deleting the limit needs the complete Limit type.
xRuntimeThreads::~xRuntimeThreads() = default;
