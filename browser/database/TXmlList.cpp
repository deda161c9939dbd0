#include "TXmlList.h"

#include <QHash>
#include <QIODevice>
#include <QXmlStreamReader>

#include <cstring>
#include <functional>
#include <future>
#include <vector>

namespace {

// Deeper documents are refused: nothing in a list nests more than four levels, and the tree is
// walked recursively when written and destroyed.
constexpr int kMaxDepth = 256;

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

bool IsXmlChar(uint c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Collects the UTF-8 bytes of the file in a plain buffer and hands them to the device in large
// pieces.  (Appending byte by byte to a QByteArray costs more than all the rest of a save.)
// A full piece is written by a second thread while the next one is filled, so that making the
// text and the system's copy of it into the file take turns no longer; only one thread uses
// the device at any time.
class Writer {
 public:
  explicit Writer(QIODevice& device) : device_(device), buffer_(kChunk), spare_(kChunk) {}
  ~Writer() { Wait(); }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  enum class Mode { Content, Attribute, Verbatim };

  void Raw(const char* text) {
    const size_t n = std::strlen(text);
    char* p = Room(n);
    std::memcpy(p, text, n);
    used_ += n;
  }
  void Raw(char c) { *Room(1) = c, ++used_; }
  void Indent(int depth) {
    char* p = Room(size_t(depth));
    std::memset(p, ' ', size_t(depth));
    used_ += size_t(depth);
  }
  void Eol() { Raw("\r\n"); }
  // Unicode text as UTF-8, escaped for element content, for a quoted attribute value, or not at
  // all (comments and processing instructions, whose text is never unescaped on reading).
  // Characters that XML cannot carry at all (most control characters, lone surrogates) become
  // U+FFFD: written as they are, they would make the whole list unreadable.
  void Text(const QString& text, Mode mode) { Text(text.constData(), text.size(), mode); }
  void Text(const QStringRef& text, Mode mode) { Text(text.constData(), text.size(), mode); }
  void Text(const QChar* in, int n, Mode mode) {
    const bool attribute = mode == Mode::Attribute;
    const bool escape = mode != Mode::Verbatim;
    char* const start = Room(size_t(n) * 6);  // "&quot;" is the longest form of one unit
    if (IsPlain(in, n, escape, attribute)) {
      // Printable ASCII that needs no escape (nearly every name and value): one narrowing copy.
      for (int i = 0; i < n; ++i) start[i] = char(in[i].unicode());
      used_ += size_t(n);
      return;
    }
    char* p = start;
    for (int i = 0; i < n; ++i) {
      uint c = in[i].unicode();
      if (c < 0x80 && c >= 0x20) {
        if (escape) {
          switch (c) {
            case '&': p = Put(p, "&amp;"); continue;
            case '<': p = Put(p, "&lt;"); continue;
            case '>': p = Put(p, "&gt;"); continue;
            case '"':
              if (attribute) {
                p = Put(p, "&quot;");
                continue;
              }
              break;
            default: break;
          }
        }
        *p++ = char(c);
        continue;
      }
      if (c == '\r' && escape) {
        p = Put(p, "&#xd;");
        continue;
      }
      if (attribute && (c == '\n' || c == '\t')) {
        p = Put(p, c == '\n' ? "&#xa;" : "&#x9;");
        continue;
      }
      if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(in[i + 1].unicode())) {
        c = QChar::surrogateToUcs4(ushort(c), in[i + 1].unicode());
        ++i;
      } else if (QChar::isSurrogate(c) || !IsXmlChar(c)) {
        c = 0xFFFD;
      }
      p = Utf8(p, c);
    }
    used_ += size_t(p - start);
  }
  // Hands what was collected to the device (the write runs on while the caller goes on).
  void Hand() {
    Wait();
    if (used_ && ok_) {
      buffer_.swap(spare_);
      const qint64 n = qint64(used_);
      const char* data = spare_.data();
      pending_ = std::async(std::launch::async, [this, data, n] { return device_.write(data, n) == n; });
    }
    used_ = 0;
  }
  // Writes what is left and waits for every write; false when one failed.
  bool Flush() {
    Hand();
    Wait();
    return ok_;
  }

 private:
  static constexpr size_t kChunk = size_t(4) << 20;

  void Wait() {
    if (pending_.valid()) ok_ = pending_.get() && ok_;
  }
  // Where the next `n` bytes go: the buffer is handed on (and grown for a long text) as needed.
  char* Room(size_t n) {
    if (used_ + n > buffer_.size()) {
      Hand();
      if (n > buffer_.size()) buffer_.resize(n);
    }
    return buffer_.data() + used_;
  }
  // Whether every unit is printable ASCII that the mode writes as it is.
  static bool IsPlain(const QChar* in, int n, bool escape, bool attribute) {
    bool plain = true;
    for (int i = 0; i < n; ++i) {
      const ushort c = in[i].unicode();
      const bool special = escape && (c == '&' || c == '<' || c == '>' || (attribute && c == '"'));
      plain &= ushort(c - 0x20) < 0x60 && !special;
    }
    return plain;
  }
  template <size_t N>
  static char* Put(char* p, const char (&text)[N]) {
    std::memcpy(p, text, N - 1);
    return p + N - 1;
  }
  static char* Utf8(char* p, uint c) {
    if (c < 0x80) {
      *p++ = char(c);
    } else if (c < 0x800) {
      *p++ = char(0xC0 | (c >> 6));
      *p++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      *p++ = char(0xE0 | (c >> 12));
      *p++ = char(0x80 | ((c >> 6) & 0x3F));
      *p++ = char(0x80 | (c & 0x3F));
    } else {
      *p++ = char(0xF0 | (c >> 18));
      *p++ = char(0x80 | ((c >> 12) & 0x3F));
      *p++ = char(0x80 | ((c >> 6) & 0x3F));
      *p++ = char(0x80 | (c & 0x3F));
    }
    return p;
  }

  QIODevice& device_;
  std::vector<char> buffer_;  // being filled
  std::vector<char> spare_;   // being written while pending_ runs
  std::future<bool> pending_;
  size_t used_ = 0;
  bool ok_ = true;
};

bool HasText(const TXmlNode& node) {
  for (const auto& child : node.children)
    if (child->kind == TXmlNode::Kind::Text) return true;
  return false;
}

// Elements one a line, indented by one space per level.  Inside an element that holds text the
// layout would become part of the text, so there everything is written on one line.
void WriteNode(Writer& out, const TXmlNode& node, int depth, bool flat) {
  const auto begin = [&] {
    if (!flat) out.Indent(depth);
  };
  const auto end = [&] {
    if (!flat) out.Eol();
  };
  switch (node.kind) {
    case TXmlNode::Kind::Text:
      out.Text(node.text, Writer::Mode::Content);
      return;
    case TXmlNode::Kind::Comment:
      begin();
      out.Raw("<!--");
      out.Text(node.text, Writer::Mode::Verbatim);
      out.Raw("-->");
      end();
      return;
    case TXmlNode::Kind::ProcessingInstruction:
      begin();
      out.Raw("<?");
      out.Text(node.name, Writer::Mode::Verbatim);
      if (!node.text.isEmpty()) {
        out.Raw(' ');
        out.Text(node.text, Writer::Mode::Verbatim);
      }
      out.Raw("?>");
      end();
      return;
    case TXmlNode::Kind::Element: break;
  }
  begin();
  out.Raw('<');
  out.Text(node.name, Writer::Mode::Content);
  for (int i = 0; i < node.attributes.size(); ++i) {
    out.Raw(' ');
    out.Text(node.attributes[i].name, Writer::Mode::Content);
    out.Raw("=\"");
    out.Text(node.ValueAt(i), Writer::Mode::Attribute);
    out.Raw('"');
  }
  if (node.children.empty()) {
    out.Raw("/>");
    end();
    return;
  }
  out.Raw('>');
  const bool inner = flat || HasText(node);
  if (!inner) out.Eol();
  for (const auto& child : node.children) WriteNode(out, *child, depth + 1, inner);
  if (!inner) out.Indent(depth);
  out.Raw("</");
  out.Text(node.name, Writer::Mode::Content);
  out.Raw('>');
  end();
}

template <typename Text>
size_t HashOf(const Text values[3]) {
  size_t h = qHash(values[0]);
  h = h * 1000003u ^ qHash(values[1]);
  h = h * 1000003u ^ qHash(values[2]);
  return h;
}

}  // namespace

