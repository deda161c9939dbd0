#pragma once
// TProjectSetupWizard: the CAD workflow wizard "Project Setup" (page code 35), the first page of
// a reconstruction.  A tool widget.
//
// Built so far: its imports from the planner - "Import Teeth As Waxup" and "Import Implants" -
// which bring the planner's teeth (as one waxup) and planned implants with their parts into the
// CAD document as one undo step each; "Import Planner Object", which lets the user pick one
// planner object and the kind it becomes (TPlannerObjectLabelDialog); "Import From File" and
// "Edit Object", which ask the main window (importFromFileRequested, editObjectRequested) to read
// a mesh file into the document and to go to the "Edit Object" page.  "Object Placement"
// switches the transform tool (tool 1) on and off.

#include "TToolWidget.h"

class QPushButton;

class TProjectSetupWizard : public TToolWidget {
  Q_OBJECT

 public:
  explicit TProjectSetupWizard(QWidget* parent);

  int GetPageCode() const { return 35; }
  QPushButton* GetImportTeethButton() const { return importTeeth; }
  QPushButton* GetImportImplantsButton() const { return importImplants; }
  QPushButton* GetImportFromFileButton() const { return importFromFile; }
  QPushButton* GetEditObjectButton() const { return editObject; }
  QPushButton* GetImportPlannerObjectButton() const { return importPlannerObject; }
  QPushButton* GetObjectPlacementButton() const { return objectPlacement; }

 signals:
  void importFromFileRequested();
  void editObjectRequested();

 private:
  QPushButton* importTeeth = nullptr;
  QPushButton* importImplants = nullptr;
  QPushButton* importFromFile = nullptr;
  QPushButton* editObject = nullptr;
  QPushButton* importPlannerObject = nullptr;
  QPushButton* objectPlacement = nullptr;
};
