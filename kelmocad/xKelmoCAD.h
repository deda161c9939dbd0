#pragma once
// xKelmoCAD: the CAD module as the planner sees it, one instance per program (Instance).
//
// The module's views, document and tools are not built yet: the module never runs.  IsCreated is
// false, every query answers "nothing" (no tool, no undo step, no object of a kind, CAD mode 0)
// and every command does nothing.  What the planner hands over is kept all the same, so callers
// work against the final interface: the tool-change and undo-change listeners, the project folder
// and name, the parent widget of the CAD views.
//
// The CAD object kinds: 25 guide undercut, 26 tray undercut, 27 surgical guide, 28 tray.
//
// xKelmoCAD, xVolumeLabel: the CAD module that never runs: not created, tool category of each
// layout type, no tools, undo steps or objects; keeps the listeners, the project folder and name
// and the views' parent widget; the mirror calls of implant visibility, opacity and centre line
// (the main window's display sync forwards them) find nothing to follow; the volume label holds
// its grid, voxels, mask, colour and placement for a module that makes none yet.
//
// @warning GUI thread only.

#include "xKelmoCADSources.h"
#include "xToolParams.h"
#include "xCADRuntime.h"
#include "xViewLayout.h"

#include <QColor>
#include <QString>

#include <vector>

class QObject;
class QWidget;
class TObject3D;
class TPolyObjectVTK;

class xKelmoCAD : public xKelmoCADToolChangeEventSource,
                  public xKelmoCADUndoChangeSource,
                  public xKelmoCADOrientationMenuSource,
                  public xKelmoCADObjectsChangedSource,
                  public xKelmoCADModulEventSource {
 public:
  static xKelmoCAD& Instance();

  xKelmoCAD(const xKelmoCAD&) = delete;
  xKelmoCAD& operator=(const xKelmoCAD&) = delete;

  // ---- the module ---------------------------------------------------------------------------------
  // True once the module has been started (its view layout exists); never so far.
  bool IsCreated() const { return created; }
  // The CAD tool category of a planner layout type: 1 for the guide and tray steps 27, 28, 33
  // and 34, 3 for the CAD wizards 35 to 52, else 0.
  static int GetToolCategory(int layoutType);
  // Starts the module in the parent widget for the main window.  Not available yet: only the
  // parent is remembered.
  void StartModule(QWidget* parent, QWidget* mainWindow);
  void StopModule();
  // The parent widget of the CAD views (the planner's view host); null until told.
  void SetParentWidget(QWidget* parent) { parentWidget = parent; }
  QWidget* GetParentWidget() const { return parentWidget; }
  // The category the CAD document is in; 0 without a document.
  int GetCADMode() const { return 0; }
  void Log(const QString& text) const;

  // ---- tools --------------------------------------------------------------------------------------
  // Selects the tool; returns the previous tool's widget, which the caller deletes (null here).
  QWidget* SetTool(int toolId);
  int GetCurrentToolId() const { return 0; }
  QWidget* GetActiveToolWidget() const { return nullptr; }
  void SetToolState(int toolId, int state) {}
  // The active tool's parameter objects with their titles; none while the module does not run.
  void GetToolParameters(xToolParameterList& out) const { out.clear(); }

  // ---- undo -----------------------------------------------------------------------------------------
  bool CanUndo() const { return false; }
  bool CanRedo() const { return false; }
  void Undo() {}
  void Redo() {}
  QString GetUndoText() const { return {}; }
  QString GetRedoText() const { return {}; }
  void ClearUndo() {}

  // ---- listeners ------------------------------------------------------------------------------------
  // Adding a listener twice keeps one entry; removing an unknown one does nothing.  The
  // listeners live in the module's event sources (its bases).
  void AddToolChangeListener(IxKelmoCADToolChangeEvent* listener);
  void RemoveToolChangeListener(IxKelmoCADToolChangeEvent* listener);
  void AddUndoChangeListener(IxKelmoCADUndoChangeEvent* listener);
  void RemoveUndoChangeListener(IxKelmoCADUndoChangeEvent* listener);
  // Calls every registered listener (what the module does after a tool switch or an undo change).
  void NotifyToolChanged(int toolId) const;
  void NotifyUndoChanged() const;

  // ---- objects of a kind ------------------------------------------------------------------------------
  bool HasObjectOfKind(int kind) const { return false; }
  void SelectObjectsOfKind(int kind) {}
  void ShowObjectsOfKind(int kind) {}
  void RemoveObjectsOfKind(int kind) {}
  void SetObjectsOfKindVisible(int kind, bool visible, bool flag) {}
  void SetVolumeLabelMode(bool on) {}
  void SetUndercutLabelMode(int mode) {}
  void UpdateSurgicalGuide() {}
  void UpdateTray() {}
  void OnSleeveOffsetChanged() {}
  void SetSleeveSupportDiameters(int pinSleeves) {}
  void SetPropertyRange(int propertyId, double value, double minimum, double maximum, double step) {}

  // ---- project -----------------------------------------------------------------------------------------
  // Remembers the folder and name as the CAD project path and saves the CAD document there; with
  // no document there is nothing to write.
  void SaveProject(const QString& folder, const QString& name);
  // Only remembers the folder and name; the module opens that project when it is entered.
  void SetProjectPath(const QString& folder, const QString& name);
  void SaveCurrentProject() {}
  QString GetProjectFolder() const { return projectFolder; }
  QString GetProjectName() const { return projectName; }

  // ---- views ---------------------------------------------------------------------------------------------
  void SetViewOrientation(int preset) {}
  void SetBackgroundColors(const QColor& top, const QColor& bottom) {}
  void PlaceFloatingPanels() {}
  void CenterCameraOnRect(double centreX, double centreY, int left, int top, int width, int height) {}
  // The CAD view layout; it exists (and is placed) only while the module runs.
  xViewLayout* GetViewLayout() { return created ? ::GetViewLayout() : nullptr; }

  // ---- planner objects mirrored while the module runs --------------------------------------------
  // The CAD objects linked to an implant mesh (pin labels' guide objects) follow its visibility,
  // the objects linked to an implant its opacity (0..1), and the module's copy of an object's
  // centre-line flag follows the object.  A change the module made itself (sender is the module)
  // and a busy module are ignored.  While the module does not run nothing is linked: no effect.
  void SetImplantGuideObjectsVisible(TPolyObjectVTK* implantMesh, bool visible, QObject* sender);
  void SetImplantObjectsOpacity(TObject3D* implant, double opacity, QObject* sender);
  void SetImplantCenterlineVisible(TObject3D* object, int flag, QObject* sender);

 private:
  xKelmoCAD() = default;

  bool created = false;
  QWidget* parentWidget = nullptr;
  QString projectFolder;
  QString projectName;
};
