#pragma once
// xDocument: the one CAD document of the process.  It owns the scene's visual objects (shared),
// the reconstructions, the two selections, the CAD mode and active jaw, the table of tool
// defaults, the view layout and the notifier (xObservable), which carries the Qt twins of the
// events.  Structural changes go through the document's undo records (xDocumentUndo.h).
//
// Its life has two levels.  The constructor makes what lives as long as the document: the CAD
// log (when given a folder), the GPU flag, the name tables (once per process, translated then);
// it publishes the document in GetDocument's slot.  (Its project element, the xSerialize face,
// comes with the project files.)  Create builds the CAD runtime around it
// (threads, document state, input mode, undo manager, property table, databases, clipping
// planes, listener registrations, view layout, notifier) each time the CAD module starts; Destroy
// tears it down again and leaves the document as constructed.  Create, Destroy and Clear live in
// xDocumentRuntime.cpp.
//
// @warning GUI thread only.

#include "IxContactComputation.h"
#include "IxDocumentStateEvents.h"
#include "IxInputModeEvents.h"
#include "xLabelPalette.h"
#include "xToolDefaults.h"
#include "xUndo.h"

#include <QMap>
#include <QMessageBox>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class IxObjectsChangeEvent;
class IxReconstructionsChangeEvent;
class QByteArray;
class QObject;
class QWidget;
class vtkCamera;
class xCADLog;
class xDocumentAddVisualObjectUndo;
class xDocumentDeleteVisualObjectUndo;
class xGpuSupport;
class xInputMode;
class xMeshLabel;
class xObjectsGroup;
class xObservable;
class xReconstruction;
class xRenderProperty;
class xViewLayout;
class xVisualObject;
class xVolumeLabel;

