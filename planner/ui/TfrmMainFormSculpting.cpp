// The main window's side of sculpting: the finished sculpting item of the 2D collection cuts the
// volume under it and the scan and model meshes with it, then goes.

#include "TfrmMainForm.h"

#include "TItem2DCollection.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"
#include "TPolygon.h"
#include "TSimpleLogger.h"

#include <QPointer>

namespace {

TPolygon* SculptingItem(TItem2DCollection* items) {
  return items ? qobject_cast<TPolygon*>(items->FindItemOfType(_SCULPTING_POLYGON)) : nullptr;
}

}  // namespace

void TfrmMainForm::FinishSculpting() {
  QPointer<TPolygon> polygon = SculptingItem(tItem2DCollection.get());
  if (!polygon) return;
  GlobalLog("finishSculpting");
  // Each cut is its own undo step: the volume's ("Sculpting") and one per model ("Cut Scan").
  polygon->CutVolume();
  if (polygon && tItem3DCollection) tItem3DCollection->CutObjectsWithSculptingPolygon(polygon->GetScreenPolygon());
  if (polygon) tItem2DCollection->DeleteItemByPointer(polygon);
  tItem2DCollection->ClearMode();
  RefreshVisibleWindows();
}

void TfrmMainForm::CancelSculpting() {
  TPolygon* polygon = SculptingItem(tItem2DCollection.get());
  if (polygon) tItem2DCollection->DeleteItemByPointer(polygon);
  tItem2DCollection->ClearMode();
  RefreshVisibleWindows();
}
