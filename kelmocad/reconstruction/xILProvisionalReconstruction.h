#pragma once
// xILProvisionalReconstruction: so far an empty record that writes and reads its element "ILProvisionalReconstruction".

#include "xReconstructionRecord.h"

class xILProvisionalReconstruction : public xReconstructionRecord {
 public:
  xILProvisionalReconstruction() : xReconstructionRecord(QStringLiteral("ILProvisionalReconstruction")) {}
};