class xDocument : public IxObjectsChangeEvent,
                  public IxToolChangeEvent,
                  public IxViewLayoutChangeEvent,
                  public xUndo {
 public:
  using ObjectList = std::vector<std::shared_ptr<xVisualObject>>;
  using ObjectSelection = std::vector<xVisualObject*>;
  using ReconstructionList = std::vector<std::unique_ptr<xReconstruction>>;
  using ReconstructionSelection = std::vector<xReconstruction*>;

  // The settings callbacks the module installs (section, key, default or value).
  using FloatSetting = std::function<float(const QString&, const QString&, const float&)>;
  using WriteFloat = std::function<void(const QString&, const QString&, const float&)>;
  using IntSetting = std::function<int(const QString&, const QString&, const int&)>;
  using WriteInt = std::function<void(const QString&, const QString&, const int&)>;
  using StringSetting = std::function<QString(const QString&, const QString&, const QString&)>;
  using WriteString = std::function<void(const QString&, const QString&, const QString&)>;
  using Ask = std::function<QMessageBox::StandardButton(const QString&, const QString&, const bool&)>;

  // With an empty `logFolder` the document keeps no CAD log (GetCADLog stays null).
  explicit xDocument(const QString& logFolder = QString(), QWidget* parent = nullptr);
  ~xDocument() override;
  xDocument(const xDocument&) = delete;
  xDocument& operator=(const xDocument&) = delete;

  // ---- the runtime (xDocumentRuntime.cpp) -------------------------------------------------------
  // Gives the new input mode its tool factory and its pick and cursor widgets (the tool library's).
  using ToolsInstaller = std::function<void(xInputMode&)>;
  // Builds the CAD runtime and returns the new view layout.  `observer` (may be null) gets the
  // notifier's signals when it is an IxDocumentObserver.  A second Create replaces every runtime
  // object.
  xViewLayout* Create(QObject* observer, int layoutType, const ToolsInstaller& installTools = {});
  // Tears the runtime down; the document itself, its log, GPU flag and tool defaults stay.
  void Destroy();
  // Empties undo, tool, selections, reconstructions, the contact computation's pair set and
  // objects (in this order: each may hold raw pointers to the objects); ids start at 1 again.
  // Fires no event.
  void Clear();
  bool IsRunning() const { return viewLayout != nullptr; }

  // ---- objects and selections ---------------------------------------------------------------------
  ObjectList& GetObjects() { return objects; }
  ObjectList& GetVisualObjects() { return objects; }
  // Rendered things that are no document objects but get the views' events like them (not owned).
  std::vector<xRenderProperty*>& GetRenderProperties() { return renderProperties; }
  ObjectSelection& GetSelection() { return selection; }
  ReconstructionList& GetReconstructions() { return reconstructions; }
  ReconstructionSelection& GetReconstructionSelection() { return reconstructionSelection; }
  // The first object with the id; null for a negative id or when none has it.
  xVisualObject* FindObject(int id) const;
  xVisualObject* FindObjectById(int id) const { return FindObject(id); }
  int IndexOfObject(const xVisualObject* object) const;
  int IndexOfObjectId(int id) const;
  // A new id: one above both the largest id in the list and the last one issued.  After the
  // constructor, Create and Clear the first is 1; an id is not issued twice before the next Clear.
  int NextObjectId();

  // ---- queries (none changes anything or fires events) ----------------------------------------------
  // The first object with the id when it is a mesh (volume) label, else null.  These four and
  // the kinds' lists are defined with the labels (kelmocad/scene, xDocumentLabelQueries.cpp).
  xMeshLabel* FindMeshLabelById(int id) const;
  xVolumeLabel* FindVolumeLabelById(int id) const;
  // The mesh (volume) labels of the kind, in list order; volume labels are no mesh labels.
  std::vector<xMeshLabel*> GetMeshLabelsOfKind(int kind) const;
  std::vector<xVolumeLabel*> GetVolumeLabelsOfKind(int kind) const;
  bool HasMeshLabelOfKind(int kind) const { return !GetMeshLabelsOfKind(kind).empty(); }
  bool HasVolumeLabelOfKind(int kind) const { return !GetVolumeLabelsOfKind(kind).empty(); }
  // The first object of the kind, whatever its class; null when none.
  xVisualObject* FindFirstObjectOfKind(int kind) const;
  // The number of objects whose visible flag is set.
  int CountVisibleObjects() const;
  // The first selected reconstruction when it is of the kind; null when the reconstruction
  // selection is empty or its first entry is null or of another kind (only it is looked at).
  xReconstruction* GetActiveReconstructionOfKind(int kind) const;
  // The current tool widget's parameter objects with their titles, without null objects; empty
  // without input mode or current tool.  The objects belong to the tool.
  static std::vector<std::pair<QString, QObject*>> GetToolParameters();
  // The record of the undo history that added (deleted) the object to (from) the document; null
  // when none or without undo manager.
  static xDocumentAddVisualObjectUndo* FindAddObjectUndo(const xDocument* document, const xVisualObject* object);
  static xDocumentDeleteVisualObjectUndo* FindDeleteObjectUndo(const xDocument* document,
                                                               const xVisualObject* object);

  // ---- mode and jaw -----------------------------------------------------------------------------------
  int GetMode() const { return mode; }
  const QString& GetModeName() const { return modeName; }
  // Stores the mode with its name ("CAD_UNKNOWN" for a value without name) and tells the input
  // mode's listeners; the current value again does nothing.
  void SetMode(int value);
  int GetActiveJaw() const { return activeJaw; }
  // False when unchanged; else stores it and tells the document state's jaw listeners.
  bool SetActiveJaw(int jaw);

  // ---- notifier, layout, parent -----------------------------------------------------------------------
  // The notifier; null outside the runtime (unless a test made one with CreateObservable).
  xObservable* GetObservable() const { return observable.get(); }
  void CreateObservable();
  void DestroyObservable();
  xViewLayout* GetViewLayout() const { return viewLayout.get(); }
  QWidget* GetParentWidget() const { return parentWidget; }
  void SetParentWidget(QWidget* parent) { parentWidget = parent; }

  // ---- settings callbacks (installed by the module) -------------------------------------------------
  FloatSetting defaultFloat;
  FloatSetting readFloat;
  WriteFloat writeFloat;
  IntSetting readInt;
  WriteInt writeInt;
  StringSetting readString;
  WriteString writeString;
  Ask ask;
  // Told the bone segmentation's bone threshold (CT units) whenever the user changes it; unset
  // unless a part of the program wants to follow it.
  std::function<void(int)> boneThresholdChanged;

  // ---- process-wide services ---------------------------------------------------------------------------
  // Default and current value, then minimum, maximum and step of a tool property; false without
  // property table or property of the id.
  static bool SetToolPropertyRange(int id, float value, float min, float max, float step);
  // Reads STL bytes into the tray handle mesh `which` (0 model, 1 retention); empty or unreadable
  // bytes leave an empty mesh.  False for another `which`.
  static bool SetTrayMesh(const QByteArray& stlBytes, int which);
  // Copies the camera into the 3D view's main renderer and resets it to the visible props; false
  // without document, layout, 3D view or camera.
  static bool SetCamera3D(vtkCamera* camera);
  // Resets the 3D view's main camera to the bounds (or to the visible props when null).
  static bool ResetCamera3D(const double* bounds);

  // ---- listener faces -------------------------------------------------------------------------------------
  // Writes every object's list position.
  void OnObjectsChanged(IxObjectsChangeEvent* sender, TVisualObjectEvent kind, int objectId) override;
  void OnSelectionChanged(IxObjectsChangeEvent*) override {}
  void OnObjectPropertyChanged(IxObjectsChangeEvent*, xVisualObject*, int) override {}
  void OnToolChanging(IxToolChangeEvent*, int, int) override {}
  // Updates the views after a tool switch.
  void OnToolChangeFinished(IxToolChangeEvent* sender, int tool, int oldTool) override;
  void OnToolChanged(IxToolChangeEvent*, int, int) override {}
  void OnToolStateChanged(IxToolChangeEvent*) override {}
  // Aligns the volume's slice planes to the new layout (AlignVolumeSlices).
  void OnLayoutChanged(IxViewLayoutChangeEvent* sender, const int& newType, const int& oldType) override;
  // The CT display's three slice planes (xMPRData) placed for the current layout: in a layout
  // with a dental-curve view, when the curve's record exists, through the curve-volume voxel of
  // the current slice centre, plane 2 facing up and plane 1 against the curve there (nothing
  // when that voxel lies outside the curve volume); in every other layout through the centre of
  // the volume's prop (else where they pass now), plane 2 along z and plane 1 along y.  Nothing
  // without view layout or CT display.  (xDocumentSlices.cpp)
  void AlignVolumeSlices();

  // ---- Editing with undo, object groups, tool defaults and the busy cursor ----
  // Each change builds the undo record that makes it and fires its event, then files it: in the
  // open undo group, in a group of its own, or nowhere when `undo` is false (the change stays).
  // Objects and reconstructions that are not in the document and positions outside the list
  // change nothing.

  // Appends the object (null: nothing); group "Add Object".
  void AddObject(std::shared_ptr<xVisualObject> object, bool undo);
  // Takes the object out of the list and the selection; group "Delete Object".
  void DeleteObject(xVisualObject* object, bool undo);
  // DeleteObject of the object at the position in a group "Remove Object"; false outside the list.
  bool RemoveObjectAt(int index);
  // Removes the listed objects (each once; unknown ones skipped) in one group "Remove Object",
  // or in the group the caller opened, which stays open.
  void RemoveObjects(const std::vector<xVisualObject*>& list);
  // A selected copy of the mesh object at the position, in a group "Duplicate Object"; the
  // copy's id, or -1 (nothing done) for a position outside the list or an object that cannot be
  // copied.
  int DuplicateObject(int index);
  // Appends the reconstruction, always in the undo history ("Add Reconstruction"); the appended
  // reconstruction.
  xReconstruction* AddReconstruction(std::unique_ptr<xReconstruction> reconstruction);
  // Takes the reconstruction and its objects out, in a group "Delete Reconstruction".
  void DeleteReconstruction(xReconstruction* reconstruction);
  // Replaces the object selection ("Selection"); the same objects in any order change nothing.
  void SetSelection(const ObjectSelection& selection, IxObjectsChangeEvent* sender, bool undo);
  // Replaces the reconstruction selection ("Reconstruction Selection").
  void SetReconstructionSelection(const ReconstructionSelection& selection, IxReconstructionsChangeEvent* sender,
                                  bool undo);

  // The object tree's groups: the objects no reconstruction names (under their kinds' names)
  // first when there are any, then one group per reconstruction in the document's order.
  std::vector<std::unique_ptr<xObjectsGroup>> GetObjectGroups() const;

  void RegisterMeshToolDefaults(const QString& modeName) { toolDefaults.RegisterMeshToolDefaults(modeName); }
  void RegisterVolumeToolDefaults(const QString& modeName) { toolDefaults.RegisterVolumeToolDefaults(modeName); }
  // The per-mode tool defaults, keyed by mode name, "_", section, "_" and key.
  const xToolDefaults& GetToolDefaults() const { return toolDefaults; }
  xToolDefaults& GetToolDefaults() { return toolDefaults; }
  // The current mode's tool default of the section and setting; `fallback` when it has none.
  float GetToolDefault(const QString& section, const QString& setting, float fallback) const;
  // The tool setting as stored in options.ini (group the current mode's name, entry
  // section + "_" + setting).  A setting not stored yet takes the tool default (or `fallback`)
  // and is stored with it.
  float ReadToolSetting(const QString& section, const QString& setting, float fallback) const;
  void WriteToolSetting(const QString& section, const QString& setting, float value) const;

  // The busy cursor and its end on the notifier; nothing without one (xWaitCursor uses these
  // through the notifier it remembers).
  void EmitSetWaitCursor() const;
  void EmitRestoreOverrideCursor() const;

  // ---- project files (xDocumentProject.cpp) ------------------------------------------------------
  // Saves the document as the project pair of its CAD mode in the folder (made when missing),
  // behind the busy dialog "Saving Data".  False, the old pair kept, when the folder can not be
  // made or a file can not be written whole.
  bool SaveProject(const QString& folder, const QString& name);
  // Replaces the document by the project pair of the current CAD mode.  False, the document as
  // it was, when the project file is missing or broken or a record can not be read.
  bool LoadProject(const QString& folder, const QString& name);
  // The id NextObjectId hands out next.
  void SetNextObjectId(int id) { lastIssuedId = id - 1; }

  // ---- unsaved work ------------------------------------------------------------------------------
  // Whether the document changed since the runtime was built, the last successful save or the
  // last successful load: an undo group closed with records, an undo or a redo (every edit the
  // user makes, a property such as visibility or colour among them), an object added, deleted
  // or replaced without undo, or a reconstruction on another workflow step.  Camera moves, tool
  // switches, the tools' own passing display changes (a half-transparent model while a tool
  // runs) and a step's display and tool made anew on entering it are no change.  False outside
  // the runtime.
  bool HasUnsavedChanges() const;
  // The document as it stands counts as saved (SaveProject and LoadProject call it on success).
  void MarkSaved();

  // ---- contact computation ---------------------------------------------------------------------
  // Made by the registered maker when the runtime is built (Create), gone with it (Destroy);
  // null outside the runtime or without a maker.
  using ContactComputationMaker = std::function<std::unique_ptr<IxContactComputation>()>;
  static void SetContactComputationMaker(ContactComputationMaker maker);
  IxContactComputation* GetComputeContact() const { return contactComputation.get(); }
  // Replaces the one made by Create (a document made without the runtime gets its own).
  void SetComputeContact(std::unique_ptr<IxContactComputation> computation) { contactComputation = std::move(computation); }

  // ---- segment colours -------------------------------------------------------------------------
  // The nine-point ramp that colours segmented regions (region k of n at k / (n - 1)).
  xLabelPalette& GetLabelPalette() { return labelPalette; }

 private:
  void RegisterListeners(bool add);
  // Empties the undo history and ends the tool, whose records and state refer to the objects
  // (Clear, and a project load before it puts the old objects aside).
  void ReleaseHoldsOnObjects();
  // The contact computation lets go of its pair set, which switches its objects' colouring off
  // through raw pointers when it goes: called while those objects still live.
  void ReleaseContactPairs();
  void Log(const char* text) const;

  std::unique_ptr<xObservable> observable;
  ObjectList objects;
  std::vector<xRenderProperty*> renderProperties;
  int activeJaw = 1;
  int lastIssuedId = 0;
  ReconstructionList reconstructions;
  ReconstructionSelection reconstructionSelection;
  ObjectSelection selection;
  std::unique_ptr<xViewLayout> viewLayout;
  QWidget* parentWidget = nullptr;
  QString modeName;
  xToolDefaults toolDefaults;
  int mode = 0;
  xLabelPalette labelPalette;
  std::unique_ptr<IxContactComputation> contactComputation;
  // The CAD log and GPU support this document made (with a log folder); only these it deletes.
  xCADLog* ownLog = nullptr;
  xGpuSupport* ownGpuSupport = nullptr;
  // An object change without undo since the last save; the undo history's change count then.
  bool changedWithoutUndo = false;
  unsigned long long savedUndoChanges = 0;
  // The reconstructions' workflow steps then, in list order (a step is kept with the project).
  std::vector<int> savedWizardSteps;
  std::vector<int> WizardSteps() const;
};
