#include "TXmlList.h"

const QString* TXmlNode::Find(const QString& attributeName) const {
  for (const auto& attribute : attributes)
    if (attribute.first == attributeName) return &attribute.second;
  return nullptr;
}

TXmlList::TXmlList(QString typeName) : typeName_(std::move(typeName)) { Clear(); }

void TXmlList::Clear() {
  document_ = std::make_shared<TXmlNode>();
  rowData_ = nullptr;
  loaded = false;
}

bool TXmlList::Parse(const QByteArray&, QString& error) {
  error = QStringLiteral("not built yet");
  return false;
}

QByteArray TXmlList::Serialize() const { return {}; }

std::vector<std::shared_ptr<TXmlNode>>* TXmlList::Rows() const {
  return rowData_ ? &rowData_->children : nullptr;
}
