/*
 * Converts a denture to its "Denture" element and back. Small values are stored in the element
 * itself, while the contour, images and surfaces go to the project's data file and leave only a
 * 64-bit offset behind. Writer and reader are tied together by the tag names alone, so a key has
 * to be changed on both sides. Parameters, ids and the maximum offset are collected in a Values
 * copy and set on the denture at the end; the rest is read straight into it.
 */
#include "xDentureRecordIO.h"

#include "xDenture.h"
#include "xDentureParameters.h"
#include "xLoadProject.h"
#include "xProjectElements.h"
#include "xSaveProject.h"
#include "xSerialize.h"

#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkPoints.h>

#include <cstdint>

namespace {

// The position links a key to its member: the pointer arrays in ReadElement and WriteDentureRecord
// list the fields in this same order, and both loops run to 7. A new float has to be added in all
// three places and the loop limits raised.
const char* const kFloatKeys[] = {"Offset",           "Thickness",   "GingivaExtension",   "GingivaThickness",
                                  "GingivaSmoothness", "TeethOffset", "MinDentureThickness"};

void WriteOffset(QDomDocument& doc, QDomElement& element, const char* name, std::int64_t offset) {
  xSerialize::WriteArray64(doc, element, QString::fromLatin1(name), &offset, 1);
}

// The data-file offset of a record element; false for an element of no value.
bool ReadOffset(const QDomElement& element, std::int64_t& offset) {
  // Anything short of the full eight bytes is refused, since part of an offset would point to the
  // wrong record.
  return xSerialize::ReadBase64Bytes(element, &offset, sizeof offset) >= std::int64_t(sizeof offset);
}

// Copies at most width bytes of the element's value over the member.
void ReadScalar(const QDomElement& element, void* member, int width) {
  // The result is not checked, so a scalar element without a value is no error, whereas a missing
  // offset fails the record.
  xSerialize::ReadBase64Bytes(element, member, width);
}

// The reader's working copy. It starts with the denture's current values, so a key absent from the
// record keeps what the denture had.
struct Values {
  xDentureParameters parameters;
  std::int32_t ids[3];  // base, coped, digital waxup
  float maxOffset;
};

// Calls itself for the children of any tag it does not know. That is how it gets through "Denture"
// itself and the "ReducedCrownIds" holder, and why an unknown element without children is accepted
// and ignored. One failing descendant fails the whole record.
bool ReadElement(const QDomElement& element, xDenture& denture, Values& values, xLoadProject* project) {
  const QString tag = element.tagName();
  xDentureParameters& p = values.parameters;
  float* floats[] = {&p.Offset,           &p.Thickness,   &p.GingivaExtension,   &p.GingivaThickness,
                     &p.GingivaSmoothness, &p.TeethOffset, &p.MinDentureThickness};
  for (int i = 0; i < 7; ++i)
    if (tag == QLatin1String(kFloatKeys[i])) return ReadScalar(element, floats[i], 4), true;
  if (tag == QLatin1String("ToothReductionCoping")) {
    // Read through a byte because a bool must not be given raw values other than 0 and 1; any
    // nonzero byte, such as 2, becomes true. It starts from the current setting.
    unsigned char byte = p.ToothReductionCoping ? 1 : 0;
    ReadScalar(element, &byte, 1);
    p.ToothReductionCoping = byte != 0;
    return true;
  }
  const char* idKeys[] = {"DentureBaseId", "DentureCopedId", "DigitalWaxupId"};
  for (int i = 0; i < 3; ++i)
    if (tag == QLatin1String(idKeys[i])) return ReadScalar(element, &values.ids[i], 4), true;
  if (tag == QLatin1String("MaxOffset")) return ReadScalar(element, &values.maxOffset, 4), true;
  if (tag == QLatin1String("VolumeTransform")) return ReadTransformElement(element, denture.GetVolumeTransform());
  // An element without "Key" is not matched here and ends up ignored, but a key that is no number,
  // or an id that cannot be read, is an error.
  if (tag == QLatin1String("ReducedCrownId") && element.hasAttribute(QStringLiteral("Key"))) {
    bool ok = false;
    const int key = element.attribute(QStringLiteral("Key")).toInt(&ok);
    std::int32_t id = -1;
    if (!ok || !xSerialize::ReadValues(element, &id, 1, 4)) return false;
    // If a key occurs twice, the later id replaces the earlier one.
    denture.GetReducedCrownIds().insert(key, id);
    return true;
  }
  if (tag == QLatin1String("FinalizedDenture")) {
    std::int64_t offset = 0;
    if (!project) return true;
    if (!ReadOffset(element, offset)) return false;
    return project->ReadPolyDataRecord(offset, denture.GetFinalizedDenture());
  }
  const bool isImage = tag == QLatin1String("Volume") || tag == QLatin1String("VolumeMask") ||
                       tag == QLatin1String("Protection");
  if (isImage || tag == QLatin1String("BaseContour")) {
    std::int64_t offset = 0;
    if (!project) return true;  // the data file is not at hand: the record keeps its own
    if (!ReadOffset(element, offset)) return false;
    if (!isImage) return project->ReadPointsRecord(offset, denture.GetBaseContour());
    vtkImageData* image = tag == QLatin1String("Volume")       ? denture.GetVolume()
                          : tag == QLatin1String("VolumeMask") ? denture.GetVolumeMask()
                                                               : denture.GetProtection();
    return project->ReadImageRecord(offset, image);
  }
  for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
    if (!ReadElement(child, denture, values, project)) return false;
  return true;
}

}  // namespace

