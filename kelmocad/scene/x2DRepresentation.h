#pragma once
// x2DRepresentation: the outline of one visual object in one CAD slice view, drawn as a flat
// overlay of lines in pixel coordinates on top of the slice image.
//
// The intersection is computed in the object's own frame, so the mesh is never transformed: in
// the plane views (kinds 1 to 3) our plane cutter cuts the mesh with the view plane taken into
// that frame; in the panoramic view (kind 5) vtkCutter2 cuts it with the dental-curve surface; in
// the cross-section view (kind 4) the plane cutter cuts it with the world plane across the curve
// at the current sample.  A voxel volume is resliced along the plane (and stencilled to its
// extent) or, in the panoramic view, sampled trilinearly on the panoramic grid, and its outline
// is the iso-line at 0.
//
// The lines are cut again when the slice plane, the object's transform or the cut mode change
// (and, in mode 1, the mesh), and only projected again to pixels when the view's camera or size
// change.  Cut modes: 0 cut
// again now (dropping the cutter's sphere trees), 1 keep the sphere trees for later cuts (an
// edit in progress), 2 suspended (nothing is cut until the mode changes).
//
// @warning GUI thread only.

#include "Ix2DRepresentation.h"
#include "IxInputModeEvents.h"

#include <vtkSmartPointer.h>
#include <vtkType.h>

#include <memory>

class vtkActor2D;
class vtkAbstractTransform;
class vtkContourFilter;
class vtkCutter2;
class vtkImageData;
class vtkImageReslice;
class vtkImageStencil;
class vtkLinearTransform;
class vtkOpenGLPolyDataMapper2D;
class vtkPlane;
class vtkPolyData;
class vtkPolyDataAlgorithm;
class vtkRenderer;
class vtkStripper;
class vtkTransform;
class x2DViewWidget;
class xCallbackCommand;
class xDentalCurveFunction;
class xPolyData;
class xViewWidget;
class xVisualObject;
namespace vl {
class vtkPlaneCutter;
}

class x2DRepresentation : public Ix2DRepresentation, public IxActiveCameraEvent {
 public:
  // A voxel volume (scalars, its iso-value 0 is the outline); the transforms are the object's
  // local-to-world and world-to-local transforms (borrowed, as are view and volume).
  x2DRepresentation(x2DViewWidget* view, vtkImageData* volume, vtkLinearTransform* transform,
                    vtkLinearTransform* transformInv);
  // A mesh object.
  x2DRepresentation(x2DViewWidget* view, vtkPolyData* mesh, vtkLinearTransform* transform,
                    vtkLinearTransform* transformInv);
  // The outline of a mesh object in the view, in the object's colour, opacity and visibility.
  static std::shared_ptr<x2DRepresentation> ForObject(x2DViewWidget* view, const xVisualObject& object);
  ~x2DRepresentation() override;
  x2DRepresentation(const x2DRepresentation&) = delete;
  x2DRepresentation& operator=(const x2DRepresentation&) = delete;

  // Projects the lines into the view's pixels; another view's camera is ignored.
  void OnActiveCameraChanged(IxActiveCameraEvent* sender, xViewWidget* view) override;

  // Takes the overlay out of the view.
  void LeaveView() override;
  // Removes the overlay from the view; whether it was there.
  bool DetachOverlay();
  // A view event (xRenderProperty's codes): shown or updated adds the overlay (to the overlay
  // layer with overlay set) and cuts again, hidden or destroyed takes it out.
  void OnViewEvent(int code, bool overlay);
  void SetColor(const float rgb[3]) override;
  void SetOpacity(double opacity) override;
  void SetVisibility(bool on) override;
  void SetUpdateMode(int mode) override;
  void SetCutMode(int mode) { SetUpdateMode(mode); }
  int GetCutMode() const { return cutMode; }
  // Cuts again (steps nothing while suspended, or while the view or the overlay is hidden).
  void UpdateCut();

  vtkActor2D* GetActor() const;
  // The intersection lines in the object's frame (a volume's: in slice or panoramic coordinates).
  vtkPolyData* GetLines() const;
  // The lines in the view's display pixels (z = 0), as drawn.
  vtkPolyData* GetOverlay() const;
  vl::vtkPlaneCutter* GetPlaneCutter() const;
  vtkImageData* GetPanoramicSamples() const;
  vtkIdType GetCutCount() const { return cutCount; }

 private:
  bool IsPanoramic() const;
  bool IsCrossSection() const;
  void MakeOverlay();
  void ObserveChanges();
  void CutMesh();
  void CutVolume();
  void SamplePanoramic();
  // The world plane of the cross-section view; false without reslice data.
  bool CrossSectionPlane(double origin[3], double normal[3]) const;
  vtkPolyData* LineSource() const;
  // No lines (and no overlay) until the next cut that has what it needs.
  void ClearLines();
  void Project();
  bool CanCut() const;

  x2DViewWidget* view;
  vtkSmartPointer<vtkOpenGLPolyDataMapper2D> lineMapper;
  vtkSmartPointer<vtkActor2D> lineActor;
  vtkSmartPointer<vl::vtkPlaneCutter> planeCutter;
  // The plane cutter's per-thread pieces joined into one line mesh.
  vtkSmartPointer<xPolyData> cutLines;
  vtkSmartPointer<xCallbackCommand> callback;
  vtkSmartPointer<xCallbackCommand> changeCallback;
  vtkSmartPointer<xCallbackCommand> renderCallback;
  vtkSmartPointer<xCallbackCommand> editCallback;
  vtkSmartPointer<vtkCutter2> curveCutter;
  vtkSmartPointer<xDentalCurveFunction> curveFunction;
  vtkSmartPointer<vtkImageData> panoramicSamples;
  vtkSmartPointer<vtkStripper> stripper;
  vtkSmartPointer<vtkContourFilter> contour;
  vtkSmartPointer<vtkImageReslice> reslicer;
  vtkSmartPointer<vtkTransform> displayTransform;
  vtkSmartPointer<vtkImageStencil> stencil;
  vtkSmartPointer<xPolyData> overlayMesh;
  vtkLinearTransform* objectTransform;
  vtkLinearTransform* inverseTransform;
  vtkPolyData* sourceMesh = nullptr;
  vtkImageData* sourceVolume = nullptr;
  // Held, so that a view destroyed before its outlines leaves nothing freed to unobserve.
  vtkSmartPointer<vtkPlane> observedPlane;
  vtkSmartPointer<vtkRenderer> observedRenderer;
  unsigned long planeTag = 0;
  unsigned long transformTag = 0;
  unsigned long renderTag = 0;
  unsigned long meshTag = 0;
  int cutMode = 0;
  bool shown = false;
  bool cutting = false;
  // The plane or the placement changed since the last cut.
  bool stale = true;
  vtkIdType cutCount = 0;
  // What the overlay was last projected from.
  struct {
    vtkMTimeType camera = 0, lines = 0, transform = 0;
    int size[2] = {0, 0};
  } projected;
};
