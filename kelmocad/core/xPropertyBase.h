#pragma once
// xPropertyBase: an entry of the CAD tools' property table (xPropertyTable): its id and its
// translated name.  The kinds of entry derive from it (xProperty<bool>, xRangeProperty<float>).
//
// @warning GUI thread only.

#include <QString>

#include <utility>

class xPropertyBase {
 public:
  explicit xPropertyBase(int entryId, QString entryName = QString()) : id(entryId), name(std::move(entryName)) {}
  virtual ~xPropertyBase() = default;
  xPropertyBase(const xPropertyBase&) = delete;
  xPropertyBase& operator=(const xPropertyBase&) = delete;

  int GetId() const { return id; }
  QString GetName() const { return name; }

 private:
  int id;
  QString name;
};
