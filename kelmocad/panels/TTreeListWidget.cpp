#include "TTreeListWidget.h"

#include "TTreeListWidgetItem.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xObjectsGroup.h"
#include "xReconstructionObjectsGroup.h"
#include "xVisualObject.h"

#include <QStandardItemModel>

#include <algorithm>
#include <cstdint>

namespace {

// The group of one of the document's selected reconstructions.
bool IsSelected(xDocument& document, const xObjectsGroup& group) {
  const auto* owned = dynamic_cast<const xReconstructionObjectsGroup*>(&group);
  if (!owned) return false;
  const auto& selection = document.GetReconstructionSelection();
  return std::find(selection.begin(), selection.end(), owned->GetReconstruction()) != selection.end();
}

}  // namespace

TTreeListWidget::TTreeListWidget(QWidget* parent) : QTreeView(parent), model(new QStandardItemModel(this)) {
  model->setHorizontalHeaderItem(0, new QStandardItem(QStringLiteral("1")));
  setModel(model);
  setHeaderHidden(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  if (xDocumentState* state = GetDocumentState()) state->xObjectsChangeEventSource::AddListener(this);
  Rebuild();
}

TTreeListWidget::~TTreeListWidget() {
  if (xDocumentState* state = GetDocumentState()) state->xObjectsChangeEventSource::RemoveListener(this);
}

void TTreeListWidget::SetExpandActiveOnly(bool only) {
  if (only == expandActiveOnly) return;
  expandActiveOnly = only;
  Rebuild();
}

void TTreeListWidget::Rebuild() {
  model->removeRows(0, model->rowCount());
  groups.clear();
  xDocument* document = GetDocument();
  if (!document) return;
  groups = document->GetObjectGroups();
  for (const auto& group : groups)
    for (const xObjectsGroup::Entry& entry : group->GetEntries()) {
      auto* heading = new TTreeListWidgetItem(entry.name);
      heading->SetGroup(group.get());
      heading->SetText(entry.name);
      for (const auto& object : entry.objects) {
        if (!object.first) continue;
        auto* row = new TTreeListWidgetItem(object.first->GetName());
        row->SetObject(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(object.first)));
        row->SetGroup(group.get());
        heading->appendRow(row);
      }
      model->appendRow(heading);
      setExpanded(heading->index(), !expandActiveOnly || IsSelected(*document, *group));
    }
}

int TTreeListWidget::GetGroupRowCount() const { return model->rowCount(); }

TTreeListWidgetItem* TTreeListWidget::GetGroupRow(int row) const {
  return static_cast<TTreeListWidgetItem*>(model->item(row));
}
