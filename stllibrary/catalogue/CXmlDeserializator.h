#pragma once
// STLLibraryV2::CXmlDeserializator: typed reads of one level of a catalogue's CXml tree.
//
// A reader made with the default constructor owns an empty unnamed root: load a catalogue file
// into Root(), then read its top-level tags (the first read looks at the tree; load before it).  Child(name) gives the reader of a tag's children.
//
// A child reader sees what a copy of the tag would hold (CXml::CopyFrom into a fresh root): tags
// of one name on one level merge, so a leaf read finds the last of them and the children of
// several inner tags of one name read as one level.  The top-level reader reads the tree as it
// stands, where the first tag of a name is found.  Child readers borrow the tree instead of
// copying it, so reading a catalogue costs one pass over it however deep it is; they keep the
// tree alive, and a tree must not be changed while readers over it are in use.
//
// Names are single tag names (no "::").  A missing tag leaves the target unchanged: the number
// reads then return 0, otherwise the result of the read (0, or -1 for a value that is no number);
// the text and GUID reads return whether the tag held a value.

#include "TGuid.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CXml;

namespace STLLibraryV2 {

class CXmlDeserializator {
 public:
  CXmlDeserializator();

  // The root a file is loaded into (only for a reader made by the default constructor).
  CXml& Root() { return *root_; }

  int ReadInt(const char* name, int& value) const;
  int ReadFloat(const char* name, float& value) const;
  int ReadDouble(const char* name, double& value) const;
  bool ReadString(const char* name, std::string& value) const;
  bool ReadGuid(const char* name, TGuid& value) const;
  // The tag's value (zero-terminated, owned by the tree), or null when it is missing or inner.
  const char* Text(const char* name) const;
  // The reader of the tag's children; an empty reader when the tag is missing or is a leaf.
  CXmlDeserializator Child(const char* name) const;
  // The same into `child`, or false (and `child` untouched) when the tag is missing.
  bool Child(const char* name, CXmlDeserializator& child) const;
  // Whether the tag exists on this level.
  bool Has(const char* name) const;
  // How many distinct tag names this level holds (bounds the entries a counted list can have).
  size_t NameCount() const;

 private:
  // First nodes of the parts of a level: nearly always one, so a few are kept in place.
  class Heads {
   public:
    void push_back(const CXml* head) {
      if (spill_.empty() && count_ < kInline) {
        inline_[count_++] = head;
        return;
      }
      if (spill_.empty()) spill_.assign(inline_, inline_ + count_);
      spill_.push_back(head);
    }
    void clear() {
      count_ = 0;
      spill_.clear();
    }
    const CXml* const* begin() const { return spill_.empty() ? inline_ : spill_.data(); }
    const CXml* const* end() const { return spill_.empty() ? inline_ + count_ : spill_.data() + spill_.size(); }

   private:
    static constexpr size_t kInline = 2;
    const CXml* inline_[kInline] = {};
    size_t count_ = 0;
    std::vector<const CXml*> spill_;
  };

  CXmlDeserializator(std::shared_ptr<CXml> root, Heads heads);

  // The leaf value or children that the copy of the tags named `name` would hold.
  struct Resolved {
    const CXml* leaf = nullptr;
    Heads heads;  // first children of the merged inner tags
    bool found = false;
  };
  Resolved Resolve(const char* name) const;
  // The leaf value of the tag, or null; `found` tells whether the tag exists.
  const char* Value(const char* name, bool& found) const;
  void Index() const;
  // Calls `visit` with every node of the level named `name`, in order.
  template <typename Visit>
  void ForEachNamed(const char* name, Visit visit) const;

  // The nodes of one name on a level indexed for its many names.
  struct Named {
    const CXml* first = nullptr;
    std::vector<const CXml*> more;
  };

  std::shared_ptr<CXml> root_;
  // First nodes of the level's parts; for the top-level reader, the root's first child once read.
  mutable Heads heads_;
  bool merge_ = false;              // a child reader: tags of one name merge
  mutable bool indexed_ = false;
  // Small levels are searched as they stand; larger ones get an index of their names (views of
  // the nodes' own names, which live as long as the tree).
  mutable size_t names_ = 0;
  mutable bool named_ = false;  // names_ is known
  mutable std::unordered_map<std::string_view, Named> byName_;
};

}  // namespace STLLibraryV2
