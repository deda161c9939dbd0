// Fuzzes ParseDicomDIR with arbitrary bytes written to a file of a private temporary folder: the
// record walk must stay inside the file, never loop on offsets that point back, and never write
// past the caller's text buffer, which is checked with a guard area behind it.
#include "DicomDump.h"
#include "MessageSink.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/oflog/oflog.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kTextSize = 8 * 1024;
constexpr int kGuardSize = 64;
constexpr char kGuard = '\x5a';

const QByteArray& InputFile() {
  static const auto dir = std::make_unique<QTemporaryDir>();
  static const QByteArray path = QFile::encodeName(dir->filePath("DICOMDIR"));
  return path;
}

void Setup() {
  OFLog::configure(OFLogger::FATAL_LOG_LEVEL);
  vl::SetMessageSink([](const vl::MessageRequest&) { return 0x00000400; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (Setup(), true);
  (void)ready;
  if (size > (size_t(1) << 20)) return 0;
  {
    QFile file(QString::fromLocal8Bit(InputFile()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }
  std::vector<char> text(kTextSize + kGuardSize, kGuard);
  const int result = ParseDicomDIR(InputFile().constData(), text.data(), kTextSize);
  if (result != 0 && result != 1) std::abort();
  for (int i = kTextSize; i < kTextSize + kGuardSize; ++i) {
    if (text[i] != kGuard) {
      std::fprintf(stderr, "fuzz_parse_dicom_dir: wrote past the text buffer\n");
      std::abort();
    }
  }
  if (result == 1 && std::memchr(text.data(), '\0', kTextSize) == nullptr) std::abort();
  return 0;
}
