/*
 * Writes to a temporary file beside the target and renames it over the target on request. Call
 * Open, write through Device, then Commit.
 */
#include "ReplacingFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <utility>

ReplacingFile::ReplacingFile(QString target) : target_(std::move(target)) {}

// Defined here because unique_ptr needs the complete QTemporaryFile to delete it.
ReplacingFile::~ReplacingFile() = default;

bool ReplacingFile::Open() {
  QFileInfo info(target_);
  if (info.isSymLink()) info = QFileInfo(info.symLinkTarget());
  if (info.exists()) {
    constexpr auto kAnyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (info.isDir() || !(info.permissions() & kAnyWrite)) return false;
  }
  target_ = info.absoluteFilePath();
  // The same folder normally means the same file system, which rename requires.
  temp_ = std::make_unique<QTemporaryFile>(target_ + ".XXXXXX");
  if (!temp_->open()) {
    temp_.reset();
    return false;
  }
  if (info.exists()) temp_->setPermissions(info.permissions());
  return true;
}

QIODevice& ReplacingFile::Device() { return *temp_; }

bool ReplacingFile::Commit() {
  if (!temp_) return false;
  // The result is saved before close, which can reset the error state.
  const bool written = temp_->flush() && temp_->error() == QFileDevice::NoError;
  temp_->close();
  if (!written || temp_->error() != QFileDevice::NoError) return false;
  // POSIX rename replaces the target in one step (QFile::rename refuses an existing target).
  if (std::rename(QFile::encodeName(temp_->fileName()).constData(), QFile::encodeName(target_).constData()) != 0) {
    return false;
  }
  // The temporary name is gone after the rename, so the destructor must not try to remove it.
  temp_->setAutoRemove(false);
  return true;
}
