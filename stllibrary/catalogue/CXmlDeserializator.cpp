/*
 * Looks up the tags of one tree level by name and turns their text into numbers, strings and
 * GUIDs. The typed reads go through Value and the child readers through Resolve; both walk the
 * nodes with ForEachNamed after Index has prepared the level. The merge_ flag picks the rule for a
 * repeated name: the first tag for a default-constructed reader, merged tags for a child reader.
 * Readers share the root and point into its nodes.
 */
#include "CXmlDeserializator.h"

#include "CXml.h"
#include "CXmlNumberText.h"

#include <cstring>

namespace STLLibraryV2 {

namespace {

// Levels with at most this many tags are searched tag by tag: cheaper than an index for the
// dozen fields of an entry.
constexpr size_t kIndexFrom = 24;

}  // namespace

CXmlDeserializator::CXmlDeserializator() : root_(std::make_shared<CXml>()) {}

CXmlDeserializator::CXmlDeserializator(std::shared_ptr<CXml> root, Heads heads)
    : root_(std::move(root)), heads_(std::move(heads)), merge_(true) {}

// Does its work once, on the first read. A level of 24 tags is left to the linear walk; one of 25
// gets the map.
void CXmlDeserializator::Index() const {
  if (indexed_) return;
  indexed_ = true;
  if (!merge_) {
    // The head is fetched here and not in the constructor, because the root has no tags yet at
    // that point.
    heads_.clear();
    heads_.push_back(root_->FirstChild());
  }
  size_t count = 0;
  for (const CXml* head : heads_) {
    for (const CXml* node = head; node; node = node->NextSibling()) ++count;
  }
  if (count <= kIndexFrom) return;
  byName_.reserve(count);
  for (const CXml* head : heads_) {
    for (const CXml* node = head; node; node = node->NextSibling()) {
      Named& named = byName_[std::string_view(node->Name())];
      // The first node is kept apart, so a name that occurs once needs no vector; the rest stay in
      // level order, which the merging relies on.
      if (!named.first) {
        named.first = node;
      } else {
        named.more.push_back(node);
      }
    }
  }
  names_ = byName_.size();
  named_ = true;
}

// An empty map means the level was too small to index, so the walk serves it. The visitor cannot
// end the loop; callers wanting only the first node keep a done flag.
template <typename Visit>
void CXmlDeserializator::ForEachNamed(const char* name, Visit visit) const {
  if (!name) name = "";
  if (!byName_.empty()) {
    const auto it = byName_.find(std::string_view(name));
    if (it == byName_.end()) return;
    visit(it->second.first);
    for (const CXml* node : it->second.more) visit(node);
    return;
  }
  const size_t length = std::strlen(name);
  for (const CXml* head : heads_) {
    for (const CXml* node = head; node; node = node->NextSibling()) {
      if (node->HasName() && node->Name().size() == length && std::memcmp(node->Name().data(), name, length) == 0) {
        visit(node);
      }
    }
  }
}

// Example for a child level: if tag a holds 1, then comes again with child x and again with child
// y, the result is heads x and y and no leaf. A further a holding 2 drops both heads and leaves
// that leaf.
CXmlDeserializator::Resolved CXmlDeserializator::Resolve(const char* name) const {
  Index();
  Resolved out;
  bool done = false;
  ForEachNamed(name, [&](const CXml* node) {
    if (done) return;
    out.found = true;
    if (!merge_) {
      // The tree as it stands: the first tag of the name.
      if (node->FirstChild()) {
        out.heads.push_back(node->FirstChild());
      } else {
        out.leaf = node;
      }
      done = true;
      return;
    }
    // As a copy merges them: a leaf replaces what came before, an inner tag after a leaf starts
    // afresh, inner tags add their children; a leaf without value is not copied.
    if (node->FirstChild()) {
      out.leaf = nullptr;
      out.heads.push_back(node->FirstChild());
    } else if (node->HasValue()) {
      out.leaf = node;
      out.heads.clear();
    }
  });
  return out;
}

// Follows the rules of Resolve without collecting heads, so a change to one must be made in both.
// Null with found set means the tag exists but yields no leaf value.
const char* CXmlDeserializator::Value(const char* name, bool& found) const {
  Index();
  found = false;
  const CXml* leaf = nullptr;
  bool done = false;
  ForEachNamed(name, [&](const CXml* node) {
    if (done) return;
    found = true;
    if (!merge_) {
      leaf = node->FirstChild() ? nullptr : node;
      done = true;
    } else if (node->FirstChild()) {
      leaf = nullptr;
    } else if (node->HasValue()) {
      leaf = node;
    }
  });
  return leaf ? leaf->Value() : nullptr;
}

bool CXmlDeserializator::Has(const char* name) const {
  bool found = false;
  Value(name, found);
  return found;
}

size_t CXmlDeserializator::NameCount() const {
  Index();
  if (!named_) {
    // Distinct names, counted pair by pair on a level this small: a node counts unless a node
    // before it on the level has its name.
    for (const CXml* head : heads_) {
      for (const CXml* node = head; node; node = node->NextSibling()) {
        bool earlier = false;
        for (const CXml* h : heads_) {
          // Stops at the node itself, and the outer loop stops after the node's own part, so only
          // earlier nodes are compared: names a, b, a count as 2.
          for (const CXml* other = h; other && other != node && !earlier; other = other->NextSibling()) {
            earlier = other->Name() == node->Name();
          }
          if (earlier || h == head) break;
        }
        if (!earlier) ++names_;
      }
    }
    named_ = true;
  }
  return names_;
}

// An inner tag is found but has no text, so it gives -1 and not the 0 of a missing tag.
int CXmlDeserializator::ReadInt(const char* name, int& value) const {
  bool found = false;
  const char* text = Value(name, found);
  if (!found) return 0;
  return text && vl::ReadIntText(text, value) ? 0 : -1;
}

int CXmlDeserializator::ReadDouble(const char* name, double& value) const {
  bool found = false;
  const char* text = Value(name, found);
  if (!found) return 0;
  return text && vl::ReadDoubleText(text, value) ? 0 : -1;
}

int CXmlDeserializator::ReadFloat(const char* name, float& value) const {
  bool found = false;
  const char* text = Value(name, found);
  if (!found) return 0;
  // Read into a local first, so value is untouched when the text is no number.
  double wide = 0;
  if (!text || !vl::ReadDoubleText(text, wide)) return -1;
  value = float(wide);
  return 0;
}

bool CXmlDeserializator::ReadString(const char* name, std::string& value) const {
  bool found = false;
  const char* text = Value(name, found);
  if (!text) return false;
  value = text;
  return true;
}

const char* CXmlDeserializator::Text(const char* name) const {
  bool found = false;
  return Value(name, found);
}

bool CXmlDeserializator::ReadGuid(const char* name, TGuid& value) const {
  bool found = false;
  const char* text = Value(name, found);
  if (!text) return false;
  value = TGuid::FromText(text);
  return true;
}

CXmlDeserializator CXmlDeserializator::Child(const char* name) const {
  Resolved r = Resolve(name);
  return CXmlDeserializator(root_, std::move(r.heads));
}

bool CXmlDeserializator::Child(const char* name, CXmlDeserializator& child) const {
  Resolved r = Resolve(name);
  if (!r.found) return false;
  // The new reader is complete before the assignment, so child may be this very reader.
  child = CXmlDeserializator(root_, std::move(r.heads));
  return true;
}

}  // namespace STLLibraryV2
