#include "UserFile.h"

#include "CXml.h"
#include "FileSystem.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPasswordDigestor>
#include <QRandomGenerator>

#include <array>
#include <cctype>
#include <cstdint>
#include <optional>

namespace vl::login {
namespace {

constexpr const char* kKdfName = "PBKDF2-HMAC-SHA256";
constexpr int kSaltBytes = 16;
constexpr int kDigestBytes = 32;
// A stored count above this is taken as damage rather than spent at every start.
constexpr int kMaxIterations = 10000000;

struct StoredUser {
  QByteArray nameDigest;
  QByteArray passwordDigest;
  QByteArray salt;
  int iterations = 0;
};

QByteArray Derive(const QByteArray& secret, const QByteArray& salt, int iterations) {
  return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, secret, salt, iterations, kDigestBytes);
}

// The name alone, and the name (length-prefixed, so no split of one text into two collides with
// another) followed by the password.
QByteArray NameSecret(const QString& userName) { return "user:" + userName.toUtf8(); }
QByteArray PasswordSecret(const QString& userName, const QString& password) {
  const QByteArray name = userName.toUtf8();
  return "pass:" + QByteArray::number(name.size()) + ':' + name + password.toUtf8();
}

// Equal length and bytes, in a time that does not depend on where they differ.
bool ConstantTimeEqual(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (int i = 0; i < a.size(); ++i) {
    difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  }
  return difference == 0;
}

std::optional<QByteArray> ReadHex(const CXml& store, const char* key, int bytes) {
  QString text;
  if (store.GetStringData(QString::fromLatin1(key), text) != 0) return std::nullopt;
  const QByteArray hex = text.toLatin1();
  if (hex.size() != 2 * bytes) return std::nullopt;
  for (const char c : hex) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
  }
  return QByteArray::fromHex(hex);
}

std::optional<StoredUser> ReadStoredUser(const QString& path) {
  if (!QFileInfo(path).isFile()) return std::nullopt;
  CXml store;
  if (store.LoadFromFile(path) != 0) return std::nullopt;
  QString kdf;
  if (store.GetStringData("KDF::NAME", kdf) != 0 || kdf != QLatin1String(kKdfName)) return std::nullopt;
  StoredUser user;
  if (store.GetIntData("KDF::ITERATIONS", user.iterations) != 0 || user.iterations < 1 ||
      user.iterations > kMaxIterations) {
    return std::nullopt;
  }
  const auto salt = ReadHex(store, "KDF::SALT", kSaltBytes);
  const auto name = ReadHex(store, "USERNAME::VALUE", kDigestBytes);
  const auto password = ReadHex(store, "PASSWORD::VALUE", kDigestBytes);
  if (!salt || !name || !password) return std::nullopt;
  user.salt = *salt;
  user.nameDigest = *name;
  user.passwordDigest = *password;
  return user;
}

}  // namespace

QString UserFilePath(const QString& dataFolder) { return dataFolder + ".userData/.userFile.dat"; }

bool StoreUser(const QString& path, const QString& userName, const QString& password, QString* error) {
  const auto fail = [error](const QString& text) {
    if (error) *error = text;
    return false;
  };
  const QString folder = QFileInfo(path).absolutePath();
  if (!CreatePrivateFolder(folder)) return fail(QString("The folder %1 cannot be created.").arg(folder));

  std::array<quint32, kSaltBytes / 4> words{};
  QRandomGenerator::system()->fillRange(words.data(), static_cast<qsizetype>(words.size()));
  const QByteArray salt(reinterpret_cast<const char*>(words.data()), kSaltBytes);

  CXml store;
  store.SetIntData("USERNAME::LEN", userName.size());
  store.SetStringData("USERNAME::VALUE",
                      QString::fromLatin1(Derive(NameSecret(userName), salt, kUserFileIterations).toHex()));
  store.SetStringData(
      "PASSWORD::VALUE",
      QString::fromLatin1(Derive(PasswordSecret(userName, password), salt, kUserFileIterations).toHex()));
  store.SetStringData("KDF::NAME", QString::fromLatin1(kKdfName));
  store.SetIntData("KDF::ITERATIONS", kUserFileIterations);
  store.SetStringData("KDF::SALT", QString::fromLatin1(salt.toHex()));
  if (store.SaveToFile(path) != 1) return fail(QString("The user file %1 cannot be written.").arg(path));
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  return true;
}

UserCheck CheckUser(const QString& path, const QString& userName, const QString& password) {
  const std::optional<StoredUser> stored = ReadStoredUser(path);
  if (!stored) return UserCheck::Unreadable;
  // Both digests are always derived and compared, so the time tells nothing about which differed.
  const bool nameEqual =
      ConstantTimeEqual(Derive(NameSecret(userName), stored->salt, stored->iterations), stored->nameDigest);
  const bool passwordEqual = ConstantTimeEqual(
      Derive(PasswordSecret(userName, password), stored->salt, stored->iterations), stored->passwordDigest);
  return (nameEqual & passwordEqual) ? UserCheck::Accepted : UserCheck::Refused;
}

bool IsReadableUserFile(const QString& path) { return ReadStoredUser(path).has_value(); }

}  // namespace vl::login
