/*
 * Every probe starts at the slot Home picks and walks forward, wrapping at the end. Add and Insert
 * both go through Find, which places missing ids and doubles the table when a probe gets too long
 * or the table would be more than half full; Contains only reads. A slot reference from Find holds
 * only until the next insertion, which may move entries.
 */
#include "xIdCountMap.h"

#include <algorithm>
#include <utility>

namespace {

std::uint64_t Fnv1a(vtkIdType id) {
  std::uint64_t hash = 14695981039346656037ull;
  auto bytes = static_cast<std::uint64_t>(id);
  for (int i = 0; i < 8; ++i) {
    hash ^= (bytes >> (8 * i)) & 0xffu;
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace

// The slot count is a power of two, so masking can wrap an index; expected 5 gives 16 slots.
xIdCountMap::xIdCountMap(size_t expected) {
  int bits = 1;
  while ((size_t{1} << bits) < 2 * expected) {
    ++bits;
  }
  Bits = bits;
  Slots.assign(size_t{1} << Bits, Slot{});
}

void xIdCountMap::Clear() {
  std::fill(Slots.begin(), Slots.end(), Slot{});
  Count = 0;
}

size_t xIdCountMap::Home(vtkIdType id) const {
  // The shift keeps the top Bits bits as the index; Bits must stay at least 1, since shifting by
  // 64 is undefined.
  return static_cast<size_t>((Fnv1a(id) * 11400714819323198485ull) >> (64 - Bits));
}

void xIdCountMap::Rehash(int bits) {
  std::vector<Slot> old;
  old.swap(Slots);
  Bits = bits;
  Slots.assign(size_t{1} << Bits, Slot{});
  Count = 0;
  for (const Slot& s : old) {
    if (s.Distance >= 0) {
      bool inserted = false;
      Find(s.Id, &inserted).Value = s.Value;
    }
  }
}

xIdCountMap::Slot& xIdCountMap::Find(vtkIdType id, bool* inserted) {
  bool placedHere = false;
  for (;;) {
    const size_t mask = Slots.size() - 1;
    const int limit = std::max(4, Bits);
    size_t index = Home(id);
    int distance = 0;
    // Robin-hood order lets the search stop at the first slot nearer its home than we are.
    for (; distance <= limit; ++distance, index = (index + 1) & mask) {
      const Slot& s = Slots[index];
      if (s.Distance < distance) {
        break;
      }
      // An empty slot, with distance -1, has already ended the search, so its default Id of 0 is
      // never taken for id 0.
      if (s.Id == id) {
        *inserted = placedHere;
        return Slots[index];
      }
    }
    if (distance > limit || 2 * (Count + 1) > Slots.size()) {
      Rehash(Bits + 1);
      continue;
    }
    // Place the id here, pushing richer entries forward.
    Slot carry{id, 0, distance};
    size_t at = index;
    ++Count;
    placedHere = true;
    for (;;) {
      Slot& s = Slots[at];
      if (s.Distance < 0) {
        s = carry;
        *inserted = true;
        return Slots[index];
      }
      if (s.Distance < carry.Distance) {
        std::swap(s, carry);
      }
      at = (at + 1) & mask;
      if (++carry.Distance > limit) {
        // A displaced entry would probe too far: grow, put it back, then find id again.
        const Slot pending = carry;
        // The carried entry is in no slot now, so the rehash misses it and it is placed
        // separately. id itself already sits in the table, and placedHere makes the next round
        // still report it as new.
        Rehash(Bits + 1);
        bool again = false;
        Find(pending.Id, &again).Value = pending.Value;
        break;
      }
    }
  }
}

void xIdCountMap::Add(vtkIdType id) {
  bool inserted = false;
  ++Find(id, &inserted).Value;
}

bool xIdCountMap::Insert(vtkIdType id) {
  bool inserted = false;
  Find(id, &inserted);
  return inserted;
}

bool xIdCountMap::Contains(vtkIdType id) const {
  const size_t mask = Slots.size() - 1;
  size_t index = Home(id);
  for (int distance = 0; distance < static_cast<int>(Slots.size()); ++distance) {
    const Slot& s = Slots[index];
    if (s.Distance < distance) {
      return false;
    }
    if (s.Id == id) {
      return true;
    }
    index = (index + 1) & mask;
  }
  return false;
}
