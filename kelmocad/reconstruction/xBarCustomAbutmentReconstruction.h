#pragma once
// xBarCustomAbutmentReconstruction: so far an empty record that writes and reads its element "BarCustomAbutmentReconstruction".

#include "xReconstructionRecord.h"

class xBarCustomAbutmentReconstruction : public xReconstructionRecord {
 public:
  xBarCustomAbutmentReconstruction() : xReconstructionRecord(QStringLiteral("BarCustomAbutmentReconstruction")) {}
};
