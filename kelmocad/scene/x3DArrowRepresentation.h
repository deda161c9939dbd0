#pragma once
// x3DArrowRepresentation: a draggable arrow a tool shows in the 3D views (an insertion or shrink
// direction): a cone head whose tip is the arrow's end, a ball at its start and a shaft between,
// as one composite actor (block colours: the whole arrow the shaft colour, the head and the ball
// the handle colour).  The head and the ball are its two handles (parts 0 and 1): a tool picks
// them with PickPart and drags them in the plane through the part across the view direction.
//
// @warning GUI thread only.

#include "xRenderProperty.h"

#include <vtkSmartPointer.h>

#include <cstdint>
#include <memory>

class vtkActor;
class vtkCompositePolyDataMapper2;
class vtkMultiBlockDataSet;
class vtkTransform;
class xPolyData;
class xViewProps;

class x3DArrowRepresentation : public xRenderProperty {
 public:
  // overlay: drawn in the overlay renderer; headFactor: head length in shaft radii; thickness:
  // the shaft radius is a tenth of it.  Tools use (true, 10, 1).
  x3DArrowRepresentation(bool overlay, float headFactor, float thickness);
  ~x3DArrowRepresentation() override;
  x3DArrowRepresentation(const x3DArrowRepresentation&) = delete;
  x3DArrowRepresentation& operator=(const x3DArrowRepresentation&) = delete;

  // Shows the actor in the CAD 3D views as they are shown or updated.
  void OnViewEvent(xViewWidget* view, int code) override;

  void SetArrow(const double start[3], const double end[3]);
  // 0 the head, 1 the ball, -1 none: the point projected across the view direction onto the
  // part's plane lies within the part's radius.
  int PickPart(const double point[3], const double viewDirection[3]) const;
  // 0 when the point itself lies within the head's radius of its centre, else -1.
  int HitHead(const double point[3]) const;
  // The point projected onto the plane through part 0 or 1 across the view direction (other
  // parts leave out as it is).
  void ProjectOnPartPlane(int part, const double point[3], const double viewDirection[3], double out[3]) const;
  // Part 0 or 1 in the handle colour, or in the handle highlight colour.
  void SetPartColor(int part);
  void SetPartHighlightColor(int part);
  void SetVisible(bool on);

  vtkActor* GetActor() const;
  vtkTransform* GetTransform() const { return transform; }
  // The part's centre in the world; false for another part.
  bool GetPartCenter(int part, double out[3]) const;
  double GetShaftRadius() const { return shaftRadius; }

 private:
  void ColorPart(int part, const std::uint8_t rgb[3]);

  vtkSmartPointer<xPolyData> head, ball, shaft;
  vtkSmartPointer<vtkMultiBlockDataSet> blocks;
  vtkSmartPointer<vtkCompositePolyDataMapper2> mapper;
  vtkSmartPointer<vtkActor> actor;
  vtkSmartPointer<vtkTransform> transform;
  std::unique_ptr<xViewProps> viewProps;
  int overlay;
  float headFactor;
  float thickness;
  double shaftRadius;
  std::uint8_t handleColor[3] = {0, 0, 0};
  std::uint8_t handleHighlightColor[3] = {0, 0, 0};
  std::uint8_t shaftColor[3] = {0, 0, 0};
};
