#pragma once
// xBarConstructionWidget: the tool that constructs the bar of a provisional (tool id 66).  It
// reaches the bar through the reconstruction the bag names ("Reconstruction", an
// xIBarReconstruction address) and shows the swept bar in the 3D view, half transparent, with its
// control points and centre curve in a control-point editor (xSplineOnPlaneWidget) over them: a
// drag moves a point, a press on the curve inserts one there (carrying a copy of the section that
// was at its index) and Ctrl + press deletes the point under the pointer while the bar has more
// than its initial points; no point is added at the ends.  Each such press that changes the bar
// is one undo group "Bar Construction" owned by the bar, and the bar's mesh follows every move.
// Free, Vertical, Horizontal and All are four exclusive editing modes (0 to 3), Free at the
// start: a point dragged freely on the screen plane, along the bar's axis, in the plane across
// the axis through it, or every point moved together.  A new
// cross-section (for every control point) is one undo group and rebuilds the bar shown; the
// "Smooth Transition" and "Rounded End" switches start at the bar's flags and reshape it.  The four cross-section callbacks
// are set by the panel that hosts the tool; an empty one is never called.  Without a bar the tool
// shows nothing and changes nothing.  While the cross-section editor (xEditCrossSectionWidget) is
// open it takes over all input and the view events.
//
// A right click on a control point, or on the bar's curve (the nearest control point then), opens
// the context menu on that point: "Edit Cross-Section", "Load From File", "Load From Library",
// "Save To Library" (the panel's four callbacks with the point's index), "Apply To All" (that
// point's section at every point), "Copy" and "Paste" (shown only while a copied section waits:
// one copy serves one paste).  Every change of the bar made here is one undo group "Bar
// Construction" owned by the bar; the bar's restore hook shows the restored bar.
//
// @warning GUI thread only.

#include "xBarConstructionParams.h"
#include "xIBar.h"
#include "xParametricSpline.h"
#include "xWidget.h"

#include <QMenu>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

#include <vtkNew.h>

class QAction;
class vtkPolyData;
class x3DMeshRepresentation;
class xBarUndo;
class xSplineOnPlaneWidget;
class xEditCrossSectionWidget;
class xIBarReconstruction;
class xObject;
class xViewWidget;

class xBarConstructionWidget : public xWidget {
 public:
  using CrossSectionCallback = std::function<void(int)>;

  explicit xBarConstructionWidget(xObject* params);
  ~xBarConstructionWidget() override;
  xBarConstructionWidget(const xBarConstructionWidget&) = delete;
  xBarConstructionWidget& operator=(const xBarConstructionWidget&) = delete;

  QString GetTitle() const override { return QObject::tr("Bar Construction"); }
  // The parameter objects it owns, with their titles, in the order it makes them.
  void OnViewEvent(xViewWidget* view, int code) override;
  ParameterList GetParameterObjects() const override { return {{GetTitle(), barConstructionParams.get()}}; }

  // The reconstruction's bar as it is now (the step machine may drop it while the tool runs).
  xIBar* GetBar() const;
  xBarConstructionParams* GetParams() const { return barConstructionParams.get(); }
  // The bar as the view shows it (world coordinates).
  vtkPolyData* GetBarMesh() const { return barMesh; }
  x3DMeshRepresentation* GetRepresentation() const { return representation.get(); }

  // Shows the bar as it is now (after a panel or dialog changed its sections or points): the
  // editor takes its points again, none selected.
  void ShowBar();

  // The editor's constraint (0 to 3); SetEditMode also sets the four mode states.
  int GetMode() const;
  void SetEditMode(int mode);
  xSplineOnPlaneWidget* GetControlPointEditor() const { return editor.get(); }
  // Sweeps the bar with `section` at every control point (its jaw set to the bar's); false
  // without a bar, for an open Custom section, or when no section changes.
  bool SetCrossSection(const xParametricCrossSection& section);

  // Opens the editor of the Custom cross-section in `section` (the slot stays the caller's and
  // must outlive the editor), replacing and deleting an editor that was open; the returned slot
  // holds the editor until CloseCrossSectionEditor empties it.
  std::shared_ptr<xEditCrossSectionWidget>& OpenCrossSectionEditor(xParametricCrossSection*& section);
  void CloseCrossSectionEditor();
  // The same two as the step panels call them: the section's slot and the editor's by address.
  std::shared_ptr<xEditCrossSectionWidget>* StartCrossSectionEditing(xParametricCrossSection** section) {
    return section ? &OpenCrossSectionEditor(*section) : nullptr;
  }
  void EndCrossSectionEditing() { CloseCrossSectionEditor(); }
  xEditCrossSectionWidget* GetCrossSectionEditor() const { return crossSectionEditor.get(); }

  // "Edit Cross-Section", "Load From File", "Load From Library", "Save To Library": each called
  // with the index of the cross-section the menu was opened on.
  CrossSectionCallback editCallback, fileCallback, libraryCallback, saveCallback;

  // How near (pixels) a right click must come to a control point or the bar's curve.
  static constexpr double kPickPixels = 10.0;
  // The control point a right click at display (x, y) of the view names, -1 for none.
  int PickControlPoint(int x, int y, xViewWidget* view) const;
  // Without the cross-section editor: a right release on a control point (or the curve) opens the
  // menu on it (non-blocking).
  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                   xWidgetHit* hit) override;
  bool OnRightButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  QMenu* GetContextMenu() const { return contextMenu.data(); }
  int GetMenuPointIndex() const { return menuPointIndex; }
  // The point the menu acts on (what a right click sets).
  void SetMenuPointIndex(int index) { menuPointIndex = index; }
  const xParametricCrossSection* GetCopiedCrossSection() const { return copiedCrossSection.get(); }
  // The menu's handlers; each ends with no menu point.
  void OnEditCrossSection();
  void OnLoadFromFile();
  void OnLoadFromLibrary();
  void OnSaveToLibrary();
  void OnApplyToAll();
  void OnCopy();
  void OnPaste();

 protected:
  std::vector<std::shared_ptr<xWidget>> GetSubTools() const override;

 private:
  void Refresh();
  void BuildContextMenu();
  void BuildControlPointEditor();
  // The editor's points from the bar's control points, and back (rebuilding the bar's mesh).
  void PullControlPoints();
  void PushControlPoints();
  // The editor's press and release: the bar as the press found it, recorded once it changed.
  void EditStarted();
  void EditFinished();
  void CallAndReset(const CrossSectionCallback& callback);
  // One "Bar Construction" group owned by the bar, holding the bar as it is now.
  void RecordBarUndo(xIBar& bar) const;

  std::unique_ptr<xBarConstructionParams> barConstructionParams = std::make_unique<xBarConstructionParams>();
  xIBarReconstruction* owner = nullptr;
  vtkNew<vtkPolyData> barMesh;
  // The editor's copy of the control points and the curve through them, as the bar sweeps it.
  vtkNew<vtkPolyData> controlPointMesh;
  vtkNew<xParametricSpline> barSpline;
  std::shared_ptr<xSplineOnPlaneWidget> editor;
  std::unique_ptr<xBarUndo> pendingBarUndo;
  bool pendingChanged = false;
  std::unique_ptr<x3DMeshRepresentation> representation;
  std::shared_ptr<xEditCrossSectionWidget> crossSectionEditor;
  // Parented to the document's window, which may delete it first: held weakly, deleted here.
  QPointer<QMenu> contextMenu;
  QAction* pasteAction = nullptr;
  int menuPointIndex = -1;
  std::unique_ptr<xParametricCrossSection> copiedCrossSection;
};
