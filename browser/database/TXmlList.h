#pragma once
// One list of the study database in memory: the element tree of its file, the ROWDATA element
// whose children are the rows, whether it was loaded, and a lookup of rows by three attributes
// that the import's existence checks use on the (large) image list.

#include "TXmlRow.h"
#include "TXmlRowLookup.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

class QIODevice;

// An attribute's name and where its value lies in the element's `values`.
struct TXmlAttribute {
  QString name;
  int offset = 0;
  int length = 0;
};

// A node of a list.  An element keeps all its attribute values in one text: a list of a million
// rows then costs three allocations a row instead of nine, in reading and in freeing.
struct TXmlNode {
  enum class Kind { Element, Text, Comment, ProcessingInstruction };
  Kind kind = Kind::Element;
  QString name;  // tag name, or the target of a processing instruction
  QString text;  // text, comment or processing-instruction data
  QVector<TXmlAttribute> attributes;
  QString values;  // the attribute values, one after another
  std::vector<std::shared_ptr<TXmlNode>> children;

  // Index of the attribute in `attributes`, -1 when the element has none of that name.
  int IndexOf(const QString& attributeName) const;
  QStringRef ValueAt(int index) const {
    const TXmlAttribute& a = attributes[index];
    return QStringRef(&values, a.offset, a.length);
  }
  // The value, or an empty text when the element has no such attribute (as a DOM element reads).
  QStringRef Value(const QString& attributeName) const {
    const int i = IndexOf(attributeName);
    return i < 0 ? QStringRef() : ValueAt(i);
  }
  // Sets the value (a new attribute goes last).
  void SetAttribute(const QString& attributeName, const QStringRef& value);
};

class TXmlList {
 public:
  // `lookupNames`: three attribute names whose values HasRowWith looks rows up by; the lookup
  // is kept from the first reading on.  Without them HasRowWith finds nothing.
  explicit TXmlList(QString typeName, const QStringList& lookupNames = {});

  // The list's name: "xmlImagesList", "xmlSeriesList" or "xmlStudiesList".
  const QString& TypeName() const { return typeName_; }
  // Drops the content: no rows, no ROWDATA, not loaded.
  void Clear();
  // Reads a whole file.  On failure the list is left empty and `error` says why (with the line).
  bool Parse(QIODevice& device, QString& error);
  // Writes the file form: UTF-8, the XML declaration, elements indented by one space per level,
  // empty elements in the short form, CR LF line ends.  False when the device fails.
  bool Serialize(QIODevice& device) const;

  bool loaded = false;
  // The first ROWDATA element in document order, null when the list has none.
  TXmlNode* RowData() const { return rowData_; }
  // Appends a row to ROWDATA (which must exist).
  void AppendRow(std::shared_ptr<TXmlNode> row);
  // Removes every row (element child of ROWDATA) for which `match` is true.
  template <typename Match>
  void RemoveRows(Match match);

  // Whether some row carries the three values under the lookup names (a missing attribute
  // reads as empty).  The lookup table is made while the list is read (the rows are at hand
  // then), kept up to date by AppendRow, and made anew after removals.  Rows reached through
  // TXmlRow handles must not change these attributes: only the image list, which hands out no
  // handles, has a lookup.
  bool HasRowWith(const QString values[3]) const;

 private:
  using Index = TXmlRowLookup;
  void AddToIndex(const TXmlNode& row) const;
  size_t IndexHash(const TXmlNode& row) const;

  QString typeName_;
  std::shared_ptr<TXmlNode> document_;  // children: the top-level nodes
  TXmlNode* rowData_ = nullptr;
  mutable std::unique_ptr<Index> index_;
  QString indexNames_[3];
  bool hasLookup_ = false;
};

template <typename Match>
void TXmlList::RemoveRows(Match match) {
  if (!rowData_) return;
  auto& rows = rowData_->children;
  const auto before = rows.size();
  rows.erase(std::remove_if(rows.begin(), rows.end(),
                            [&](const std::shared_ptr<TXmlNode>& node) {
                              return node->kind == TXmlNode::Kind::Element && match(*node);
                            }),
             rows.end());
  if (rows.size() != before) index_.reset();
}
