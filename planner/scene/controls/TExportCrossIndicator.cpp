#include "TExportCrossIndicator.h"

#include "TObjectType.h"

TExportCrossIndicator::TExportCrossIndicator() { TExportCrossIndicator::Reset(); }

TExportCrossIndicator::~TExportCrossIndicator() = default;

void TExportCrossIndicator::Reset() {
  TCrossIndicator::Reset();
  type = _EXPORT_CROSS_SECTION_INDICATOR;
  name = "ExportCrossSectionIndicator";
}
