#include "TXmlListScanner.h"

#include "TXmlList.h"

#include <QByteArray>
#include <QString>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

bool IsSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// Names are read in ASCII without colons only; any other name is left to the full reader.
bool IsNameStart(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(unsigned char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

bool IsXmlChar(uint c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Element and attribute names repeat on every row: one shared copy of each, looked up by its
// bytes.  Rows name their attributes in the same order, so the entry after the last one found
// is tried first.
class ByteNames {
 public:
  const QString& Get(const char* bytes, size_t n) {
    const size_t count = entries_.size();
    if (next_ < count && Is(entries_[next_], bytes, n)) return entries_[next_++].name;
    for (size_t i = 0; i < count; ++i)
      if (Is(entries_[i], bytes, n)) {
        next_ = i + 1;
        return entries_[i].name;
      }
    entries_.push_back({std::string(bytes, n), QString::fromLatin1(bytes, int(n))});
    next_ = count + 1;
    return entries_.back().name;
  }

 private:
  struct Entry {
    std::string bytes;
    QString name;
  };
  static bool Is(const Entry& e, const char* bytes, size_t n) {
    return e.bytes.size() == n && std::memcmp(e.bytes.data(), bytes, n) == 0;
  }
  std::vector<Entry> entries_;
  size_t next_ = 0;
};

class Scanner {
 public:
  Scanner(const char* data, size_t size, int maxDepth, TXmlNode& document, TXmlNode*& rowData,
          const std::function<void(const TXmlNode&)>& onRow)
      : p_(data), end_(data + size), maxDepth_(maxDepth), rowData_(rowData), onRow_(onRow) {
    open_.push_back({&document, nullptr, 0});
  }

  bool Run() {
    if (Left() >= 5 && std::memcmp(p_, "<?xml", 5) == 0 && !Declaration()) return false;
    bool hasRoot = false;
    for (;;) {
      SkipSpace();
      if (p_ == end_) break;
      // Text that is not white space, and a '<' at the very end, are for the full reader.
      if (*p_ != '<' || Left() < 2) return false;
      const char c = p_[1];
      if (c == '/') {
        if (open_.size() == 1 || !EndTag()) return false;
      } else if (c == '!') {
        if (!Comment()) return false;
      } else if (c == '?') {
        return false;  // processing instructions, and a declaration not at the start
      } else {
        if (open_.size() == 1 && hasRoot) return false;  // a second root
        if (!StartTag()) return false;
        hasRoot = true;
      }
    }
    return hasRoot && open_.size() == 1;
  }

 private:
  struct Open {
    TXmlNode* node;
    const char* name;
    size_t length;
  };

  size_t Left() const { return size_t(end_ - p_); }
  bool SkipSpace() {
    const char* const from = p_;
    while (p_ != end_ && IsSpace(static_cast<unsigned char>(*p_))) ++p_;
    return p_ != from;
  }
  bool Take(const char* text) {
    const size_t n = std::strlen(text);
    if (Left() < n || std::memcmp(p_, text, n) != 0) return false;
    p_ += n;
    return true;
  }
  // A name; its bytes are [start, p_).
  bool Name(const char*& start) {
    start = p_;
    if (p_ == end_ || !IsNameStart(static_cast<unsigned char>(*p_))) return false;
    while (p_ != end_ && IsNameChar(static_cast<unsigned char>(*p_))) ++p_;
    return true;
  }
  // S? '=' S? and a quoted value; the value's bytes are [start, stop), p_ is past the quote.
  bool QuotedValue(const char*& start, const char*& stop) {
    SkipSpace();
    if (!Take("=")) return false;
    SkipSpace();
    if (p_ == end_ || (*p_ != '"' && *p_ != '\'')) return false;
    const char quote = *p_++;
    start = p_;
    stop = static_cast<const char*>(std::memchr(p_, quote, Left()));
    if (!stop) return false;
    p_ = stop + 1;
    return true;
  }

  // Version 1.0, and UTF-8 when an encoding is named: other declarations go to the full reader.
  bool Declaration() {
    p_ += 5;
    if (!SkipSpace() || !Take("version")) return false;
    const char *start, *stop;
    if (!QuotedValue(start, stop) || stop - start != 3 || std::memcmp(start, "1.0", 3) != 0)
      return false;
    if (SkipSpace() && Take("encoding")) {
      if (!QuotedValue(start, stop) ||
          QByteArray::fromRawData(start, int(stop - start)).toUpper() != "UTF-8")
        return false;
      SkipSpace();
    }
    return Take("?>");
  }

  bool StartTag() {
    ++p_;
    const char* name;
    if (!Name(name)) return false;
    const size_t nameLength = size_t(p_ - name);
    if (int(open_.size()) > maxDepth_) return false;
    auto node = std::make_shared<TXmlNode>();
    node->name = names_.Get(name, nameLength);
    node->attributes.reserve(lastAttributeCount_);
    scratch_.clear();
    bool empty = false;
    for (;;) {
      const bool space = SkipSpace();
      if (p_ == end_) return false;
      if (*p_ == '>') {
        ++p_;
        break;
      }
      if (*p_ == '/') {
        if (!Take("/>")) return false;
        empty = true;
        break;
      }
      const char* attribute;
      if (!space || !Name(attribute)) return false;
      const size_t attributeLength = size_t(p_ - attribute);
      const char *start, *stop;
      if (!QuotedValue(start, stop)) return false;
      const QString& attributeName = names_.Get(attribute, attributeLength);
      // Equal names share one text, so a repeated attribute shows as the same data.
      for (const TXmlAttribute& a : node->attributes)
        if (a.name.constData() == attributeName.constData()) return false;
      const size_t offset = scratch_.size();
      if (!Value(start, stop)) return false;
      node->attributes.push_back({attributeName, int(offset), int(scratch_.size() - offset)});
    }
    lastAttributeCount_ = node->attributes.size();
    node->values = QString(reinterpret_cast<const QChar*>(scratch_.data()), int(scratch_.size()));

    TXmlNode* const parent = open_.back().node;
    if (rowData_ && parent == rowData_) onRow_(*node);
    if (!rowData_ && node->name == QLatin1String("ROWDATA")) rowData_ = node.get();
    TXmlNode* const raw = node.get();
    parent->children.push_back(std::move(node));
    if (!empty) open_.push_back({raw, name, nameLength});
    return true;
  }

  bool EndTag() {
    p_ += 2;
    const char* name;
    if (!Name(name)) return false;
    const Open& open = open_.back();
    if (size_t(p_ - name) != open.length || std::memcmp(name, open.name, open.length) != 0)
      return false;
    SkipSpace();
    if (!Take(">")) return false;
    open_.pop_back();
    return true;
  }

  bool Comment() {
    if (!Take("<!--")) return false;
    const char* const start = p_;
    const char* dash = p_;
    for (;;) {
      dash = static_cast<const char*>(std::memchr(dash, '-', size_t(end_ - dash)));
      if (!dash || end_ - dash < 2) return false;
      if (dash[1] == '-') break;
      ++dash;
    }
    // "--" ends a comment and may stand nowhere else in it.
    if (end_ - dash < 3 || dash[2] != '>') return false;
    scratch_.clear();
    for (const char* c = start; c != dash;) {
      // Line ends inside a comment are normalised by a reader; those are left to the full one.
      if (*c == '\r' || !Char(c, dash)) return false;
    }
    auto node = std::make_shared<TXmlNode>();
    node->kind = TXmlNode::Kind::Comment;
    node->text = QString(reinterpret_cast<const QChar*>(scratch_.data()), int(scratch_.size()));
    open_.back().node->children.push_back(std::move(node));
    p_ = dash + 3;
    return true;
  }

  // An attribute value into scratch_, entities and character references replaced.  Literal
  // tabs and line ends (which a reader turns into spaces) are left to the full reader.
  bool Value(const char* in, const char* stop) {
    const size_t n = size_t(stop - in);
    const size_t old = scratch_.size();
    scratch_.resize(old + n);
    char16_t* out = scratch_.data() + old;
    size_t i = 0;
    for (; i < n; ++i) {
      const unsigned char c = static_cast<unsigned char>(in[i]);
      if (c < 0x20 || c >= 0x7F || c == '&' || c == '<') break;
      out[i] = c;
    }
    scratch_.resize(old + i);
    for (const char* c = in + i; c != stop;) {
      if (*c == '<' || static_cast<unsigned char>(*c) < 0x20) return false;
      if (*c == '&') {
        if (!Reference(c, stop)) return false;
      } else if (!Char(c, stop)) {
        return false;
      }
    }
    return true;
  }

  // One predefined entity or character reference at `c` (on '&'), appended; `c` moves past it.
  bool Reference(const char*& c, const char* stop) {
    const char* semicolon = static_cast<const char*>(std::memchr(c, ';', size_t(stop - c)));
    if (!semicolon) return false;
    const char* const body = c + 1;
    const size_t n = size_t(semicolon - body);
    c = semicolon + 1;
    static const struct {
      const char* name;
      char16_t value;
    } kEntities[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& e : kEntities)
      if (std::strlen(e.name) == n && std::memcmp(body, e.name, n) == 0) {
        scratch_.push_back(e.value);
        return true;
      }
    if (n < 2 || n > 9 || body[0] != '#') return false;
    const bool hex = body[1] == 'x';
    const char* digit = body + (hex ? 2 : 1);
    if (digit == semicolon) return false;
    uint code = 0;
    for (; digit != semicolon; ++digit) {
      const char d = *digit;
      uint v;
      if (d >= '0' && d <= '9') v = uint(d - '0');
      else if (hex && d >= 'a' && d <= 'f') v = uint(d - 'a' + 10);
      else if (hex && d >= 'A' && d <= 'F') v = uint(d - 'A' + 10);
      else return false;
      code = code * (hex ? 16 : 10) + v;
      if (code > 0x10FFFF) return false;
    }
    if (!IsXmlChar(code)) return false;
    Append(code);
    return true;
  }

  // One character of strict UTF-8 at `c`, appended; `c` moves past it.  Malformed sequences and
  // characters that XML does not allow are refused.
  bool Char(const char*& c, const char* stop) {
    const unsigned char b = static_cast<unsigned char>(*c);
    if (b < 0x80) {
      if (b < 0x20 && !IsSpace(b)) return false;
      if (b == 0x7F) return false;
      scratch_.push_back(b);
      ++c;
      return true;
    }
    int more;
    uint code;
    uint least;
    if (b >= 0xC2 && b <= 0xDF) more = 1, code = b & 0x1F, least = 0x80;
    else if (b >= 0xE0 && b <= 0xEF) more = 2, code = b & 0x0F, least = 0x800;
    else if (b >= 0xF0 && b <= 0xF4) more = 3, code = b & 0x07, least = 0x10000;
    else return false;
    if (stop - c <= more) return false;
    for (int k = 1; k <= more; ++k) {
      const unsigned char t = static_cast<unsigned char>(c[k]);
      if ((t & 0xC0) != 0x80) return false;
      code = (code << 6) | (t & 0x3F);
    }
    if (code < least || !IsXmlChar(code)) return false;
    Append(code);
    c += more + 1;
    return true;
  }

  void Append(uint code) {
    if (code < 0x10000) {
      scratch_.push_back(char16_t(code));
    } else {
      scratch_.push_back(char16_t(QChar::highSurrogate(code)));
      scratch_.push_back(char16_t(QChar::lowSurrogate(code)));
    }
  }

  const char* p_;
  const char* const end_;
  const int maxDepth_;
  TXmlNode*& rowData_;
  const std::function<void(const TXmlNode&)>& onRow_;
  std::vector<Open> open_;
  ByteNames names_;
  std::vector<char16_t> scratch_;
  int lastAttributeCount_ = 0;
};

}  // namespace

bool ScanXmlList(const char* data, size_t size, int maxDepth, TXmlNode& document,
                 TXmlNode*& rowData, const std::function<void(const TXmlNode&)>& onRow) {
  rowData = nullptr;
  return Scanner(data, size, maxDepth, document, rowData, onRow).Run();
}
