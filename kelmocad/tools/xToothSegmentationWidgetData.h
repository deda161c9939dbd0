#pragma once
// xToothSegmentationWidgetData: the tooth segmentation tool's persistent data, its tooth and
// background seeds, kept by the input mode under the tool id and saved with the project as the
// element "ToothSegmentation".  Each non-empty list is a child element ("ForeSeeds",
// "BackSeeds") whose text is the Base64 of the 8-byte offset of its record in the data file and
// whose "Size" is the seed count; the record is an int64 byte count (40 per seed) followed by
// the seeds.
//
// Reading is strict about what it trusts: an offset that is not exactly 8 bytes, a missing or
// non-positive "Size", or a record whose byte count is not 40 x "Size" leaves the list empty.
// The voxel indices read back are not trusted either: the tool recomputes them from the world
// points against its own CT (AdoptSeeds).

#include "xToothSeed.h"
#include "xWidgetData.h"

class xToothSegmentationWidgetData : public xWidgetData {
 public:
  ToothSeedList ForeSeeds;
  ToothSeedList BackSeeds;

  bool ReadData(const QDomElement& element, xLoadProject* project) override;
  // Nothing (the parent returned) when both lists are empty.
  QDomElement WriteData(QDomDocument& document, QDomElement& parent, xSaveProject* project) override;
};

// Reads one stored seed list element into `seeds`; false (seeds left empty) when the element
// or its record is damaged or absent.
bool ReadToothSeedList(const QDomElement& element, xLoadProject* project, ToothSeedList& seeds);
