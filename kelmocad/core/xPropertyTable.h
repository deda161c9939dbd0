#pragma once
// xPropertyTable: the process-wide table of the CAD tools' properties, ids 0 to 25.  Entries 7
// and 8 are switches (xProperty<bool>), the others numbers (xRangeProperty<float>); each has a
// translated name, a default that the value starts from, and for numbers a range and step.
// Bound tool parameters read their label and range from an entry and write their value into it,
// so the next tool starts from the value last set.  Build makes the table (replacing an existing
// one); it exists while the CAD runtime runs (xDocument::Create to xDocument::Destroy), and
// GetPropertyTable is null otherwise.
//
// @warning GUI thread only.

#include "xRangeProperty.h"

#include <array>
#include <memory>

class xPropertyTable {
 public:
  static constexpr int kPropertyCount = 26;

  xPropertyTable();

  // Makes the process-wide table, deleting the one there was.
  static void Build();
  // Deletes the process-wide table.
  static void Release();
  // The entry of the id; null outside 0..25.
  xPropertyBase* Find(int id);
  // The entry of the id as a number or a switch; null outside 0..25 or for the other kind.
  xRangeProperty<float>* FindRange(int id);
  xBoolProperty* FindBool(int id);

 private:
  std::array<std::unique_ptr<xPropertyBase>, kPropertyCount> properties;
};

xPropertyTable* GetPropertyTable();
