#include "FileDialogFolder.h"

#include "GlobalSettings.h"

QString FileDialogStartFolder(const QString& ownFolder) {
  const QString folder = ReadSettingString(QStringLiteral("MainSettings"), QStringLiteral("VL_FOLDER"), QString());
  return folder.isEmpty() ? ownFolder : folder;
}
