// What an implant asks of the main window when it is selected or placed: the 3D view, its tool
// mode and camera, the implant layouts' guide view (the sleeve stage) and its measurements check
// box, the panoramic frame's cross-section angle, and the tooth naming.
#include "TfrmMainForm.h"

#include "CPRPanels.h"
#include "TDentalCoordinate.h"
#include "TImplant.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TRenderWindow.h"
#include "TSorbNavi.h"
#include "TWidget3D.h"


#include <vtkCamera.h>
#include <vtkRenderer.h>

#include <cmath>

void TfrmMainForm::Set3DToolMode(int mode) {
  if (view3D_) view3D_->SetToolMode(mode);
}

bool TfrmMainForm::GetCameraDirection(double out[3]) {
  TRenderWindow* window = GetRenderWindow();
  vtkRenderer* renderer = window ? window->GetRenderer() : nullptr;
  vtkCamera* camera = renderer ? renderer->GetActiveCamera() : nullptr;
  if (!camera) return false;
  camera->GetDirectionOfProjection(out);
  return std::isfinite(out[0]) && std::isfinite(out[1]) && std::isfinite(out[2]);
}

bool TfrmMainForm::IsImplantLayout() { return tLayoutManager && tLayoutManager->IsImplantLayout(); }

bool TfrmMainForm::IsGuideView() { return tLayoutManager && tLayoutManager->sleeveStage; }

bool TfrmMainForm::IsSleeveAnnotationChecked() {
  return tLayoutManager && tLayoutManager->IsGuideToolOptionChecked();
}

bool TfrmMainForm::GetPanoramicFrameAngle(double* angle) {
  // Type 4: the panoramic presenter window.
  TDentalCoordinate* frame = GetDentalFrame();
  if (!frame || !GetPresenterWindow(4, 0)) return false;
  if (angle) *angle = frame->GetAngle();
  return true;
}

int TfrmMainForm::GetImplantPartView() {
  // The implant layouts' sleeve stage shows every implant's sleeve.
  return IsImplantLayout() && IsGuideView() ? TPlannerServices::kPartViewSleeves : 0;
}

void TfrmMainForm::ImplantSelectionChanged(TImplant* implant, int selected) {
  // The tooth chart names the implant just selected, and none once it is deselected.
  if (selected) {
    updateToothNaming(implant, 1);
  } else if (tLayoutManager && tLayoutManager->namingImplant == implant) {
    tLayoutManager->namingImplant = nullptr;
    tLayoutManager->ShowNamingState();
  }
  // In the guide-marker pins step the navigation panel steps the implant just selected.
  if (selected && tLayoutManager && tLayoutManager->GetLayoutType() == _WIZARD_SORBELIX_PINS &&
      tLayoutManager->sorbelixImplants.contains(implant)) {
    TSorbNavi* panel = FindGuideMarkerPanel(*this);
    if (panel && panel->GetImplant() != implant) ShowGuideMarkerPanel(implant);
  }
}
