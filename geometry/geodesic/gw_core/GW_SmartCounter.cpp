/*
 * Deletes an object when its last count goes, so counted objects must come from new, and a caller
 * must not touch one after ReleaseIt returns true.
 */
#include "GW_SmartCounter.h"

#include "GW_Config.h"

namespace GW {

GW_SmartCounter::~GW_SmartCounter() { GW_ASSERT(ReferenceCounter_ == 0); }

void GW_SmartCounter::UseIt() {
  GW_ASSERT(ReferenceCounter_ < 50001);
  ++ReferenceCounter_;
}

bool GW_SmartCounter::ReleaseIt(GW_SmartCounter* object) {
  if (!object) return false;
  GW_ASSERT(object->ReferenceCounter_ >= 1);
  --object->ReferenceCounter_;
  GW_ASSERT(object->ReferenceCounter_ >= 0);
  if (object->ReferenceCounter_ == 0) {
    delete object;
    return true;
  }
  return false;
}

}  // namespace GW
