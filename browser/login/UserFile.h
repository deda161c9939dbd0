#pragma once
// The start-up login's user file, "<data folder>.userData/.userFile.dat": one user per data
// folder, kept as a tagged property store (CXml).
//
// Neither text is kept in a form that gives it back.  The file holds a random 16-byte salt, the
// iteration count and two salted PBKDF2-HMAC-SHA256 digests: USERNAME::VALUE of the user name and
// PASSWORD::VALUE of the user name and password together, so a copied file only allows guessing
// at the speed of the derivation.  A check derives the digests of the typed texts with the
// stored salt and count and compares them in constant time.  The texts are compared exactly:
// whole text, case-sensitive, nothing trimmed; empty texts are valid.
//
// Layout (groups in this order):
//   USERNAME::LEN    number of characters of the user name (for the record; never checked)
//   USERNAME::VALUE  hex digest of the user name
//   PASSWORD::VALUE  hex digest of the user name and password
//   KDF::NAME        "PBKDF2-HMAC-SHA256"
//   KDF::ITERATIONS  iteration count
//   KDF::SALT        hex salt

#include <QString>

namespace vl::login {

// "<dataFolder>.userData/.userFile.dat" (dataFolder ends in "/").
QString UserFilePath(const QString& dataFolder);

// Iterations of a newly stored user.
constexpr int kUserFileIterations = 100000;

// Writes a new user file (its folder is created owner-only; the file is owner-only).  False with
// `error` set when the folder cannot be made or the file cannot be written.
bool StoreUser(const QString& path, const QString& userName, const QString& password, QString* error = nullptr);

enum class UserCheck {
  Accepted,    // both texts equal the stored ones
  Refused,     // a text differs
  Unreadable,  // the file is missing, truncated, damaged or of an unknown kind
};

// Checks the texts against the file.
UserCheck CheckUser(const QString& path, const QString& userName, const QString& password);

// Whether the file reads as a user file (without checking any text).
bool IsReadableUserFile(const QString& path);

}  // namespace vl::login