// Without a project the offset elements are left out and only the values held in the element
// itself are written.
QDomElement WriteDentureRecord(QDomDocument& doc, QDomElement& parent, const xDenture& denture, xSaveProject* project) {
  QDomElement element = doc.createElement(QStringLiteral("Denture"));
  parent.appendChild(element);
  const xDentureParameters& p = denture.GetParameters();
  const float* floats[] = {&p.Offset,           &p.Thickness,   &p.GingivaExtension,   &p.GingivaThickness,
                           &p.GingivaSmoothness, &p.TeethOffset, &p.MinDentureThickness};
  for (int i = 0; i < 7; ++i) xSerialize::WriteArray32(doc, element, QString::fromLatin1(kFloatKeys[i]), floats[i], 1);
  // Written as one byte of 0 or 1, matching the single byte the reader takes.
  const unsigned char coping = p.ToothReductionCoping ? 1 : 0;
  xSerialize::WriteBytes(doc, element, QStringLiteral("ToothReductionCoping"), &coping, 1);
  const std::int32_t ids[3] = {denture.GetDentureBaseId(), denture.GetDentureCopedId(), denture.GetDigitalWaxupId()};
  xSerialize::WriteArray32(doc, element, QStringLiteral("DentureBaseId"), &ids[0], 1);
  xSerialize::WriteArray32(doc, element, QStringLiteral("DentureCopedId"), &ids[1], 1);
  xSerialize::WriteArray32(doc, element, QStringLiteral("DigitalWaxupId"), &ids[2], 1);
  const float maxOffset = denture.GetMaxOffset();
  xSerialize::WriteArray32(doc, element, QStringLiteral("MaxOffset"), &maxOffset, 1);
  if (project) {
    // Empty volumes (no base yet) write no record: a reader keeps its own empty ones.
    if (denture.GetBaseContour()->GetNumberOfPoints() > 0)
      WriteOffset(doc, element, "BaseContour", project->AppendPoints(denture.GetBaseContour()));
    // An image is written only if it has both points and scalars, since one that merely has its
    // dimensions set holds no voxel values.
    const std::pair<const char*, vtkImageData*> images[] = {
        {"Volume", denture.GetVolume()}, {"VolumeMask", denture.GetVolumeMask()}, {"Protection", denture.GetProtection()}};
    for (const auto& image : images)
      if (image.second->GetNumberOfPoints() > 0 && image.second->GetPointData()->GetScalars())
        WriteOffset(doc, element, image.first, project->AppendImage(image.second));
    // The base as it was before the finish, while the denture is finished.
    if (denture.GetFinalizedDenture()->GetNumberOfPolys() > 0)
      WriteOffset(doc, element, "FinalizedDenture", project->AppendPolyData(denture.GetFinalizedDenture()));
  }
  WriteTransformElement(doc, element, QStringLiteral("VolumeTransform"), denture.GetVolumeTransform());
  const QMap<int, int>& crowns = denture.GetReducedCrownIds();
  // No holder is written for an empty map. The reader does not use "Count"; it takes the entries
  // as they come. QMap iterates in ascending key order, so the same crowns are written in the same
  // order each time.
  if (!crowns.isEmpty()) {
    QDomElement holder = doc.createElement(QStringLiteral("ReducedCrownIds"));
    holder.setAttribute(QStringLiteral("Count"), crowns.size());
    element.appendChild(holder);
    for (auto it = crowns.cbegin(); it != crowns.cend(); ++it) {
      const std::int32_t id = it.value();
      xSerialize::WriteArray32(doc, holder, QStringLiteral("ReducedCrownId"), &id, 1)
          .setAttribute(QStringLiteral("Key"), it.key());
    }
  }
  return element;
}

// If this returns false, the parameters and ids are unchanged, but the transform, reduced crown
// ids, contour and volumes may already be partly replaced. The caller should then discard the
// denture, as xDentureReconstruction::ReadData does.
bool ReadDentureRecord(const QDomElement& element, xDenture& denture, xLoadProject* project) {
  Values values{denture.GetParameters(),
                {denture.GetDentureBaseId(), denture.GetDentureCopedId(), denture.GetDigitalWaxupId()},
                denture.GetMaxOffset()};
  if (!ReadElement(element, denture, values, project)) return false;
  denture.SetParameters(values.parameters);
  denture.SetDentureBaseId(values.ids[0]);
  denture.SetDentureCopedId(values.ids[1]);
  denture.SetDigitalWaxupId(values.ids[2]);
  denture.SetMaxOffset(values.maxOffset);
  return true;
}
