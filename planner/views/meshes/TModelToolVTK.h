#pragma once
// TModelToolVTK: the solids a jaw model needs around a model analogue or a fixation pin, shown in
// wireframe: the top extrusion (a closed cylinder of supportRadius above the connection), the
// two analogue sections below it (discs with the cut's flat(s), the first a plain circle of
// radius1 when the radii differ), the bottom extrusion (bottomRadius, plus the model tolerance
// for a pin), the analogue channel (radius2 plus tolerance, with flats) and the head channel
// (radius1 plus tolerance, only when the radii differ).
//
// Built along the source frame's y and turned by -90 degrees about x, like TGuideVTK; with
// s = topLength / 2 + z (object z; the modes without top extrusion are shifted so that s stays
// the same): top extrusion s in [0, Lt], first section [-l1, 0], second [-l1 - l2, -l1], bottom
// extrusion [-Lb, 0], analogue channel [-l1 - l2, Lt], head channel [-l1, Lt].  The tolerance t
// is half of "ModelTools"/"Tolerance" (model units).  A cut size of 0 means no flat, a negative
// one two flats.  Part modes: 0 all, 1 the analogue sections, 2 the top extrusion, 3 the bottom
// extrusion, 4 the two channels; a mode that builds nothing is reported ("Model Tool Error on
// part <mode>") and leaves an empty mesh.
//
// @sa TGuideVTK, xImplantSource, xCutCylinderSource

#include "TPolyObjectVTK.h"

#include <vtkSmartPointer.h>

class vtkTransform;
class vtkTransformPolyDataFilter;
class xCutCylinderSource;
class xImplantSource;

class TModelToolVTK : public TPolyObjectVTK {
  Q_OBJECT

 public:
  TModelToolVTK(vtkRenderer* renderer, int pinFlag, double supportRadius, double topLength,
                double radius1, double radius2, double length1, double length2, double bottomRadius,
                double bottomLength, double cutSize, int partMode);
  ~TModelToolVTK() override;

  // Height of the top extrusion; 0 when the mode built none.
  double GetTopLength() const;

 private:
  void ClearPipeline();

  vtkSmartPointer<xImplantSource> topSource;
  vtkSmartPointer<xCutCylinderSource> firstSectionSource;
  vtkSmartPointer<xCutCylinderSource> secondSectionSource;
  vtkSmartPointer<xImplantSource> bottomSource;
  vtkSmartPointer<xImplantSource> headChannelSource;
  vtkSmartPointer<xCutCylinderSource> channelSource;
  vtkSmartPointer<vtkTransformPolyDataFilter> headChannelFilter, channelFilter, bottomFilter;
  vtkSmartPointer<vtkTransform> headChannelTransform, channelTransform, bottomTransform;
  vtkSmartPointer<vtkTransformPolyDataFilter> finalFilter;
  vtkSmartPointer<vtkTransform> finalTransform;
};
