#pragma once
// The STL library update after a login to the asset service: the dialog that downloads updated
// libraries, and the check that compares the local library ("stldb" in the data folder) with the
// libraries the service offers.
//
// So far the service's list is the asset cache's: the library names in "<asset cache>/stl.list"
// (one "name version" a line), against "stldb/<name>/version.txt".  The download itself is not
// built yet: a newer library is offered and the answer logged.

#include <QDialog>
#include <QStringList>

namespace zqp {
class Client;
}

class TGlobalSTLAssetUpdaterDialog : public QDialog {
  Q_OBJECT
 public:
  TGlobalSTLAssetUpdaterDialog(zqp::Client* client, QWidget* parent);
  zqp::Client* Client() const { return client_; }

 private:
  zqp::Client* client_;
};

// The names of the libraries the service offers newer than the local copies (`stlFolder` is the
// local library; `listFile` the service's list).
QStringList OutdatedStlLibraries(const QString& stlFolder, const QString& listFile);

// Asks "Updated STL Libraries are available on the server. Do you want to update them now?" when
// the service offers newer libraries.
void CheckStlLibraryUpdates(TGlobalSTLAssetUpdaterDialog& dialog);
