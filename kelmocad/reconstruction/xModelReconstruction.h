#pragma once
// xModelReconstruction: the working record of the boundary-extrusion tool ("Boundary Extrude"):
// the imported model it works on, its working meshes (the first is the tool's half-transparent
// preview, the second its working mesh), the extrusion height and shell thickness, and the
// objects the tool created.  It has no workflow of its own: it never goes on, and going back only
// switches the tool off.  Only a project's "ModelReconstruction" element makes one, and it is
// saved as that empty element: its data do not outlive the session.
//
// @warning GUI thread only.

#include "xPolyData.h"
#include "xReconstructionRecord.h"

#include <vtkSmartPointer.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class xModelReconstruction : public xReconstructionRecord {
 public:
  using SharedObjects = std::vector<std::shared_ptr<xVisualObject>>;

  xModelReconstruction();

  // The first imported "Model"; null without one.
  xMeshLabel* GetModel() const { return FindObjectByType(0, -1); }
  xPolyData* GetPreviewMesh() const { return meshes[0]; }
  xPolyData* GetWorkMesh() const { return meshes[1]; }
  xPolyData* GetMesh(int index) const { return index >= 0 && index < 4 ? meshes[static_cast<size_t>(index)].Get() : nullptr; }
  float GetExtrusionHeight() const { return ExtrusionHeight; }
  void SetExtrusionHeight(float value) { ExtrusionHeight = value; }
  float GetShellThickness() const { return ShellThickness; }
  void SetShellThickness(float value) { ShellThickness = value; }

  // The boundary-extrusion tool keeps its stage here (2 ends it).
  void SetWizardStep(int step) { wizardStep = step; }

  // The workflow operations: none goes on; IsFinalStep at step 2, CanGoBack off step 0.
  ObjectList GetFreeformObjects() override { return {}; }
  bool CanGoNext(QString&, int) override { return false; }
  bool IsFinalStep() override { return wizardStep == 2; }
  bool CanGoBack() override { return wizardStep != 0; }
  void NextStep(int) override {}
  // Switches the tool off and redraws; the step stays.
  void PreviousStep() override;
  // Every object stays hidden.
  void UpdateDisplay(int mode, int step) override;
  void ApplyStepVisibility(int) override {}
  // "Imported", then "Created" with the created objects that are still in the document.
  xObjectsGroup::Entries GetObjectGroups() const override;
  // UpdateContacts and GetContactPairs stay the shared record's: an empty pair set, the
  // contact engine off.

  // The empty element; reading refuses every child (the element is written without any).
  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement&, xLoadProject*) override { return false; }
  void AfterRead(xLoadProject*) override {}

  // Set and read by the boundary-extrusion tool; the record only keeps them.
  std::function<void()> FirstCallback;
  std::function<void()> SecondCallback;
  float ShellThickness = 2.0f;
  bool Shell = true;
  float ExtrusionHeight = 5.0f;
  int FirstCounter = 0;
  int SecondCounter = 0;
  SharedObjects CreatedObjects;
  std::shared_ptr<xVisualObject> CurrentObject;
  SharedObjects FirstObjects;
  SharedObjects SecondObjects;

 private:
  std::array<vtkSmartPointer<xPolyData>, 4> meshes;
};
