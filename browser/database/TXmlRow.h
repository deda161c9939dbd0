#pragma once
// One element of a study database list, held in a small tree of our own rather than a full DOM:
// the image list of a large practice has a million rows, and a generic DOM needs several times
// the memory and time to read it.
//
// `TXmlRow` is a handle to an element inside a list.  It behaves like a DOM element handle:
// copies refer to the same element, changing an attribute through any of them changes the row
// in its list, and a handle outlives the list it came from (after the list is replaced or the
// row deleted, changes through it simply no longer reach any list).  A default handle is null.

#include <QString>
#include <QVector>

#include <memory>
#include <utility>

struct TXmlNode;

class TXmlRow {
 public:
  TXmlRow() = default;
  explicit TXmlRow(std::shared_ptr<TXmlNode> node) : node_(std::move(node)) {}

  bool isNull() const { return !node_; }
  QString tagName() const;
  bool hasAttribute(const QString& name) const;
  // The attribute's value, or `defValue` when the row has no such attribute.
  QString attribute(const QString& name, const QString& defValue = QString()) const;
  // Sets (or adds, at the end) the attribute; does nothing on a null handle.
  void setAttribute(const QString& name, const QString& value);
  // Every attribute in its order, as (name, value) pairs.
  QVector<std::pair<QString, QString>> attributes() const;

  TXmlNode* node() const { return node_.get(); }
  bool operator==(const TXmlRow& other) const { return node_ == other.node_; }
  bool operator!=(const TXmlRow& other) const { return node_ != other.node_; }

 private:
  std::shared_ptr<TXmlNode> node_;
};
