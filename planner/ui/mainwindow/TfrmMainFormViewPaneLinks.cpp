// TfrmMainForm: the mode toolbar's menu entries and buttons linked to the window's commands
// (once, at the end of PrepareWizardLayouts).
#include "TfrmMainForm.h"

#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TMainToolbar.h"
#include "TVLViewerToolbar.h"

#include <QAction>
#include <QToolButton>

void TfrmMainForm::PrepareViewPaneLinks() {
  TVLViewerToolbar* bar = viewerToolbar;
  if (!bar) return;
  connect(bar->viewingOptionsAction, &QAction::triggered, this, &TfrmMainForm::ShowVolumeOptions);
  connect(bar->boneAnalysisAction, &QAction::triggered, this, &TfrmMainForm::btnBoneAnalysisClicked);
  // The two side wizards of the implants' tooth numbers and the tooth library.
  connect(bar->teethNameAction, &QAction::triggered, this, &TfrmMainForm::startTeethNameWizard);
  connect(bar->toothLibraryAction, &QAction::triggered, this, &TfrmMainForm::startTeethLibraryWizard);
  connect(bar->ThinSlabAction(), &QAction::triggered, this, &TfrmMainForm::toggleThinslab);
  connect(bar->freeModeAction, &QAction::triggered, this, &TfrmMainForm::toggleThinslab);
  connect(bar->backgroundColourAction, &QAction::triggered, this, &TfrmMainForm::showBackColorPickingWidget);
  connect(bar->btnGroups, &QToolButton::clicked, this, &TfrmMainForm::showGroupWidget);
  ConnectObjectsEntry();
  connect(bar->btnMeasuring, &QToolButton::clicked, this, &TfrmMainForm::showMeasurementWidget);
  // The scan import, from the Matching button and the Scan Actions menu alike.
  connect(bar->btnMatching, &QToolButton::clicked, this, &TfrmMainForm::LoadSTLObject);
  connect(bar->scanActions[TVLViewerToolbar::ScanImport], &QAction::triggered, this, [this] { LoadSTLObject(); });
  connect(bar->scanActions[TVLViewerToolbar::ScanGenerateSTL], &QAction::triggered, this,
          [this] { showDICOMImportForm(); });
  // The Scan Actions entries that have their wizards.
  connect(bar->scanActions[TVLViewerToolbar::ScanSurgicalGuide], &QAction::triggered, this, [this] { showUndercutWizard(); });
  connect(bar->scanActions[TVLViewerToolbar::ScanCut], &QAction::triggered, this, [this] { startCutScanWizard(); });
  connect(bar->scanActions[TVLViewerToolbar::ScanCreateModel], &QAction::triggered, this, [this] { showModelCreationWizard(); });
  connect(bar->scanActions[TVLViewerToolbar::ScanCreateTray], &QAction::triggered, this, [this] { showTrayCreationWizard(); });
  // A close request like any other (the save question of closeEvent included).
  connect(bar->btnClose, &QToolButton::clicked, this, &QWidget::close);
}
