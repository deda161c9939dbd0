// TTreeListWidget: the undoable actions of the rows and menus, removal (after a Yes/No question
// naming what goes, No by default) and the selection.
// Each action builds its undo records while the tree is not idle, so the events the records
// fire do not rebuild the rows it is walking; the tree refreshes itself afterwards.  Dialogs run
// modally: objects are watched across them, and one that went meanwhile is left out.

#include "TTreeListWidget.h"

#include "MessageSink.h"
#include "TTreeListWidgetItem.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xObjectDialogs.h"
#include "xObjectsGroup.h"
#include "xReconstructionObjectsGroup.h"
#include "xUndoManager.h"
#include "xUndoStack.h"
#include "xUnarrangedObjectsGroup.h"
#include "xVisualObject.h"
#include "xVisualObjectUndo.h"

#include <QCoreApplication>
#include <QItemSelection>
#include <QMessageBox>
#include <QPointer>

#include <algorithm>
#include <array>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("TTreeListWidget", text); }
std::string TrStd(const char* text) { return QCoreApplication::translate("TTreeListWidget", text).toStdString(); }

std::vector<QPointer<xVisualObject>> Watch(const std::vector<xVisualObject*>& objects) {
  return {objects.begin(), objects.end()};
}

std::vector<xVisualObject*> StillThere(const std::vector<QPointer<xVisualObject>>& watched) {
  std::vector<xVisualObject*> out;
  for (const auto& object : watched)
    if (object) out.push_back(object);
  return out;
}

void UpdateViews() {
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
}

}  // namespace

void TTreeListWidget::RecordGroup(const std::string& name, int refresh, const std::vector<xVisualObject*>& objects,
                                  const std::function<xUndoData*(xVisualObject*)>& make) {
  xUndoManager* undo = GetUndoManager();
  if (undo) undo->BeginGroup(name, refresh);
  for (xVisualObject* object : objects) {
    xUndoData* record = make(object);
    if (undo)
      undo->AddUndo(object, record);
    else
      delete record;
  }
  if (undo) undo->EndGroup();
}

void TTreeListWidget::OnItemVisibilityChanged(QStandardItem* pItem) {
  auto* row = dynamic_cast<TTreeListWidgetItem*>(pItem);
  if (!row || !GetDocument()) return;
  const bool visible = row->checkState() == Qt::Checked;
  std::vector<xVisualObject*> objects;
  if (row->GetObject()) {
    objects.push_back(row->GetObject());
  } else if (row->IsSubGroupRow() && row->GetGroup()) {
    for (const auto& held : row->GetGroup()->GetObjects(row->GetSubGroupName())) objects.push_back(held.first);
  } else if (row->GetGroup()) {
    for (const xObjectsGroup::Entry& entry : row->GetGroup()->GetEntries())
      for (const auto& held : entry.objects) objects.push_back(held.first);
  }
  objects.erase(std::remove(objects.begin(), objects.end(), nullptr), objects.end());
  idle = false;
  if (!objects.empty())
    RecordGroup(TrStd("Visible"), xUndoStack::kRefreshRender, objects,
                [visible](xVisualObject* object) { return new xVisualObjectVisibleUndo(object, visible); });
  idle = true;
  RefreshStates();
}

void TTreeListWidget::ToggleContextObject(const char* name, const std::function<xUndoData*(xVisualObject*)>& make) {
  xVisualObject* object = ContextObject();
  if (!GetDocument() || !object) return;
  idle = false;
  RecordGroup(TrStd(name), xUndoStack::kRefreshRender, {object}, make);
  idle = true;
  RefreshStates();
}

void TTreeListWidget::OnToggleVisibility() {
  ToggleContextObject(QT_TRANSLATE_NOOP("TTreeListWidget", "Toggle visibility"),
                      [](xVisualObject* o) { return new xVisualObjectVisibleUndo(o, !o->IsVisible()); });
}

