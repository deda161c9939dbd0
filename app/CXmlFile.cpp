// CXml: the file form, written by SaveToFile and read by LoadFromFile.
//
//   inner tag:  indentation "<" name ">" CR LF, the children one level deeper,
//               indentation "</" name ">" CR LF
//   leaf:       indentation "<" name " len=" decimal length ">" value bytes "</" name ">" CR LF
//   file end:   one zero byte
//
// Indentation is three blanks per level below the top.  The reader finds tags by "<" and ">",
// takes the value of a leaf as every byte between its opening and closing tag after first passing
// over `len` bytes unread (so values may hold "<" and ">"), and ignores bytes between elements.
#include "CXml.h"

#include "CXmlNumberText.h"
#include "ReplacingFile.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr char kLengthMark[] = " len=";
constexpr size_t kLengthMarkSize = sizeof kLengthMark - 1;

// Values at least this long read from a file share the file's read buffer instead of being
// copied into a buffer of their own: a big image or volume then costs one read, not a read and a
// copy.  The file's buffer lives until the last such value is changed or dropped.
constexpr size_t kShareValueBytes = size_t(1) << 20;

// Inner tags that may be open at once; one more level of leaves makes 257 readable levels.
constexpr size_t kMaxOpenTags = 256;

// The decimal value length of a tag text [begin, end) when it holds a " len=" whose rest reads
// as a number with "%d"; `mark` gets the position of the last " len=".  A negative length is
// handed back as it stands: the reader takes it for damage.
bool TagLength(const char* begin, const char* end, const char*& mark, int& length) {
  if (end - begin < ptrdiff_t(kLengthMarkSize)) return false;
  for (const char* p = end - kLengthMarkSize;; --p) {
    if (std::memcmp(p, kLengthMark, kLengthMarkSize) == 0) {
      mark = p;
      const std::string digits(p + kLengthMarkSize, end);
      int value = 0;
      if (!vl::ReadIntText(digits.c_str(), value)) return false;
      length = value;
      return true;
    }
    if (p == begin) return false;
  }
}

bool HasTagLength(const std::string& name) {
  const char* mark = nullptr;
  int length = 0;
  return TagLength(name.data(), name.data() + name.size(), mark, length);
}

std::string CutAtSeparator(std::string name) {
  const size_t separator = name.find("::");
  if (separator != std::string::npos) name.resize(separator);
  return name;
}

size_t DecimalDigits(int value) { return vl::IntText(value).size(); }

// Streams the file form into a device (in 64 KiB pieces; big values go straight through) or
// into a byte array.
class StoreWriter {
 public:
  explicit StoreWriter(QIODevice* device)
      : device_(device), written_(device->isSequential() ? 0 : std::max<qint64>(device->pos(), 0)) {
    chunk_.reserve(kChunkBytes + kPageBytes);
  }
  explicit StoreWriter(QByteArray* bytes) : bytes_(bytes) {}

  // False when a write failed or the store has no readable file form.
  bool Write(const CXml& root) {
    std::vector<const CXml*> parents;
    std::string line;
    bool first = true;
    const CXml* node = root.FirstChild();
    while (node && node->HasName()) {
      const bool inner = node->FirstChild() != nullptr;
      if (!Readable(*node, inner, first)) return false;
      first = false;
      line.assign(3 * parents.size(), ' ');
      if (inner) {
        if (parents.size() + 1 >= size_t(CXml::kMaxWriteDepth)) return false;  // children too deep
        line += '<';
        line += node->Name();
        line += ">\r\n";
        if (!Put(line.data(), line.size())) return false;
        parents.push_back(node);
        node = node->FirstChild();
        continue;
      }
      line += '<';
      line += node->Name();
      line += kLengthMark;
      line += vl::IntText(node->Length());
      line += '>';
      if (!Put(line.data(), line.size())) return false;
      if (node->Length() > 0 && !Put(node->Value(), size_t(node->Length()))) return false;
      line.clear();
      if (!PutClosing(*node, line)) return false;

      while (node && !node->NextSibling()) {
        if (parents.empty()) {
          node = nullptr;
          break;
        }
        node = parents.back();
        parents.pop_back();
        line.assign(3 * parents.size(), ' ');
        if (!PutClosing(*node, line)) return false;
      }
      if (node) node = node->NextSibling();
    }
    return Put("", 1) && Flush();
  }

 private:
  static constexpr size_t kChunkBytes = size_t(1) << 16;
  static constexpr size_t kPageBytes = 4096;
  static constexpr size_t kAliasBytes = 64;        // a lead this short slows the kernel's copy
  static constexpr size_t kStageBytes = size_t(1) << 20;

