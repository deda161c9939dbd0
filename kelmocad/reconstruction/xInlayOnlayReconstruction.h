#pragma once
// xInlayOnlayReconstruction: so far an empty record that writes and reads its element "InlayOnlayReconstruction".

#include "xReconstructionRecord.h"

class xInlayOnlayReconstruction : public xReconstructionRecord {
 public:
  xInlayOnlayReconstruction() : xReconstructionRecord(QStringLiteral("InlayOnlayReconstruction")) {}
};
