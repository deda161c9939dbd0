#pragma once
// TObjectToEditWidgetItem: a row of the "Edit Object" chooser's list: the mesh object it stands
// for, or none for a header row (a group's name).
//
// @warning GUI thread only; the object must outlive the row.

#include <QListWidgetItem>

class xMeshLabel;

class TObjectToEditWidgetItem : public QListWidgetItem {
 public:
  TObjectToEditWidgetItem(const QString& text, xMeshLabel* object, QListWidget* list)
      : QListWidgetItem(text, list, QListWidgetItem::Type), object(object) {}
  ~TObjectToEditWidgetItem() override = default;

  xMeshLabel* GetObject() const { return object; }

 private:
  xMeshLabel* object = nullptr;
};
