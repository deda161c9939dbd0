#include "TObject3DCollection.h"

#include "MessageBoxes.h"
#include "TObject3D.h"
#include "TPlannerServices.h"
#include "TPresenterWindow.h"
#include "TSimpleLogger.h"
#include "TWidget2D.h"

#include <QApplication>

namespace {

constexpr int kLayoutKeepsSelections = 31;

}  // namespace

TObject3DCollection::TObject3DCollection() : QObject(nullptr), font(QApplication::font()) {}

TObject3DCollection::~TObject3DCollection() {
  activeItem = nullptr;
  // Destroyed in table order; each item is taken out of the table before it goes.
  while (!items.empty()) {
    std::unique_ptr<TObject3D> item = std::move(items.front());
    items.erase(items.begin());
    item.reset();
  }
}

TPresenterWindow* TObject3DCollection::WindowOf(TWidget2D* widget) {
  return widget ? qobject_cast<TPresenterWindow*>(widget->parentWidget()) : nullptr;
}

TObject3D* TObject3DCollection::GetItem(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return items[static_cast<size_t>(index)].get();
}

void TObject3DCollection::GetPreviewPosition(double out[2]) const {
  out[0] = previewPosition[0];
  out[1] = previewPosition[1];
}

TObject3D* TObject3DCollection::AppendItem(std::unique_ptr<TObject3D> item) {
  if (!item) return nullptr;
  if (IsFull()) {
    GlobalLog("TObject3DCollection::AppendItem refused: the collection is full");
    ShowInformationMessage(
        tr("No more objects can be added: a collection holds at most %1 objects, and objects "
           "deleted but kept for undo count too.")
            .arg(kMaxItems),
        PlannerServices().GetMainWindow());
    return nullptr;
  }
  items.push_back(std::move(item));
  return items.back().get();
}

void TObject3DCollection::AdoptOwnerWidget(TObject3D*, TWidget2D*) {}

void TObject3DCollection::ItemFinish(TObjectType) {}

// ---- state of all items ----------------------------------------------------------------------

int TObject3DCollection::IsModified() {
  if (modified) return 1;
  for (const auto& item : items) {
    if (item->GetType() != _SCULPTING_POLYGON && item->IsModified()) return 1;
  }
  return 0;
}

void TObject3DCollection::SetAuxValueAll(int value) {
  for (const auto& item : items) item->SetAuxValue(value);
}

void TObject3DCollection::SetModified(int value) {
  modified = value;
  for (const auto& item : items) item->SetModified(value);
}

void TObject3DCollection::SetMode(int value) {
  pendingIndex = 0;
  mode = value;
}

void TObject3DCollection::SetPendingNames(QStringList names) { pendingNames = names; }

void TObject3DCollection::SetInfoVisibleForType(int type, int flag) {
  for (const auto& item : items) {
    if (item->GetType() == type) item->SetInfoVisible(flag);
  }
}

int TObject3DCollection::IsAnyDrawing() {
  for (const auto& item : items) {
    if (item->IsDrawing()) return 1;
  }
  return 0;
}

void TObject3DCollection::SetFontAll(QFont value) {
  for (const auto& item : items) item->SetFont(value);
}

void TObject3DCollection::ConnectAllToViews() {
  for (const auto& item : items) item->ConnectToViews();
}

void TObject3DCollection::UpdateOwnerWidgets(TPresenterWindow* window) {
  for (const auto& item : items) {
    if (item->HasView(window)) AdoptOwnerWidget(item.get(), window->GetWidget2D());
  }
}

// ---- lookup ----------------------------------------------------------------------------------

int TObject3DCollection::IndexOf(const TObject3D* item) const {
  for (int i = 0; i < GetCount(); ++i) {
    if (items[static_cast<size_t>(i)].get() == item) return i;
  }
  return -1;
}

TObject3D* TObject3DCollection::FindItemByName(QString name) {
  for (const auto& item : items) {
    if (item->GetName() == name) return item.get();
  }
  return nullptr;
}

