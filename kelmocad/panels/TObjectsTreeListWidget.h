#pragma once
// TObjectsTreeListWidget: the tree of the CAD document's objects, shown over the CAD 3D view in
// the reconstruction layouts.  So far an empty panel that keeps its place; the tree itself comes
// with the object groups.  Owned by its parent.
//
// @warning GUI thread only.

#include <QWidget>

class TObjectsTreeListWidget : public QWidget {
  Q_OBJECT

 public:
  explicit TObjectsTreeListWidget(QWidget* parent);
};
