#pragma once
// xCrownBridgeReconstruction: so far an empty record that writes and reads its element "CrownBridgeReconstruction".

#include "xReconstructionRecord.h"

class xCrownBridgeReconstruction : public xReconstructionRecord {
 public:
  xCrownBridgeReconstruction() : xReconstructionRecord(QStringLiteral("CrownBridgeReconstruction")) {}
};
