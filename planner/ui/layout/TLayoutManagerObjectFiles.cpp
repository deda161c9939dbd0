// TLayoutManager: choosing the scan files an import or a registration works through.

#include "TLayoutManager.h"

#include "CADObjectFileImport.h"
#include "GlobalSettings.h"
#include "TfrmMainForm.h"

#include <QDir>
#include <QFileDialog>

QStringList TLayoutManager::SelectObjectFiles(const QString& kind) {
  const bool faceScans = kind.compare(QStringLiteral("Face Scan"), Qt::CaseInsensitive) == 0;
  QStringList files;
  if (TfrmMainForm::ScanFileChooser()) {
    files = TfrmMainForm::ScanFileChooser()();
  } else {
    QString start = ReadSettingString("MainSettings", "VL_FOLDER", QString());
    if (start.isEmpty()) start = ReadSettingString("Implant", "ObjectsPath", QDir::homePath() + "/Desktop");
    const QString filter = faceScans ? QObject::tr("Face Scans (*.obj)") : ObjectFileFilter();
    files = QFileDialog::getOpenFileNames(frmmainform, QObject::tr("Select 3D Object"), start, filter);
  }
  if (!files.isEmpty()) WriteSettingString("Implant", "ObjectsPath", files.first());
  return files;
}

void TLayoutManager::SortFaceScansLast(QStringList& files) {
  // A stable pass per entry: every face scan sinks behind the files after it.
  const int n = files.size();
  for (int pass = 0; pass + 1 < n; ++pass)
    for (int j = 0; j + 1 < n; ++j)
      if (files[j].contains(QStringLiteral("-Face-")) && !files[j + 1].contains(QStringLiteral("-Face-"))) files.swapItemsAt(j, j + 1);
}
