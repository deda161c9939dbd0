/*
 * Keeps a binary heap in an array together with each vertex's record of its own slot. Place writes
 * both at once, so the sifts move entries through it and finish by placing the entry they held
 * back. Push, Update and Remove change one slot and leave the order to the sifts.
 */
#include "GW_GeodesicFront.h"

#include "GW_GeodesicVertex.h"

namespace GW {

// The vertices are not touched: a mesh rebuild may already have freed them.  A slot is read only
// while its vertex is Open, and a reset makes every vertex Far.
void GW_GeodesicFront::clear() { Heap_.clear(); }

void GW_GeodesicFront::Place(std::size_t slot, const Entry& e) {
  Heap_[slot] = e;
  e.vertex->SetFrontSlot(static_cast<std::uint32_t>(slot));
}

void GW_GeodesicFront::SiftUp(std::size_t slot) {
  const Entry e = Heap_[slot];
  while (slot > 0) {
    const std::size_t parent = (slot - 1) / 2;
    if (!Before(e, Heap_[parent])) break;
    Place(slot, Heap_[parent]);
    slot = parent;
  }
  Place(slot, e);
}

void GW_GeodesicFront::SiftDown(std::size_t slot) {
  const Entry e = Heap_[slot];
  const std::size_t n = Heap_.size();
  for (;;) {
    std::size_t child = 2 * slot + 1;
    if (child >= n) break;
    if (child + 1 < n && Before(Heap_[child + 1], Heap_[child])) ++child;
    if (!Before(Heap_[child], e)) break;
    Place(slot, Heap_[child]);
    slot = child;
  }
  Place(slot, e);
}

void GW_GeodesicFront::Push(GW_GeodesicVertex& v, float key) {
  Heap_.push_back({key, NextOrder_++, &v});
  SiftUp(Heap_.size() - 1);
}

void GW_GeodesicFront::Remove(std::size_t slot) {
  Heap_[slot].vertex->SetFrontSlot(GW_GeodesicVertex::kNotInFront);
  const Entry last = Heap_.back();
  Heap_.pop_back();
  // The removed entry was the last one, so there is no hole to fill.
  if (slot == Heap_.size()) return;
  Place(slot, last);
  SiftUp(slot);
  // The filler comes from the heap's end, perhaps from another branch, so it may belong higher or
  // lower. The slot is read again because SiftUp may have moved it.
  SiftDown(last.vertex->GetFrontSlot());
}

void GW_GeodesicFront::Pop() { Remove(0); }

void GW_GeodesicFront::Erase(GW_GeodesicVertex& v) { Remove(v.GetFrontSlot()); }

void GW_GeodesicFront::Update(GW_GeodesicVertex& v, float key) {
  const std::size_t slot = v.GetFrontSlot();
  Heap_[slot].key = key;
  Heap_[slot].order = NextOrder_++;
  SiftUp(slot);
  SiftDown(v.GetFrontSlot());
}

}  // namespace GW
