#pragma once
// x3DMeshRepresentation: an actor a tool shows in the 3D views for a pipeline output or a data
// object (a preview, a curve, a cut line), placed by an optional transform, optionally drawn as a
// tube of 20 sides, lit by the CAD headlight and never picked unless the tool asks.  It enters a
// 3D view (kind 0) in the main or the overlay renderer as the view is shown or updated; changing
// the overlay flag takes it out of every view, so the next view event puts it in the right one.
//
// @warning GUI thread only.

#include "xRenderProperty.h"

#include <vtkSmartPointer.h>

#include <memory>

class vtkAbstractTransform;
class vtkActor;
class vtkAlgorithmOutput;
class vtkDataObject;
class vtkLinearTransform;
class vtkPolyDataMapper;
class vtkTransformPolyDataFilter;
class vtkTubeFilter;
class xViewProps;

class x3DMeshRepresentation : public xRenderProperty {
 public:
  // A pipeline output, coloured by its scalars where it has them.
  x3DMeshRepresentation(vtkAlgorithmOutput* input, const float color[4], float opacity,
                        vtkAbstractTransform* transform, bool tube, float tubeRadius);
  // A data object (borrowed), in the colour only.
  x3DMeshRepresentation(vtkDataObject* input, const float color[4], float opacity,
                        vtkAbstractTransform* transform, bool tube, float tubeRadius);
  ~x3DMeshRepresentation() override;
  x3DMeshRepresentation(const x3DMeshRepresentation&) = delete;
  x3DMeshRepresentation& operator=(const x3DMeshRepresentation&) = delete;

  // Shows the actor in the CAD 3D views as they are shown or updated; an actor that enters a
  // view gets the highlight material of the material mode.
  void OnViewEvent(xViewWidget* view, int code) override;

  // Connects the drawing to its input (pipeline output or data object) again / takes the input
  // away, so nothing is drawn.
  void Reconnect();
  void Disconnect();

  // Places the drawing in the world by a transform that the owner of the data keeps (the actor
  // follows its later changes; null: the data's own coordinates are the world's).  Unlike the
  // constructor's transform it copies nothing: the mapper draws the input itself.
  void SetPlacement(vtkLinearTransform* toWorld);

  void SetMaterialMode(int mode) { materialMode = mode; }
  void SetColor(const float rgb[3]);
  // Only with a tube.
  void SetTubeRadius(float radius);
  void SetPickable(bool on);
  void SetOverlay(bool on);
  void SetScalarVisibility(bool on);
  void SetVisible(bool on);
  vtkActor* GetActor() const;
  vtkTubeFilter* GetTube() const;

 private:
  void Build(const float color[4], float opacity, vtkAbstractTransform* transform, bool tube, float tubeRadius);
  void Connect();

  int materialMode = 0;
  vtkDataObject* inputData = nullptr;
  vtkAlgorithmOutput* inputPort = nullptr;
  vtkSmartPointer<vtkTransformPolyDataFilter> placed;
  vtkSmartPointer<vtkPolyDataMapper> mapper;
  vtkSmartPointer<vtkActor> actor;
  vtkSmartPointer<vtkTubeFilter> tube;
  std::unique_ptr<xViewProps> viewProps;
  bool overlay = false;
};
