#pragma once
// xOverpressReconstruction: the follow-up reconstruction a crown-and-bridge record creates for
// the overpress path; so far the shared record under "OverpressReconstruction".

#include "xReconstructionRecord.h"

class xOverpressReconstruction : public xReconstructionRecord {
 public:
  xOverpressReconstruction() : xReconstructionRecord(QStringLiteral("OverpressReconstruction")) {}
};
