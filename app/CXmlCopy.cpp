// CXml: copies of subtrees and the walk up to a node's parent.
#include "CXml.h"

#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

// One level of the target being filled: where new nodes go and which names it already holds.
struct CopyLevel {
  CopyLevel(const CXml* first, CXml* into) : next(first), parent(into) {}

  const CXml* next;  // the next source node of this level
  CXml* parent;
  CXml* last = nullptr;  // the level's last node
  std::unordered_map<std::string, CXml*> byName;
};

}  // namespace

CXml* CXml::GetParent() const {
  const CXml* node = this;
  while (node->back_ && node->back_->firstChild_.get() != node) node = node->back_;
  return node->back_;
}

int CXml::CopyFrom(const CXml& source) {
  if (&source == this) return 0;
  Clear();
  if (!source.firstChild_) {
    if (!source.value_) return -1;
    char* value = PrepareValue(source.length_);
    if (source.length_ > 0) std::memcpy(value, source.value_, size_t(source.length_));
    return 0;
  }
  int result = 0;
  std::vector<CopyLevel> levels;
  levels.emplace_back(source.firstChild_.get(), this);
  while (!levels.empty()) {
    CopyLevel& level = levels.back();
    const CXml* from = level.next;
    if (!from) {
      levels.pop_back();
      continue;
    }
    level.next = from->next_.get();
    const bool inner = from->firstChild_ != nullptr;
    if (!inner && !from->value_) {
      result = -1;
      continue;
    }
    CXml*& slot = level.byName[from->name_];
    if (!slot) {
      if (!level.last) {
        level.parent->DropValue();
        slot = level.parent->AddFirstChild(from->name_);
      } else {
        slot = level.last->AddSiblingAfter(from->name_);
      }
      level.last = slot;
    }
    CXml* to = slot;
    if (!inner) {
      char* value = to->PrepareValue(from->length_);
      if (from->length_ > 0) std::memcpy(value, from->value_, size_t(from->length_));
      continue;
    }
    // Children merge into what an earlier node of the same name left there.
    to->DropValue();
    CopyLevel below(from->firstChild_.get(), to);
    for (CXml* child = to->firstChild_.get(); child; child = child->next_.get()) {
      below.byName.emplace(child->name_, child);
      below.last = child;
    }
    levels.push_back(std::move(below));  // `level` is not used after this
  }
  return result;
}
