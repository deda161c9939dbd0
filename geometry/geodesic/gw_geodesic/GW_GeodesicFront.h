#pragma once
// GW_GeodesicFront: the marching front, a binary min-heap of Open vertices keyed by their
// tentative distance as a float.
//
// Entries of equal key leave in the order they were (re)entered, so a step always fixes the
// same vertex as an ordered multimap with insertion after equal keys would; the heap keeps its
// entries in one array instead of one allocated node each.  Every vertex in the front knows its
// slot, so it can leave or move from anywhere.

#include <cstdint>
#include <vector>

namespace GW {

class GW_GeodesicVertex;

class GW_GeodesicFront {
 public:
  bool empty() const { return Heap_.empty(); }
  std::size_t size() const { return Heap_.size(); }
  void clear();
  // Enters v, which must not be in the front, behind every entry of the same key.
  void Push(GW_GeodesicVertex& v, float key);
  // The vertex of the least key (the first entered of equal keys); the front must not be empty.
  GW_GeodesicVertex* Top() const { return Heap_.front().vertex; }
  void Pop();
  // Takes v, which must be in the front, out of it.
  void Erase(GW_GeodesicVertex& v);
  // Moves v, which must be in the front, to the new key, behind every entry of that key.
  void Update(GW_GeodesicVertex& v, float key);

 private:
  struct Entry {
    float key;
    std::uint64_t order;  // entering sequence: the tie-break among equal keys
    GW_GeodesicVertex* vertex;
  };
  static bool Before(const Entry& a, const Entry& b) {
    return a.key < b.key || (!(b.key < a.key) && a.order < b.order);
  }
  void Place(std::size_t slot, const Entry& e);
  void SiftUp(std::size_t slot);
  void SiftDown(std::size_t slot);
  void Remove(std::size_t slot);

  std::vector<Entry> Heap_;
  std::uint64_t NextOrder_ = 0;
};

}  // namespace GW
