// CXml: the tree, key lookup and the raw byte values (typed values and files live beside).
#include "CXml.h"

#include "CXmlScrambler.h"

#include <QByteArray>

#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

constexpr char kAllocationError[] =
    "Not enough memory - Xml allocation error!\nPlease call support to optimize your system!";

const char* SkipLeadingSeparator(const char* key) {
  return (key[0] == ':' && key[1] == ':') ? key + 2 : key;
}

// Length of the key's first segment: up to the next "::" or the end.
size_t SegmentLength(const char* key) {
  const char* separator = std::strstr(key, "::");
  return separator ? size_t(separator - key) : std::strlen(key);
}

bool NameIs(const CXml& node, const char* segment, size_t length) {
  return node.HasName() && node.Name().size() == length &&
         std::memcmp(node.Name().data(), segment, length) == 0;
}

}  // namespace

CXml::CXml() = default;

CXml::CXml(std::string name, CXml* back) : named_(true), name_(std::move(name)), back_(back) {}

CXml::~CXml() {
  // Children and following siblings are torn down with an explicit list instead of recursion, so
  // long sibling lists and deep paths cannot exhaust the stack.
  std::vector<std::unique_ptr<CXml>> pending;
  if (firstChild_) pending.push_back(std::move(firstChild_));
  if (next_) pending.push_back(std::move(next_));
  while (!pending.empty()) {
    std::unique_ptr<CXml> node = std::move(pending.back());
    pending.pop_back();
    if (node->firstChild_) pending.push_back(std::move(node->firstChild_));
    if (node->next_) pending.push_back(std::move(node->next_));
  }
}

void CXml::DropChildren() {
  std::unique_ptr<CXml> doomed = std::move(firstChild_);
}

void CXml::DropValue() {
  value_ = nullptr;
  length_ = 0;
  ownValue_.reset();
  sharedValue_.reset();
  plain_.reset();
}

void CXml::Clear() {
  DropChildren();
  DropValue();
}

void CXml::DeleteNode(CXml* node) {
  if (!node) return;
  CXml* back = node->back_;
  if (!back) {
    node->Clear();
    return;
  }
  std::unique_ptr<CXml>& slot = back->firstChild_.get() == node ? back->firstChild_ : back->next_;
  std::unique_ptr<CXml> doomed = std::move(slot);
  slot = std::move(doomed->next_);
  if (slot) slot->back_ = back;
}

CXml* CXml::AddFirstChild(std::string name) {
  firstChild_.reset(new CXml(std::move(name), this));
  return firstChild_.get();
}

CXml* CXml::AddSiblingAfter(std::string name) {
  std::unique_ptr<CXml> node(new CXml(std::move(name), this));
  node->next_ = std::move(next_);
  if (node->next_) node->next_->back_ = node.get();
  next_ = std::move(node);
  return next_.get();
}

const CXml* CXml::Find(const char* key) const {
  if (!key) return this;
  key = SkipLeadingSeparator(key);
  const CXml* node = firstChild_.get();
  for (;;) {
    const size_t length = SegmentLength(key);
    while (node && !NameIs(*node, key, length)) node = node->next_.get();
    if (!node || key[length] == '\0') return node;
    key += length + 2;
    node = node->firstChild_.get();
  }
}

CXml* CXml::FindOrCreate(const char* key) {
  if (!key) return this;
  key = SkipLeadingSeparator(key);
  CXml* parent = this;
  for (;;) {
    const size_t length = SegmentLength(key);
    CXml* node = parent->firstChild_.get();
    if (!node) {
      // Descending into a node that holds a value turns it into an inner node.
      parent->Clear();
      node = parent->AddFirstChild(std::string(key, length));
    } else {
      CXml* last = nullptr;
      while (node && !NameIs(*node, key, length)) {
        last = node;
        node = node->next_.get();
      }
      if (!node) node = last->AddSiblingAfter(std::string(key, length));
    }
    if (key[length] == '\0') return node;
    key += length + 2;
    parent = node;
  }
}

CXml* CXml::FindTag(const char* key) { return const_cast<CXml*>(Find(key)); }

const CXml* CXml::FindTag(const char* key) const { return Find(key); }

bool CXml::HasTag(const char* key) const { return Find(key) != nullptr; }

bool CXml::HasTag(const QString& key) const { return HasTag(key.toUtf8().constData()); }

char* CXml::PrepareValue(int count) {
  DropChildren();
  plain_.reset();
  if (!value_ || length_ != count) {
    DropValue();
    ownValue_.reset(new (std::nothrow) char[size_t(count) + 1]);
    if (!ownValue_) throw std::runtime_error(kAllocationError);
    value_ = ownValue_.get();
  }
  value_[count] = '\0';
  length_ = count;
  return value_;
}

void CXml::ShareValue(std::shared_ptr<char[]> owner, char* data, int count) {
  DropChildren();
  DropValue();
  sharedValue_ = std::move(owner);
  value_ = data;
  value_[count] = '\0';
  length_ = count;
}

int CXml::GetRawData(const char* key, const char*& data) const {
  data = nullptr;
  const CXml* node = Find(key);
  if (!node || !node->value_) return -1;
  data = node->value_;
  return 0;
}

int CXml::GetRawData(const QString& key, const char*& data) const {
  return GetRawData(key.toUtf8().constData(), data);
}

int CXml::GetBinaryData(const char* key, const char*& data, unsigned& length,
                        const char* scrambleKey) const {
  data = nullptr;
  length = 0;
  const CXml* node = Find(key);
  if (!node || !node->value_) return -1;
  if (scrambleKey && *scrambleKey) {
    // Unscramble a copy: the stored value must stay scrambled for the next read and the next save.
    if (!node->plain_) {
      node->plain_.reset(new (std::nothrow) char[size_t(node->length_) + 1]);
      if (!node->plain_) throw std::runtime_error(kAllocationError);
    }
    std::memcpy(node->plain_.get(), node->value_, size_t(node->length_) + 1);
    vl::Unscramble(node->plain_.get(), size_t(node->length_), scrambleKey);
    data = node->plain_.get();
  } else {
    data = node->value_;
  }
  length = unsigned(node->length_);
  return 0;
}

int CXml::GetBinaryData(const QString& key, const char*& data, unsigned& length,
                        const char* scrambleKey) const {
  return GetBinaryData(key.toUtf8().constData(), data, length, scrambleKey);
}

int CXml::SetBinaryData(const char* key, const char* data, int count, const char* scrambleKey) {
  if (count < 0 || (count > 0 && !data)) return -1;
  CXml* target = FindOrCreate(key);
  if (target->value_ && target->length_ == count) {
    // Same length: the buffer is reused (the bytes may even be the stored ones).
    if (count > 0) std::memmove(target->value_, data, size_t(count));
    target->plain_.reset();
  } else {
    // Copy before the old buffer goes, in case the caller passed bytes of this node.
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[size_t(count) + 1]);
    if (!buffer) {
      target->DropValue();
      throw std::runtime_error(kAllocationError);
    }
    if (count > 0) std::memcpy(buffer.get(), data, size_t(count));
    buffer[count] = '\0';
    target->DropValue();
    target->ownValue_ = std::move(buffer);
    target->value_ = target->ownValue_.get();
    target->length_ = count;
  }
  if (scrambleKey && *scrambleKey) vl::Scramble(target->value_, size_t(count), scrambleKey);
  target->DropChildren();
  return 0;
}

int CXml::SetBinaryData(const QString& key, const char* data, int count, const char* scrambleKey) {
  return SetBinaryData(key.toUtf8().constData(), data, count, scrambleKey);
}
