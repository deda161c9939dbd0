#include "xPropertyTable.h"

namespace {

std::unique_ptr<xPropertyTable>& Table() {
  static std::unique_ptr<xPropertyTable> table;
  return table;
}

}  // namespace

xPropertyTable::xPropertyTable() {
  for (int id = 0; id < kPropertyCount; ++id) properties[size_t(id)] = std::make_unique<xRangeProperty>(id);
}

void xPropertyTable::Build() {
  Table().reset();
  Table() = std::make_unique<xPropertyTable>();
}

void xPropertyTable::Release() { Table().reset(); }

xRangeProperty* xPropertyTable::Find(int id) {
  if (id < 0 || id >= kPropertyCount) return nullptr;
  return properties[size_t(id)].get();
}

xPropertyTable* GetPropertyTable() { return Table().get(); }
