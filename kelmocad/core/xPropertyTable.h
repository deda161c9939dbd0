#pragma once
// xPropertyTable: the process-wide table of the CAD tools' numeric properties, ids 0 to 25, each
// an xRangeProperty.  Build makes it (replacing an existing table); it exists while the CAD
// runtime runs (xDocument::Create to xDocument::Destroy), GetPropertyTable is null otherwise.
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
  // The property of the id; null outside 0..25.
  xRangeProperty* Find(int id);

 private:
  std::array<std::unique_ptr<xRangeProperty>, kPropertyCount> properties;
};

xPropertyTable* GetPropertyTable();
