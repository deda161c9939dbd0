#pragma once
// xRuntimeThreads: the thread counts the CAD runtime sets when it starts.  VTK's SMP tools get the
// processor count (at most 64) and ITK's global maximum and default the processor count (clamped
// to 1..128, the default not above the maximum); a TBB limit at TBB's default concurrency is held
// for the object's life.  Both counts go to the CAD log as "NumberOfThreads::<n>".
//
// @warning GUI thread only.

#include <memory>

class xCADLog;

class xRuntimeThreads {
 public:
  explicit xRuntimeThreads(xCADLog* log);
  ~xRuntimeThreads();
  xRuntimeThreads(const xRuntimeThreads&) = delete;
  xRuntimeThreads& operator=(const xRuntimeThreads&) = delete;

  int GetSmpThreads() const { return smpThreads; }
  int GetTbbThreads() const { return tbbThreads; }

 private:
  struct Limit;
  std::unique_ptr<Limit> limit;
  int smpThreads = 1;
  int tbbThreads = 1;
};