  // Whether the reader gets back exactly this node from what the writer writes for it.
  static bool Readable(const CXml& node, bool inner, bool firstTag) {
    const std::string& name = node.Name();
    if (name.find('>') != std::string::npos) return false;  // would end the tag early
    if (!firstTag && name.find("::") != std::string::npos) return false;  // read back cut short
    if (HasTagLength(name)) return false;  // its closing tag would read as an opening tag
    if (inner && !name.empty() && name[0] == '/') return false;  // would read as a closing tag
    const size_t closing = name.size() + 3;
    const size_t opening = inner ? name.size() + 2 : name.size() + 2 + kLengthMarkSize + DecimalDigits(node.Length());
    return std::max(opening, closing) <= size_t(CXml::kMaxTagBytes);
  }

  bool PutClosing(const CXml& node, std::string& line) {
    line += "</";
    line += node.Name();
    line += ">\r\n";
    return Put(line.data(), line.size());
  }

  bool Put(const char* data, size_t size) {
    if (bytes_) {
      bytes_->append(data, int(size));
      return true;
    }
    if (size >= kChunkBytes) return PutBig(data, size);
    if (chunk_.size() + size > kChunkBytes && !Flush()) return false;
    chunk_.append(data, size);
    return true;
  }

  // A big value goes to the device in one write, unless the file position runs a few bytes ahead
  // of the value's first byte in their pages (a short tag line before a buffer that starts just
  // past a page boundary).  The kernel's copy of such a write into the file's pages loads each
  // piece right behind the store that aliases it and runs at half speed; the value then goes
  // through a staging buffer, a mebibyte at a time, placed half a page away from both the value
  // and the file position so that neither copy (into the buffer, then into the file) aliases.
  bool PutBig(const char* data, size_t size) {
    if (!Flush()) return false;
    const size_t lead = size_t(uintptr_t(written_) - reinterpret_cast<uintptr_t>(data)) % kPageBytes;
    if (lead == 0 || lead >= kAliasBytes) {
      if (device_->write(data, qint64(size)) != qint64(size)) return false;
      written_ += qint64(size);
      return true;
    }
    if (stage_.empty()) stage_.resize(kStageBytes + kPageBytes);
    while (size > 0) {
      const size_t offset = size_t(reinterpret_cast<uintptr_t>(data) + kPageBytes / 2 -
                                   reinterpret_cast<uintptr_t>(stage_.data())) % kPageBytes;
      char* piece = stage_.data() + offset;
      const size_t n = std::min(size, kStageBytes);
      std::memcpy(piece, data, n);
      if (device_->write(piece, qint64(n)) != qint64(n)) return false;
      written_ += qint64(n);
      data += n;
      size -= n;
    }
    return true;
  }

  bool Flush() {
    if (!device_ || chunk_.empty()) return true;
    const bool ok = device_->write(chunk_.data(), qint64(chunk_.size())) == qint64(chunk_.size());
    written_ += qint64(chunk_.size());
    chunk_.clear();
    return ok;
  }

  QIODevice* device_ = nullptr;
  qint64 written_ = 0;  // bytes handed to the device before the chunk (from its position at the start)
  QByteArray* bytes_ = nullptr;
  std::string chunk_;
  std::vector<char> stage_;
};

}  // namespace

// One pass over a whole file held in memory, with an explicit stack of open inner tags.
class CXml::Parser {
 public:
  Parser(CXml& root, std::shared_ptr<char[]> buffer, size_t size)
      : root_(root), buffer_(std::move(buffer)), pos_(buffer_.get()), end_(buffer_.get() + size) {}

  int Run() {
    root_.Clear();
    root_.named_ = false;
    root_.name_.clear();
    // The first tag of the file names this node with its whole name, "::" included.
    CXml* current = root_.AddFirstChild(std::string());
    current->named_ = false;
    std::vector<CXml*> open;
    open.reserve(kMaxOpenTags);
    bool lastWasOpening = false;
    bool failed = false;
    long long leaves = 0;
    char* valueStart = nullptr;

    Tag tag;
    while (!failed && ReadTag(tag)) {
      if (tag.opening) {
        if (lastWasOpening) {
          open.push_back(current);
          if (open.size() > kMaxOpenTags) {
            failed = true;
            break;
          }
          current = current->AddFirstChild(CutAtSeparator(tag.name));
        } else if (!current->named_) {
          current->name_ = tag.name;
          current->named_ = true;
        } else {
          current = current->AddSiblingAfter(CutAtSeparator(tag.name));
        }
        valueStart = pos_;
        if (tag.hasLength) {
          // The value's own bytes are passed over unread: they may hold "<" and ">".
          if (tag.length < 0 || size_t(tag.length) >= size_t(end_ - pos_)) {
            failed = true;
            break;
          }
          pos_ += tag.length;
        }
        lastWasOpening = true;
      } else if (lastWasOpening) {
        // A leaf closes: its value is everything up to this closing tag.
        const size_t length = size_t(tag.start - valueStart);
        if (current->name_ != tag.name || length > size_t(INT_MAX)) {
          failed = true;
          break;
        }
        if (length >= kShareValueBytes) {
          // The closing tag's "<" has been read; it becomes the value's terminating zero.
          current->ShareValue(buffer_, valueStart, int(length));
        } else {
          char* value = current->PrepareValue(int(length));
          if (length > 0) std::memcpy(value, valueStart, length);
        }
        ++leaves;
        lastWasOpening = false;
      } else {
        // An inner tag closes.
        if (open.empty()) {
          failed = true;
          break;
        }
        current = open.back();
        open.pop_back();
        if (current->name_ != tag.name) failed = true;
        lastWasOpening = false;
      }
    }
    if (failed || !open.empty()) {
      root_.Clear();
      return -1;
    }
    if (leaves == 0) root_.Clear();
    return 0;
  }

