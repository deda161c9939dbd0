#include "TCPRMIPIndicator.h"

#include "TObjectType.h"

TCPRMIPIndicator::TCPRMIPIndicator() { TCPRMIPIndicator::Reset(); }

TCPRMIPIndicator::~TCPRMIPIndicator() = default;

void TCPRMIPIndicator::Reset() {
  TMIPIndicator::Reset();
  type = _CPR_MIP_INDICATOR;
  name = "CPRMIPIndicator";
}
