#pragma once
// TProjectVoxelFile: the raw voxel file of a planning project (<name>.prinfo): the volume's
// signed 16-bit voxels, little-endian, x fastest, then y, then the slice, with no header.  The
// dimensions live in the project's store, so a reader says how many bytes it expects.
//
// Writing goes through a temporary file beside the target that replaces it only on Commit(), so
// a full disk, a read-only folder or a failing write never leaves a half-written file where an
// older project had a whole one.  The bytes go out in ten chunks (byte count / 10, the last one
// taking the remainder), and the progress after each chunk is (bytes written x 100 / byte count)
// truncated to an integer: 22 bytes give eleven chunks of 2 and the progress 9, 18, ..., 100.
// Byte counts are 64-bit: a volume of 2 GiB or more is written as any other.
//
// The file is readable by its owner only (patient data).
//
// @warning Little-endian hosts only write the bytes as they are; the voxel buffer of the volume
//          is little-endian wherever this program runs (x86-64, ARM64).

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class ReplacingFile;

class TProjectVoxelFile {
 public:
  // Called after each chunk with the chunk's size and the progress in percent.
  using ChunkCallback = std::function<void(qint64 chunkBytes, int percent)>;

  explicit TProjectVoxelFile(QString path);
  ~TProjectVoxelFile();  // drops an uncommitted temporary file
  TProjectVoxelFile(const TProjectVoxelFile&) = delete;
  TProjectVoxelFile& operator=(const TProjectVoxelFile&) = delete;

  // The chunk size for a byte count: count / 10, or the count itself when that is 0 or less.
  static qint64 ChunkSize(qint64 byteCount);

  // Writes the bytes into the temporary file.  False, with ErrorText() set, when the folder
  // cannot take the file or a write falls short; the target stays as it was.
  bool Write(const char* bytes, qint64 byteCount, const ChunkCallback& afterChunk = {});
  // Renames the written temporary file over the target.  False, with ErrorText() set, when
  // nothing was written or the rename fails; the target then stays as it was.
  bool Commit();

  QString Path() const { return path_; }
  QString ErrorText() const { return error_; }

  // Reads exactly byteCount bytes of the file into `bytes`.  False, with `bytes` untouched, when
  // the file cannot be opened or its size differs.
  static bool Read(const QString& path, char* bytes, qint64 byteCount, QString* error = nullptr);

 private:
  QString path_;
  QString error_;
  std::unique_ptr<ReplacingFile> file_;
  bool written_ = false;
};
