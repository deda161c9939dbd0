#pragma once
// TProjectSetupWizard: the CAD workflow wizard "Project Setup" (page code 35), the first page of
// a reconstruction.  A tool widget.
//
// Built so far: its imports from the planner - "Import Teeth As Waxup" and "Import Implants" -
// which bring the planner's teeth (as one waxup) and planned implants with their parts into the
// CAD document as one undo step each - and "Import Planner Object", which lets the user pick one
// planner object and the kind it becomes (TPlannerObjectLabelDialog).

#include "TToolWidget.h"

class QPushButton;

class TProjectSetupWizard : public TToolWidget {
  Q_OBJECT

 public:
  explicit TProjectSetupWizard(QWidget* parent);

  int GetPageCode() const { return 35; }
  QPushButton* GetImportTeethButton() const { return importTeeth; }
  QPushButton* GetImportImplantsButton() const { return importImplants; }
  QPushButton* GetImportPlannerObjectButton() const { return importPlannerObject; }

 private:
  QPushButton* importTeeth = nullptr;
  QPushButton* importImplants = nullptr;
  QPushButton* importPlannerObject = nullptr;
};
