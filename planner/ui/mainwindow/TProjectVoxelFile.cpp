/*
 * Streams a voxel buffer in chunks into a replacing file, and reads such a file back whole. Write
 * leaves the replacing file open and marks it as written; Commit needs both and drops both
 * whatever the outcome, so a second Commit needs a new Write.
 */
#include "TProjectVoxelFile.h"

#include "ReplacingFile.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("TfrmMainForm", text); }

}  // namespace

TProjectVoxelFile::TProjectVoxelFile(QString path) : path_(std::move(path)) {}

TProjectVoxelFile::~TProjectVoxelFile() = default;

qint64 TProjectVoxelFile::ChunkSize(qint64 byteCount) {
  // For 1 to 9 bytes the division gives 0, and a chunk of 0 would keep the write loop from
  // advancing; 7 bytes therefore go out as one chunk of 7.
  const qint64 chunk = byteCount / 10;
  return chunk <= 0 ? byteCount : chunk;
}

bool TProjectVoxelFile::Write(const char* bytes, qint64 byteCount, const ChunkCallback& afterChunk) {
  // Reset before the argument check, so a rejected call cannot be followed by a commit of earlier
  // data.
  written_ = false;
  error_.clear();
  // A null buffer is accepted with a count of 0; the result is an empty file and no progress call.
  if (byteCount < 0 || (byteCount > 0 && !bytes)) {
    error_ = Tr("No voxels to write to") + " " + path_;
    return false;
  }
  file_ = std::make_unique<ReplacingFile>(path_);
  if (!file_->Open()) {
    file_.reset();
    error_ = Tr("Can not open project file") + " " + path_;
    return false;
  }
  QIODevice& device = file_->Device();
  const qint64 chunk = ChunkSize(byteCount);
  for (qint64 done = 0; done < byteCount;) {
    const qint64 n = std::min(chunk, byteCount - done);
    if (device.write(bytes + done, n) != n) {
      file_.reset();  // removes the temporary file
      error_ = Tr("Can not write project file") + " " + path_;
      return false;
    }
    done += n;
    if (afterChunk) afterChunk(n, int(double(done) * 100.0 / double(byteCount)));
  }
  written_ = true;
  return true;
}

bool TProjectVoxelFile::Commit() {
  if (!file_ || !written_) {
    // A text left by a failed Write is kept, because it names the earlier cause.
    if (error_.isEmpty()) error_ = Tr("Can not write project file") + " " + path_;
    return false;
  }
  const bool committed = file_->Commit();
  file_.reset();
  written_ = false;
  if (!committed) error_ = Tr("Can not write project file") + " " + path_;
  return committed;
}

bool TProjectVoxelFile::Read(const QString& path, char* bytes, qint64 byteCount, QString* error) {
  const auto fail = [&](const QString& text) {
    if (error) *error = text;
    return false;
  };
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return fail(Tr("Can not open file") + " " + path);
  if (byteCount < 0 || file.size() != byteCount) return fail(Tr("Error reading data from file ") + path);
  // Read into a copy first, so a read that fails half way leaves the caller's bytes as they were.
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[size_t(std::max<qint64>(byteCount, 1))]);
  if (!buffer) return fail(Tr("Not enough memory to read ") + path);
  for (qint64 done = 0; done < byteCount;) {
    // A read may deliver less than asked, so the loop continues from done; 0 bytes before the end
    // counts as a failure, or the loop would never finish.
    const qint64 n = file.read(buffer.get() + done, byteCount - done);
    if (n <= 0) return fail(Tr("Error reading data from file ") + path);
    done += n;
  }
  if (byteCount > 0) std::memcpy(bytes, buffer.get(), size_t(byteCount));
  return true;
}
