#pragma once
// xPropertyTable: the process-wide table of the CAD tools' shared settings, ids 0 to 25.  Entries
// 6, 7 and 8 are switches (xProperty<bool>), the others numbers (xRangeProperty<float>); each has
// a name translated when the table is built, a default that the value starts from, and for
// numbers a range and step.  Bound tool parameters read their label and range from an entry and
// write their value into it, so a tool opened again during one module run starts from the value
// last set.
//
// The CAD runtime owns the table in use (Build() at xDocument::Create, Release() at
// xDocument::Destroy or program exit): GetPropertyTable() is that table, or null while the module
// is not running, so every module start begins from the defaults.
//
// @warning GUI thread only.

#include "xRangeProperty.h"

#include <memory>
#include <unordered_map>

class xPropertyTable {
 public:
  static constexpr int kPropertyCount = 26;

  xPropertyTable() = default;
  ~xPropertyTable();
  xPropertyTable(const xPropertyTable&) = delete;
  xPropertyTable& operator=(const xPropertyTable&) = delete;

  // Fills `table` afresh with the 26 entries at their defaults and makes it the current table.
  static xPropertyTable* Build(xPropertyTable& table);
  // Clears the current-table pointer (when it is `table`), then deletes all entries; the owner
  // frees the table itself.
  static void Destroy(xPropertyTable& table);

  // The runtime's owned table: Build() makes a new one (releasing the one there was), Release()
  // destroys and frees it; a table still owned at program exit is released then.
  static void Build();
  static void Release();

  // The entry of the id; null when the id holds none.
  xPropertyBase* Find(int id) const;
  // The entry of the id as a number or a switch; null when the id holds none or one of the other
  // kind.
  xRangeProperty<float>* FindRange(int id) const;
  xBoolProperty* FindBool(int id) const;
  // Puts `entry` under `id`, deleting an entry the id held.
  void Put(int id, std::unique_ptr<xPropertyBase> entry);

 private:
  std::unordered_map<int, std::unique_ptr<xPropertyBase>> entries;
};

// The table in use, or null while the CAD module is not running.
xPropertyTable* GetPropertyTable();
