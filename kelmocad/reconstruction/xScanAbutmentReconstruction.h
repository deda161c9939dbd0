#pragma once
// xScanAbutmentReconstruction: so far an empty record that writes and reads its element "ScanAbutmentReconstruction".

#include "xReconstructionRecord.h"

class xScanAbutmentReconstruction : public xReconstructionRecord {
 public:
  xScanAbutmentReconstruction() : xReconstructionRecord(QStringLiteral("ScanAbutmentReconstruction")) {}
};
