// The layout switch and the wizard steps of the layout manager.
#include "TLayoutManager.h"

int TLayoutManager::SetLayoutType(int type, bool /*keepFullScreen*/, bool /*wizardStep*/) {
  if (type == currentLayoutType) return 0;
  currentLayoutType = type;
  switchingLayout = false;
  ArrangeWindows();
  Draw();
  return 1;
}

void TLayoutManager::StartSideWizard(int type) {
  if (currentLayoutType == _WIZARD_TEETH) outerReturnLayoutType = returnLayoutType;
  returnLayoutType = currentLayoutType;
  sideTripActive = true;
  SetLayoutType(type);
}

void TLayoutManager::Set3DLayout() { SetLayoutType(_LAYOUT_3D, false); }
void TLayoutManager::SetMPRLayout() { SetLayoutType(_LAYOUT_MPR, false); }
void TLayoutManager::SetDrawPanoramicLayout() { SetLayoutType(_LAYOUT_DRAW_PANORAMIC, false); }
void TLayoutManager::SetShow3DForCPR(int /*value*/, bool /*keepLayout*/) {}
void TLayoutManager::ToggleFullScreen(TPresenterWindow* /*window*/) {}
void TLayoutManager::SetEnlargedWindow(TPresenterWindow* /*window*/) {}
void TLayoutManager::ShowCrossSections(TPresenterWindow2D* /*window*/, int /*columns*/, int /*rows*/) {}
void TLayoutManager::ShowCrossSectionsForCurrentLayout() {}
void TLayoutManager::ApplyCrossSectionSize() {}
void TLayoutManager::ArrangeOrthoViews(bool /*stacked*/) {}
void TLayoutManager::SetPanelsVisible(bool /*visible*/) {}
void TLayoutManager::ResetFilters() {}
void TLayoutManager::RestoreWindowOrder() {}
void TLayoutManager::ReapplyDisplayModes() {}
void TLayoutManager::CreateTMJGroup() {}
void TLayoutManager::StartRegistrationViews() {}
void TLayoutManager::EndRegistrationViews() {}
void TLayoutManager::SetTrimMode() {}
bool TLayoutManager::IsTrayDrawingActive() const { return false; }
bool TLayoutManager::IsGuideToolOptionChecked() const { return false; }
void TLayoutManager::WizardNext(int /*argument*/) {}
void TLayoutManager::WizardBack() {}
void TLayoutManager::WizardExit(bool /*switchLayout*/) {}
void TLayoutManager::WizardTutorial() {}
