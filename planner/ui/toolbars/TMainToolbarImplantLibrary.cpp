// TMainToolbar: the access to the implant STL library: the "STL Library..." entry, the library
// run for one implant and the plain working copy of a catalogue implant's STL file.
#include "TMainToolbar.h"

#include "ErrorReporting.h"
#include "GlobalSettings.h"
#include "TImplant.h"
#include "TImplantLibraryDialog.h"
#include "TImplantSTLSelection.h"
#include "TLayoutManager.h"
#include "TSTLWidget.h"
#include "TfrmMainForm.h"

#include <QFileInfo>

namespace {

const char kImplantGroup[] = "Implant";
const char kLastImplantKey[] = "LastImplantSelected";
const char kLastAbutmentKey[] = "LastAbutmentSelected";
const char kLastScanAbutmentKey[] = "LastScanAbutmentSelected";

// The record becomes the dialog's answer, parts left out included (an implant chosen without
// abutment has none).  Cancelled (neither a name nor a file): the implant's name, file and
// model come back empty, so that no caller takes the preset for a choice.
//
// The library dialog opens over the window as it is: the implant, its views and its panels stay
// in sight while the user picks its size.
void RunLibrary(TImplantSTLSelection* record) {
  const TImplantSTLSelection answer = ::OpenImplantLibraryForImplant(frmmainform, *record);
  if (answer.implantEntry.isEmpty() && answer.implantFile.isEmpty()) {
    record->implantEntry.clear();
    record->implantFile.clear();
    record->model.clear();
    return;
  }
  *record = answer;
}

void Remember(const QString& key, const QString& value) {
  WriteSettingString(kImplantGroup, key, value);
}

}  // namespace

TSTLWidget* TMainToolbar::STLWidget() {
  // A child of the toolbar, so it goes before the toolbar's other children.
  if (!stlWidget) stlWidget = std::make_unique<TSTLWidget>(this);
  return stlWidget.get();
}

void TMainToolbar::stlLibrarySelected() {
  TImplantSTLSelection record;
  record.implantEntry = ReadSettingString(kImplantGroup, kLastImplantKey, QString());
  record.abutmentEntry = ReadSettingString(kImplantGroup, kLastAbutmentKey, QString());
  STLWidget();
  RunLibrary(&record);
  if (!record.implantFile.isEmpty()) {
    Remember(kLastImplantKey, record.implantFile);
    if (!record.abutmentFile.isEmpty()) Remember(kLastAbutmentKey, record.abutmentFile);
  }
  // The names win over the file names.
  if (!record.implantEntry.isEmpty()) {
    Remember(kLastImplantKey, record.implantEntry);
    if (!record.abutmentEntry.isEmpty()) Remember(kLastAbutmentKey, record.abutmentEntry);
  }
}

void TMainToolbar::OpenImplantLibraryForImplant(TImplantSTLSelection* record) {
  if (!record) return;
  STLWidget();
  RunLibrary(record);
  if (record->implantFile.isEmpty()) return;
  Remember(kLastImplantKey, record->implantFile);
  if (!record->abutmentFile.isEmpty()) Remember(kLastAbutmentKey, record->abutmentFile);
}

bool TMainToolbar::ChooseImplantFromLibrary(TImplantSTLSelection* record) {
  if (!record) return false;
  OpenImplantLibraryForImplant(record);
  if (record->IsEmpty()) return false;
  // The names replace the file names the run stored.
  Remember(kLastImplantKey, record->implantEntry);
  if (!record->abutmentEntry.isEmpty()) Remember(kLastAbutmentKey, record->abutmentEntry);
  const QString scan = record->scanAbutmentEntry.isEmpty() ? record->scanAbutmentFile : record->scanAbutmentEntry;
  if (!scan.isEmpty()) Remember(kLastScanAbutmentKey, scan);
  return true;
}

void TMainToolbar::RestoreImplantSTLCopy(const QString& path, QString* plainCopyPath, TObject3D* object) {
  const QString file = QFileInfo(path).fileName();
  STLWidget();
  const QString plain = TSTLWidget::GetPlainCopyFolder() + file + QStringLiteral("dec");
  if (plainCopyPath) *plainCopyPath = plain;

  const auto* implant = dynamic_cast<const TImplant*>(object);
  // The maker's name is one folder of the database, taken as it stands (never re-encoded);
  // one that would lead out of it is refused.
  const QString maker = implant ? implant->GetManufacturerName() : QString();
  const bool usable = TSTLWidget::IsUsableFolderName(maker) && TSTLWidget::IsUsableFolderName(file);
  if (!usable) {
    QFile::remove(plain);  // never load an older copy in its place
    CatchException(QStringLiteral("encryptedPath error: the implant maker or file name is not usable in a library "
                                  "path: \"%1\", \"%2\"")
                       .arg(maker, file));
  } else {
    const QString stored = TSTLWidget::GetDataFolder() + QStringLiteral("/stldb/") + maker +
                           QStringLiteral("/implant/") + file;
    if (QFileInfo(stored).isFile()) {
      TSTLWidget::DecryptFile(stored, plain);
    } else {
      QFile::remove(plain);
      CatchException(QStringLiteral("encryptedPath error:") + stored);
    }
  }
  if (!QFileInfo::exists(plain)) CatchException(QStringLiteral("decryptedPath error:") + plain);
}
