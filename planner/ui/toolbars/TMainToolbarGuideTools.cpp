// TMainToolbar: handing the guide-tool library to the implants, and the library's archive
// exchange ("Export Guide Tools..." and "Import Guide Tools..." of the Tools menu).

#include "TMainToolbar.h"

#include "GlobalSettings.h"
#include "GuideToolApply.h"
#include "GuideToolArchive.h"
#include "MessageSink.h"
#include "TImplantToolBox.h"
#include "TSimpleLogger.h"
#include "TTabContent.h"
#include "TTutorialArchive.h"
#include "TfrmMainForm.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

namespace {

// Packing or unpacking four small files; a run this long has hung.
constexpr int kArchiverTimeoutMs = 2 * 60 * 1000;

vl::guidetools::ArchiverRun PlannerArchiver() {
  return [](const QStringList& arguments, const QString& workingFolder, QString* why) {
    return TTutorialArchive::RunArchiver(arguments, workingFolder, kArchiverTimeoutMs, why);
  };
}

QString ArchiveFolder() {
  return ReadSettingString(QString(), "ExportModelToolsDir", QDir::homePath() + "/Desktop/");
}

// Asks for the archive (through the test seam when one is installed); empty when cancelled.
QString AskArchive(bool save) {
  const QString start = ArchiveFolder();
  if (TMainToolbar::GuideToolArchiveChooser()) return TMainToolbar::GuideToolArchiveChooser()(save, start);
  return save ? QFileDialog::getSaveFileName(nullptr, "Please select filename", start, "*.zip")
              : QFileDialog::getOpenFileName(nullptr, "Please select filename", start, "*.zip");
}

struct BusyCursor {
  BusyCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

TMainToolbar::GuideToolArchiveAsk& TMainToolbar::GuideToolArchiveChooser() {
  static GuideToolArchiveAsk chooser;
  return chooser;
}

vl::guidetools::Libraries TMainToolbar::GuideToolLibraries() {
  vl::guidetools::Libraries libraries;
  libraries.implantSleeves = ImplantSleeveLibrary();
  libraries.pinSleeves = PinSleeveLibrary();
  libraries.implantModels = ImplantModelLibrary();
  libraries.pinModels = PinModelLibrary();
  return libraries;
}

void TMainToolbar::updateSleevesGuidesModels() {
  TfrmMainForm* window = frmmainform;
  if (!window) return;
  vl::guidetools::UpdateSleevesGuidesModels(window->GetItem3DCollection(), GuideToolLibraries());
  // The open tool tables show the new values; the sleeve table without applying its rows again.
  if (TImplantToolBox* box = window->implantToolBox.data()) {
    if (TTabContent* sleeves = box->Table(TImplantToolBox::kSleeves)) sleeves->FillTable(false);
    if (TTabContent* guides = box->Table(TImplantToolBox::kGuides)) guides->FillTable(true);
    if (TTabContent* models = box->Table(TImplantToolBox::kModels)) models->FillTable(true);
  }
}

void TMainToolbar::exportModelTools() {
  // Edits still pending in the library objects go into the files first.
  bool empty = true;
  for (QSettings* library : {PinSleeveLibrary(), PinModelLibrary(), ImplantSleeveLibrary(), ImplantModelLibrary()}) {
    library->sync();
    empty = empty && library->allKeys().isEmpty();
  }
  // An archive of four empty files would move nothing to the other workstation.
  if (empty) {
    GlobalLog("Guide tools export: the library holds no guide tools");
    vl::ShowOkMessage(vl::MessageKind::Information, tr("Information"), tr("There are no guide tools to export."));
    return;
  }
  QString archive = AskArchive(true);
  if (archive.isEmpty()) return;
  archive = vl::guidetools::ArchivePath(QFileInfo(archive).absoluteFilePath());
  WriteSettingString(QString(), "ExportModelToolsDir", QFileInfo(archive).absolutePath());
  QString why;
  bool ok = false;
  {
    BusyCursor busy;
    ok = vl::guidetools::ExportArchive(DataFolder(), archive, PlannerArchiver(), &why);
  }
  if (!ok) {
    GlobalLog("Guide tools export failed: " + why);
    vl::ShowOkMessage(vl::MessageKind::Warning, tr("Warning!"),
                      tr("The guide tools could not be exported:\n%1").arg(why));
    return;
  }
  GlobalLog("Guide tools exported to " + archive);
  vl::ShowOkMessage(vl::MessageKind::Information, tr("Information"), tr("Export Finished!"));
}

void TMainToolbar::importModelTools() {
  if (vl::AskOkCancel(vl::MessageKind::Information, tr("Warning!"), tr("This will overwrite the current Guide Tools!"),
                      QMessageBox::Cancel) != QMessageBox::Ok)
    return;
  const QString archive = AskArchive(false);
  if (archive.isEmpty()) return;
  WriteSettingString(QString(), "ExportModelToolsDir", QFileInfo(archive).absolutePath());
  // Edits still pending are written before the files are replaced, so the re-read below does
  // not write them over the imported ones.
  for (QSettings* library : {PinSleeveLibrary(), PinModelLibrary(), ImplantSleeveLibrary(), ImplantModelLibrary()})
    library->sync();
  QString why;
  QStringList replaced;
  bool ok = false;
  {
    BusyCursor busy;
    ok = vl::guidetools::ImportArchive(DataFolder(), archive, PlannerArchiver(), &replaced, &why);
  }
  if (!ok) {
    GlobalLog("Guide tools import failed: " + why);
    vl::ShowOkMessage(vl::MessageKind::Warning, tr("Warning!"),
                      tr("The guide tools could not be imported:\n%1").arg(why));
    return;
  }
  GlobalLog("Guide tools imported from " + archive + ": " + replaced.join(", "));
  for (QSettings* library : {PinSleeveLibrary(), PinModelLibrary(), ImplantSleeveLibrary(), ImplantModelLibrary()})
    library->sync();
  LoadPinSleeveList();
  LoadPinModelList();
  LoadImplantSleeveList();
  LoadImplantModelList();
  vl::ShowOkMessage(vl::MessageKind::Information, tr("Information"), tr("Import Finished!"));
}
