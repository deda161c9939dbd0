#pragma once
// Shared set-up of the DICOM fuzz targets: DCMTK's log quiet, message boxes answered without a
// GUI, and the input written to a file of a private temporary folder (the functions under test
// take paths).

#include "MessageSink.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/oflog/oflog.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace vlfuzz {

// The path the input is written to, named `fileName` inside a folder of this process.
inline const QByteArray& InputPath(const char* fileName) {
  static const auto dir = std::make_unique<QTemporaryDir>();
  static const QByteArray path = QFile::encodeName(dir->filePath(QString::fromUtf8(fileName)));
  return path;
}

// Writes the input (once per call) and returns its path; the first call also quiets DCMTK and
// installs a message sink that answers Ok.
inline const char* WriteInput(const char* fileName, const uint8_t* data, size_t size) {
  static const bool ready = [] {
    OFLog::configure(OFLogger::FATAL_LOG_LEVEL);
    vl::SetMessageSink([](const vl::MessageRequest&) { return 0x00000400; });
    return true;
  }();
  (void)ready;
  const QByteArray& path = InputPath(fileName);
  QFile file(QFile::decodeName(path));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
  file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  return path.constData();
}

}  // namespace vlfuzz
