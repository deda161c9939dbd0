// TfrmMainForm: the twenty CAD workflow wizards, made once with the panel parent as their
// parent and shown by the layouts 35 to 54, one wizard each, in this order.
#include "TfrmMainForm.h"

#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "Ui_TfrmMainFormClass.h"

#include "TBarCustomAbutmentWizard.h"
#include "TBarScanAbutmentWizard.h"
#include "TBoneSegmentationWizard.h"
#include "TCrownBridgeMockupWizard.h"
#include "TCrownBridgeWaxupWizard.h"
#include "TCrownBridgeWizard.h"
#include "TCustomAbutmentWizard.h"
#include "TDentureWizard.h"
#include "TDigitalWaxupWizard.h"
#include "TEditObjectWizard.h"
#include "TEggShellWaxupWizard.h"
#include "TEggShellWizard.h"
#include "TILProvisionalWizard.h"
#include "TInlayOnlayWizard.h"
#include "TProjectSetupWizard.h"
#include "TReconstructionSetupWizard.h"
#include "TScanAbutmentWaxupWizard.h"
#include "TScanAbutmentWizard.h"
#include "TToothSegmentationWizard.h"
#include "TWaxupBridgeWizard.h"

// Dereferences ui without a check, relying on PrepareWizardLayouts, which returns early when ui is
// null. Each call would make a fresh set of wizards and overwrite the pointers, so it belongs in
// that one-time preparation.
void TfrmMainForm::CreateCADWizards() {
  QWidget* parent = ui->pnlParent;
  // The panel parent owns the wizards through Qt's parent-child rule and deletes them with itself;
  // the members only point at them.
  projectSetupWizard = new TProjectSetupWizard(parent);
  editObjectWizard = new TEditObjectWizard(parent);
  reconstructionSetupWizard = new TReconstructionSetupWizard(parent);
  crownBridgeWizard = new TCrownBridgeWizard(parent);
  ilProvisionalWizard = new TILProvisionalWizard(parent);
  customAbutmentWizard = new TCustomAbutmentWizard(parent);
  waxupBridgeWizard = new TWaxupBridgeWizard(parent);
  scanAbutmentWizard = new TScanAbutmentWizard(parent);
  crownBridgeWaxupWizard = new TCrownBridgeWaxupWizard(parent);
  scanAbutmentWaxupWizard = new TScanAbutmentWaxupWizard(parent);
  crownBridgeMockupWizard = new TCrownBridgeMockupWizard(parent);
  eggShellWizard = new TEggShellWizard(parent);
  dentureWizard = new TDentureWizard(parent);
  digitalWaxupWizard = new TDigitalWaxupWizard(parent);
  barCustomAbutmentWizard = new TBarCustomAbutmentWizard(parent);
  barScanAbutmentWizard = new TBarScanAbutmentWizard(parent);
  eggShellWaxupWizard = new TEggShellWaxupWizard(parent);
  inlayOnlayWizard = new TInlayOnlayWizard(parent);
  boneSegmentationWizard = new TBoneSegmentationWizard(parent);
  toothSegmentationWizard = new TToothSegmentationWizard(parent);
  // The pages ask; the main window switches its layouts.
  const auto layout = [this](int type) {
    // The layout manager is looked up when a page asks, not when the connection is made, so a
    // request without a manager does nothing. The flags match those of the layout handler set in
    // PrepareWizardLayouts.
    if (tLayoutManager) tLayoutManager->SetLayoutType(type, false, true);
  };
  // The inner lambda holds its own copy of layout, since the local one is gone once this method
  // returns. With the window as context, the connection ends when the window is destroyed.
  connect(projectSetupWizard, &TProjectSetupWizard::editObjectRequested, this, [layout] { layout(_CAD_EDIT_OBJECT); });
  // Cancelling the chooser leads back to the setup page, the reverse of the request above.
  connect(editObjectWizard, &TEditObjectWizard::chooserCancelled, this, [layout] { layout(_CAD_PROJECT_SETUP); });
}

QWidget* TfrmMainForm::GetCADWizardWidget(int layoutType) const {
  // This check also guards the array index below: a type outside the CAD range must not reach the
  // subtraction.
  if (!vl::layout::IsCADWizardLayout(layoutType)) return nullptr;
  // The order here must follow the layout numbers, as the position alone ties a wizard to its
  // layout; a swapped entry would show the wrong panel without any error.
  QWidget* const wizards[] = {
      projectSetupWizard,
      editObjectWizard,
      reconstructionSetupWizard,
      crownBridgeWizard,
      ilProvisionalWizard,
      customAbutmentWizard,
      waxupBridgeWizard,
      scanAbutmentWizard,
      crownBridgeWaxupWizard,
      scanAbutmentWaxupWizard,
      crownBridgeMockupWizard,
      eggShellWizard,
      dentureWizard,
      digitalWaxupWizard,
      barCustomAbutmentWizard,
      barScanAbutmentWizard,
      eggShellWaxupWizard,
      inlayOnlayWizard,
      boneSegmentationWizard,
      toothSegmentationWizard};
  // Layout 35 gives index 0, the project setup; 37 gives 2, the reconstruction setup; 54 gives 19,
  // the tooth segmentation.
  return wizards[layoutType - _CAD_PROJECT_SETUP];
}
