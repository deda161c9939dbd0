// Opening a series through the sub-series choice, the plain open of the series menu, the
// preparation of a fusion, and the 3D and plus menus that offer them (on the browser toolbar's 3D
// and Fusion buttons).
#include "KelmoOpen.h"

#include "MessageSink.h"
#include "SubseriesSplit.h"
#include "TLoader.h"
#include "TSeriesTable.h"
#include "TXmlDatabase.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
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

void KelmoOpen::FillThreeDMenu(QMenu* menu) {
  if (!menu) return;
  const struct {
    const char* text;
    const char* key;
  } entries[] = {{QT_TR_NOOP("3D Reconstruction"), "threeD_reconstruction"},
                 {QT_TR_NOOP("Choose a Sub-series"), "threeD_reconstruction_with_subs"},
                 {QT_TR_NOOP("Always Use Sub-series"), "always_use_subseries"}};
  for (const auto& e : entries) {
    QAction* action = menu->addAction(tr(e.text));
    action->setData(QString::fromLatin1(e.key));
  }
  alwaysSubseriesAction = menu->actions().constLast();
  alwaysSubseriesAction->setCheckable(true);
  alwaysSubseriesAction->setChecked(browserSettings_ && browserSettings_->value("AlwaysFindSubseries", 0).toInt() == 1);
  connect(menu, &QMenu::triggered, this, &KelmoOpen::threeDMenuPressed);
}

void KelmoOpen::FillPlusMenu(QMenu* menu) {
  if (!menu) return;
  QAction* add = menu->addAction(tr("Add Fusion"));
  add->setData(QStringLiteral("add_fusion"));
  connect(add, &QAction::triggered, this, &KelmoOpen::addFusionPressed);
  menu->addSeparator();
  const int mode = browserSettings_ ? browserSettings_->value("Fusion/Mode", 1).toInt() : 1;
  mergeImagesAction = menu->addAction(tr("Merge Images Into One"));
  mergeImagesAction->setData(QStringLiteral("merge_images_into_one"));
  compareImagesAction = menu->addAction(tr("Compare Two Images"));
  compareImagesAction->setData(QStringLiteral("compare_two_images"));
  for (QAction* choice : {mergeImagesAction, compareImagesAction}) choice->setCheckable(true);
  mergeImagesAction->setChecked(mode == 0);
  compareImagesAction->setChecked(mode == 1);
  connect(menu, &QMenu::triggered, this, &KelmoOpen::plusMenuPressed);
}

void KelmoOpen::threeDMenuPressed(QAction* action) {
  if (!action) return;
  const QString key = action->data().toString();
  if (key == "threeD_reconstruction") {
    if (seriesTable) seriesTable->OpenCurrentSeries();
  } else if (key == "threeD_reconstruction_with_subs") {
    subSerPressed();
  }
  // Choosing either open entry clears the switch, so its check mark goes too.
  const bool always = key == "always_use_subseries" && action->isChecked();
  if (browserSettings_) browserSettings_->setValue("AlwaysFindSubseries", always ? 1 : 0);
  if (alwaysSubseriesAction && alwaysSubseriesAction != action) alwaysSubseriesAction->setChecked(always);
}

void KelmoOpen::plusMenuPressed(QAction* action) {
  if (!action || !action->isChecked()) return;
  const QString key = action->data().toString();
  if (key == "merge_images_into_one") {
    if (browserSettings_) browserSettings_->setValue("Fusion/Mode", 0);
    if (compareImagesAction) compareImagesAction->setChecked(false);
  } else if (key == "compare_two_images") {
    if (browserSettings_) browserSettings_->setValue("Fusion/Mode", 1);
    if (mergeImagesAction) mergeImagesAction->setChecked(false);
  }
}
