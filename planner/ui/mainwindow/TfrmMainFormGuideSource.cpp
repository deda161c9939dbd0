// TfrmMainForm: the scan the guide, tray and model steps are built on.
#include "TfrmMainForm.h"

#include "TItem3DCollection.h"
#include "TObject3D.h"
#include "TObjectType.h"

bool TfrmMainForm::CheckScanSource() {
  // A source that is still there stays the choice; otherwise the first scan object (model scan,
  // prosthesis scan or other imported surface) becomes it.
  auto* current = qobject_cast<TObject3D*>(guideSourceObject.data());
  if (current && !current->IsDeleted()) return true;
  guideSourceObject = nullptr;
  if (!tItem3DCollection) return false;
  for (int i = 0; i < tItem3DCollection->GetCount(); ++i) {
    TObject3D* item = tItem3DCollection->GetItem(i);
    if (!item || item->IsDeleted()) continue;
    const int type = item->GetType();
    if (type == _MODEL || type == _PROSTHESIS || type == _MESH_OBJECT) {
      guideSourceObject = item;
      return true;
    }
  }
  return false;
}
