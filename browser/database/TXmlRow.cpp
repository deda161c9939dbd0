#include "TXmlRow.h"

#include "TXmlList.h"

QString TXmlRow::tagName() const { return node_ ? node_->name : QString(); }

bool TXmlRow::hasAttribute(const QString& name) const { return node_ && node_->Find(name); }

QString TXmlRow::attribute(const QString& name, const QString& defValue) const {
  const QString* value = node_ ? node_->Find(name) : nullptr;
  return value ? *value : defValue;
}

void TXmlRow::setAttribute(const QString& name, const QString& value) {
  if (!node_) return;
  for (auto& attribute : node_->attributes) {
    if (attribute.first == name) {
      attribute.second = value;
      return;
    }
  }
  node_->attributes.push_back({name, value});
}

QVector<std::pair<QString, QString>> TXmlRow::attributes() const {
  return node_ ? node_->attributes : QVector<std::pair<QString, QString>>();
}