 private:
  struct Tag {
    bool opening = false;
    bool hasLength = false;
    int length = 0;
    std::string name;
    char* start = nullptr;  // its "<"
  };

  // Reads the next tag and moves past its ">".  False at the end of the input, which includes a
  // "<" without a ">" within the longest tag.
  bool ReadTag(Tag& tag) {
    if (pos_ >= end_) return false;
    char* lt = static_cast<char*>(std::memchr(pos_, '<', size_t(end_ - pos_)));
    if (!lt) return false;
    const char* inside = lt + 1;
    const size_t reach = std::min(size_t(end_ - inside), size_t(kMaxTagBytes) - 1);
    const char* gt = static_cast<const char*>(std::memchr(inside, '>', reach));
    if (!gt) return false;

    tag.start = lt;
    const char* mark = nullptr;
    int length = 0;
    if (TagLength(inside, gt, mark, length)) {
      tag.opening = true;
      tag.hasLength = true;
      tag.length = length;
      tag.name.assign(inside, mark);
    } else if (inside < gt && *inside == '/') {
      tag.opening = false;
      tag.hasLength = false;
      tag.name.assign(inside + 1, gt);
    } else {
      tag.opening = true;
      tag.hasLength = false;
      tag.name.assign(inside, gt);
    }
    pos_ = lt + (gt - lt) + 1;
    return true;
  }

  CXml& root_;
  std::shared_ptr<char[]> buffer_;
  char* pos_;
  char* end_;
};

int CXml::Parse(std::shared_ptr<char[]> buffer, size_t size) {
  return Parser(*this, std::move(buffer), size).Run();
}

int CXml::LoadFromFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return -1;
  const qint64 size = file.size();
  if (size < 0) return -1;
  std::shared_ptr<char[]> buffer;
  if (size > 0) {
    char* raw = new (std::nothrow) char[size_t(size)];
    if (!raw) return -1;
    buffer.reset(raw);
    qint64 done = 0;
    while (done < size) {
      const qint64 n = file.read(raw + done, size - done);
      if (n <= 0) return -1;  // a read error, or the file ended early: the store stays as it was
      done += n;
    }
  }
  return Parse(std::move(buffer), size_t(size));
}

int CXml::LoadFromFile(const char* utf8FileName) {
  // An empty or missing name is a file that cannot be opened.
  if (!utf8FileName || !*utf8FileName) return -1;
  return LoadFromFile(QString::fromUtf8(utf8FileName));
}

int CXml::LoadFromData(const QByteArray& data) {
  std::shared_ptr<char[]> buffer;
  if (!data.isEmpty()) {
    buffer.reset(new char[size_t(data.size())]);
    std::memcpy(buffer.get(), data.constData(), size_t(data.size()));
  }
  return Parse(std::move(buffer), size_t(data.size()));
}

int CXml::SaveToFile(const QString& fileName) const {
  // Written beside the target and renamed over it on success: a failed or refused save leaves
  // the old file as it was, and a read-only target is not replaced.
  ReplacingFile file(fileName);
  if (!file.Open()) return 0;
  StoreWriter writer(&file.Device());
  if (!writer.Write(*this)) return -1;
  return file.Commit() ? 1 : -1;
}

int CXml::SaveToDevice(QIODevice& device) const {
  StoreWriter writer(&device);
  return writer.Write(*this) ? 1 : -1;
}

int CXml::SaveToData(QByteArray& data) const {
  data.clear();
  StoreWriter writer(&data);
  if (!writer.Write(*this)) {
    data.clear();
    return -1;
  }
  return 1;
}
