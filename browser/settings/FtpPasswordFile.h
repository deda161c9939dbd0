#pragma once
// The FTP password file beside KelmoOpen.ini ("KelmoOpen.iti"): a tagged property store with the
// password's length in characters under "VAL::LEN" and its 8-bit bytes, scrambled, under
// "VAL::VALUE".
//
// The scrambler is no cipher: its key is what keeps the password from anyone who reads the file.
// A key built into the program would be the same in every installation, so each installation
// makes its own: 16 random ASCII letters in an owner-only file of the data folder
// (".credentialKey"), made on first use.  The password file itself is owner-only as well.  The
// password is never logged.

#include <QByteArray>
#include <QString>

// The password file that belongs to a settings store: its path with the last three characters
// replaced by "iti" ("KelmoOpen.ini" -> "KelmoOpen.iti").
QString FtpPasswordPath(const QString& settingsPath);

// The installation's credential key from "<dataFolder>.credentialKey" (the folder ends in "/"),
// made and stored owner-only (0600) when the file is missing or does not hold 16 ASCII letters.
// Empty when no key can be read or stored: nothing is then scrambled with a guessable key.
QByteArray InstallationCredentialKey(const QString& dataFolder);

// The stored password: the unscrambled bytes up to the first zero byte, decoded from the 8-bit
// code page.  Empty when the file, the value or the key is missing.
QString ReadFtpPassword(const QString& passwordPath, const QByteArray& key);
// Replaces the file by one holding the password; the file is owner-only (0600) afterwards, also
// when an older one was readable by others.  False when there is no key or the file cannot be
// written (the old file then stays).
bool WriteFtpPassword(const QString& passwordPath, const QByteArray& key, const QString& password);
