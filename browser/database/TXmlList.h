#pragma once
// One list of the study database in memory: the element tree of its file, the ROWDATA element
// whose children are the rows, whether it was loaded, and a lookup of rows by three attributes
// that the import's existence checks use on the (large) image list.

#include "TXmlRow.h"

#include <QString>
#include <QVector>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class QIODevice;

struct TXmlNode {
  enum class Kind { Element, Text, Comment, ProcessingInstruction };
  Kind kind = Kind::Element;
  QString name;  // tag name, or the target of a processing instruction
  QString text;  // text, comment or processing-instruction data
  QVector<std::pair<QString, QString>> attributes;
  std::vector<std::shared_ptr<TXmlNode>> children;

  const QString* Find(const QString& attributeName) const;
};

class TXmlList {
 public:
  explicit TXmlList(QString typeName);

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

  // Whether some row carries the three values under the three attribute names (a missing
  // attribute reads as empty).  The lookup table is built at the first call and kept up to date
  // by AppendRow; removals and reloads drop it.  Rows reached through TXmlRow handles must not
  // change these attributes: only the image list, which hands out no handles, uses it.
  bool HasRowWith(const QString names[3], const QString values[3]) const;

 private:
  using Index = std::unordered_multimap<size_t, const TXmlNode*>;
  void AddToIndex(const TXmlNode& row) const;

  QString typeName_;
  std::shared_ptr<TXmlNode> document_;  // children: the top-level nodes
  TXmlNode* rowData_ = nullptr;
  mutable std::unique_ptr<Index> index_;
  mutable QString indexNames_[3];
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
