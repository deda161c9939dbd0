#include "DatabaseFolderTree.h"

bool CopyDirectoryTree(const QString&, const QString&, const std::function<void()>&) {
  return false;
}

QString DeleteFileWithMessage(const QString&, const QString& report) { return report; }
