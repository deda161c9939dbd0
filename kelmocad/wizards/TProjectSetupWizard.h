#pragma once
// TProjectSetupWizard: the CAD workflow wizard "Project Setup" (page code 35), the first page of
// a reconstruction.  A tool widget at most 300 wide: a column of kit buttons (frmItems inside
// frmBody) and, under them, the active tool's parameter panel.
//
// "Open Project" and "Save Project" read and write the document as a project pair (".vnpr" with
// its data file ".vnbd") chosen in a file dialog that starts in the planning project's folder;
// the project's name is the file's name without its last suffix (smith.final.vnpr: smith.final).
// A project that cannot be read (broken, or without its data file) leaves the document as it was
// and says so; so does a save that fails (a folder that cannot be written).  A project that
// opened, or that was written, is named to the planner (IxPlannerScene::ShowOpenedProject), whose
// top bar shows it.
//
// The imports: "Import From File" and "Import From Planner" run their dialogs over the main
// window and add the object they make as one undo step "Import Object"; "Import Teeth As Waxup"
// and "Import Implants" bring the planner's teeth (as one waxup) and planned implants over.
// "Object Placement" and "All Objects Placement" switch the placement tools (1, 6) on and off,
// each checked while its tool is active; "Edit Object" asks the main window for the edit-object
// page (editObjectRequested).
//
// @warning GUI thread only.

#include "TToolWidget.h"

#include <functional>

class TVLButton;

class TProjectSetupWizard : public TToolWidget {
  Q_OBJECT

 public:
  explicit TProjectSetupWizard(QWidget* parent);

  int GetPageCode() const { return 35; }
  TVLButton* GetOpenProjectButton() const { return openProject; }
  TVLButton* GetSaveProjectButton() const { return saveProject; }
  TVLButton* GetImportFromFileButton() const { return importFromFile; }
  TVLButton* GetImportFromPlannerButton() const { return importFromPlanner; }
  TVLButton* GetImportTeethButton() const { return importTeeth; }
  TVLButton* GetImportImplantsButton() const { return importImplants; }
  TVLButton* GetObjectPlacementButton() const { return objectPlacement; }
  TVLButton* GetAllObjectsPlacementButton() const { return allObjectsPlacement; }
  TVLButton* GetEditObjectButton() const { return editObject; }

  // How the project file is asked for (tests answer here): `save` chooses the save dialog; the
  // answer is the chosen path, empty on cancel.  The default runs the file dialogs.
  using ProjectFileChooser = std::function<QString(QWidget* parent, bool save, const QString& folder)>;
  void SetProjectFileChooser(ProjectFileChooser chooser) { chooseProjectFile = std::move(chooser); }

  void OpenProject();
  void SaveProject();
  void ImportFromFile();
  void ImportFromPlanner();

 signals:
  void editObjectRequested();

 protected:
  // Names the page in the main window's side-panel title ("vlInfoTitle") each time it shows.
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* DialogParent();
  void Tell(const QString& text, const QString& title) const;

  TVLButton* openProject = nullptr;
  TVLButton* saveProject = nullptr;
  TVLButton* importFromFile = nullptr;
  TVLButton* importFromPlanner = nullptr;
  TVLButton* importTeeth = nullptr;
  TVLButton* importImplants = nullptr;
  TVLButton* objectPlacement = nullptr;
  TVLButton* allObjectsPlacement = nullptr;
  TVLButton* editObject = nullptr;
  ProjectFileChooser chooseProjectFile;
};
