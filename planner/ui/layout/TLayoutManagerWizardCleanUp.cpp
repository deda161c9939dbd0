// What leaving a wizard step undoes (Exit, and Back, which exits without switching first), the
// end of the surface-export run and the colour coding of the imported scans.
#include "TLayoutManager.h"
#include "TLayoutType.h"

#include "SurfaceMarkerFile.h"
#include "TControl3D.h"
#include "TControl3DCollection.h"
#include "TCPRCurve.h"
#include "TImplant.h"
#include "TImplantToolBox.h"
#include "TItem3DCollection.h"
#include "TObject3D.h"
#include "TObjectType.h"
#include "TRenderWindow.h"
#include "TSimpleLogger.h"
#include "TfrmMainForm.h"
#include "xKelmoCAD.h"

#include <QFile>

namespace {

// Undo steps a cut-scan step can hold are few (the undo list keeps ten); the bound only guards
// against an undo that never reports the end.
constexpr int kMaxUndoSteps = 1000;

}  // namespace

void TLayoutManager::SwitchOffScanColourCoding() {
  if (TItem3DCollection* items = frmmainform ? frmmainform->GetItem3DCollection() : nullptr)
    items->SetModelColorMaps(false);
}

// Step 18 showed the tooth markers and the library teeth and may have hidden the volume; the
// scans it loaded show in the implant tool box's switches, and its tables follow.
void TLayoutManager::CleanUpTeethStep() {
  TItem3DCollection* items = frmmainform ? frmmainform->GetItem3DCollection() : nullptr;
  if (!items) return;
  items->SetToothMarkersVisible(false);
  if (TRenderWindow* view = GetRenderWindow(true)) view->SetVolumeVisible(1);
  frmmainform->UpdateSTLModelCheckboxes();
  for (int i = 0; i < items->GetCount(); ++i) {
    TObject3D* item = items->GetItem(i);
    if (item && !item->IsDeleted() && item->GetType() == _TOOTH) item->SetVisible(0);
  }
  if (frmmainform->implantToolBox) frmmainform->implantToolBox->RefreshVisiblePage();
}

void TLayoutManager::CleanUpStepOnExit(int type) {
  if (!frmmainform) return;
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  switch (type) {
    case _WIZARD_AIRWAYS:
    case _WIZARD_DENTAL_EDIT_CPR:
      if (items && items->GetCurrentCPR()) items->DeleteCurrentCPR(true);
      frmmainform->EnableCPShapeIndicator(0);
      break;
    case _WIZARD_TRIM_VOLUME:
      if (TControl3DCollection* controls = frmmainform->GetControl3DCollection())
        if (TControl3D* clipping = controls->GetControl(_CLIPPING_PLANES)) clipping->SetEnabled(0);
      break;
    case _WIZARD_DENTAL_VOLUME:
      frmmainform->CopyDefaultDentalTemplates();
      break;
    case _WIZARD_TEETH:
      CleanUpTeethStep();
      break;
    case _WIZARD_STL_REGISTRATION:
      FinishRegistration(false);
      frmmainform->ModifyImplants(false, true, 0);
      break;
    case _WIZARD_SORBELIX_MARKERS:
    case _WIZARD_SORBELIX_PINS:
      // The markers go, the implants made at them and their parts.
      if (frmmainform) frmmainform->ShowGuideMarkerPanel(nullptr);
      if (items) {
        if (sorbelixMarkers) {
          for (TObject3D* marker : *sorbelixMarkers)
            if (marker) items->DeleteItemByPointer(marker);
          sorbelixMarkers->clear();
        }
        for (TObject3D* implant : sorbelixImplants)
          if (implant && !implant->IsDeleted()) items->DeleteItemByPointer(implant);
      }
      RemoveAllSorbelixParts();
      if (frmmainform && frmmainform->implantToolBox) frmmainform->implantToolBox->RefreshVisiblePage();
      break;
    case _WIZARD_GENERATE_SURFACE:
      if (TRenderWindow* view = GetRenderWindow(true)) {
        view->ReleaseSurfaceObjects();
        view->SetVolumeVisible(1);
      }
      // The threshold tint of the step's slices ends with the step, and so do the surfaces it
      // generated: leaving without Next keeps none of its work.
      frmmainform->ClearThresholdHighlight();
      frmmainform->DeleteSurfacesMadeInStep();
      ReloadSlices();
      break;
    case _WIZARD_CREATE_UNDERCUT:
      // The guide source shows its own colour again, and the free-modelling tools, which work
      // on a finished block-out only, go off with the step.
      if (auto* source = dynamic_cast<TImplant*>(frmmainform->GetGuideSourceObject())) {
        source->ShowVertexColors(0);
        source->SetColor(source->GetColor());
      }
      SetModellingToolsEnabled(false);
      break;
    case _WIZARD_CUT_SCAN:
      // Every cut of the step is taken back.
      for (int i = 0; i < kMaxUndoSteps && frmmainform->UndoIndex() >= 0; ++i) {
        const int before = frmmainform->UndoIndex();
        frmmainform->Undo();
        if (frmmainform->UndoIndex() == before) break;
      }
      SwitchOffScanColourCoding();
      break;
    case _WIZARD_TOOTH_NUMBERS:
      // Leaving the naming without Next gives up the report it was started for; the tooth
      // numbers given so far stay with their implants.
      reportAfterNaming = 0;
      break;
    default:
      break;
  }
}

// The run that only exports a surface for another planner ends with any Exit: its marker file
// goes and the window closes.
bool TLayoutManager::EndSurfaceExportRun() {
  if (!frmmainform || frmmainform->surfaceOutputPath.isEmpty()) return false;
  const QString markers = SurfaceMarkerFilePath();
  if (QFile::exists(markers) && !QFile::remove(markers)) GlobalLog(QStringLiteral("Cannot remove ") + markers);
  frmmainform->close();
  return true;
}
