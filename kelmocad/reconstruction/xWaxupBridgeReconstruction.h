#pragma once
// xWaxupBridgeReconstruction: so far an empty record that writes and reads its element "WaxupBridgeReconstruction".

#include "xReconstructionRecord.h"

class xWaxupBridgeReconstruction : public xReconstructionRecord {
 public:
  xWaxupBridgeReconstruction() : xReconstructionRecord(QStringLiteral("WaxupBridgeReconstruction")) {}
};
