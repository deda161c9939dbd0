#include "CXmlDeserializator.h"

#include "CXml.h"
#include "CXmlNumberText.h"

namespace STLLibraryV2 {

CXmlDeserializator::CXmlDeserializator() : root_(std::make_shared<CXml>()) {}

CXmlDeserializator::CXmlDeserializator(std::shared_ptr<CXml> root, std::vector<const CXml*> heads)
    : root_(std::move(root)), heads_(std::move(heads)), merge_(true) {}

void CXmlDeserializator::Index() const {
  if (indexed_) return;
  indexed_ = true;
  std::vector<const CXml*> heads = heads_;
  if (!merge_) heads = {root_->FirstChild()};
  for (const CXml* head : heads) {
    for (const CXml* node = head; node; node = node->NextSibling()) {
      if (node->HasName()) byName_[node->Name()].push_back(node);
    }
  }
}

CXmlDeserializator::Resolved CXmlDeserializator::Resolve(const char* name) const {
  Index();
  Resolved out;
  const auto it = byName_.find(name ? name : "");
  if (it == byName_.end()) return out;
  out.found = true;
  if (!merge_) {
    // The tree as it stands: the first tag of the name.
    const CXml* node = it->second.front();
    if (node->FirstChild()) {
      out.heads.push_back(node->FirstChild());
    } else {
      out.leaf = node;
    }
    return out;
  }
  // As a copy merges them: a leaf replaces what came before, an inner tag after a leaf starts
  // afresh, inner tags add their children; a leaf without value is not copied.
  for (const CXml* node : it->second) {
    if (node->FirstChild()) {
      if (out.leaf) out.leaf = nullptr;
      out.heads.push_back(node->FirstChild());
    } else if (node->HasValue()) {
      out.leaf = node;
      out.heads.clear();
    }
  }
  return out;
}

const char* CXmlDeserializator::Value(const char* name) const {
  const Resolved r = Resolve(name);
  return r.leaf ? r.leaf->Value() : nullptr;
}

bool CXmlDeserializator::Has(const char* name) const { return Resolve(name).found; }

size_t CXmlDeserializator::NameCount() const {
  Index();
  return byName_.size();
}

int CXmlDeserializator::ReadInt(const char* name, int& value) const {
  if (!Has(name)) return 0;
  const char* text = Value(name);
  return text && vl::ReadIntText(text, value) ? 0 : -1;
}

int CXmlDeserializator::ReadDouble(const char* name, double& value) const {
  if (!Has(name)) return 0;
  const char* text = Value(name);
  return text && vl::ReadDoubleText(text, value) ? 0 : -1;
}

int CXmlDeserializator::ReadFloat(const char* name, float& value) const {
  double wide = 0;
  if (!Has(name)) return 0;
  const int rc = ReadDouble(name, wide);
  if (rc == 0) value = float(wide);
  return rc;
}

bool CXmlDeserializator::ReadString(const char* name, std::string& value) const {
  const char* text = Value(name);
  if (!text) return false;
  value = text;
  return true;
}

bool CXmlDeserializator::ReadGuid(const char* name, TGuid& value) const {
  const char* text = Value(name);
  if (!text) return false;
  value = TGuid::FromText(text);
  return true;
}

CXmlDeserializator CXmlDeserializator::Child(const char* name) const {
  Resolved r = Resolve(name);
  return CXmlDeserializator(root_, std::move(r.heads));
}

}  // namespace STLLibraryV2
