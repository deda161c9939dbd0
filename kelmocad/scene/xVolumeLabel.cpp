#include "xVolumeLabel.h"

#include "xLoadProject.h"
#include "xObjectFields.h"
#include "xProjectElements.h"
#include "xSaveProject.h"

#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>

#include <cstdint>
#include <cstring>

#include <algorithm>
#include <cmath>
#include <limits>

void xVolumeLabel::SetTransparency(double value) {
  if (std::isfinite(value)) transparency = std::clamp(value, 0.0, 1.0);
}

bool xVolumeLabel::SetGrid(const int dimensions[3], const double spacing_[3], const double origin_[3]) {
  std::size_t count = 1;
  for (int i = 0; i < 3; ++i) {
    if (dimensions[i] <= 0 || !(spacing_[i] > 0) || !std::isfinite(spacing_[i]) || !std::isfinite(origin_[i]))
      return false;
    // A grid whose voxel count does not fit is refused, not wrapped.
    if (count > std::numeric_limits<std::size_t>::max() / static_cast<std::size_t>(dimensions[i])) return false;
    count *= static_cast<std::size_t>(dimensions[i]);
  }
  voxels.assign(count, 0.0f);
  mask.assign(count, 0);
  for (int i = 0; i < 3; ++i) {
    dims[i] = dimensions[i];
    spacing[i] = spacing_[i];
    origin[i] = origin_[i];
  }
  return true;
}

void xVolumeLabel::GetDimensions(int out[3]) const { std::copy(dims, dims + 3, out); }
void xVolumeLabel::GetSpacing(double out[3]) const { std::copy(spacing, spacing + 3, out); }
void xVolumeLabel::GetOrigin(double out[3]) const { std::copy(origin, origin + 3, out); }

void xVolumeLabel::SetOffset(int which, double value) {
  if (which >= 0 && which < 2 && std::isfinite(value)) offsets[which] = value;
}

QDomElement xVolumeLabel::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = doc.createElement(QStringLiteral("VolumeLabel"));
  parent.appendChild(element);
  WriteObjectFields(doc, element, *this);
  xSerialize::WriteBytes(doc, element, QStringLiteral("Color"), color.data(), 3);
  xSerialize::WriteArray64(doc, element, QStringLiteral("Transparency"), &transparency, 1);
  const std::int32_t invertedValue = inverted ? 1 : 0;
  xSerialize::WriteArray32(doc, element, QStringLiteral("Inverted"), &invertedValue, 1);
  xSerialize::WriteArray64(doc, element, QStringLiteral("Offsets"), offsets, 2);
  xSerialize::WriteArray64(doc, element, QStringLiteral("Transform"), transform.data(), 16);

  // The voxels go out as they lie, through an image that borrows them.
  auto volume = vtkSmartPointer<vtkImageData>::New();
  volume->SetDimensions(dims);
  volume->SetSpacing(spacing);
  volume->SetOrigin(origin);
  if (!voxels.empty()) {
    auto values = vtkSmartPointer<vtkFloatArray>::New();
    values->SetArray(voxels.data(), static_cast<vtkIdType>(voxels.size()), 1);
    volume->GetPointData()->SetScalars(values);
  }
  const std::int64_t at = project->AppendImage(volume);
  xSerialize::WriteArray64(doc, element, QStringLiteral("Volume"), &at, 1);
  const std::int64_t maskAt = project->AppendBorrowedBytes(mask.data(), static_cast<std::int64_t>(mask.size()));
  xSerialize::WriteArray64(doc, element, QStringLiteral("Mask"), &maskAt, 1);
  if (!impressionShapes.empty()) {
    QDomElement shapes = doc.createElement(QStringLiteral("ImpressionShapes"));
    element.appendChild(shapes);
    for (const auto& shape : impressionShapes) shape->WriteData(doc, shapes, project);
  }
  return element;
}

bool xVolumeLabel::ReadData(const QDomElement& element, xLoadProject* project) {
  bool ok = true;
  if (ReadObjectField(element, *this, ok)) return ok;
  const QString tag = element.tagName();
  if (tag == QLatin1String("Color")) return xSerialize::ReadValues(element, color.data(), 3, 1);
  if (tag == QLatin1String("Transparency")) {
    double value = 0;
    if (!xSerialize::ReadValues(element, &value, 1, 8)) return false;
    SetTransparency(value);
    return true;
  }
  if (tag == QLatin1String("Inverted")) {
    std::int32_t value = 0;
    if (!xSerialize::ReadValues(element, &value, 1, 4)) return false;
    inverted = value != 0;
    return true;
  }
  if (tag == QLatin1String("Offsets")) {
    double values[2];
    if (!xSerialize::ReadValues(element, values, 2, 8)) return false;
    SetOffset(0, values[0]);
    SetOffset(1, values[1]);
    return true;
  }
  if (tag == QLatin1String("Transform")) return xSerialize::ReadValues(element, transform.data(), 16, 8);
  if (tag == QLatin1String("Volume")) {
    // Straight from the data into the voxels, without an image in between.
    std::int64_t offset = 0;
    xLoadProject::ImageRecord record;
    if (!project || !xLoadProject::ReadOffset(element, offset) || !project->ViewImageRecord(offset, record))
      return false;
    if (!record.scalars) return static_cast<std::int64_t>(record.dims[0]) * record.dims[1] * record.dims[2] == 0;
    if (record.type != VTK_FLOAT || record.components != 1) return false;
    if (!SetGrid(record.dims, record.spacing, record.origin)) return false;
    if (static_cast<size_t>(record.scalarBytes) != voxels.size() * sizeof(float)) return false;
    std::memcpy(voxels.data(), record.scalars, voxels.size() * sizeof(float));
    return true;
  }
  if (tag == QLatin1String("ImpressionShapes")) {
    for (QDomElement child = element.firstChildElement(QStringLiteral("ImpressionShape")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("ImpressionShape"))) {
      auto shape = std::make_shared<xImpressionShape>();
      if (!xSerialize::ReadChildren(shape.get(), child, project, true)) return false;
      impressionShapes.push_back(shape);
    }
    return true;
  }
  if (tag == QLatin1String("Mask")) {
    std::int64_t offset = 0;
    const char* bytes = nullptr;
    std::int64_t length = 0;
    if (!project || !xLoadProject::ReadOffset(element, offset) || !project->ViewBytesRecord(offset, bytes, length))
      return false;
    if (static_cast<size_t>(length) != mask.size()) return false;
    if (length > 0) std::memcpy(mask.data(), bytes, mask.size());
    return true;
  }
  return true;
}