TObject3D* TObject3DCollection::FindItemOfKind(int type, int subType) {
  for (const auto& item : items) {
    if (!item->IsDeleted() && item->GetType() == type && item->GetSubType() == subType) {
      return item.get();
    }
  }
  return nullptr;
}

TObject3D* TObject3DCollection::FindItemOfType(int type) {
  for (const auto& item : items) {
    if (!item->IsDeleted() && item->GetType() == type) return item.get();
  }
  return nullptr;
}

TObject3D* TObject3DCollection::FindSelectedItem(int type, int subType) {
  for (const auto& item : items) {
    if (item->IsDeleted() || !item->IsSelected()) continue;
    if ((type == 0 || item->GetType() == type) && (subType == 0 || item->GetSubType() == subType)) {
      return item.get();
    }
  }
  return nullptr;
}

int TObject3DCollection::GetSelectedIndex() {
  for (int i = 0; i < GetCount(); ++i) {
    const auto& item = items[static_cast<size_t>(i)];
    if (!item->IsDeleted() && item->IsSelected()) return i;
  }
  return -1;
}

int TObject3DCollection::CountItemsInWindow(TPresenterWindow* window) const {
  int count = 0;
  for (const auto& item : items) {
    if (item->HasView(window)) ++count;
  }
  return count;
}

TObject3D* TObject3DCollection::DisableItemOfType(int type) {
  TObject3D* item = FindItemOfType(type);
  if (item && item->IsEnabled()) {
    item->SetEnabled(0);
    return item;
  }
  return nullptr;
}

bool TObject3DCollection::ClearMenuChoice(const QString& name) {
  TObject3D* item = FindItemByName(name);
  if (!item) return false;
  item->SetMenuChoice(0);
  return true;
}

void TObject3DCollection::SelectSpacer(int subType) {
  activeItem = FindItemOfType(_SPACER);
  if (activeItem && activeItem->GetType() == _SPACER) activeItem->SetSubType(subType);
}

TObject3D* TObject3DCollection::AddObject(TObjectType, int) { return nullptr; }

// ---- selection and mode ----------------------------------------------------------------------

bool TObject3DCollection::SelectItem(TObject3D* item, int selectMode) {
  if (!item) item = activeItem;
  const bool keepOthers =
      selectMode == 1 || PlannerServices().GetLayoutType() == kLayoutKeepsSelections;
  bool changed = false;
  for (const auto& entry : items) {
    if (entry.get() == item) {
      if (!entry->IsSelected()) {
        entry->SetSelected(1);
        changed = true;
      } else if (selectMode == 1) {
        entry->SetSelected(0);
        changed = true;
      }
    } else if (entry->IsSelected() && !keepOthers) {
      entry->SetSelected(0);
      changed = true;
    }
  }
  return changed;
}

void TObject3DCollection::SelectOnly(TObject3D* item) {
  if (!item) return;
  item->SetSelected(1);
  SelectItem(item, 0);
}

void TObject3DCollection::DeselectItem(TObject3D* item) {
  if (item) item->SetSelected(0);
}

void TObject3DCollection::DeselectAll() {
  bool any = false;
  for (const auto& item : items) {
    if (item->IsSelected()) {
      DeselectItem(item.get());
      any = true;
    }
  }
  if (any) PlannerServices().onSelectionChange();
}

void TObject3DCollection::SelectItemByName(QString name) {
  DeselectAll();
  SelectOnly(FindItemByName(name));
}

void TObject3DCollection::ClearMode() {
  mode = 0;
  activeItem = nullptr;
  TPlannerServices& services = PlannerServices();
  if (!services.HasLayoutManager()) return;
  TPresenterWindow* window3D = services.Get3DPresenterWindow();
  if (window3D && CountItemsInWindow(window3D) == 0) services.CloseToolPanel(window3D);
  services.RefreshVisibleWindows();
}
