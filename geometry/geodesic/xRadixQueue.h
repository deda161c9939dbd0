#pragma once
// xRadixQueue: a priority queue for searches whose keys never fall below the last one taken
// (Dijkstra's order): each entry lies in the bucket of the highest bit in which its key differs
// from that last key, so a push is a bit scan and an append, and a pop re-sorts only the first
// non-empty bucket.  Far fewer unpredictable comparisons than a binary heap on the same entries.
// Keys are non-negative floats (their bits order as unsigned integers).
//
// @warning A key below the last popped one breaks the order: callers keep the search monotone.

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

template <typename Value>
class xRadixQueue {
 public:
  void Clear() {
    for (auto& bucket : buckets) bucket.clear();
    last = 0;
    count = 0;
  }
  bool Empty() const { return count == 0; }

  void Push(float key, Value value) {
    const std::uint32_t bits = Bits(key);
    buckets[BucketOf(bits)].emplace_back(bits, value);
    ++count;
  }

  // The entry of the smallest key (any one of equal keys).
  Value Pop() {
    if (buckets[0].empty()) {
      size_t b = 1;
      while (buckets[b].empty()) ++b;
      std::uint32_t smallest = buckets[b].front().first;
      for (const auto& entry : buckets[b])
        if (entry.first < smallest) smallest = entry.first;
      last = smallest;
      for (const auto& entry : buckets[b]) buckets[BucketOf(entry.first)].push_back(entry);
      buckets[b].clear();
    }
    const Value value = buckets[0].back().second;
    buckets[0].pop_back();
    --count;
    return value;
  }

 private:
  static std::uint32_t Bits(float key) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &key, sizeof bits);
    return bits;
  }
  size_t BucketOf(std::uint32_t bits) const {
    const std::uint32_t differ = bits ^ last;
    return differ == 0 ? 0 : size_t(32 - __builtin_clz(differ));
  }

  std::array<std::vector<std::pair<std::uint32_t, Value>>, 33> buckets;
  std::uint32_t last = 0;
  size_t count = 0;
};
