#pragma once
// xCrownBridgeConnectorWidget: the editor of one connector of a bridge inside the connectors tool.
// Three red handles sit on the connection points (0 on the first crown, 1 the middle, 2 on the
// second crown) and a half-transparent preview shows the connector mesh.  The handle under the
// pointer turns green; dragging it moves the connector:
// - the middle handle slides in the view plane; without Shift all three points follow and both
//   ends snap back onto their crowns, with Shift only the middle point moves;
// - an end handle follows the pointer over its own crown (over the other crown or nothing the
//   points stay); without Shift the whole connector follows and the other end snaps back onto
//   its crown, with Shift only that end moves.
// The mesh is rebuilt once at the release ("Update Connector"), with the tool's cross-section;
// each drag is one undo group "Connector".  A disabled editor (SetEnabled) hides its props and
// ignores the pointer.
//
// @warning GUI thread only.

#include "xWidget.h"

#include <vtkActor.h>
#include <vtkSmartPointer.h>

#include <memory>

class vtkGlyph3D;
class vtkPolyData;
class vtkSphereSource;
class vtkUnsignedCharArray;
class x3DMeshRepresentation;
class xCrownBridgeConnectorsParams;
class xCrownConnector;
class xMeshLabel;
class xPicker;

class xCrownBridgeConnectorWidget : public xWidget {
 public:
  static constexpr double kHandleRadius = 0.15;

  // Builds the handles and the preview (GUI thread: the pickers listen to the document); the
  // owner then rebuilds the connector (RebuildOwn), in its own progress job.
  xCrownBridgeConnectorWidget(xCrownBridgeConnectorsParams* params, xCrownConnector* connector);
  ~xCrownBridgeConnectorWidget() override;

  // Rebuilds the connector from its connection points with the cross-section width x height
  // (they become MajorAxis and MinorAxis); the preview is detached meanwhile.  With `progress`
  // under the progress dialog "Update Connector".  False when the connector cannot be shaped.
  bool Rebuild(float width, float height, bool progress);
  // The same with the connector's own stored cross-section (MajorAxis x MinorAxis), so opening
  // the tool keeps what the user chose; no dialog of its own.
  bool RebuildOwn();
  // The handles take the connector's connection points again (after an undo swapped them).
  void ReloadHandles();

  xCrownConnector* GetConnector() const { return connector; }
  int GetHighlightedHandle() const { return highlighted; }
  vtkActor* GetHandleActor() const { return handleActor; }
  x3DMeshRepresentation* GetPreview() const { return preview.get(); }

  QString GetTitle() const override;
  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                   xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool HitTest(int x, int y, int modifiers, xViewWidget* view, xWidgetHit* record) override;
  void Hide() override;
  void Show() override;
  void OnViewEvent(xViewWidget* view, int code) override;

 private:
  bool Hover(int x, int y, xViewWidget* view, xWidgetHit* hit);
  void BeginDrag(xViewWidget* view);
  void DragMiddle(int x, int y, int modifiers, xViewWidget* view);
  void DragEnd(int x, int y, int modifiers, xViewWidget* view);
  // Moves every point (or only `only` when it is 0-2) by the offset and writes them back.
  void MovePoints(const double offset[3], int only);
  void SnapOntoCrown(int point);
  void SetHandleColour(int handle, bool highlight);
  void StorePoints();
  void RenderViews() const;

  xCrownBridgeConnectorsParams* params;
  xCrownConnector* connector;
  xMeshLabel* firstCrown = nullptr;
  xMeshLabel* secondCrown = nullptr;
  std::unique_ptr<xPicker> handlePicker;
  std::unique_ptr<xPicker> crownPicker;
  int highlighted = -1;
  bool dragStarted = false;
  bool middlePressed = false;
  double lastDrag[3] = {0, 0, 0};
  std::unique_ptr<x3DMeshRepresentation> preview;
  vtkSmartPointer<vtkSphereSource> sphere;
  vtkSmartPointer<vtkPolyData> handles;
  vtkSmartPointer<vtkUnsignedCharArray> colours;
  vtkSmartPointer<vtkGlyph3D> glyphs;
  vtkSmartPointer<vtkActor> handleActor;
};
