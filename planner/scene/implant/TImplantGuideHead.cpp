// TImplant: the head of the sleeve seat that the guide part and the sleeve shape draw, set on
// its own when a guide entry is chosen apart from the sleeve.

#include "TImplant.h"

#include "ImplantMath.h"

using implantmath::MmToModel;

void TImplant::SetGuideParameters(double hexagonMm, double lipMm, double cutMm) {
  guideHexagonRadius = MmToModel(hexagonMm / 2);
  guideLipHeight = MmToModel(lipMm);
  guideCutSize = MmToModel(cutMm);
  // The sleeve shape shows the head too; the guide part is rebuilt by whoever chose the entry.
  if (parts[kSleeveShape]) UpdateSleeve(1, 1);
}
