// TfrmMainForm: the scan the guide, tray and model steps are built on.
#include "TfrmMainForm.h"

#include "TItem3DCollection.h"
#include "TObject3D.h"
#include "TObjectType.h"
#include "xPlannerExchange.h"

bool TfrmMainForm::CheckScanSource() {
  // A source that is still there stays the choice; otherwise the first scan object (model scan,
  // prosthesis scan or other imported surface) becomes it.  The source shows either way: an
  // earlier step (the finish page shows the implants only) may have hidden it.
  auto* current = qobject_cast<TObject3D*>(guideSourceObject.data());
  if (current && !current->IsDeleted()) {
    current->SetVisible(1);
    return true;
  }
  guideSourceObject = nullptr;
  if (!tItem3DCollection) return false;
  for (int type : {_MODEL, _PROSTHESIS, _MESH_OBJECT}) {
    for (int i = 0; i < tItem3DCollection->GetCount(); ++i) {
      TObject3D* item = tItem3DCollection->GetItem(i);
      if (!item || item->IsDeleted() || item->GetType() != type) continue;
      // A guide or tray kept from an earlier round is a placed mesh too, but no scan to build on.
      if (IsPlannerGuideResultName(item->GetName())) continue;
      guideSourceObject = item;
      // The guide is designed on the scan alone.
      tItem3DCollection->SetImplantsAndNervesVisible(false);
      item->SetVisible(1);
      return true;
    }
  }
  return false;
}
