#pragma once
// xDigitalWaxupReconstruction: so far an empty record that writes and reads its element "DigitalWaxupReconstruction".

#include "xReconstructionRecord.h"

class xDigitalWaxupReconstruction : public xReconstructionRecord {
 public:
  xDigitalWaxupReconstruction() : xReconstructionRecord(QStringLiteral("DigitalWaxupReconstruction")) {}
};
