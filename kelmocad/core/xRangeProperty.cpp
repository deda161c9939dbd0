#include "xRangeProperty.h"

namespace {

bool StoreIfDifferent(float& stored, float v) {
  if (stored == v) return false;
  stored = v;
  return true;
}

}  // namespace

void xRangeProperty::SetDefault(float v) {
  defaultValue = v;
  value = v;
}

bool xRangeProperty::SetMin(float v) { return StoreIfDifferent(minimum, v); }
bool xRangeProperty::SetMax(float v) { return StoreIfDifferent(maximum, v); }
bool xRangeProperty::SetStep(float v) { return StoreIfDifferent(step, v); }
