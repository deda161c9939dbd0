#include "TXmlList.h"

#include "TXmlListReader.h"
#include "TXmlListScanner.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <thread>
#include <vector>

namespace {

// Deeper documents are refused: nothing in a list nests more than four levels, and the tree is
// walked recursively when written and destroyed.
constexpr int kMaxDepth = 256;

bool IsXmlChar(uint c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Collects the UTF-8 bytes of the file in a plain buffer and hands them to the device in large
// pieces.  (Appending byte by byte to a QByteArray costs more than all the rest of a save.)
// A full piece is written by a second thread while the next one is filled, so that making the
// text and the system's copy of it into the file take turns no longer; only one thread uses
// the device at any time.  A writer without a device collects the text of a block of rows in
// memory, for the device's writer to hand on in order (see WriteRows).
class Writer {
 public:
  explicit Writer(QIODevice& device) : device_(&device), buffer_(kChunk), spare_(kChunk) {}
  // A writer without a device, into `storage` (a buffer used before, kept for its pages).
  Writer(std::vector<char> storage, size_t expectedBytes) : buffer_(std::move(storage)) {
    if (buffer_.size() < expectedBytes) buffer_.resize(expectedBytes);
  }
  ~Writer() { Wait(); }
  Writer(Writer&&) = default;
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
      Start(spare_.data(), used_);
    }
    used_ = 0;
  }
  // Hands on the text another writer without a device collected, after all that came before.
  // Answers the buffer of the block handed on before, which is written by now, for reuse.
  std::vector<char> Append(Writer&& block) {
    Hand();
    Wait();
    std::vector<char> written = std::move(block_);
    block_ = std::move(block.buffer_);
    if (block.used_ && ok_) Start(block_.data(), block.used_);
    return written;
  }
  bool Ok() const { return ok_; }
  bool HasDevice() const { return device_ != nullptr; }
  size_t Size() const { return used_; }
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
  void Start(const char* data, size_t n) {
    QIODevice* const device = device_;
    pending_ = std::async(std::launch::async,
                          [device, data, n] { return device->write(data, qint64(n)) == qint64(n); });
  }
  // Where the next `n` bytes go: the buffer is handed on (and grown for a long text) as needed;
  // without a device it grows.
  char* Room(size_t n) {
    if (used_ + n > buffer_.size()) {
      if (device_) Hand();
      if (used_ + n > buffer_.size()) buffer_.resize(std::max(used_ + n, buffer_.size() * 2));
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

  QIODevice* const device_ = nullptr;
  std::vector<char> buffer_;  // being filled
  std::vector<char> spare_;   // being written while pending_ runs
  std::vector<char> block_;   // a block of rows being written while pending_ runs
  std::future<bool> pending_;
  size_t used_ = 0;
  bool ok_ = true;
};

bool HasText(const TXmlNode& node) {
  for (const auto& child : node.children)
    if (child->kind == TXmlNode::Kind::Text) return true;
  return false;
}

void WriteNode(Writer& out, const TXmlNode& node, int depth, bool flat);

// The children of one element, laid out one a line.  A long list of them (the rows of a large
// list) is cut into blocks whose text other threads make while this one hands the finished
// blocks to the device in order: making the text of a million rows takes longer than the system
// needs to take it into the file, and the work on the rows is independent.
void WriteChildren(Writer& out, const std::vector<std::shared_ptr<TXmlNode>>& children, int depth) {
  constexpr size_t kBlockRows = 16384;
  const size_t n = children.size();
  const size_t blocks = (n + kBlockRows - 1) / kBlockRows;
  // (Inside a block, already on a worker, the children are written where they are.)
  if (blocks < 2 || !out.HasDevice()) {
    for (const auto& child : children) WriteNode(out, *child, depth, false);
    return;
  }
  const size_t threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
  size_t next = 0;
  size_t expected = 256 * kBlockRows;  // grows to the size of the blocks made so far
  std::deque<std::future<Writer>> inFlight;
  // The blocks' buffers go round: fresh memory for every block would cost the system as much
  // again in clearing pages as the text costs to make.
  std::vector<std::vector<char>> spare;
  const auto launch = [&] {
    const size_t first = next++ * kBlockRows, last = std::min(n, first + kBlockRows);
    std::vector<char> storage;
    if (!spare.empty()) {
      storage = std::move(spare.back());
      spare.pop_back();
    }
    // Deferred (made on this thread when asked for) should no thread be free to start.
    inFlight.push_back(std::async(
        std::launch::async | std::launch::deferred,
        [&children, first, last, depth, expected, storage = std::move(storage)]() mutable {
          Writer block(std::move(storage), expected);
          for (size_t i = first; i < last; ++i) WriteNode(block, *children[i], depth, false);
          return block;
        }));
  };
  while (next < blocks && inFlight.size() <= threads) launch();
  while (!inFlight.empty()) {
    Writer block = inFlight.front().get();
    inFlight.pop_front();
    expected = std::max(expected, block.Size() + block.Size() / 8);
    std::vector<char> written = out.Append(std::move(block));
    if (!written.empty()) spare.push_back(std::move(written));
    if (next < blocks && out.Ok()) launch();
  }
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
  if (inner) {
    for (const auto& child : node.children) WriteNode(out, *child, depth + 1, true);
  } else {
    WriteChildren(out, node.children, depth + 1);
  }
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
  // The whole file at hand: the quick scanner reads it in one pass; what it declines (another
  // encoding, a document type, text in elements, anything not well-formed) the full XML reader
  // reads from the start, so its messages name the place of a fault.  A file is mapped rather
  // than copied: a list of a million rows would otherwise need a second copy of its size in
  // memory while it is read.  (The lists are replaced by renaming a new file over them, never
  // rewritten in place, so the mapped bytes stay as they are.)
  QFile* const file = qobject_cast<QFile*>(&device);
  const qint64 start = file ? file->pos() : 0;
  const qint64 size = file && !file->isSequential() ? file->size() - start : 0;
  uchar* const mapped = size > 0 ? file->map(start, size) : nullptr;
  const struct Unmap {
    QFile* file;
    uchar* mapped;
    ~Unmap() {
      if (mapped) file->unmap(mapped);
    }
  } unmap{file, mapped};
  QByteArray held;
  if (!mapped) held = device.readAll();
  const char* const data = mapped ? reinterpret_cast<const char*>(mapped) : held.constData();
  const size_t length = mapped ? size_t(size) : size_t(held.size());

  // The rows for the lookup are gathered as they are read and go in together at the end.
  std::vector<std::pair<size_t, const TXmlNode*>> rows;
  const auto rowRead = [this, &rows](const TXmlNode& row) {
    if (hasLookup_) rows.emplace_back(IndexHash(row), &row);
  };
  const auto finish = [&] {
    if (!hasLookup_) return true;
    index_ = std::make_unique<Index>(rows.size());
    index_->InsertAll(rows);
    return true;
  };
  if (hasLookup_) rows.reserve(length / 150);
  if (ScanXmlList(data, length, kMaxDepth, *document_, rowData_, rowRead)) return finish();

  Clear();
  rows.clear();
  bool read;
  if (mapped) {
    read = file->seek(start) && ReadWithXmlReader(*file, kMaxDepth, *document_, rowData_, rowRead, error);
  } else {
    QBuffer buffer(&held);
    buffer.open(QIODevice::ReadOnly);
    read = ReadWithXmlReader(buffer, kMaxDepth, *document_, rowData_, rowRead, error);
  }
  if (read) return finish();
  Clear();
  return false;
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

size_t TXmlList::IndexHash(const TXmlNode& row) const {
  QStringRef values[3];
  for (int i = 0; i < 3; ++i) values[i] = row.Value(indexNames_[i]);
  return HashOf(values);
}

void TXmlList::AddToIndex(const TXmlNode& row) const { index_->Insert(IndexHash(row), &row); }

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
