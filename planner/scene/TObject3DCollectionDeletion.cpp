// TObject3DCollection: deleting items, destroyed or kept for undo.

#include "TObject3DCollection.h"

#include "ConfirmDialog.h"
#include "TObject3D.h"
#include "TPlannerServices.h"
#include "TSimpleLogger.h"
#include "TWidget2D.h"

#include <QMessageBox>

namespace {

// Implants and mesh objects stay alive (marked deleted and hidden) after a normal deletion, so
// that an undo can bring them back.
bool KeptForUndo(TObject3D* item) {
  const int type = item->GetType();
  const int subType = item->GetSubType();
  return type == _IMPLANT || type == _MESH_OBJECT || subType == _IMPLANT || subType == _MESH_OBJECT;
}

}  // namespace

bool TObject3DCollection::DeleteItemIndex(int index, int forceDelete) {
  GlobalLog("TObject3DCollection::DeleteItemIndex Start");
  TObject3D* item = GetItem(index);
  if (!item) {
    GlobalLog("TObject3DCollection::DeleteItemIndex End");
    return false;
  }
  const QString name = item->GetName();
  GlobalLog("TObject3DCollection::DeleteItemIndex GetName:" + name);
  if (item == activeItem) activeItem = nullptr;
  if (item->GetType() != _SCULPTING_POLYGON) modified = 1;

  TPlannerServices& services = PlannerServices();
  services.ForgetObject(item);

  if (!forceDelete && KeptForUndo(item)) {
    GlobalLog("TObject3DCollection::DeleteItemIndex normaldelete");
    item->MarkDeleted();
    item->TObject3D::FinishDrawing();
    if (!item->IsSelected()) services.onSelectionChange();
    GlobalLog("TObject3DCollection::DeleteItemIndex normaldelete end");
  } else {
    GlobalLog("TObject3DCollection::DeleteItemIndex forcedelete");
    // Out of the table first, so that nothing reached from the destructor sees a dying item.
    std::unique_ptr<TObject3D> doomed = std::move(items[static_cast<size_t>(index)]);
    items.erase(items.begin() + index);
    doomed.reset();
    GlobalLog("TObject3DCollection::DeleteItemIndex forcedelete end");
  }

  activeItem = nullptr;
  GlobalLog("TObject3DCollection::DeleteItemIndex RemoveFromItemSelector");
  services.RemoveItemName(name);
  services.RemoveBookmarkOfItem(name);
  services.OnChangeItemCount(0);
  GlobalLog("TObject3DCollection::DeleteItemIndex End");
  return true;
}

bool TObject3DCollection::DeleteItemByPointer(TObject3D* item) {
  if (!item) {
    GlobalLog("DeleteItem NULL");
    PlannerServices().OnChangeItemCount(0);
    return false;
  }
  GlobalLog("DeleteItem" + QString::number(item->GetType()));
  const int index = IndexOf(item);
  const bool result = index >= 0 && DeleteItemIndex(index, 0);
  PlannerServices().OnChangeItemCount(0);
  return result;
}

bool TObject3DCollection::DeleteItem(const QString& name, int forceDelete) {
  GlobalLog("TObject3DCollection::DeleteItemIndex QString name, int force_delete Start");
  bool result = false;
  // Every item of that name goes.  An item already kept for undo is passed over unless the
  // deletion is forced, so a second item of the same name is reached too.
  const int rounds = GetCount();
  for (int round = 0; round < rounds; ++round) {
    int index = -1;
    for (int i = 0; i < GetCount(); ++i) {
      TObject3D* item = items[static_cast<size_t>(i)].get();
      if (item->GetName() == name && (forceDelete || !item->IsDeleted())) {
        index = i;
        break;
      }
    }
    if (index < 0) break;
    result = DeleteItemIndex(index, forceDelete);
  }
  GlobalLog("TObject3DCollection::DeleteItemIndex QString name, int force_delete End");
  return result;
}

bool TObject3DCollection::DeleteItemWithForce(TObject3D* item, int forceDelete) {
  const int index = IndexOf(item);
  if (!item || index < 0) return false;
  return DeleteItemIndex(index, forceDelete);
}

void TObject3DCollection::DeleteAllItems() {
  TPlannerServices& services = PlannerServices();
  activeItem = nullptr;
  while (!items.empty()) {
    std::unique_ptr<TObject3D> item = std::move(items.front());
    items.erase(items.begin());
    services.RemoveBookmarkOfItem(item->GetName());
    services.ForgetObject(item.get());
    item.reset();
  }
  services.ClearItemNames();
  modified = 1;
}

void TObject3DCollection::DeleteItemsInWindow(TPresenterWindow* window) {
  int i = 0;
  while (i < GetCount()) {
    TObject3D* item = items[static_cast<size_t>(i)].get();
    if (!item->HasView(window) || item->IsDeleted()) {
      ++i;
      continue;
    }
    const int before = GetCount();
    DeleteItemIndex(i, 0);
    if (GetCount() == before) ++i;  // kept for undo: it stays at this place
  }
  activeItem = nullptr;
}

bool TObject3DCollection::AskDeleteItem(TObject3D* item, TWidget2D* widget) {
  if (!item) return false;
  TPlannerServices& services = PlannerServices();
  const int answer = ShowConfirmDialog(services.GetMainWindow(), tr("Delete"),
                                       tr("Do you want to delete this object?"),
                                       QMessageBox::Yes | QMessageBox::No);
  if (answer != QMessageBox::Yes) {
    item->SetMenuChoice(0);
    return false;
  }
  DeleteItemByPointer(item);
  services.Draw(WindowOf(widget));
  return true;
}
