#pragma once
// xVolumeLabel: a voxel volume of the CAD document as the planner takes it back (a model that the
// CAD module carved or offset as voxels): the colour, visibility and transparency it is shown
// with, the voxels with their protection mask, the grid (dimensions, spacing, origin), whether
// the surface is taken inverted, the iso offsets and the placement of the volume.
//
// So far the CAD module makes no volumes: the label holds what it is given and answers it back.
// Its visibility, name, kind and id are those of the visual object it is.
//
// @warning GUI thread only.

#include "xImpressionShape.h"
#include "xSerialize.h"
#include "xVisualObject.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class xVolumeLabel : public xVisualObject, public xSerialize {
  Q_OBJECT

 public:
  xVolumeLabel(QString name, int kind, int id) : xVisualObject(std::move(name), kind, id) {}
  xVolumeLabel() = default;

  // The visual object's colour and placement setters stay reachable beside the label's own.
  using xVisualObject::SetColor;
  using xVisualObject::SetTransform;

  // Red, green, blue.
  std::array<std::uint8_t, 3> GetColor() const { return color; }
  void SetColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) { color = {red, green, blue}; }
  // 0 opaque .. 1 invisible.
  double GetTransparency() const { return transparency; }
  void SetTransparency(double value);

  // The grid: voxel values and mask are x fastest, then y, then z.  SetGrid sizes both (zeros)
  // and refuses dimensions that are not positive; false then, the label unchanged.
  bool SetGrid(const int dimensions[3], const double spacing[3], const double origin[3]);
  void GetDimensions(int out[3]) const;
  void GetSpacing(double out[3]) const;
  void GetOrigin(double out[3]) const;
  std::vector<float>& Voxels() { return voxels; }
  const std::vector<float>& Voxels() const { return voxels; }
  std::vector<std::uint8_t>& ProtectionMask() { return mask; }
  const std::vector<std::uint8_t>& ProtectionMask() const { return mask; }

  bool IsInverted() const { return inverted; }
  void SetInverted(bool on) { inverted = on; }
  // The iso offsets (the first is the surface the planner shows).
  double GetOffset(int which) const { return which >= 0 && which < 2 ? offsets[which] : 0.0; }
  void SetOffset(int which, double value);
  // The volume's placement in the planner's model space, a row-major 4 x 4 matrix (identity
  // until set).
  const std::array<double, 16>& GetTransform() const { return transform; }
  void SetTransform(const std::array<double, 16>& matrix) { transform = matrix; }

  // The element "VolumeLabel": "Id", "Kind", "Name", "Visible", "Color", "Transparency",
  // "Inverted", "Offsets", "Transform", the voxels as a volume record ("Volume") and the mask as
  // a byte record ("Mask", after the volume).  A grid that is not positive, voxels that are not
  // one float per point, or a mask of another size fail the label.
  // The shapes pressed into the volume, saved in the element "ImpressionShapes" when there are any.
  std::vector<std::shared_ptr<xImpressionShape>>& ImpressionShapes() { return impressionShapes; }

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 private:
  std::array<std::uint8_t, 3> color{{255, 255, 255}};
  double transparency = 0;
  int dims[3] = {0, 0, 0};
  double spacing[3] = {1, 1, 1};
  double origin[3] = {0, 0, 0};
  std::vector<float> voxels;
  std::vector<std::uint8_t> mask;
  std::vector<std::shared_ptr<xImpressionShape>> impressionShapes;
  bool inverted = false;
  double offsets[2] = {0, 0};
  std::array<double, 16> transform{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
};
