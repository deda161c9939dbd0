/*
 * A binary min-heap in an array, ordered by key, with its live entries at 0..last and last below 0
 * when empty. Every move goes through Place, which also tells the grid where the cell now sits, so
 * the grid's heap indices stay in step with the array.
 */
#include "TMarchingHeap.h"

#include "TFastMarchingGrid.h"

#include <algorithm>

// At least one slot, because doubling a capacity of 0 in Push would never grow it.
TMarchingHeap::TMarchingHeap(TFastMarchingGrid& owner, int capacity_)
    : grid(owner), capacity(std::max(1, capacity_)), entries(static_cast<std::size_t>(capacity)) {}

void TMarchingHeap::Place(int index, const HeapEntry& entry) {
  entries[static_cast<std::size_t>(index)] = entry;
  grid.SetHeapIndex(entry.x, entry.y, entry.z, index);
}

void TMarchingHeap::Push(const HeapEntry& entry) {
  ++last;
  // With capacity 4, the fifth entry makes last 4 and the array grows to 8 before the write.
  if (last == capacity) {
    capacity *= 2;
    entries.resize(static_cast<std::size_t>(capacity));
  }
  Place(last, entry);
  SiftUp(last);
}

void TMarchingHeap::SiftUp(int i) {
  // Copied out because the loop overwrites its slot: parents slide down into the gap and the entry
  // is placed once at the end.
  const HeapEntry moving = entries[static_cast<std::size_t>(i)];
  while (i > 0) {
    const int p = (i - 1) / 2;
    // Only a larger key stops the climb, so an entry passes a parent with an equal key.
    if (moving.key > entries[static_cast<std::size_t>(p)].key) break;
    Place(i, entries[static_cast<std::size_t>(p)]);
    i = p;
  }
  Place(i, moving);
}

void TMarchingHeap::SiftDown(int i) {
  const HeapEntry moving = entries[static_cast<std::size_t>(i)];
  int l = 2 * i + 1;
  while (l <= last) {
    const int r = l + 1;
    // Picks the child with the smaller key, the right one on a tie; r is tested against last
    // first, since a node may have only a left child.
    const int c = (r <= last && entries[static_cast<std::size_t>(r)].key <= entries[static_cast<std::size_t>(l)].key) ? r : l;
    if (entries[static_cast<std::size_t>(c)].key > moving.key) break;
    Place(i, entries[static_cast<std::size_t>(c)]);
    i = c;
    l = 2 * i + 1;
  }
  Place(i, moving);
}

bool TMarchingHeap::PopMin(HeapEntry& entry) {
  if (last < 0) return false;
  entry = entries[0];
  // The last entry fills the root and sinks to its place. When the popped entry was the only one,
  // nothing is left to move.
  const HeapEntry tail = entries[static_cast<std::size_t>(last)];
  --last;
  if (last >= 0) {
    Place(0, tail);
    SiftDown(0);
  }
  return true;
}
