// TLayoutManager: the finish page's display of the implants alone, and the user's objects given
// back when the page is left.
#include "TLayoutManager.h"

#include "TfrmMainForm.h"
#include "TItem3DCollection.h"
#include "TObject3D.h"

#include <utility>

void TLayoutManager::HideForFinishPage() {
  hiddenByFinishPage.clear();
  TItem3DCollection* items = frmmainform ? frmmainform->GetItem3DCollection() : nullptr;
  if (!items) return;
  QList<QPointer<TObject3D>> shown;
  for (int i = 0; i < items->GetCount(); ++i) {
    TObject3D* item = items->GetItem(i);
    if (item && !item->IsDeleted() && item->IsVisible()) shown.append(item);
  }
  // Only the implants stay in sight.
  items->SaveVisibility();
  items->ShowImplantsOnly(true, false);
  for (const QPointer<TObject3D>& item : shown)
    if (item && !item->IsVisible()) hiddenByFinishPage.append(item);
}

void TLayoutManager::ShowAgainAfterFinishPage() {
  // Only what the page hid comes back, where it is still hidden; what the user showed there stays
  // shown, and an item deleted meanwhile is left alone.
  const QList<QPointer<TObject3D>> hidden = std::exchange(hiddenByFinishPage, {});
  for (const QPointer<TObject3D>& item : hidden)
    if (item && !item->IsDeleted() && !item->IsVisible()) item->SetVisible(1);
}
