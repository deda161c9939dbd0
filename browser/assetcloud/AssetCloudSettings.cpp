/*
 * Fills an AssetCloudSettings from the ini file in the data folder. Read first seeds a missing
 * file from the installation's default, then narrows its permissions, and only then parses it, so
 * the password is not read from a file still open to others unless narrowing it failed.
 */
#include "AssetCloudSettings.h"

#include "TSimpleLogger.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

}  // namespace

bool AssetCloudSettings::Read(const QString& dataFolder, const QString& installationDefault) {
  const QString path = dataFolder + "/" + FileName();
  if (!QFileInfo::exists(path) && QFileInfo::exists(installationDefault)) {
    QFile::copy(installationDefault, path);
    QFile::setPermissions(path, kOwnerOnly);
  }
  const QFileInfo info(path);
  if (!info.isFile()) return false;
  // ReadUser and WriteUser describe the current user and may accompany the owner bits, so they are
  // masked out. Mode 0644 leaves ReadGroup and ReadOther and is narrowed; 0600 leaves nothing.
  if ((info.permissions() & ~(kOwnerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser)) != 0) {
    GlobalLog("CLOUD: " + FileName() + " was readable by others; made owner-only");
    QFile::setPermissions(path, kOwnerOnly);
  }
  QSettings file(path, QSettings::IniFormat);
  // A missing account key keeps the member's default; the other keys become empty.
  account = file.value("Cloud/Account", account).toString();
  password = file.value("Cloud/Password").toString();
  server = file.value("Cloud/Server").toString();
  caFile = file.value("Cloud/CAFile").toString();
  return true;
}
