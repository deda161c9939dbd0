#pragma once
// xISelection: a selection list of the CAD module, pointers to T in the order they were
// selected, with room for N entries reserved when it is made.  Selecting moves an entry to the
// end, so the most recent choice is always last and nothing is listed twice.  The list does not
// own its entries.  xSelection lists visual objects, xReconstructionsSelection reconstructions;
// Entries() is what the document's SetSelection and SetReconstructionSelection take.
//
// @warning GUI thread only.

#include <algorithm>
#include <cstddef>
#include <vector>

class xReconstruction;
class xVisualObject;

template <class T, std::size_t N = 1000>
class xISelection {
 public:
  xISelection() { entries.reserve(N); }
  virtual ~xISelection() = default;
  xISelection(const xISelection&) = default;
  xISelection& operator=(const xISelection&) = default;

  // Null is ignored; an entry already listed leaves its place and comes last.
  void Select(T* entry) {
    if (!entry) return;
    entries.erase(std::remove(entries.begin(), entries.end(), entry), entries.end());
    entries.push_back(entry);
  }
  const std::vector<T*>& Entries() const { return entries; }
  bool Empty() const { return entries.empty(); }
  std::size_t Size() const { return entries.size(); }
  std::size_t Capacity() const { return entries.capacity(); }

 private:
  std::vector<T*> entries;
};

using xSelection = xISelection<xVisualObject>;
using xReconstructionsSelection = xISelection<xReconstruction>;
