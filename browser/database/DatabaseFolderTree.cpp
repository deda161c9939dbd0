#include "DatabaseFolderTree.h"

#include "FileSystem.h"
#include "MessageSink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

// Every entry of a folder, hidden ones and links included, in name order ignoring case.
QFileInfoList Entries(const QString& folder) {
  return QDir(folder).entryInfoList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
      QDir::Name | QDir::IgnoreCase);
}

bool IsLink(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool IsRealFolder(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool EntryExists(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// A link is copied as a link with the same target text; what it points at is never read.
bool CopyLink(const QString& from, const QString& to) {
  const QByteArray source = QFile::encodeName(from);
  std::vector<char> target(4096);
  const ssize_t n = ::readlink(source.constData(), target.data(), target.size() - 1);
  if (n < 0) return false;
  target[size_t(n)] = '\0';
  return ::symlink(target.data(), QFile::encodeName(to).constData()) == 0;
}

// A file is copied owner-only (its owner's execute bit kept).
bool CopyFile(const QString& from, const QString& to) {
  if (!IsRegularFile(from) || !QFile::copy(from, to)) return false;
  const auto ownerBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
  const auto permissions = (QFile::permissions(from) & ownerBits) | QFileDevice::ReadOwner |
                           QFileDevice::WriteOwner;
  return QFile::setPermissions(to, permissions);
}

bool CopyTreeInto(const QString& source, const QString& target,
                  const std::function<void()>& step) {
  if (!CreatePrivateFolder(target)) return false;
  if (step) step();
  for (const QFileInfo& entry : Entries(source)) {
    const QString from = source + QLatin1Char('/') + entry.fileName();
    const QString to = target + QLatin1Char('/') + entry.fileName();
    bool copied;
    if (IsLink(from)) {
      copied = CopyLink(from, to);
    } else if (IsRealFolder(from)) {
      copied = CopyTreeInto(from, to, step);
    } else {
      copied = CopyFile(from, to);
    }
    if (!copied || !EntryExists(to)) return false;
  }
  return true;
}

// The path with its links resolved as far as it exists, for comparing two trees.
QString ResolvedPath(const QString& path) {
  QString existing = QDir::cleanPath(QDir(path).absolutePath());
  QString rest;
  while (!QFileInfo::exists(existing)) {
    const QFileInfo info(existing);
    if (info.path() == existing) break;
    rest = QLatin1Char('/') + info.fileName() + rest;
    existing = info.path();
  }
  const QString canonical = QFileInfo(existing).canonicalFilePath();
  return QDir::cleanPath((canonical.isEmpty() ? existing : canonical) + rest);
}

bool Inside(const QString& path, const QString& folder) {
  return path == folder || path.startsWith(folder.endsWith(QLatin1Char('/'))
                                               ? folder
                                               : folder + QLatin1Char('/'));
}

}  // namespace

bool CopyDirectoryTree(const QString& source, const QString& target,
                       const std::function<void()>& step) {
  QString from = source;
  QString to = target;
  from.replace(QLatin1Char('\\'), QLatin1Char('/'));
  to.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // Removing the target first would remove the source with it, and copying a tree into itself
  // never ends; a missing source would only empty the target.
  if (!QFileInfo(from).isDir()) return false;
  const QString resolvedFrom = ResolvedPath(from);
  const QString resolvedTo = ResolvedPath(to);
  if (Inside(resolvedTo, resolvedFrom) || Inside(resolvedFrom, resolvedTo)) return false;

  DeleteFileWithMessage(to, QString());
  if (EntryExists(to)) return false;
  return CopyTreeInto(from, to, step);
}

QString DeleteFileWithMessage(const QString& folder, const QString& report) {
  QString result = report;
  if (IsLink(folder)) {
    // Only the link goes; the folder it points at is not ours to empty.
    QFile::remove(folder);
    return result;
  }
  if (!IsRealFolder(folder)) return result;
  // Owner-only, and enough for the owner to list and empty it.
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ExeOwner);
  for (const QFileInfo& entry : Entries(folder)) {
    const QString path = entry.absoluteFilePath();
    if (IsRealFolder(path)) {
      if (!DeleteFileWithMessage(path, QString()).isEmpty()) result += path + QLatin1Char('\n');
      continue;
    }
    if (!QFile::remove(path)) {
      vl::ShowOkMessage(
          vl::MessageKind::Critical,
          QCoreApplication::translate("DeleteFileWithMessage", "File delete failed"),
          QCoreApplication::translate("DeleteFileWithMessage",
                                      "Unable to remove the following file: ") +
              path +
              QCoreApplication::translate("DeleteFileWithMessage",
                                          "\n\nPlease check file permissions (e.g. is this "
                                          "file read only?)\n\nAborting."));
      return path;
    }
  }
  // A folder that stays (for whatever reason) is reported rather than passed over.
  if (!QDir().rmdir(folder) && IsRealFolder(folder) && result == report)
    result += QDir(folder).absolutePath() + QLatin1Char('\n');
  return result;
}
