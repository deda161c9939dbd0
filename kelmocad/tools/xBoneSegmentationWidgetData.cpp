/*
 * Saves and loads the segmentation's voxel arrays and their quality. The voxels go into raw
 * records of the project's data file, while the XML holds each record's offset and element count.
 * Writing is all or nothing: every array is checked before the first byte is appended. Reading is
 * more lenient, as an unusable record merely leaves its array absent, while an offset or quality
 * that does not decode ends the read with false.
 */
#include "xBoneSegmentationWidgetData.h"

#include "xLoadProject.h"
#include "xSaveProject.h"

#include <limits>

namespace {

// The "Size" attribute as a signed 64-bit decimal; 0 when missing or not a number.
std::int64_t SizeOf(const QDomElement& element) {
  bool ok = false;
  const qlonglong size = element.attribute(QStringLiteral("Size")).toLongLong(&ok, 10);
  return ok ? size : 0;
}

// Reads one array element: false only when its offset text is damaged.  The array is set only
// when the record at the offset holds exactly Size elements.
template <class T>
bool ReadArray(const QDomElement& element, xLoadProject* project, xBoneSegmentationWidgetData::Array<T>& array) {
  std::int64_t offset = 0;
  if (!xSerialize::ReadValues(element, &offset, 1, 8)) return false;
  // The count is kept even when the values stay absent, so readers must ask Has() before trusting
  // it.
  array.count = SizeOf(element);
  array.values.reset();
  if (array.count <= 0 || !project) return true;
  // Keeps the byte count below from overflowing.
  if (array.count > std::numeric_limits<std::int64_t>::max() / std::int64_t(sizeof(T))) return true;
  const std::int64_t bytes = array.count * std::int64_t(sizeof(T));
  // Checked before the vector is allocated, so a damaged Size cannot demand a huge block of
  // memory.
  if (!project->HasRawRecord(offset, bytes)) return true;
  std::vector<T> values(static_cast<size_t>(array.count));
  if (project->ReadRawRecord(offset, values.data(), bytes)) array.values = std::move(values);
  return true;
}

// Appends the array's record and its element (Writable said it fits).
template <class T>
void WriteArray(QDomDocument& document, QDomElement& parent, const QString& name,
                const xBoneSegmentationWidgetData::Array<T>& array, xSaveProject* project) {
  // The narrowing to int holds because Writable has limited the size.
  const std::int64_t bytes = array.count * std::int64_t(sizeof(T));
  const std::int64_t offset = project->AppendBytes(array.values->data(), int(bytes));
  QDomElement element = xSerialize::WriteArray64(document, parent, name, &offset, 1);
  element.setAttribute(QStringLiteral("Size"), QString::number(array.count));
}

// The data may take 2147483639 bytes at most, which is 1073741819 elements of 16 bits. The count
// must equal the vector's size, or the write would run past its end.
template <class T>
bool Writable(const xBoneSegmentationWidgetData::Array<T>& array) {
  if (!array.Has() || array.count < 0 || std::int64_t(array.values->size()) != array.count) return false;
  // One record is an 8-byte count and the data, within a signed 32-bit length.
  return array.count * std::int64_t(sizeof(T)) <= std::int64_t(std::numeric_limits<int>::max()) - 8;
}

}  // namespace

// Calls itself for the children, so it accepts the outer element as well as a single array;
// unknown tags are just descended into. Arrays read before a failure stay set.
bool xBoneSegmentationWidgetData::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  if (tag == QLatin1String("Mask")) {
    if (!ReadArray(element, project, mask)) return false;
  } else if (tag == QLatin1String("MaskSmooth")) {
    if (!ReadArray(element, project, maskSmooth)) return false;
  } else if (tag == QLatin1String("Seeds")) {
    if (!ReadArray(element, project, seeds)) return false;
  } else if (tag == QLatin1String("SegmentationQuality")) {
    float value = 0.f;
    if (!xSerialize::ReadValues(element, &value, 1, 4)) return false;
    // Stored unchecked; the widget ignores a quality below 1.
    segmentationQuality = value;
  }
  for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
    if (!ReadData(child, project)) return false;
  return true;
}

QDomElement xBoneSegmentationWidgetData::WriteData(QDomDocument& document, QDomElement& parent,
                                                   xSaveProject* project) {
  // Tested before anything is created, so a refused record leaves neither an element nor stray
  // bytes behind.
  if (!project || !Writable(mask) || !Writable(maskSmooth) || !Writable(seeds)) return parent;
  QDomElement element = document.createElement(QStringLiteral("BoneSegmentation"));
  parent.appendChild(element);
  WriteArray(document, element, QStringLiteral("Mask"), mask, project);
  WriteArray(document, element, QStringLiteral("MaskSmooth"), maskSmooth, project);
  WriteArray(document, element, QStringLiteral("Seeds"), seeds, project);
  xSerialize::WriteArray32(document, element, QStringLiteral("SegmentationQuality"), &segmentationQuality, 1);
  return element;
}
