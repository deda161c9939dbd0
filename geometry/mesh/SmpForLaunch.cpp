/*
 * Hands a half-open index range to TBB in blocks and waits for them, passing the bounds of each
 * block to the caller's functor.
 */
#include "SmpForLaunch.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
#include <tbb/task_group.h>

#include <algorithm>

void SmpForLaunch(std::int64_t first, std::int64_t last, std::int64_t grain,
                  const std::function<void(std::int64_t begin, std::int64_t end)>& functor) {
  if (!(first < last)) return;
  tbb::task_group_context context(tbb::task_group_context::isolated);
  // A grain of zero or less becomes 1, since blocked_range needs a positive grain size.
  tbb::parallel_for(
      tbb::blocked_range<std::int64_t>(first, last, static_cast<size_t>(std::max<std::int64_t>(grain, 1))),
      [&functor](const tbb::blocked_range<std::int64_t>& r) { functor(r.begin(), r.end()); },
      tbb::auto_partitioner(), context);
}
