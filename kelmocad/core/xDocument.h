#pragma once
// xDocument: the CAD document.  So far the least the runtime needs: the object and
// reconstruction lists with their selections, the object ids, the CAD mode, the parent widget of
// its message boxes and its notifier (xObservable), which carries the Qt twins of the events.
// Structural changes go through the document's undo records (xDocumentUndo.h).
//
// The constructor fills the name tables (once per process, translated then).
//
// @warning GUI thread only.

#include "xToolDefaults.h"
#include "xUndo.h"

#include <QString>

#include <memory>
#include <vector>

class IxObjectsChangeEvent;
class IxReconstructionsChangeEvent;
class QWidget;
class xObjectsGroup;
class xObservable;
class xReconstruction;
class xRenderProperty;
class xVisualObject;

class xDocument : public xUndo {
 public:
  using ObjectList = std::vector<std::shared_ptr<xVisualObject>>;
  using ObjectSelection = std::vector<xVisualObject*>;
  using ReconstructionList = std::vector<std::unique_ptr<xReconstruction>>;
  using ReconstructionSelection = std::vector<xReconstruction*>;

  xDocument();
  ~xDocument() override;
  xDocument(const xDocument&) = delete;
  xDocument& operator=(const xDocument&) = delete;

  ObjectList& GetObjects() { return objects; }
  // Rendered things that are no document objects but get the views' events like them (not owned).
  std::vector<xRenderProperty*>& GetRenderProperties() { return renderProperties; }
  ObjectSelection& GetSelection() { return selection; }
  ReconstructionList& GetReconstructions() { return reconstructions; }
  ReconstructionSelection& GetReconstructionSelection() { return reconstructionSelection; }
  // The object with the id; null when none has it.
  xVisualObject* FindObject(int id) const;
  // Ids from 1 on.
  int NextObjectId() { return nextObjectId++; }

  // The notifier; null when none was made (CreateObservable).
  xObservable* GetObservable() const { return observable.get(); }
  void CreateObservable();
  void DestroyObservable();

  QWidget* GetParentWidget() const { return parentWidget; }
  void SetParentWidget(QWidget* parent) { parentWidget = parent; }

  int GetMode() const { return mode; }
  const QString& GetModeName() const { return modeName; }
  // Stores the mode with its name ("CAD_UNKNOWN" for a value without name).
  void SetMode(int value);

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
  const xToolDefaults& GetToolDefaults() const { return toolDefaults; }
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
  void SetNextObjectId(int id) { nextObjectId = id; }

 private:
  ObjectList objects;
  std::vector<xRenderProperty*> renderProperties;
  ObjectSelection selection;
  ReconstructionList reconstructions;
  ReconstructionSelection reconstructionSelection;
  std::unique_ptr<xObservable> observable;
  QWidget* parentWidget = nullptr;
  int nextObjectId = 1;
  int mode = 0;
  QString modeName;

  // ---- Tool defaults ----
  xToolDefaults toolDefaults;
};
