#pragma once
// TTreeListWidget: the CAD document's object tree: one group row per heading of the document's
// object groups (loose objects by kind, each reconstruction's own headings such as "Imported"),
// an object row per object under it.  It rebuilds itself when the document's objects change and
// keeps the groups its rows point to until the next rebuild.
//
// While a CAD wizard page is shown the tree offers no removal (SetRemoveAllowed(false), which its
// context menu is to honour) and expands only the headings of the selected reconstructions
// (SetExpandActiveOnly(true)); otherwise every heading is expanded.
//
// @warning GUI thread only.

#include "IxDocumentStateEvents.h"

#include <QTreeView>

#include <memory>
#include <vector>

class QStandardItemModel;
class TTreeListWidgetItem;
class xObjectsGroup;

class TTreeListWidget : public QTreeView, public IxObjectsChangeEvent {
  Q_OBJECT

 public:
  explicit TTreeListWidget(QWidget* parent);
  ~TTreeListWidget() override;

  QStandardItemModel* GetModel() const { return model; }
  // The rows from the document's groups now (empty without a document).
  void Rebuild();
  int GetGroupRowCount() const;
  TTreeListWidgetItem* GetGroupRow(int row) const;

  void SetRemoveAllowed(bool allowed) { removeAllowed = allowed; }
  bool IsRemoveAllowed() const { return removeAllowed; }
  // Rebuilds the rows when the choice changes.
  void SetExpandActiveOnly(bool only);
  bool IsExpandActiveOnly() const { return expandActiveOnly; }

  void OnObjectsChanged(IxObjectsChangeEvent*, TVisualObjectEvent, int) override { Rebuild(); }
  void OnSelectionChanged(IxObjectsChangeEvent*) override {}
  void OnObjectPropertyChanged(IxObjectsChangeEvent*, xVisualObject*, int) override {}

 private:
  QStandardItemModel* model = nullptr;
  std::vector<std::unique_ptr<xObjectsGroup>> groups;
  bool removeAllowed = true;
  bool expandActiveOnly = false;
};
