#pragma once
// xDocument: the CAD document.  So far the least the runtime needs: the object and
// reconstruction lists with their selections, the object ids, the CAD mode, the parent widget of
// its message boxes and its notifier (xObservable), which carries the Qt twins of the events.
// Structural changes go through the document's undo records (xDocumentUndo.h).
//
// The constructor fills the name tables (once per process, translated then).
//
// @warning GUI thread only.

#include "xUndo.h"

#include <QString>

#include <memory>
#include <vector>

class QWidget;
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
};
