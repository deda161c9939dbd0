#pragma once
// TTreeListWidgetItem: a row of the CAD objects tree: a group row (an objects group such as a
// reconstruction's or "Imported", object 0) or an object row (the scene object's address and its
// group).  Beside the display text it keeps a stored text of its own (a group row's group name).
//
// @warning GUI thread only.

#include <QStandardItem>
#include <QString>

#include <cstdint>

class xObjectsGroup;

class TTreeListWidgetItem : public QStandardItem {
 public:
  explicit TTreeListWidgetItem(const QString& text) : QStandardItem(text) {}

  void SetObject(std::uint64_t value) { object = value; }
  std::uint64_t GetObject() const { return object; }
  void SetGroup(const xObjectsGroup* value) { group = value; }
  const xObjectsGroup* GetGroup() const { return group; }
  // The stored text, not the display text.
  void SetText(const QString& value) { storedText = value; }
  QString GetText() const { return storedText; }

 private:
  std::uint64_t object = 0;
  const xObjectsGroup* group = nullptr;
  QString storedText;
};
