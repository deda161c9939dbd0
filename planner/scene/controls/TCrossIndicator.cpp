#include "TCrossIndicator.h"

#include "TObjectType.h"

TCrossIndicator::TCrossIndicator() { TCrossIndicator::Reset(); }

TCrossIndicator::~TCrossIndicator() = default;

void TCrossIndicator::Reset() {
  TControl3D::Reset();
  type = _CROSS_SECTION_INDICATOR;
  name = "CrossSectionIndicator";
}
