#pragma once
// xModelReconstruction: so far an empty record that writes and reads its element "ModelReconstruction".

#include "xReconstructionRecord.h"

class xModelReconstruction : public xReconstructionRecord {
 public:
  xModelReconstruction() : xReconstructionRecord(QStringLiteral("ModelReconstruction")) {}
};
