#pragma once
// SmpForLaunch: functor(begin, end) over sub-ranges of [first, last) on TBB's workers, with
// TBB's automatic partitioning into ranges of at least grain items, in a task group of its own
// (so that a cancelled outer group does not cut it short); returns when every range is done.
// Nothing runs when first is not below last.

#include <cstdint>
#include <functional>

void SmpForLaunch(std::int64_t first, std::int64_t last, std::int64_t grain,
                  const std::function<void(std::int64_t begin, std::int64_t end)>& functor);
