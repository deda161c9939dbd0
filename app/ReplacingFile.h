#pragma once
// Writes a file by way of a temporary file in the same folder that replaces the target only on
// Commit(): a failed, refused or abandoned write leaves the old file as it was, and no reader
// ever sees a half-written file.
//
// A new file is created owner-only (0600), as files of patients must be; a replaced file keeps
// its permissions.  When the target is a symbolic link, the file it points at is replaced.
// @warning Unlike QSaveFile, Commit() does not sync the data to disk before the rename: saving
//          large stores would otherwise wait for the disk.  ext4 (the default) writes a file
//          renamed over another one out before the rename itself.

#include <QString>

#include <memory>

class QIODevice;
class QTemporaryFile;

class ReplacingFile {
 public:
  explicit ReplacingFile(QString target);
  ~ReplacingFile();  // removes the temporary file unless committed
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Creates the temporary file.  False when the folder is missing or not writable, or when the
  // target is read-only (no write permission for anybody, which root obeys too) or a folder.
  bool Open();
  // Where to write, valid after a successful Open().
  QIODevice& Device();
  // Flushes and closes the temporary file and renames it over the target.  False when any write
  // failed or the rename did; the target is then untouched.
  bool Commit();

 private:
  QString target_;
  std::unique_ptr<QTemporaryFile> temp_;
};
