#pragma once
// xBarAttachment: a part loaded from an STL file that a bar carries, either added to the bar or
// cut out of it (Subtract) when the bar merges its attachments into its mesh.  The part is an
// owned mesh label "Bar Attachment" (kind 82, not a document object) whose mesh lies centred on
// its bounding-box centre; the label's object transform places it on the bar.
//
// Record: element "BarAttachment" with "AlignWithAxis", "Subtract" (one byte each), "Axis"
// (three float32) and the label's own "MeshLabel" element.  Reading takes exactly as many values
// as each member holds: an element of another size fails the read.
//
// @warning GUI thread only.

#include "xSerialize.h"

#include <array>
#include <memory>

class vtkPolyData;
class vtkTransform;
class xMeshLabel;

class xBarAttachment : public xSerialize {
 public:
  static constexpr int kKind = 82;

  xBarAttachment();
  ~xBarAttachment() override;
  xBarAttachment(const xBarAttachment&) = delete;
  xBarAttachment& operator=(const xBarAttachment&) = delete;

  bool Subtract = false;
  bool AlignWithAxis = true;
  std::array<float, 3> Axis{{0.f, 0.f, 0.f}};

  // A new label on a copy of the mesh moved to its bounding-box centre, replacing any earlier
  // one; the caller's mesh is left as it was.
  void SetMesh(vtkPolyData* mesh);
  void SetSubtract(bool value) { Subtract = value; }
  xMeshLabel* GetMeshLabel() const { return label.get(); }
  // The label's mesh placed by its object transform (empty without a label).
  void GetWorldMesh(vtkPolyData* out) const;

  // The placement on a bar whose insertion axis is `axis`: +z turned onto the axis, then about it
  // until +y points along world y projected square to the axis, then moved to `point`.  A zero
  // axis is +z; an axis along y takes world x as the reference instead, so the frame stays finite.
  static void PlacementTransform(const std::array<float, 3>& axis, const double point[3], vtkTransform* out);

  // The rounded post earlier projects stored as an attachment (foot at `position`, standing along
  // `direction`, a zero one being +z), as an added part on the bar.
  static std::shared_ptr<xBarAttachment> FromPost(const std::array<float, 3>& position,
                                                  const std::array<float, 3>& direction, float diameter, float height);

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 private:
  std::unique_ptr<xMeshLabel> label;
};
