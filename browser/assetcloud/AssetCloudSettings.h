#pragma once
// Where the browser finds the shared asset account: "assetcloud.ini" in the per-user data folder
// (Cloud/Account, Cloud/Password, Cloud/Server, Cloud/CAFile), readable by its owner only.  A missing file is
// made from the installation's default beside the program ("../Resources/userdata/assetcloud.ini")
// when there is one; a file others may read is made owner-only first.  The password is never
// logged or shown.

#include <QString>

struct AssetCloudSettings {
  QString account = QStringLiteral("vl-assets");
  QString password;
  QString server;  // the REST base address, https:// only, ending in "/api/"
  // A PEM file of the certificate authorities the server's certificate must come from; empty:
  // the system's.
  QString caFile;

  // Reads the data folder's file (made from `installationDefault` when missing); false when no
  // file is there.
  bool Read(const QString& dataFolder, const QString& installationDefault);
  // True when a login can be tried: a password and a server address.
  bool Usable() const { return !password.isEmpty() && !server.isEmpty(); }
  static QString FileName() { return QStringLiteral("assetcloud.ini"); }
};
