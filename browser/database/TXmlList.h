#pragma once
// One list of the study database in memory: the element tree of its file, the ROWDATA element
// whose children are the rows, and whether it was loaded.

#include "TXmlRow.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <memory>
#include <utility>
#include <vector>

struct TXmlNode {
  enum class Kind { Element, Text, CData, Comment, ProcessingInstruction };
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

  const QString& TypeName() const { return typeName_; }
  // Drops the content: no rows, no ROWDATA, not loaded.
  void Clear();
  // Parses a whole file's bytes.  On failure the list stays empty and `error` says why.
  bool Parse(const QByteArray& bytes, QString& error);
  // The file form: declaration, elements indented by one space per level, CR LF line ends.
  QByteArray Serialize() const;

  bool loaded = false;
  // The first ROWDATA element in document order, null when the list has none.
  TXmlNode* RowData() const { return rowData_; }
  std::vector<std::shared_ptr<TXmlNode>>* Rows() const;

 private:
  QString typeName_;
  std::shared_ptr<TXmlNode> document_;  // children: the top-level nodes
  TXmlNode* rowData_ = nullptr;
};
