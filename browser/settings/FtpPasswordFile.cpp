#include "FtpPasswordFile.h"

#include "CXml.h"
#include "ReplacingFile.h"
#include "TSimpleLogger.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

constexpr int kKeyLength = 16;
constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

bool IsKey(const QByteArray& key) {
  if (key.size() != kKeyLength) return false;
  for (const char c : key) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

QByteArray NewKey() {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  QByteArray key(kKeyLength, '\0');
  QRandomGenerator* random = QRandomGenerator::system();
  for (char& c : key) c = kLetters[random->bounded(52)];
  return key;
}

}  // namespace

QString FtpPasswordPath(const QString& settingsPath) {
  QString path = settingsPath;
  path.chop(3);
  return path + "iti";
}

QByteArray InstallationCredentialKey(const QString& dataFolder) {
  const QString path = dataFolder + ".credentialKey";
  {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
      const QByteArray key = file.read(kKeyLength + 1).trimmed();
      if (IsKey(key)) return key;
      GlobalLog("The credential key file holds no key; a new one is made: " + path);
    }
  }
  const QByteArray key = NewKey();
  ReplacingFile file(path);
  if (!file.Open() || file.Device().write(key) != key.size() || !file.Commit() ||
      !QFile::setPermissions(path, kOwnerOnly)) {
    GlobalLog("The credential key cannot be stored in " + path);
    return QByteArray();
  }
  return key;
}

QString ReadFtpPassword(const QString& passwordPath, const QByteArray& key) {
  if (key.isEmpty() || !QFileInfo::exists(passwordPath)) return QString();
  CXml store;
  if (store.LoadFromFile(passwordPath) != 0) return QString();
  const char* data = nullptr;
  unsigned length = 0;
  if (store.GetBinaryData("VAL::VALUE", data, length, key.constData()) != 0 || !data) return QString();
  QByteArray bytes(data, int(length));
  const int nul = bytes.indexOf('\0');
  if (nul >= 0) bytes.truncate(nul);
  return QString::fromLocal8Bit(bytes);
}

bool WriteFtpPassword(const QString& passwordPath, const QByteArray& key, const QString& password) {
  if (key.isEmpty()) return false;
  const QByteArray bytes = password.toLocal8Bit();
  CXml store;
  store.SetIntData("VAL::LEN", password.size());
  store.SetBinaryData("VAL::VALUE", bytes.constData(), bytes.size(), key.constData());
  // Made owner-only before the new contents arrive: a replaced file keeps its permissions.
  if (QFileInfo::exists(passwordPath)) QFile::setPermissions(passwordPath, kOwnerOnly);
  if (store.SaveToFile(passwordPath) != 1) {
    GlobalLog("The FTP password file cannot be written: " + passwordPath);
    return false;
  }
  return QFile::setPermissions(passwordPath, kOwnerOnly);
}
