#pragma once
// A multiset of rows by the hash of some of their values: open addressing with linear probing in
// one array, so that a million rows cost no allocation each.  It answers "which rows may hold
// these values"; the caller compares the values themselves.

#include <cstddef>
#include <utility>
#include <vector>

struct TXmlNode;

class TXmlRowLookup {
 public:
  explicit TXmlRowLookup(size_t expectedRows);

  void Insert(size_t hash, const TXmlNode* row);
  // Inserts many rows at once.  The table is far larger than the processor's caches, so each
  // insertion waits for its slot's memory; here the slots of the rows a few places ahead are
  // fetched while the current one goes in.
  void InsertAll(const std::vector<std::pair<size_t, const TXmlNode*>>& rows);
  // Calls visit(row) for every row inserted under the hash until it returns true; answers
  // whether one did.
  template <typename Visit>
  bool AnyOf(size_t hash, Visit visit) const {
    const size_t key = Key(hash);
    for (size_t i = Home(key);; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (!slot.row) return false;
      if (slot.key == key && visit(slot.row)) return true;
    }
  }

 private:
  struct Slot {
    size_t key = 0;
    const TXmlNode* row = nullptr;
  };
  // Fibonacci hashing: the home slot comes from the high bits of the product, which depend on
  // every bit of the hash (the low bits of a string hash alone cluster badly).
  static size_t Key(size_t hash) { return hash * 0x9E3779B97F4A7C15ull; }
  size_t Home(size_t key) const { return key >> shift_; }
  void Grow();

  std::vector<Slot> slots_;
  size_t mask_ = 0;
  unsigned shift_ = 60;
  size_t used_ = 0;
};
