#pragma once
// xMeshCutByAreaWidget ("Cut By Area", tool id 15): the user draws a closed polygon over the 3D
// view on the camera's focal plane (left presses add vertices or grab the hovered one, a right
// click takes the last one back), and Cut removes from every target what lies inside the
// polygon's prism along the view direction, or with Invert what lies outside it.  Meshes are
// cut by the mesh boolean against the closed prism, verified, with the polygon's implicit clip
// as the fallback; volumes clamp their level set with the polygon's in-plane distance (sampled
// once as a 2D image), optionally keeping the removed piece as a new volume "<name> - Cut".  An
// object the cut empties is deleted.  All changes of one cut form the undo group "Cut By Area";
// a cut that changes nothing leaves no group.  Afterwards the tool ends, or, when an embedding
// tool set the done callback, calls that instead.
//
// Targets: the objects of the "Picker" option's picker, else the "VisualObject" option's object,
// else the objects of the "FreeformVisualObjects" option, else the selection at the cut.
//
// @warning GUI thread only.

#include "IxInputModeEvents.h"
#include "xMeshCutByAreaParams.h"
#include "xToolClassDefaults.h"
#include "xWidget.h"

#include <vtkSmartPointer.h>

#include <QObject>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class vtkContourTriangulator;
class vtkPoints;
class vtkPolyData;
class x3DMeshRepresentation;
class x3DPointsRepresentation;
class xMeshLabel;
class xObject;
class xPicker;
class xPolygonOnPlaneFunction;
class xVisualObject;
class xVolumeLabel;

class xMeshCutByAreaWidget : public xWidget, public IxActiveCameraEvent {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults): the polygon colour, the hover colour.
  static inline xToolClassDefaults classDefaults;

  xMeshCutByAreaWidget(xObject* params, bool undo);
  ~xMeshCutByAreaWidget() override;

  QString GetTitle() const override { return title; }
  ParameterList GetParameterObjects() const override { return {{GetTitle(), meshCutByAreaParams.get()}}; }
  xMeshCutByAreaParams* GetParams() const { return meshCutByAreaParams.get(); }
  // An embedding tool's completion: called after a cut instead of ending the CAD tool.
  void SetDoneCallback(std::function<void()> callback) { doneCallback = std::move(callback); }

  // --- the polygon (world points on the drawing plane) ---------------------------------------
  // The drawing plane: normally the active camera's focal plane, taken at every camera change.
  void SetPlane(const double origin[3], const double normal[3]);
  // A drawing step at P: appended unless it lies within 4 tolerances of the last vertex.
  void AddVertex(const float p[3]);
  void RemoveLastVertex();
  void ClearPolygon();
  vtkPoints* GetPolygonPoints() const;
  vtkPolyData* GetPreviewMesh() const { return previewMesh; }
  vtkPolyData* GetFillMesh() const;
  void SetPixelWorldSize(double size);
  // Cuts every target and ends the tool (see the class comment).
  void Cut();

  // --- xWidget -------------------------------------------------------------------------------
  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                   xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMouseWheel(double delta, int modifiers, xViewWidget* view) override;
  bool OnKeyPress(const char* keySymbol, int modifiers, xViewWidget* view) override;
  void OnViewEvent(xViewWidget* view, int code) override;
  void OnActiveCameraChanged(IxActiveCameraEvent* sender, xViewWidget* view) override;

 private:
  enum class Outcome { kUnchanged, kChanged, kEmptied };
  Outcome CutObject(xVisualObject* object, xPolygonOnPlaneFunction* polygon);
  Outcome CutMesh(xMeshLabel* label, xPolygonOnPlaneFunction* polygon);
  Outcome CutVolume(xVolumeLabel* label, xPolygonOnPlaneFunction* polygon);
  void UpdatePolygonPreview();
  void RenderViews();
  bool HasVertices() const;

  std::function<void()> doneCallback;
  std::unique_ptr<xMeshCutByAreaParams> meshCutByAreaParams = std::make_unique<xMeshCutByAreaParams>();
  QString title;
  std::unique_ptr<x3DPointsRepresentation> pointsRepresentation;
  vtkSmartPointer<vtkPolyData> previewMesh;
  vtkSmartPointer<vtkContourTriangulator> fillTriangulator;
  std::unique_ptr<x3DMeshRepresentation> outlineRepresentation;
  std::unique_ptr<x3DMeshRepresentation> fillRepresentation;
  std::vector<std::shared_ptr<xVisualObject>> newObjects;
  std::vector<xVisualObject*> objectsToDelete;
  xPicker* picker = nullptr;
  std::unique_ptr<xPicker> ownedPicker;
  xVisualObject* targetObject = nullptr;
  double pixelWorldSize = 1.0;
  vtkIdType hoveredPoint = -1;
  bool dragStarted = false;
  bool middleHeld = false;
  std::array<float, 3> lastDragPosition{{0, 0, 0}};
  double planeNormal[3] = {0, 0, 1};
  double planeOrigin[3] = {0, 0, 0};
  std::array<std::array<double, 3>, 4> viewCorners{};
};