void TTreeListWidget::OnToggleTransparency() {
  ToggleContextObject(QT_TRANSLATE_NOOP("TTreeListWidget", "Toggle transparency"), [](xVisualObject* o) {
    return new xVisualObjectOpacityUndo(o, o->GetOpacity() == 1.0 ? 0.5 : 1.0);
  });
}

void TTreeListWidget::OnToggleContact() {
  // The contact record is for objects that compute contacts (mesh labels) only.
  const xVisualObject* object = ContextObject();
  if (!object || !object->CanComputeContacts()) return;
  ToggleContextObject(QT_TRANSLATE_NOOP("TTreeListWidget", "Toggle contact"),
                      [](xVisualObject* o) { return new xVisualObjectComputeContactUndo(o, !o->GetComputeContacts()); });
}

void TTreeListWidget::SetTransparency(double transparency) {
  const std::vector<xVisualObject*> objects = CollectContextObjects();
  if (!GetDocument() || objects.empty()) return;
  RecordGroup(TrStd("Transperancy"), xUndoStack::kRefreshUpdate, objects,
              [transparency](xVisualObject* o) { return new xVisualObjectOpacityUndo(o, 1.0 - transparency); });
  UpdateViews();
}

void TTreeListWidget::SetRepresentation(int representation) {
  const std::vector<xVisualObject*> objects = CollectContextObjects();
  if (!GetDocument() || objects.empty() || representation < 0 || representation > 2) return;
  const auto value = static_cast<TRepresentation>(representation);
  RecordGroup(TrStd("Representation"), xUndoStack::kRefreshUpdate, objects,
              [value](xVisualObject* o) { return new xVisualObjectRepresentationUndo(o, value); });
  UpdateViews();
}

void TTreeListWidget::OnChangeColor() {
  const std::vector<xVisualObject*> objects = CollectContextObjects();
  if (!GetDocument() || objects.empty()) return;
  const auto channel = [](float value) { return std::clamp(int(value * 255.0f), 0, 255); };
  const std::array<float, 4> first = objects.front()->GetColor();
  const QColor initial(channel(first[0]), channel(first[1]), channel(first[2]), 255);
  const std::vector<QPointer<xVisualObject>> watched = Watch(objects);
  QColor chosen;
  if (!GetObjectDialogs().askColor(this, initial, chosen) || !chosen.isValid()) return;
  const std::vector<xVisualObject*> remaining = StillThere(watched);
  if (remaining.empty() || !GetDocument()) return;
  const std::array<float, 4> value{{float(chosen.redF()), float(chosen.greenF()), float(chosen.blueF()), 1.0f}};
  RecordGroup(TrStd("Color"), xUndoStack::kRefreshUpdate, remaining,
              [value](xVisualObject* o) { return new xVisualObjectColorUndo(o, value); });
  UpdateViews();
}

void TTreeListWidget::OnRename() {
  xVisualObject* object = ContextObject();
  if (!GetDocument() || !object) return;
  const QPointer<xVisualObject> guard(object);
  QString name;
  if (!GetObjectDialogs().askName(this, object->GetName(), name) || name.isEmpty() || !guard || !GetDocument()) return;
  idle = false;
  RecordGroup(TrStd("Rename"), xUndoStack::kRefreshNothing, {object},
              [&name](xVisualObject* o) { return new xVisualObjectNameUndo(o, name); });
  idle = true;
  // The row texts come from the rebuild.
  Rebuild();
  RefreshStates();
}

