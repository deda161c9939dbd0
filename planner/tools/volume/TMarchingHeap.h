#pragma once
// TMarchingHeap: the binary min-heap of the trial cells of a fast-marching front, kept in an
// array (children of i at 2i + 1 and 2i + 2).  Every move of an entry writes the entry's new
// position into its cell's heap index, so a cell's key can be lowered in place.
//
// Ties: an entry whose key equals its parent's rises above it; on popping, of two children with
// equal keys the right one is taken, and equal keys move down.
//
// @sa TFastMarchingGrid

#include <cstdint>
#include <vector>

class TFastMarchingGrid;

struct HeapEntry {
  float key = 0.0f;
  std::uint16_t x = 0, y = 0, z = 0;
};

class TMarchingHeap {
 public:
  TMarchingHeap(TFastMarchingGrid& grid, int capacity);

  void Push(const HeapEntry& entry);
  // False when the heap is empty.
  bool PopMin(HeapEntry& entry);
  void SiftUp(int index);
  HeapEntry& At(int index) { return entries[static_cast<std::size_t>(index)]; }
  int Size() const { return last + 1; }
  int Capacity() const { return capacity; }

 private:
  void Place(int index, const HeapEntry& entry);
  void SiftDown(int index);

  TFastMarchingGrid& grid;
  int capacity;
  std::vector<HeapEntry> entries;
  int last = -1;
};
