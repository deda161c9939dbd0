// What an implant's context menu asks of the main window: the library edit with the panels
// refreshed after it, tooth naming, the bone-analysis switch, the 3D view's frontal view of its
// reference and the pick of an export's reference object in the 3D view.

#include "TfrmMainForm.h"

#include "TImplantPreview.h"

#include "T3DToolPanels.h"
#include "TImplant.h"
#include "TImplantLibraryEditing.h"
#include "TItem3DCollection.h"
#include "TMainToolbar.h"
#include "TPresenter3D.h"
#include "TVLViewerToolbar.h"
#include "TWidget3D.h"
#include "TControl3DCollection.h"

#include <QAction>

TControl3DCollection* TfrmMainForm::GetViewControls() { return tControl3DCollection.get(); }

bool TfrmMainForm::EditImplantFromLibrary(TImplant* implant) {
  if (!implant || implant->IsDeleted()) return false;
  if (!EditImplantThroughLibrary(*implant, mainToolbar)) return false;
  RedrawAllViews();
  UpdateObjectRow(implant);
  // The preview strip shows the implant's new size and picture.
  if (implantPreview && implantPreview->Implant() == implant) implantPreview->ShowImplant(implant);
  return true;
}

void TfrmMainForm::StartTeethNameWizard() { startTeethNameWizard(); }

void TfrmMainForm::ToggleBoneAnalysis() {
  // The viewer toolbar's checkable action is the switch; without it the collection's state is.
  bool on = false;
  if (viewerToolbar && viewerToolbar->boneAnalysisAction) {
    viewerToolbar->boneAnalysisAction->toggle();
    on = viewerToolbar->boneAnalysisAction->isChecked();
  } else if (tItem3DCollection) {
    on = !tItem3DCollection->GetBoneAnalysis();
  }
  btnBoneAnalysisClicked(on);
}

void TfrmMainForm::SetFrontalViewOfReference() {
  if (presenter3D_) presenter3D_->SetFrontalView(1, true);
}

bool TfrmMainForm::RequestExportReferencePick(TImplant* implant, const QString& file,
                                              const QString& format) {
  if (!implant || !view3D_) return false;
  T3DToolPanels& panels = Get3DToolPanels();
  panels.pickRequestState = 2;
  panels.pickRequestFile = file;
  panels.pickRequestFormat = format;
  panels.SetPickRequestExported(implant);
  view3D_->setCursor(Qt::CrossCursor);
  return true;
}
