/*
 * Fills a power-of-two table kept at most half full, so every probe, here and in AnyOf, ends at an
 * empty slot; shift_ and mask_ must follow each change of capacity.
 */
#include "TXmlRowLookup.h"

TXmlRowLookup::TXmlRowLookup(size_t expectedRows) {
  size_t capacity = 16;
  // Home keeps the top 64 - 60 = 4 bits for 16 slots; 20 expected rows give 64 slots and shift 58.
  shift_ = 60;
  while (capacity < expectedRows * 2) capacity *= 2, --shift_;
  slots_.resize(capacity);
  mask_ = capacity - 1;
}

void TXmlRowLookup::Insert(size_t hash, const TXmlNode* row) {
  if ((used_ + 1) * 2 > slots_.size()) Grow();
  const size_t key = Key(hash);
  size_t i = Home(key);
  while (slots_[i].row) i = (i + 1) & mask_;
  slots_[i] = {key, row};
  ++used_;
}

void TXmlRowLookup::Grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  mask_ = slots_.size() - 1;
  --shift_;
  for (const Slot& slot : old) {
    if (!slot.row) continue;
    size_t i = Home(slot.key);
    while (slots_[i].row) i = (i + 1) & mask_;
    slots_[i] = slot;
  }
}

void TXmlRowLookup::InsertAll(const std::vector<std::pair<size_t, const TXmlNode*>>& rows) {
  while ((used_ + rows.size()) * 2 > slots_.size()) Grow();
  // Growing beforehand keeps the prefetched slot addresses valid throughout the loop.
  constexpr size_t kAhead = 16;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i + kAhead < rows.size()) __builtin_prefetch(&slots_[Home(Key(rows[i + kAhead].first))]);
    Insert(rows[i].first, rows[i].second);
  }
}
