#pragma once
// xEditCrossSectionWidget: draws the Custom outline of a bar cross-section as a chain of
// polylines and circular arcs on a millimetre grid, in the cross-section view (view kind 6).  The
// view shows the grid (green vertical and red horizontal centre lines), an orange cursor that
// snaps to the nearest grid crossing, the piece being drawn, the pieces already drawn and four
// orientation labels: "Occlusal" at the top, "Apical" at the bottom, "Vestibular" on the right,
// "Palatal/Lingual" on the left.  The piece being drawn only ever receives snapped grid points.
//
// A polyline grows by one point per click and is handed to the section when it closes itself or
// ends where the section's contour began; an arc is handed over after three points (start, end,
// a point it passes through); a right click ends a polyline early (kept with two or more points)
// and discards an arc that is not complete.  A new piece starts where the last piece ended.
// Every change of the section's pieces (a piece handed over, clear, remove last) is one undo
// group "Cross-Section Edit" that puts the previous pieces back; the section's outline is
// rebuilt after each change.
//
// The tool reads its section through the owner's slot each time, so the owner may put another
// section there; the slot must outlive the tool.  Events of other views are ignored.
//
// @warning GUI thread only.

#include "xWidget.h"

#include <QPointer>

#include <array>
#include <memory>
#include <vector>

#include <vtkSmartPointer.h>

class vtkActor2D;
class vtkCoordinate;
class vtkPolyDataMapper2D;
class vtkTextActor;
class xArc2DLabel;
class xParametricCrossSection;
class xPolyData;
class xPolyLine2DLabel;
class xVisual2DObject;
class xViewWidget;

class xEditCrossSectionWidget : public xWidget {
 public:
  static constexpr int kViewKind = 6;
  static constexpr int kCursorSize = 10;
  static constexpr int kFontSize = 14;
  // Grid cells a side at most; a section's GridSize outside 1 ... kMaxGridSize is bounded to it,
  // and a GridSpacing that is not a positive number is taken as 0.5 mm.
  static constexpr int kMaxGridSize = 1000;

  explicit xEditCrossSectionWidget(xParametricCrossSection*& section);
  ~xEditCrossSectionWidget() override;
  xEditCrossSectionWidget(const xEditCrossSectionWidget&) = delete;
  xEditCrossSectionWidget& operator=(const xEditCrossSectionWidget&) = delete;

  // False, nothing changed, when the section is closed (or there is none).
  bool StartPolyline();
  bool StartArc();
  void ClearSection();
  void RemoveLastObject();
  // The same four under the names the step panel's buttons use.
  bool AddPolyline() { return StartPolyline(); }
  bool AddArc() { return StartArc(); }
  void ClearCrossSection() { ClearSection(); }
  void RemoveLast() { RemoveLastObject(); }

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                   xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  QString GetTitle() const override { return QString(); }
  void OnViewEvent(xViewWidget* view, int code) override;

  // The grid crossing nearest to a world point (z = 0); the first of two equally near lines wins.
  std::array<float, 3> SnapToGrid(double x, double y) const;
  // The piece being drawn (the polyline, else the arc), or null.
  xVisual2DObject* GetPieceBeingDrawn() const;
  int GetActiveIndex() const { return activeIndex; }
  bool IsDragging() const { return dragging; }
  xViewWidget* GetView() const { return view.data(); }
  xParametricCrossSection* GetSection() const { return section; }
  xPolyData* GetGridMesh() const;
  vtkActor2D* GetGridActor() const;
  vtkActor2D* GetCursorActor() const;
  // "Occlusal", "Vestibular", "Apical", "Palatal/Lingual".
  vtkTextActor* GetLabel(int index) const;

 private:
  void BuildGrid();
  void BuildCursor();
  bool IsOwnView(const xViewWidget* source) const { return source && view && source == view; }
  // Moves the cursor to the crossing nearest the display position and returns that crossing.
  std::array<float, 3> SnapCursor(int x, int y);
  // Whether the point that follows the mouse lies on the point placed before it.
  bool RepeatsPreviousPoint(const xVisual2DObject& piece) const;
  void StartPiece(std::unique_ptr<xVisual2DObject> piece);
  void DropPiecesBeingDrawn();
  // Hands the piece being drawn to the section as one undo group.
  void FinishPiece();
  // Ends drawing: cursor hidden, no active point, no dragging, views updated.
  void EndDrawing();
  // Records the section's pieces as they are now as an undo group, once `change` has run.
  template <class Change>
  void ChangeSection(Change&& change);
  // After an undo or redo: drops the piece being drawn and shows the section's pieces again.
  void AfterRestore();
  void ShowSectionObjects(int code);
  void UpdateViews() const;

  xParametricCrossSection*& section;
  std::array<vtkSmartPointer<vtkTextActor>, 4> labels;
  vtkSmartPointer<xPolyData> gridMesh;
  vtkSmartPointer<vtkPolyDataMapper2D> gridMapper;
  vtkSmartPointer<vtkActor2D> gridActor;
  vtkSmartPointer<vtkCoordinate> worldCoordinate;
  vtkSmartPointer<xPolyData> cursorMesh;
  vtkSmartPointer<vtkPolyDataMapper2D> cursorMapper;
  vtkSmartPointer<vtkActor2D> cursorActor;
  QPointer<xViewWidget> view;
  std::unique_ptr<xPolyLine2DLabel> polyline;
  std::unique_ptr<xArc2DLabel> arc;
  bool dragging = false;
  int activeIndex = -1;
  bool middlePressed = false;
  // The grid lines' positions along x (vertical lines) and y (horizontal lines), for snapping.
  std::vector<float> gridLines;
};
