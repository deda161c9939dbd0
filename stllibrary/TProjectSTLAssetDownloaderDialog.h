#pragma once
// The check of a project's STL libraries before the project opens: the libraries its implants
// need that are not downloaded are offered for download.
//
// So far the needed libraries are the values of the "STLLibrary" keys of the project's ".stlinfo"
// store that have no folder in the local library ("stldb"); the download itself is not built yet.

#include <QDialog>
#include <QString>
#include <QStringList>

namespace zqp {
class Client;
}

class TProjectSTLAssetDownloaderDialog : public QDialog {
  Q_OBJECT
 public:
  TProjectSTLAssetDownloaderDialog(zqp::Client* client, QWidget* parent);
  // 2: the file does not load, or the user declined; 1: libraries were missing and the dialog did
  // not end accepted; 0 otherwise.
  int EnsureProjectStlLibraries(const QString& stlInfoPath);
  // The libraries of the store that the local library lacks.
  static QStringList MissingLibraries(const QString& stlInfoPath, const QString& stlFolder, bool* loaded);

 private:
  zqp::Client* client_;
};
