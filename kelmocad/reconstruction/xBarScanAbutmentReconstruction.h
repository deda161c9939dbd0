#pragma once
// xBarScanAbutmentReconstruction: so far an empty record that writes and reads its element "BarScanAbutmentReconstruction".

#include "xReconstructionRecord.h"

class xBarScanAbutmentReconstruction : public xReconstructionRecord {
 public:
  xBarScanAbutmentReconstruction() : xReconstructionRecord(QStringLiteral("BarScanAbutmentReconstruction")) {}
};
