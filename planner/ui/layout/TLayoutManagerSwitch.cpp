// TLayoutManager: the layout switch itself (SetLayoutType) and its short entries.  The switch
// leaves the old layout (TLayoutManagerSwitchLeave.cpp), sets up the new one
// (TLayoutManagerSwitchEnter.cpp, TLayoutManagerSwitchSetup.cpp) and lets ArrangeWindows place
// the windows and panels.
#include "TLayoutManager.h"

#include "TVLViewerToolbar.h"
#include "TfrmMainForm.h"
#include "TCreateTrayWidget.h"
#include "TLayoutType.h"
#include "Ui_guideToolsForm.h"
#include "xKelmoCAD.h"

#include "ErrorReporting.h"
#include "MessageSink.h"
#include "TSimpleLogger.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QMessageBox>

#include <exception>

namespace {

// Holds `switchingLayout` and the busy cursor over the switch, and gives both back however the
// switch ends: an error mid-switch must not leave the 3D view deaf or the cursor busy.
class SwitchingGuard {
 public:
  explicit SwitchingGuard(bool& flag)
      : flag_(flag), cursor_(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
    flag_ = true;
    if (cursor_) QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
  }
  ~SwitchingGuard() {
    EndSwitching();
    RestoreCursor();
  }
  // The switch ends before the last drawing; the cursor comes back after it.
  void EndSwitching() { flag_ = false; }
  void RestoreCursor() {
    if (cursor_) QApplication::restoreOverrideCursor();
    cursor_ = false;
  }
  SwitchingGuard(const SwitchingGuard&) = delete;
  SwitchingGuard& operator=(const SwitchingGuard&) = delete;

 private:
  bool& flag_;
  bool cursor_;
};

}  // namespace

int TLayoutManager::SetLayoutType(int type, bool keepFullScreen, bool /*wizardStep*/) {
  const int old = currentLayoutType;
  GlobalLog(QStringLiteral("TLayoutManager::SetLayoutType()->Start from:%1   to:%2").arg(old).arg(type));
  if (vl::layout::IsImplantLayout(type)) implantLayoutType = type;
  if (vl::layout::IsImplantLayout(type) || vl::layout::IsImplantLayout(old)) DropImplantImages();
  if (type == old) {
    // Re-selecting a CAD wizard brings its panel back; nothing else changes.
    if (QWidget* wizard = CADWizardWidget(type)) {
      wizard->hide();
      wizard->show();
    }
    return 0;
  }
  if (type == _WIZARD_STL_REGISTRATION && currentScanFile.isEmpty()) {
    // Nothing to register: back where the side trip started, or to the default layout.
    const int target = sideTripActive ? returnLayoutType : GetDefaultLayoutType();
    return target == _WIZARD_STL_REGISTRATION || target == old ? 0 : SetLayoutType(target, false);
  }
  AskToSaveCADProject(type);

  try {
    SwitchingGuard guard(switchingLayout);
    const bool oldWasWizard = vl::layout::IsWizardLayout(old);
    LeaveLayout(old, type, keepFullScreen, oldWasWizard);
    EnterLayout(old, type, keepFullScreen);
    guard.EndSwitching();
    FinishSwitch([&guard] { guard.RestoreCursor(); });
  } catch (const std::exception& error) {
    // The switch stopped half-way (an unreadable registration source): say why and put the
    // previous layout back up, so the user keeps working where they were.
    CatchException(QString::fromUtf8(error.what()));
    GlobalLog(QStringLiteral("TLayoutManager::SetLayoutType()->Failed, back to:%1").arg(old));
    RestoreAfterFailedSwitch(old);
    return 0;
  }
  GlobalLog(QStringLiteral("TLayoutManager::SetLayoutType()->End"));
  if (frmmainform && frmmainform->viewerToolbar) frmmainform->viewerToolbar->UpdateModeActions();
  return 1;
}

void TLayoutManager::RestoreAfterFailedSwitch(int old) {
  currentScanFile.clear();
  if (old < _LAYOUT_3D || old == currentLayoutType) {
    currentLayoutType = old;
    return;
  }
  // The old layout is rebuilt as a fresh switch (its windows were already hidden).
  currentLayoutType = _LAYOUT_REBUILD;
  SetLayoutType(old, false);
}

void TLayoutManager::StartSideWizard(int type) {
  if (currentLayoutType == _WIZARD_TEETH) outerReturnLayoutType = returnLayoutType;
  returnLayoutType = currentLayoutType;
  sideTripActive = true;
  SetLayoutType(type, false);
}

void TLayoutManager::Set3DLayout() { SetLayoutType(_LAYOUT_3D, false); }

void TLayoutManager::SetMPRLayout() { SetLayoutType(_LAYOUT_MPR, false); }

void TLayoutManager::SetDrawPanoramicLayout() { SetLayoutType(_LAYOUT_DRAW_PANORAMIC, false); }

void TLayoutManager::SetShow3DForCPR(int value, bool keepLayout) {
  if (value == show3DForCPRLayouts) return;
  show3DForCPRLayouts = value;
  if (!keepLayout) currentLayoutType = _LAYOUT_REBUILD;
}

bool TLayoutManager::AskToSaveCADProject(int type, bool mayStay) {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  if (!cad.IsCreated()) return true;
  const int target = xKelmoCAD::GetModeForLayout(type);
  const int mode = cad.GetMode();
  // Any layout of another mode stops the running module (a mode of its own starts afresh from
  // the stored project), so whatever the reconstructions or the segmentations did since the last
  // save would go unasked: they ask on the way to every layout of another mode.
  const bool leaving = (mode == 3 || xKelmoCAD::IsSegmentationMode(mode)) && target != mode;
  // Straight after a save (or with nothing done since the stored project was opened) there is
  // nothing to lose, and a question then would only make the user doubt the save.
  if (!leaving || !cad.HasUnsavedChanges()) return true;
  vl::MessageRequest request;
  request.kind = vl::MessageKind::Question;
  request.title = QObject::tr("Save CAD Project?");
  request.text = QObject::tr("Do you want to save the changes before exiting the CAD module?");
  request.buttons = QMessageBox::Yes | QMessageBox::No;
  // Where the user can stay (closing the program), Cancel and Escape keep the work open: with Yes
  // and No alone Escape answers No, and the unsaved work would be gone with the window.
  if (mayStay) {
    request.buttons |= QMessageBox::Cancel;
    request.defaultButton = QMessageBox::Cancel;
  }
  const int answer = vl::ShowMessage(request);
  if (answer != QMessageBox::Yes) return answer == QMessageBox::No || !mayStay;
  // A plan never saved gives the CAD project no folder, and the module's work would go unwritten
  // though the user asked for it: the plan's own save asks for a name and writes both.
  const bool saved = !cad.GetProjectFolder().isEmpty() ? cad.SaveStoredProject()
                                                        : frmmainform && frmmainform->SaveProjectFile() == 1;
  if (!saved)
    vl::ShowOkMessage(vl::MessageKind::Warning, QObject::tr("Save CAD Project?"),
                      QObject::tr("The CAD project was not saved."));
  return saved || !mayStay;
}

QWidget* TLayoutManager::CADWizardWidget(int type) const {
  return frmmainform ? frmmainform->GetCADWizardWidget(type) : nullptr;
}

bool TLayoutManager::IsGuideToolOptionChecked() const {
  const QAbstractButton* option = guideToolsUi ? guideToolsUi->btnShowSleeveMeasurements : nullptr;
  return option && option->isChecked();
}

// Next, Back, Exit and the tutorial videos are in TLayoutManagerWizard*.cpp.
