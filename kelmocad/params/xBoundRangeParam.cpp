/*
 * The id is looked up once, at construction, and a failed lookup is not retried; the getters and
 * Set test the pointer.
 */
#include "xBoundRangeParam.h"

#include "xPropertyTable.h"

namespace {

xRangeProperty<float>* Entry(int id) {
  xPropertyTable* table = GetPropertyTable();
  return table ? table->FindRange(id) : nullptr;
}

}  // namespace

// property is declared before value, so it is initialized first and value can be read through it.
xBoundRangeParam::xBoundRangeParam(int propertyId)
    : property(Entry(propertyId)), value(property ? property->GetValue() : 0.0f) {}

float xBoundRangeParam::GetMin() const { return property ? property->GetMin() : 0.0f; }
float xBoundRangeParam::GetMax() const { return property ? property->GetMax() : 0.0f; }
float xBoundRangeParam::GetStep() const { return property ? property->GetStep() : 0.0f; }
QString xBoundRangeParam::GetLabel() const { return property ? property->GetName() : QString(); }

bool xBoundRangeParam::Set(float v) {
  const float previous = value;
  if (v == previous) return false;
  value = v;
  // The entry is written before the hook runs, the reverse of xBoundBoolParam::Set.
  if (property) property->SetValue(v, false);
  if (OnChanged) OnChanged(v, previous);
  return true;
}
