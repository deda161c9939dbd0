#pragma once
// xBoneSegmentationWidgetData: what the bone segmentation tool (tool 60) keeps between its runs
// and with the project: copies of its Mask (one byte per voxel), MaskSmooth (signed 16-bit) and
// Seeds (one byte) images and the segmentation quality they were made on.
//
// Stored as "BoneSegmentation" with the children "Mask", "MaskSmooth" and "Seeds" (attribute
// "Size" the element count, text the Base64 of the 8-byte offset of a raw record of the data
// file) and "SegmentationQuality" (one float).  A record that lacks any array writes nothing.
// On reading, an array whose "Size" is missing or not positive, whose offset lies outside the
// data file or whose record does not hold exactly Size elements stays absent; an offset or
// quality text that does not decode to its 8 (4) bytes fails the read.

#include "xWidgetData.h"

#include <cstdint>
#include <optional>
#include <vector>

class xBoneSegmentationWidgetData : public xWidgetData {
 public:
  // A buffer and the element count read or made with it (-1 when never set).
  template <class T>
  struct Array {
    std::optional<std::vector<T>> values;
    std::int64_t count = -1;
    bool Has() const { return values.has_value(); }
    void Set(const T* data, std::int64_t n) {
      values.emplace(data, data + n);
      count = n;
    }
  };

  Array<std::uint8_t> mask;
  Array<std::int16_t> maskSmooth;
  Array<std::uint8_t> seeds;
  float segmentationQuality = -1.f;

  bool ReadData(const QDomElement& element, xLoadProject* project) override;
  // The "BoneSegmentation" element, or the parent when an array is missing (nothing written).
  QDomElement WriteData(QDomDocument& document, QDomElement& parent, xSaveProject* project) override;
};
