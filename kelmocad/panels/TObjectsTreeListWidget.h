#pragma once
// TObjectsTreeListWidget: the panel over the CAD 3D view in the reconstruction layouts: the tree
// of the document's objects under their groups (loose objects by kind, then each
// reconstruction's own headings such as "Imported" and "Created"), and the contact switches of
// the contact computation ("Enable", "Intersections Only" and the distance the colours span).
// It rebuilds the tree when the document's objects change and follows the switches when another
// party changes them.  Owned by its parent.
//
// @warning GUI thread only.

#include "IxDocumentStateEvents.h"
#include "IxInputModeEvents.h"

#include <QWidget>

class QCheckBox;
class QDoubleSpinBox;
class QTreeWidget;
class xComputeContact;

class TObjectsTreeListWidget : public QWidget, public IxObjectsChangeEvent, public IxComputeContactEvent {
  Q_OBJECT

 public:
  explicit TObjectsTreeListWidget(QWidget* parent);
  ~TObjectsTreeListWidget() override;

  QTreeWidget* GetTree() const { return tree; }
  QCheckBox* GetEnableBox() const { return enableBox; }
  QCheckBox* GetIntersectionsOnlyBox() const { return intersectionsBox; }
  QDoubleSpinBox* GetDistanceBox() const { return distanceBox; }

  // The tree from the document's groups now.
  void RebuildTree();

  void OnObjectsChanged(IxObjectsChangeEvent*, TVisualObjectEvent, int) override { RebuildTree(); }
  void OnSelectionChanged(IxObjectsChangeEvent*) override {}
  void OnObjectPropertyChanged(IxObjectsChangeEvent*, xVisualObject*, int) override {}
  void OnComputeContactChanged(IxComputeContactEvent* sender, bool enabled, bool option, float distance) override;

 private:
  static xComputeContact* Contact();
  void ShowSettings(bool enabled, bool option, float distance);

  QTreeWidget* tree = nullptr;
  QCheckBox* enableBox = nullptr;
  QCheckBox* intersectionsBox = nullptr;
  QDoubleSpinBox* distanceBox = nullptr;
};
