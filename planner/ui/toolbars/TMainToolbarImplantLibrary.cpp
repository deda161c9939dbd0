// TMainToolbar: the access to the implant STL library: the "STL Library..." entry, the library
// run for one implant and the plain working copy of a catalogue implant's STL file.
#include "TMainToolbar.h"

#include "ErrorReporting.h"
#include "GlobalSettings.h"
#include "ImplantLibraryRun.h"
#include "TImplant.h"
#include "TImplantParameters.h"
#include "TLayoutManager.h"
#include "TSTLWidget.h"
#include "TfrmMainForm.h"

#include <QFileInfo>

namespace {

const char kImplantGroup[] = "Implant";
const char kLastImplantKey[] = "LastImplantSelected";
const char kLastAbutmentKey[] = "LastAbutmentSelected";
const char kLastScanAbutmentKey[] = "LastScanAbutmentSelected";

void Remember(const QString& key, const QString& value) {
  WriteSettingString(kImplantGroup, key, value);
}

}  // namespace

TSTLWidget* TMainToolbar::STLWidget() {
  // A child of the toolbar, so it goes before the toolbar's other children; it places itself
  // by the planner window, the toolbar's window.
  if (!stlWidget) stlWidget = std::make_unique<TSTLWidget>(this, startFlags_);
  return stlWidget.get();
}

void TMainToolbar::stlLibrarySelected() {
  TImplantParameters record;
  record.implantName = ReadSettingString(kImplantGroup, kLastImplantKey, QString());
  record.abutmentSize = ReadSettingString(kImplantGroup, kLastAbutmentKey, QString());
  RunImplantLibrary(STLWidget(), record);
  if (!record.implantFile.isEmpty()) {
    Remember(kLastImplantKey, record.implantFile);
    if (!record.abutmentFile.isEmpty()) Remember(kLastAbutmentKey, record.abutmentFile);
  }
  // The names win over the file names.
  if (!record.implantName.isEmpty()) {
    Remember(kLastImplantKey, record.implantName);
    if (!record.abutmentSize.isEmpty()) Remember(kLastAbutmentKey, record.abutmentSize);
  }
}

bool TMainToolbar::OpenImplantLibraryForImplant(TImplantParameters* record) {
  if (!record) return false;
  const bool applied = RunImplantLibrary(STLWidget(), *record);
  if (record->implantFile.isEmpty()) return applied;
  Remember(kLastImplantKey, record->implantFile);
  if (!record->abutmentFile.isEmpty()) Remember(kLastAbutmentKey, record->abutmentFile);
  return applied;
}

bool TMainToolbar::ChooseImplantFromLibrary(TImplantParameters* record, bool* applied) {
  if (applied) *applied = false;
  if (!record) return false;
  const bool ok = OpenImplantLibraryForImplant(record);
  if (applied) *applied = ok;
  if (!ok || record->implantName.isEmpty()) return false;
  // The names replace the file names the run stored.
  Remember(kLastImplantKey, record->implantName);
  if (!record->abutmentSize.isEmpty()) Remember(kLastAbutmentKey, record->abutmentSize);
  const QString scan = record->scanAbutment.isEmpty() ? record->scanAbutmentFile : record->scanAbutment;
  if (!scan.isEmpty()) Remember(kLastScanAbutmentKey, scan);
  return true;
}

void TMainToolbar::RestoreImplantSTLCopy(const QString& path, QString* plainCopyPath, TObject3D* object) {
  const QString file = QFileInfo(path).fileName();
  const QString plain = TSTLWidget::DecryptedFolder() + file + QStringLiteral("dec");
  if (plainCopyPath) *plainCopyPath = plain;

  const auto* implant = dynamic_cast<const TImplant*>(object);
  // The maker's name is one folder of the library, taken as it stands (never re-encoded);
  // one that would lead out of it is refused.
  const QString maker = implant ? implant->GetManufacturerName() : QString();
  const bool usable = TSTLWidget::IsUsableFolderName(maker) && TSTLWidget::IsUsableFolderName(file);
  if (!usable) {
    QFile::remove(plain);  // never load an older copy in its place
    CatchException(QStringLiteral("encryptedPath error: the implant maker or file name is not usable in a library "
                                  "path: \"%1\", \"%2\"")
                       .arg(maker, file));
  } else {
    const QString stored = TSTLWidget::LibraryRootFolder() + QStringLiteral("/stldb/") + maker +
                           QStringLiteral("/implant/") + file;
    if (QFileInfo(stored).isFile()) {
      TSTLWidget::RestorePlainCopy(stored, plain);
    } else {
      QFile::remove(plain);
      CatchException(QStringLiteral("encryptedPath error:") + stored);
    }
  }
  if (!QFileInfo::exists(plain)) CatchException(QStringLiteral("decryptedPath error:") + plain);
}
