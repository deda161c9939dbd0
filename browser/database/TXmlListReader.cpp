#include "TXmlListReader.h"

#include "TXmlList.h"

#include <QIODevice>
#include <QVector>
#include <QXmlStreamReader>

#include <memory>
#include <vector>

namespace {

// Names repeat on every row; sharing one copy of each keeps a million rows small.  Rows name
// their attributes in the same order, so the name after the last one found is tried first: a
// row's names are then found at the first comparison instead of after a search of them all.
class NameTable {
 public:
  QString Get(const QStringRef& name) {
    const int n = names_.size();
    if (next_ < n && names_[next_] == name) return names_[next_++];
    for (int i = 0; i < n; ++i)
      if (names_[i] == name) {
        next_ = i + 1;
        return names_[i];
      }
    names_.push_back(name.toString());
    next_ = n + 1;
    return names_.back();
  }

 private:
  QVector<QString> names_;
  int next_ = 0;
};

}  // namespace

bool ReadWithXmlReader(QIODevice& device, int maxDepth, TXmlNode& document, TXmlNode*& rowData,
                       const std::function<void(const TXmlNode&)>& onRow, QString& error) {
  QXmlStreamReader reader(&device);
  reader.setNamespaceProcessing(false);
  NameTable names;
  std::vector<TXmlNode*> open{&document};
  rowData = nullptr;
  bool hasRoot = false;
  auto addText = [&](const QStringRef& text) {
    TXmlNode* parent = open.back();
    if (!parent->children.empty() && parent->children.back()->kind == TXmlNode::Kind::Text) {
      parent->children.back()->text += text;
      return;
    }
    auto node = std::make_shared<TXmlNode>();
    node->kind = TXmlNode::Kind::Text;
    node->text = text.toString();
    parent->children.push_back(std::move(node));
  };
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::StartElement: {
        if (int(open.size()) > maxDepth) {
          reader.raiseError(QStringLiteral("elements nested too deeply"));
          break;
        }
        auto node = std::make_shared<TXmlNode>();
        node->name = names.Get(reader.qualifiedName());
        const QXmlStreamAttributes attributes = reader.attributes();
        node->attributes.reserve(attributes.size());
        int total = 0;
        for (const QXmlStreamAttribute& attribute : attributes) total += attribute.value().size();
        node->values.reserve(total);
        for (const QXmlStreamAttribute& attribute : attributes) {
          const QStringRef value = attribute.value();
          node->attributes.push_back(
              {names.Get(attribute.qualifiedName()), node->values.size(), value.size()});
          node->values += value;
        }
        if (rowData && open.back() == rowData) onRow(*node);
        if (!rowData && node->name == QLatin1String("ROWDATA")) rowData = node.get();
        TXmlNode* raw = node.get();
        open.back()->children.push_back(std::move(node));
        open.push_back(raw);
        hasRoot = true;
        break;
      }
      case QXmlStreamReader::EndElement: open.pop_back(); break;
      case QXmlStreamReader::Characters:
        if (!reader.isWhitespace() && open.size() > 1) addText(reader.text());
        break;
      case QXmlStreamReader::Comment: {
        auto node = std::make_shared<TXmlNode>();
        node->kind = TXmlNode::Kind::Comment;
        node->text = reader.text().toString();
        open.back()->children.push_back(std::move(node));
        break;
      }
      case QXmlStreamReader::ProcessingInstruction: {
        auto node = std::make_shared<TXmlNode>();
        node->kind = TXmlNode::Kind::ProcessingInstruction;
        node->name = reader.processingInstructionTarget().toString();
        node->text = reader.processingInstructionData().toString();
        open.back()->children.push_back(std::move(node));
        break;
      }
      default: break;
    }
  }
  if (!reader.hasError() && !hasRoot) reader.raiseError(QStringLiteral("no root element"));
  if (reader.hasError()) {
    error = QStringLiteral("%1 (line %2, column %3)")
                .arg(reader.errorString())
                .arg(reader.lineNumber())
                .arg(reader.columnNumber());
    return false;
  }
  return true;
}

