#include "xPropertyTable.h"

namespace {

// A plain pointer, so that a runtime torn down during static destruction still finds it.
xPropertyTable* table = nullptr;

}  // namespace

xPropertyTable::xPropertyTable() {
  for (int id = 0; id < kPropertyCount; ++id) properties[size_t(id)] = std::make_unique<xRangeProperty>(id);
}

void xPropertyTable::Build() {
  Release();
  table = new xPropertyTable;
}

void xPropertyTable::Release() {
  delete table;
  table = nullptr;
}

xRangeProperty* xPropertyTable::Find(int id) {
  if (id < 0 || id >= kPropertyCount) return nullptr;
  return properties[size_t(id)].get();
}

xPropertyTable* GetPropertyTable() { return table; }