void TTreeListWidget::OnRemove() {
  const TTreeListWidgetItem* row = GetContextRow();
  // What the menus offer: nothing while removal is not allowed (a workflow page is up), and of
  // single objects only those no reconstruction holds.
  if (!GetDocument() || !row || !removeAllowed) return;
  if (row->GetObject() && !dynamic_cast<const xUnarrangedObjectsGroup*>(row->GetGroup())) return;
  // Removing loses work: the user confirms what goes, and Enter keeps it.
  if (!ConfirmRemoval(*row)) return;
  // The question ran an event loop: the document or the rows may have gone meanwhile (a rebuild
  // empties the context row).
  xDocument* document = GetDocument();
  row = GetContextRow();
  if (!document || !row || !removeAllowed) return;
  idle = false;
  const auto* owned = dynamic_cast<const xReconstructionObjectsGroup*>(row->GetGroup());
  if (xVisualObject* object = row->GetObject()) {
    document->RemoveObjects({object});
  } else if (owned) {
    // Any heading of a reconstruction stands for the whole reconstruction: its objects belong to
    // its design and are not taken from it one heading at a time.
    document->DeleteReconstruction(owned->GetReconstruction());
  } else if (dynamic_cast<const xUnarrangedObjectsGroup*>(row->GetGroup())) {
    document->RemoveObjects(RemovedImportedObjects(*row));
  }
  idle = true;
  Rebuild();
  RefreshStates();
}

std::vector<xVisualObject*> TTreeListWidget::RemovedImportedObjects(const TTreeListWidgetItem& row) {
  std::vector<xVisualObject*> objects;
  if (!row.GetGroup()) return objects;
  // A kind's heading removes the objects under it; "Imported" removes them all.
  if (row.IsSubGroupRow()) {
    for (const auto& held : row.GetGroup()->GetObjects(row.GetSubGroupName())) objects.push_back(held.first);
  } else {
    for (const xObjectsGroup::Entry& entry : row.GetGroup()->GetEntries())
      for (const auto& held : entry.objects) objects.push_back(held.first);
  }
  objects.erase(std::remove(objects.begin(), objects.end(), nullptr), objects.end());
  return objects;
}

bool TTreeListWidget::ConfirmRemoval(const TTreeListWidgetItem& row) {
  QString text;
  if (const xVisualObject* object = row.GetObject()) {
    text = Tr("Do you want to remove \"%1\"?").arg(object->GetName().isEmpty() ? row.text() : object->GetName());
  } else if (const auto* owned = dynamic_cast<const xReconstructionObjectsGroup*>(row.GetGroup())) {
    text = Tr("Do you want to remove the reconstruction \"%1\" with all its objects?")
               .arg(owned->GetReconstruction()->GetName());
  } else if (row.IsSubGroupRow()) {
    // One arg call for both, so that a "%" in the heading stays as it is.
    text = Tr("Do you want to remove all objects under \"%1\" (%2)?")
               .arg(row.text(), QString::number(RemovedImportedObjects(row).size()));
  } else {
    text = Tr("Do you want to remove all imported objects (%1)?")
               .arg(QString::number(RemovedImportedObjects(row).size()));
  }
  vl::MessageRequest question;
  question.kind = vl::MessageKind::Question;
  question.parent = this;
  question.title = Tr("Remove");
  question.text = text;
  question.buttons = int(QMessageBox::Yes | QMessageBox::No);
  question.defaultButton = QMessageBox::No;
  return vl::ShowMessage(question) == QMessageBox::Yes;
}

void TTreeListWidget::OnSelectionChanged(const QItemSelection&, const QItemSelection&) {
  xDocument* document = GetDocument();
  if (!document || !model) return;
  idle = false;
  xDocument::ObjectSelection selection;
  selection.reserve(1000);
  for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
    const auto* row = static_cast<TTreeListWidgetItem*>(model->itemFromIndex(index));
    const int position = row && row->GetObject() ? document->IndexOfObject(row->GetObject()) : -1;
    if (position < 0) continue;
    xVisualObject* object = document->GetVisualObjects()[size_t(position)].get();
    // An object with rows in two groups is selected once, at the place of its last row.
    selection.erase(std::remove(selection.begin(), selection.end(), object), selection.end());
    selection.push_back(object);
  }
  document->SetSelection(selection, nullptr, true);
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene(nullptr);
  idle = true;
}

void TTreeListWidget::OnItemDoubleClicked(QStandardItem*, int) {}
