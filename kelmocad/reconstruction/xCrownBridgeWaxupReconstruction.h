#pragma once
// xCrownBridgeWaxupReconstruction: so far an empty record that writes and reads its element "CrownBridgeWaxupReconstruction".

#include "xReconstructionRecord.h"

class xCrownBridgeWaxupReconstruction : public xReconstructionRecord {
 public:
  xCrownBridgeWaxupReconstruction() : xReconstructionRecord(QStringLiteral("CrownBridgeWaxupReconstruction")) {}
};
