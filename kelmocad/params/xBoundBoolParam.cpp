/*
 * The id is resolved to a table entry once, at construction; label reads and value writes then use
 * that pointer, null when the lookup failed.
 */
#include "xBoundBoolParam.h"

#include "xPropertyTable.h"

namespace {

xBoolProperty* Entry(int id) {
  xPropertyTable* table = GetPropertyTable();
  return table ? table->FindBool(id) : nullptr;
}

}  // namespace

xBoundBoolParam::xBoundBoolParam(int propertyId)
    : property(Entry(propertyId)), value(property ? property->GetValue() : false) {}

QString xBoundBoolParam::GetLabel() const { return property ? property->GetName() : QString(); }

bool xBoundBoolParam::Set(bool b) {
  if (b == value) return false;
  const bool previous = value;
  value = b;
  // The hook already reads the new copy, but the entry is not yet written.
  if (OnChanged) OnChanged(b, previous);
  if (property) property->SetValue(b, false);
  if (OnReleased) OnReleased();
  return true;
}