int TXmlNode::IndexOf(const QString& attributeName) const {
  for (int i = 0; i < attributes.size(); ++i)
    if (attributes[i].name == attributeName) return i;
  return -1;
}

void TXmlNode::SetAttribute(const QString& attributeName, const QStringRef& value) {
  int i = IndexOf(attributeName);
  if (i < 0) {
    attributes.push_back({attributeName, 0, 0});
    i = attributes.size() - 1;
  }
  // The new value goes at the end; the old one's place stays unused until the next load.
  TXmlAttribute& a = attributes[i];
  a.offset = values.size();
  a.length = value.size();
  values += value;
}

TXmlList::TXmlList(QString typeName, const QStringList& lookupNames)
    : typeName_(std::move(typeName)), hasLookup_(lookupNames.size() == 3) {
  for (int i = 0; hasLookup_ && i < 3; ++i) indexNames_[i] = lookupNames[i];
  Clear();
}

void TXmlList::Clear() {
  document_ = std::make_shared<TXmlNode>();
  rowData_ = nullptr;
  index_.reset();
  loaded = false;
}

bool TXmlList::Parse(QIODevice& device, QString& error) {
  Clear();
  QXmlStreamReader reader(&device);
  reader.setNamespaceProcessing(false);
  NameTable names;
  std::vector<TXmlNode*> open{document_.get()};
  if (hasLookup_) index_ = std::make_unique<Index>(size_t(std::max<qint64>(device.size(), 0) / 200));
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
        if (int(open.size()) > kMaxDepth) {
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
        if (index_ && open.back() == rowData_ && rowData_) AddToIndex(*node);
        if (!rowData_ && node->name == QLatin1String("ROWDATA")) rowData_ = node.get();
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
    Clear();
    return false;
  }
  return true;
}

bool TXmlList::Serialize(QIODevice& device) const {
  Writer out(device);
  out.Raw(R"(<?xml version="1.0" encoding="UTF-8"?>)");
  out.Eol();
  for (const auto& node : document_->children) WriteNode(out, *node, 0, false);
  return out.Flush();
}

void TXmlList::AppendRow(std::shared_ptr<TXmlNode> row) {
  if (index_) AddToIndex(*row);
  rowData_->children.push_back(std::move(row));
}

void TXmlList::AddToIndex(const TXmlNode& row) const {
  QStringRef values[3];
  for (int i = 0; i < 3; ++i) values[i] = row.Value(indexNames_[i]);
  index_->Insert(HashOf(values), &row);
}

bool TXmlList::HasRowWith(const QString values[3]) const {
  if (!rowData_ || !hasLookup_) return false;
  if (!index_) {
    index_ = std::make_unique<Index>(rowData_->children.size());
    for (const auto& node : rowData_->children)
      if (node->kind == TXmlNode::Kind::Element) AddToIndex(*node);
  }
  return index_->AnyOf(HashOf(values), [&](const TXmlNode* row) {
    for (int i = 0; i < 3; ++i)
      if (row->Value(indexNames_[i]) != values[i]) return false;
    return true;
  });
}
