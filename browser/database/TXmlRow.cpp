#include "TXmlRow.h"

#include "TXmlList.h"

QString TXmlRow::tagName() const { return node_ ? node_->name : QString(); }

bool TXmlRow::hasAttribute(const QString& name) const { return node_ && node_->IndexOf(name) >= 0; }

QString TXmlRow::attribute(const QString& name, const QString& defValue) const {
  const int i = node_ ? node_->IndexOf(name) : -1;
  return i < 0 ? defValue : node_->ValueAt(i).toString();
}

void TXmlRow::setAttribute(const QString& name, const QString& value) {
  if (node_) node_->SetAttribute(name, QStringRef(&value));
}

QVector<std::pair<QString, QString>> TXmlRow::attributes() const {
  QVector<std::pair<QString, QString>> all;
  if (!node_) return all;
  all.reserve(node_->attributes.size());
  for (int i = 0; i < node_->attributes.size(); ++i)
    all.push_back({node_->attributes[i].name, node_->ValueAt(i).toString()});
  return all;
}
