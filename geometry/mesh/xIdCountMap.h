#pragma once
// xIdCountMap: a small open-addressing map from vtkIdType to a 32-bit count (robin-hood
// placement, Fibonacci hashing of the FNV-1a hash of the id's bytes, load factor at most 0.5).
// Iteration runs in slot order, so the order of ids is fixed by their values alone, never by
// the thread or the platform: edge queries hand out their triangles in this order.

#include <vtkType.h>

#include <cstddef>
#include <cstdint>
#include <vector>

class xIdCountMap {
 public:
  // Room for expected ids without growing.
  explicit xIdCountMap(std::size_t expected = 0);

  void Clear();
  // Adds 1 to the count of id (inserting it with count 1).
  void Add(vtkIdType id);
  bool Insert(vtkIdType id);  // true when id was new
  bool Contains(vtkIdType id) const;
  std::size_t Size() const { return Count; }

  template <typename F>
  void ForEach(F&& visit) const {
    for (const Slot& s : Slots) {
      if (s.Distance >= 0) {
        visit(s.Id, s.Value);
      }
    }
  }

 private:
  struct Slot {
    vtkIdType Id = 0;
    std::uint32_t Value = 0;
    int Distance = -1;  // probe distance from the home slot; -1 marks an empty slot
  };

  std::size_t Home(vtkIdType id) const;
  void Rehash(int bits);
  // Returns the slot of id or places it; grows when a probe would run too long.
  Slot& Find(vtkIdType id, bool* inserted);

  std::vector<Slot> Slots;
  int Bits = 1;
  std::size_t Count = 0;
};
