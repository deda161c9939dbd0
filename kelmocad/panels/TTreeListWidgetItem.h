#pragma once
// TTreeListWidgetItem: a row of the CAD object tree: a group row (its group), a sub-group row
// (its group and the entry's name as sub-group name) or an object row (its object and group).
// The pointers are the tree's until its next rebuild; the row owns neither.  A row's level comes
// from its place in the tree (IsSubGroupRow), not from its texts, which may be anything.
//
// @warning GUI thread only.

#include <QStandardItem>
#include <QString>

class xObjectsGroup;
class xVisualObject;

class TTreeListWidgetItem : public QStandardItem {
 public:
  explicit TTreeListWidgetItem(const QString& text) : QStandardItem(text) {}

  void SetObject(xVisualObject* value) { object = value; }
  xVisualObject* GetObject() const { return object; }
  void SetGroup(xObjectsGroup* value) { group = value; }
  xObjectsGroup* GetGroup() const { return group; }
  void SetSubGroupName(const QString& value) { subGroupName = value; }
  const QString& GetSubGroupName() const { return subGroupName; }
  // A heading below a group row (a top-level row has no parent item): it stands for its own
  // entry, not for the whole group.
  bool IsSubGroupRow() const { return !object && parent() != nullptr; }

 private:
  xVisualObject* object = nullptr;
  xObjectsGroup* group = nullptr;
  QString subGroupName;
};
