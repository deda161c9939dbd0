#include "FlyCameraPlacement.h"

#include "TCPRCurve.h"
#include "TControl3DCollection.h"
#include "TDentalCoordinate.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TObjectType.h"
#include "TfrmMainForm.h"

bool PlaceFlyCameraOnPanorama(TfrmMainForm& window) {
  TLayoutManager* layout = window.tLayoutManager;
  TItem3DCollection* items = window.GetItem3DCollection();
  TControl3DCollection* controls = window.GetControl3DCollection();
  if (!layout || !items || !controls || !layout->HasCPRView()) return false;
  auto* frame = dynamic_cast<TDentalCoordinate*>(controls->GetControl(_DENTAL_CONTROL));
  TCPRCurve* curve = items->GetCurrentCPR();
  if (!frame || !curve || curve->GetSampleCount() < 2) return false;
  if (!items->AddObject(_FLY_CAMERA, 0)) return false;
  // The frame stands the camera 50 units along the arch from the cursor's point, looking at it;
  // should the panorama have no picture yet, the new camera still waits for its two clicks.
  frame->FlyStepWithCamera();
  return true;
}
