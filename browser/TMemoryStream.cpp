/*
 * Keeps one zero-filled byte buffer that is sized once and then filled from front to back, and
 * reads whole files into it. SetSize discards the old contents, and Write then advances the
 * position within the fixed size. LoadTextFile goes through both, while LoadFromFile fills the
 * memory directly and leaves the position at 0.
 */
#include "TMemoryStream.h"

#include "MessageSink.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstring>
#include <limits>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("TMemoryStream", text); }

// The largest buffer asked for: what a signed pointer difference can span.
constexpr std::int64_t kMaxBytes = std::numeric_limits<std::ptrdiff_t>::max();

}  // namespace

void TMemoryStream::Clear() {
  buffer_.reset();
  size_ = 0;
  position_ = 0;
}

bool TMemoryStream::SetSize(std::int64_t size) {
  // The old buffer goes first, so two large volumes are not held at once; a failed call therefore
  // loses the old contents too.
  Clear();
  // calloc gives zero pages without touching them, so a large volume costs nothing until filled.
  // At least one byte, so that an empty stream still has a buffer to write 0 bytes to.
  std::uint8_t* memory = nullptr;
  if (size >= 0 && size <= kMaxBytes) {
    memory = static_cast<std::uint8_t*>(std::calloc(size_t(size > 0 ? size : 1), 1));
  }
  if (!memory) {
    vl::ShowOkMessage(vl::MessageKind::Critical, Tr("Out of memory!"),
                      Tr("Memory allocation failed!\nPlease restart the Application."));
    return false;
  }
  buffer_.reset(memory);
  size_ = size;
  return true;
}

int TMemoryStream::Write(const void* data, std::int64_t length) {
  // Comparing with the room left avoids the overflow that position_ + length could cause. With
  // size 10 and position 8, a length of 2 fits and 3 is refused.
  if (length < 0 || length > size_ - position_) {
    vl::ShowOkMessage(vl::MessageKind::Information, Tr("Kelmo - debug"),
                      Tr("Buffer overrun is about to happen in TMemoryStream! Data len is: ") + QString::number(length) +
                          Tr(", position is: ") + QString::number(position_) + Tr(", size allocated is: ") +
                          QString::number(size_));
    return -1;
  }
  if (length > 0) std::memcpy(buffer_.get() + position_, data, size_t(length));
  position_ += length;
  return 0;
}

bool TMemoryStream::LoadFromFile(TMemoryStream& stream, const QString& path, std::int64_t size) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    vl::ShowOkMessage(vl::MessageKind::Warning, Tr("Error!"), Tr("Can not open file") + path + "!");
    return false;
  }
  if (!stream.SetSize(size)) return false;
  std::int64_t done = 0;
  // One read may deliver less than asked, so it repeats; 0 (end of file) and -1 (error) both end
  // the loop.
  while (done < size) {
    const qint64 got = file.read(reinterpret_cast<char*>(stream.Memory()) + done, size - done);
    if (got <= 0) break;
    done += got;
  }
  if (done < size) {
    vl::ShowOkMessage(vl::MessageKind::Warning, Tr("Error!"), Tr("Error reading data from file ") + path + "!");
    return false;
  }
  return true;
}

void TMemoryStream::LoadTextFile(TMemoryStream& stream, const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
  QTextStream in(&file);
  QByteArray text;
  while (!in.atEnd()) text += in.readLine().toLocal8Bit() + '\n';
  // The extra byte is never written and stays 0 as the terminator: a line "ab" gives 3 bytes of
  // text in a buffer of 4.
  if (!stream.SetSize(text.size() + 1)) return;
  stream.Write(text.constData(), text.size());
}

std::optional<std::int64_t> TMemoryStream::CheckedProduct(std::initializer_list<std::int64_t> factors) {
  std::int64_t product = 1;
  for (const std::int64_t f : factors) {
    if (f < 0) return std::nullopt;
    // Dividing the limit tests the product before it can overflow; a zero factor is excluded from
    // the division and makes the product 0.
    if (f != 0 && product > kMaxBytes / f) return std::nullopt;
    product *= f;
  }
  return product;
}

QString ShortenFileName(const QString& name) {
  QString result = name;
  result.replace('.', '_');
  if (result.size() > 32) result = result.right(32);
  // After the replacement "a.b.dcm" is "a_b_dcm", and the "_" fourth from the end turns back into
  // a dot: "a_b.dcm". An underscore that was already there changes as well, so "scan_001" becomes
  // "scan.001".
  if (result.size() > 4 && result[result.size() - 4] == '_') result[result.size() - 4] = '.';
  return result;
}
