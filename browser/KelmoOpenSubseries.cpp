// Opening a series through the sub-series choice, the plain open of the series menu, and the
// preparation of a fusion.  The 3D and plus menus that would carry these entries are not built:
// their slots say so.
#include "KelmoOpen.h"

#include "MessageSink.h"
#include "SubseriesSplit.h"
#include "TLoader.h"
#include "TSeriesTable.h"
#include "TXmlDatabase.h"

#include <QAction>
#include <QFileInfo>
#include <QSettings>

void KelmoOpen::callSubSeriesSlot(const QString& studyKey, const QString& seriesKey) {
  currentStudyUid = studyKey;
  currentSeriesUid = seriesKey;
  subSerPressed();
}

void KelmoOpen::subSerPressed() {
  if (!database_ || currentStudyUid.isEmpty() || currentSeriesUid.isEmpty()) {
    vl::ShowOkMessage(vl::MessageKind::Warning, "KelmoOpen", tr("Please select study and series!"));
    return;
  }
  const QString folder = SeriesFolderPath(currentStudyUid, currentSeriesUid);
  QStringList files;
  database_->ListImageFiles(currentStudyUid, currentSeriesUid, files, folder);
  TLoader* loader = Loader();
  if (!loader || files.isEmpty()) return;
  // Images at repeated positions are split into stacks; with two or more the user picks one.
  std::vector<ImagePosition> positions;
  QString failedPath;
  QString failure;
  if (!ReadImagePositions(files, positions, failedPath, failure)) {
    vl::ShowOkMessage(vl::MessageKind::Warning, "KelmoOpen",
                      tr("Open DCOM file error! - ") + QFileInfo(failedPath).fileName() + " " + failure);
    return;
  }
  const size_t n = positions.size();
  loader->slicePositions.assign(3 * n, 0.0);
  for (size_t i = 0; i < n; ++i) {
    for (size_t c = 0; c < 3; ++c) loader->slicePositions[c * n + i] = positions[i][c];
  }
  QStringList names;
  for (const QString& file : files) names << QFileInfo(file).fileName();
  if (!loader->ChooseSubseries(static_cast<int>(n), folder, names)) return;
  QStringList chosen;
  for (const QString& name : names) chosen << folder + name;
  loader->fileList = chosen;
  // A project path or target folder left from an earlier open must not send this series' plan
  // into another study: the series is a main volume whose projects go to its study.
  loader->projectPath.clear();
  loader->targetFolder = databaseFolder_ + "Storage/" + currentStudyUid + "/Projects/";
  loader->mode = 1;
  loader->Run();
}

void KelmoOpen::openSerPressed() {
  if (browserSettings_ && browserSettings_->value("AlwaysFindSubseries", 0).toInt() == 1) {
    subSerPressed();
    return;
  }
  if (seriesTable) seriesTable->OpenCurrentSeries();
}

void KelmoOpen::addFusionPressed() {
  const int fusionMode = browserSettings_ ? browserSettings_->value("Fusion/Mode", 1).toInt() : 1;
  TLoader* loader = Loader();
  if (!loader) return;
  if (fusionMode == 1) {
    // Compare: the next series opened is the first of the two fusion volumes.
    loader->mode = 2;
    return;
  }
  loader->mode = 1;
  loader->fileList.clear();
  if (seriesTable) seriesTable->FillFromDatabase(currentStudyUid);
}

void KelmoOpen::threeDMenuPressed(QAction*) { NotAvailableYet("threeDMenuPressed", tr("The 3D menu")); }
void KelmoOpen::plusMenuPressed(QAction*) { NotAvailableYet("plusMenuPressed", tr("The plus menu")); }
