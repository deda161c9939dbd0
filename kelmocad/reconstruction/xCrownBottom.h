#pragma once
// xCrownBottom: the inner surface of one tooth's crown, for the tooth it belongs to (may be
// none).  So far the record of its object ids, its stitching offset and its emergency profile;
// element "CrownBottom".

#include "xReconstructionBottom.h"

class xToothInfo;

class xCrownBottom : public xReconstructionBottom {
 public:
  explicit xCrownBottom(const xToothInfo* tooth = nullptr, float stitchingOffset = 0.05f)
      : tooth(tooth), stitchingOffset(stitchingOffset) {}

  const xToothInfo* GetTooth() const { return tooth; }
  float GetStitchingOffset() const { return stitchingOffset; }
  bool DecimateBeforeMilling = true;

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;
  // The bottom's part of a tooth's description (none so far).
  virtual void WriteDescription(QDomDocument&, QDomElement&) const {}

 private:
  const xToothInfo* tooth;
  float stitchingOffset;
};
