#include "xToolParams.h"

namespace {

// Stores the value when it differs from the stored one; the old value comes back through `old`.
bool Store(xFloatRange& range, float value, float& old) {
  if (value == range.value) return false;  // a NaN never compares equal: it is stored
  old = range.value;
  range.value = value;
  return true;
}

}  // namespace

#define VL_FLOAT_SETTER(Class, Name, member)                              \
  void Class::Set##Name(float value) {                                    \
    float old = 0.0f;                                                     \
    if (Store(member, value, old)) emit Notify##Name##Changed(value, old); \
  }

VL_FLOAT_SETTER(xVolumeUndercutParams, BlockoutOffset, blockoutOffset)
VL_FLOAT_SETTER(xVolumeUndercutParams, BlockoutAngle, blockoutAngle)
VL_FLOAT_SETTER(xVolumeUndercutParams, Retention, retention)
VL_FLOAT_SETTER(xVolumeUndercutParams, SmoothDiameter, smoothDiameter)
VL_FLOAT_SETTER(xVolumeUndercutParams, RepairMeshFilter, repairMeshFilter)
VL_FLOAT_SETTER(xDrawSurgicalGuideParams, MainOffset, mainOffset)
VL_FLOAT_SETTER(xDrawSurgicalGuideParams, PerimeterThickness, perimeterThickness)
VL_FLOAT_SETTER(xDrawSurgicalGuideParams, OcclusionThickness, occlusionThickness)

#undef VL_FLOAT_SETTER
