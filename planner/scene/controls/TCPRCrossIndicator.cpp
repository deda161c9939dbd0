#include "TCPRCrossIndicator.h"

#include "TObjectType.h"

TCPRCrossIndicator::TCPRCrossIndicator() { TCPRCrossIndicator::Reset(); }

TCPRCrossIndicator::~TCPRCrossIndicator() = default;

void TCPRCrossIndicator::Reset() {
  TCrossIndicator::Reset();
  type = _CPR_CROSS_SECTION_INDICATOR;
  name = "CPRCrossSectionIndicator";
}
