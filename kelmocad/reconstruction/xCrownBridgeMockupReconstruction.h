#pragma once
// xCrownBridgeMockupReconstruction: so far an empty record that writes and reads its element "CrownBridgeMockupReconstruction".

#include "xReconstructionRecord.h"

class xCrownBridgeMockupReconstruction : public xReconstructionRecord {
 public:
  xCrownBridgeMockupReconstruction() : xReconstructionRecord(QStringLiteral("CrownBridgeMockupReconstruction")) {}
};
