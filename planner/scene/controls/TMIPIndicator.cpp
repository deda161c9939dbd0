#include "TMIPIndicator.h"

#include "TObjectType.h"

TMIPIndicator::TMIPIndicator() { TMIPIndicator::Reset(); }

TMIPIndicator::~TMIPIndicator() = default;

void TMIPIndicator::Reset() {
  TControl3D::Reset();
  type = _MPR_MIP_INDICATOR;
  name = "MPRMIPIndicator";
}
