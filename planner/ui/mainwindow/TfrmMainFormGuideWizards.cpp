// TfrmMainForm: the entries of the surgical-guide and tray wizards (the finish panel's "Create
// Surgical Guide" and "Create Tray", the Scan Actions menu): a scan is needed, an earlier guide
// or tray is either edited or kept aside under its "(finished)" name, and the wizard opens on
// its block-out step (27), or on the step that edits the existing result.
#include "TfrmMainForm.h"

#include "ChooserDialog.h"
#include "ErrorReporting.h"
#include "MessageSink.h"
#include "PlanScans.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TObject3D.h"
#include "TObjectType.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// The planning item of that name that is not deleted; null when none.
TObject3D* LiveItem(TItem3DCollection* items, const QString& name) {
  if (!items) return nullptr;
  for (int i = 0; i < items->GetCount(); ++i) {
    TObject3D* item = items->GetItem(i);
    if (item && !item->IsDeleted() && item->GetName() == name) return item;
  }
  return nullptr;
}

void Rename(TItem3DCollection* items, const QString& from, const QString& to) {
  if (TObject3D* item = LiveItem(items, from)) item->SetName(to);
}

// The name an earlier result keeps beside a new one: "<name> (finished)", numbered from 2 on
// ("<name> (finished) 2") once that is taken, so that every kept tray can be told apart in the
// object list.  The tray and its block-out get the same number: the first that neither has yet.
QString FinishedSuffix(TItem3DCollection* items, const QStringList& names) {
  for (int n = 1;; ++n) {
    const QString suffix = n == 1 ? QStringLiteral(" (finished)") : QStringLiteral(" (finished) %1").arg(n);
    bool taken = false;
    for (const QString& name : names) taken = taken || LiveItem(items, name + suffix);
    if (!taken) return suffix;
  }
}

}  // namespace

void TfrmMainForm::showUndercutWizard() {
  TItem3DCollection* items = tItem3DCollection.get();
  if (vl::scans::CountScans(items) == 0) {
    CatchException(tr("Please import some scan data."));
    return;
  }
  if (!tLayoutManager) return;
  tLayoutManager->undercutReturnLayoutType = tLayoutManager->GetLayoutType();
  tLayoutManager->trayMode = false;
  const QString guideName = QStringLiteral("Surgical Guide");
  const QString undercutName = QStringLiteral("Undercut");
  if (LiveItem(items, guideName) && (LiveItem(items, undercutName) || GetUndercutItemMesh())) {
    const QString icon = QCoreApplication::applicationDirPath() + "/../Resources-VL/surgical-guide.png";
    std::vector<ChooserEntry> entries;
    entries.push_back({tr("Create new Guide"), icon, 0, [this, items, guideName, undercutName] {
                         Rename(items, undercutName, undercutName + QStringLiteral(" (finished)"));
                         Rename(items, guideName, guideName + QStringLiteral(" (finished)"));
                         SetUndercutItem(nullptr);
                         if (tLayoutManager) tLayoutManager->SetLayoutType(_WIZARD_CREATE_UNDERCUT);
                       }});
    entries.push_back({tr("Edit existing Guide"), icon, 1, [this] {
                         if (tLayoutManager) tLayoutManager->SetLayoutType(_WIZARD_CREATE_GUIDE);
                       }});
    ShowChooserDialog(this, tr("Surgical Guide already exists"), std::move(entries));
    return;
  }
  if (!CheckScanSource()) return;
  DeleteObjectsByName(undercutName, -1);
  DeleteObjectsByName(guideName, -1);
  // A new guide starts with no block-out of its own.
  SetUndercutItem(nullptr);
  tLayoutManager->SetLayoutType(_WIZARD_CREATE_UNDERCUT);
}

void TfrmMainForm::showTrayCreationWizard() {
  TItem3DCollection* items = tItem3DCollection.get();
  if (vl::scans::CountScans(items) == 0) {
    CatchException(tr("Please import some scan data."));
    return;
  }
  vl::ShowOkMessage(vl::MessageKind::Information, tr("Information"),
                    tr("This is a preliminary version of the Tray Module which does not meet regulatory approvals "
                       "for medical devices and shall be used for testing purposes only. It is strictly forbidden "
                       "to use derived data for clinical decisions or the treatment of patients."));
  if (!tLayoutManager) return;
  traySourceObject = nullptr;
  tLayoutManager->undercutReturnLayoutType = tLayoutManager->GetLayoutType();
  const QString trayName = QStringLiteral("Tray");
  const QString undercutName = QStringLiteral("Tray Undercut");
  if (LiveItem(items, trayName) && (LiveItem(items, undercutName) || GetUndercutItemMesh())) {
    const QString icon = QCoreApplication::applicationDirPath() + "/../Resources-VL/surgical-guide.png";
    std::vector<ChooserEntry> entries;
    entries.push_back({tr("Create new Tray"), icon, 0, [this, items, trayName, undercutName] {
                         const QString suffix = FinishedSuffix(items, {trayName, undercutName});
                         Rename(items, undercutName, undercutName + suffix);
                         Rename(items, trayName, trayName + suffix);
                         SetUndercutItem(nullptr);
                         if (!tLayoutManager) return;
                         tLayoutManager->trayMode = true;
                         tLayoutManager->SetLayoutType(_WIZARD_CREATE_UNDERCUT);
                       }});
    entries.push_back({tr("Edit existing Tray"), icon, 1, [this] {
                         if (!tLayoutManager) return;
                         tLayoutManager->trayMode = true;
                         tLayoutManager->SetLayoutType(_WIZARD_CREATE_TRAY);
                       }});
    // Closing the chooser is the cancel: nothing changes.
    ShowChooserDialog(this, tr("Tray already exists."), std::move(entries));
    return;
  }
  if (!CheckScanSource()) return;
  DeleteObjectsByName(undercutName, -1);
  DeleteObjectsByName(trayName, -1);
  SetUndercutItem(nullptr);
  tLayoutManager->trayMode = true;
  tLayoutManager->SetLayoutType(_WIZARD_CREATE_UNDERCUT);
}
