// CXml: whole files embedded in a store (prefix::FileStream, ::FileName, ::FileSize).
#include "CXml.h"

#include "ErrorReporting.h"
#include "ReplacingFile.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>

#include <climits>
#include <cstring>
#include <string>

int CXml::SetFileData(const QString& prefix, const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    CatchException("SetFileData Error - can not open file:" + fileName + "! " + prefix);
    CatchException(QFile::exists(fileName)
                       ? "File exist in SetFileData but can not be opened: " + fileName
                       : "File does not exist in SetFileData: " + fileName);
    return -1;
  }
  const qint64 size = file.size();
  if (size <= 0) CatchException("Wrong file size: " + prefix);
  if (size >= qint64(INT_MAX)) {
    // A value length is a 32-bit count: such a file cannot be stored at all.
    CatchException("Wrong file size: " + prefix);
    return -1;
  }
  const int expected = size > 0 ? int(size) : 0;

  // The file is read straight into the value buffer: one copy of the bytes, not two.
  const QByteArray streamKey = (prefix + "::FileStream").toUtf8();
  CXml* stream = FindOrCreate(streamKey.constData());
  char* buffer = stream->PrepareValue(expected);
  qint64 got = 0;
  while (got < expected) {
    const qint64 n = file.read(buffer + got, expected - got);
    if (n <= 0) break;
    got += n;
  }
  int result = 0;
  if (got < expected) {
    // Keep what was read, consistently with its size, and say that the file is incomplete.
    CatchException("Can not read file: " + prefix);
    const std::string partial(buffer, size_t(got));
    if (SetBinaryData(streamKey.constData(), partial.data(), int(got)) != 0) {
      CatchException("SetFileStreamData Error - can not write TAG: " + prefix);
    }
    result = -1;
  }
  if (SetStringData(prefix + "::FileName", fileName) != 0) {
    CatchException("SetFileNameData Error - can not write TAG: " + prefix);
  }
  if (SetIntData(prefix + "::FileSize", int(got)) != 0) {
    CatchException("SetFileSizeData Error - can not write TAG: " + prefix);
  }
  return result;
}

int CXml::GetFileData(const QString& prefix, const QString& targetFile) const {
  const CXml* stream = Find((prefix + "::FileStream").toUtf8().constData());
  if (!stream || !stream->value_) return -1;
  // Written beside the target and renamed over it, so a failed write leaves an old file intact.
  ReplacingFile file(targetFile);
  if (!file.Open()) {
    CatchException("GetFileData Error - write file open error " + targetFile);
    CatchException("GetFileData Error - file write error.");
    return -1;
  }
  if (file.Device().write(stream->value_, stream->length_) != stream->length_ || !file.Commit()) {
    CatchException("GetFileData Error - file write error.");
    return -1;
  }
  return 0;
}
