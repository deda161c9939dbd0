#pragma once
// xAbutmentParametricsWidget: the editor of the selected parametric abutment's control points,
// hosted by the abutments tool.  It shows the control points of rings 1 and up (the rim is not
// edited) as spheres, highlights the one under the pointer and lets the left button drag it along
// the direction the abutment allows for it: along the wall ("Vertical") or radially
// ("Horizontal").  With Shift the whole ring follows, each point along its own direction; with
// Ctrl the neighbours follow by a Gaussian weight of their distance in points (0.41, 0.03, ...);
// with Shift and Ctrl this ring and every ring above it follow.  Every move hands the points to the
// abutment, which rebuilds its surface; a horizontal move first lets it re-fit the rings around the
// moved one to its limits (a vertical one leaves the other rings alone); the points then show what
// it kept.
//
// It draws every abutment of the map itself (its working mesh in its object's colour, opaque), so
// each follows its rebuilds while the tool is open and leaves the views with the tool; an
// abutment whose mesh was replaced (regenerated) gets a new drawing (UpdateMeshRepresentations).
// It draws the selected abutment's ring curves (rings 1 and up) as thin black tubes that follow
// every rebuild, and the tooth's number over the abutment, placed again on every camera change
// and hidden while the abutment has no mesh to stand over.
//
// A drag is one undo step "Points Modified" holding all the points; undoing it puts them back into
// the abutment and rebuilds it.  The records are kept under this editor, so that a new selection
// or a regeneration of the abutments drops them (they hold the points of one abutment).
//
// @warning GUI thread only.

#include "IxInputModeEvents.h"
#include "xToothNumberLabel.h"
#include "xWidget.h"

#include <QString>

#include <vtkSmartPointer.h>

#include <map>
#include <memory>
#include <vector>

class vtkParametricFunctionSource;
class vtkPolyData;
class x3DMeshRepresentation;
class x3DPointsRepresentation;
class xAbutmentParametric;
class xEditShrinkingProfilesParams;

class xAbutmentParametricsWidget : public xWidget, public IxActiveCameraEvent {
 public:
  using AbutmentMap = std::map<int, std::unique_ptr<xAbutmentParametric>>;

  static constexpr double kSphereRadius = 0.1;
  static constexpr int kSphereResolution = 50;
  static constexpr float kRingTubeRadius = 0.02f;
  // Modifier codes of the drags (the input's: Shift 1, Ctrl 3, both 4).
  static constexpr int kMoveOne = 0, kMoveRing = 1, kMoveNeighbours = 3, kMoveLaterRings = 4;

  // The map is the reconstruction's (not owned; may be null).
  explicit xAbutmentParametricsWidget(const AbutmentMap* abutmentMap);
  ~xAbutmentParametricsWidget() override;

  // Drops its undo records, takes the abutment (or none) and shows its control points.
  void SelectAbutment(xAbutmentParametric* abutment, const QString& toothName);
  // Its own undo records leave the history.
  void DropUndo();
  // The selected abutment's rings 1 and up into the displayed points; nothing without a selection.
  void RefreshControlPoints();
  // The displayed points into the selected abutment's rings 1 and up.
  void StorePointsToAbutment();
  // Moves control point index of ring (1 and up) by distance along its radial direction, or
  // along the wall; a radial move re-fits the rings around it; the abutment rebuilds its surface
  // and hands it to its object.  False (nothing moved) without a selection or for a point it does not have.
  bool MoveControlPoint(int ring, int index, double distance, bool radial);

  // One drawing per abutment of the map, in map order; an abutment whose working mesh was
  // replaced since (or that has none) is drawn anew (or not at all).
  void UpdateMeshRepresentations();
  int GetMeshRepresentationCount() const { return int(meshDrawings.size()); }
  // The drawing of the abutment, null when it has none.
  x3DMeshRepresentation* GetMeshRepresentation(const xAbutmentParametric* abutment) const;

  // The weight a Ctrl drag moves the point `steps` places away from the dragged one by.
  static double NeighbourWeight(int steps);

  xAbutmentParametric* GetSelectedAbutment() const { return selected; }
  const QString& GetToothName() const { return toothName; }
  // Rings 1 and up, ten points each, in ring order (world coordinates).
  vtkPolyData* GetControlPoints() const { return controlPoints; }
  x3DPointsRepresentation* GetPointsRepresentation() const { return points.get(); }
  xEditShrinkingProfilesParams* GetConstraintParams() const { return constraints.get(); }
  // The highlighted control point (index into the displayed points), -1 for none.
  vtkIdType GetSelectedPoint() const { return selectedPoint; }
  bool IsVertical() const { return vertical; }
  const xToothNumberLabel& GetLabel() const { return label; }
  // The curve drawn for ring j + 1 (j from 0), null out of range.
  vtkParametricFunctionSource* GetRingSource(int j) const;
  int GetRingSourceCount() const { return int(ringSources.size()); }
  // Puts the tooth number over the selected abutment's centre as the view's camera shows it; the
  // number is hidden while that centre is unknown.
  void UpdateLabelPosition(xViewWidget* view);

  QString GetTitle() const override;
  ParameterList GetParameterObjects() const override;
  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                   xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  void OnViewEvent(xViewWidget* view, int code) override;
  void OnActiveCameraChanged(IxActiveCameraEvent* sender, xViewWidget* view) override;

 private:
  void SetVertical(bool on);
  void MakeRepresentation();
  // Anchors the label at the selected abutment's centre (its document object's, else that of the
  // shape drawn here); false without a selection or without either mesh.
  bool AnchorLabel();
  // The direction point index of ring row (0 = ring 1) may move in, a unit vector.
  void MoveDirection(int index, double out[3]) const;
  // Moves displayed point k by the vector.
  void Shift(vtkIdType k, const double by[3]);
  void Drag(const double rayOrigin[3], const double rayDirection[3], int modifiers);
  // The displayed points into the abutment, the rings around ring re-fitted when refit is set,
  // the abutment rebuilt; the points then show what it kept.  False when it could not rebuild.
  bool ApplyPoints(int ring, bool refit);
  void Render() const;
  // One curve per ring of the selected abutment after the rim (none without a selection).
  void AttachRingCurves();
  void UpdateRingCurves();

  // An abutment's own drawing and the mesh it draws (kept, so a replaced mesh is seen as such).
  struct MeshDrawing {
    const xAbutmentParametric* abutment = nullptr;
    vtkSmartPointer<vtkPolyData> mesh;
    std::unique_ptr<x3DMeshRepresentation> representation;
  };

  const AbutmentMap* abutments;
  std::vector<MeshDrawing> meshDrawings;
  xAbutmentParametric* selected = nullptr;
  QString toothName;
  vtkSmartPointer<vtkPolyData> controlPoints;
  std::unique_ptr<x3DPointsRepresentation> points;
  std::unique_ptr<xEditShrinkingProfilesParams> constraints;
  std::vector<vtkSmartPointer<vtkParametricFunctionSource>> ringSources;
  std::vector<std::unique_ptr<x3DMeshRepresentation>> ringRepresentations;
  std::vector<xViewWidget*> ringViews;  // the views the meshes and ring tubes were shown in (by view events)
  xToothNumberLabel label;
  int pointsPerRing = 10;
  vtkIdType selectedPoint = -1;
  double dragAnchor[3] = {0, 0, 0};
  bool dragStarted = false;
  bool vertical = true;
  bool middlePressed = false;
  // Set while the editor writes the points itself, so the change callback (meant for undo and
  // redo) does not rebuild the abutment once more.
  bool applying = false;
};
