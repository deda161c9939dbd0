#pragma once
// xILProvisionalReconstruction: the implant-borne provisional loaded at once (reconstruction
// Type 1).  It puts a pillar around the screw channel of every implant and, in the spacer
// workflows, a spacer on every implant part; joins the pillars by a bar (workflow 0); builds a
// blocked-out model, a closed waxup volume and from it the waxup reconstruction with a screw
// channel and tube wall through every pillar.  In workflow 3 the spacers become the crown bottoms
// of a crown-and-bridge follow-up (WaxupBridge), which then runs the workflow.
//
// Workflows (chosen by the option of Next at step 0): 0 = 0, 1, 2, 3, 10, 4, 5, 6; 1 = 0, 7;
// 2 = 0, 8, 4, 5, 6; 3 = 0, 8, 9.
//
// Record: element "ILProvisionalReconstruction": the shared keys, the blockout and implant keys,
// "WizardStep" a second time (the same value), "PillarsId", "SpacersId", "WaxupVolumeId",
// "WaxupReconstructionId", "CutPillars" (byte), "Workflow", "TubeThickness"; then when present
// "Pillars" / "Spacers" (each entry with "Key" = tooth Id), "SpacersIds" / "ScrewAccessIds"
// (entries "SpacersId" / "ScrewAccessId" with "Key"), the follow-up's record and "Bar".
//
// Every geometric step that fails (a boolean, a missing scan) says so to the user and leaves the
// record and the document as they were.
//
// @warning GUI thread only.

#include "xBar.h"
#include "xBlockoutReconstruction.h"
#include "xIBarReconstruction.h"
#include "xImplantReconstruction.h"
#include "xPillar.h"
#include "xReconstructionRecord.h"
#include "xSpacer.h"

#include <map>
#include <memory>
#include <vector>

class vtkPolyData;
class vtkTransform;
class xWaxupBridgeILWithoutBarReconstruction;

// What the pillar and spacer tools and the bar reach the pillars and spacers through.
class xIPillarReconstruction {
 public:
  virtual ~xIPillarReconstruction() = default;
  virtual void SetPillarsParams(const std::vector<xToothInfo*>& teeth, const xPillarParameters& params) = 0;
  virtual void SetPillarParams(xPillar* pillar, const xPillarParameters& params) = 0;
  virtual std::vector<xPillar*> GetPillars() const = 0;
  virtual xPillar* GetPillar(const xToothInfo* tooth) const = 0;
  virtual void SetSpacersParams(const std::vector<xToothInfo*>& teeth, const xSpacerParameters& params) = 0;
  virtual void SetSpacerParams(xSpacer* spacer, const xSpacerParameters& params) = 0;
  virtual std::vector<xSpacer*> GetSpacers() const = 0;
  virtual xSpacer* GetSpacer(const xToothInfo* tooth) const = 0;
};

class xILProvisionalReconstruction : public xReconstructionRecord,
                                     public xIPillarReconstruction,
                                     public xIBarReconstruction,
                                     public virtual xBlockoutReconstruction,
                                     public virtual xImplantReconstruction {
 public:
  xILProvisionalReconstruction();
  xILProvisionalReconstruction(QString name, QString teethLibraryGuid, int type);
  ~xILProvisionalReconstruction() override;

  // ---- Step machine and display (xILProvisionalSteps.cpp) ----
  ObjectList GetFreeformObjects() override;
  bool HasResult() override;
  std::shared_ptr<xMeshLabel> GetResultMesh() override;
  bool CanGoNext(QString& message, int option) override;
  bool IsFinalStep() override;
  bool CanGoBack() override { return WaxupBridge != nullptr || wizardStep != 0; }
  void NextStep(int option) override;
  void PreviousStep() override;
  void OnWizardStart() override;
  void OnWizardFinish() override;
  void UpdateDisplay(int mode, int step) override;
  void ApplyStepVisibility(int step) override;
  xObjectsGroup::Entries GetObjectGroups() const override;
  void UpdateContacts() override;
  std::shared_ptr<xContactPairs> GetContactPairs() override;

  // ---- Pillars and spacers (xILProvisionalPillars.cpp) ----
  void SetPillarsParams(const std::vector<xToothInfo*>& teeth, const xPillarParameters& params) override;
  void SetPillarParams(xPillar* pillar, const xPillarParameters& params) override;
  std::vector<xPillar*> GetPillars() const override;
  xPillar* GetPillar(const xToothInfo* tooth) const override;
  void SetSpacersParams(const std::vector<xToothInfo*>& teeth, const xSpacerParameters& params) override;
  void SetSpacerParams(xSpacer* spacer, const xSpacerParameters& params) override;
  std::vector<xSpacer*> GetSpacers() const override;
  xSpacer* GetSpacer(const xToothInfo* tooth) const override;
  void CreatePillars(bool fullHeight);
  void CreateSpacers();
  std::map<int, xPillar*> GetPillarsByTooth() const;
  void CreatePillarsObject();
  void CreateScrewAccessObjects();
  void CreateSpacerObjects(bool joined);
  void DeleteSpacerObjects();
  // The secondary abutment, else the abutment, else the implant of the tooth; null for none.
  xMeshLabel* GetImplantPartMesh(const xToothInfo* tooth) const;

  // ---- Bar, blockout, waxup, follow-up (xILProvisionalGeometry.cpp) ----
  // Each returns false after telling the user when it could not do its work; nothing changed.
  xBar<xPillar>* GetBar() const override { return Bar.get(); }
  void EnsureBar(bool create);
  bool CreateBarObject();
  bool ConstructProvisionalBar();
  // The blockout's model is this record's blockout model (the scan with the bar fused on).
  xMeshLabel* GetModel() override;
  xVolumeLabel* GetBlockoutSurface() override;
  void AddBlockoutSurface(const xBlockoutParameters& params) override;
  void RemoveBlockoutSurface() override;
  bool CreateBlockoutModel(bool withSpacers);
  void BuildMillingPath(std::vector<vtkSmartPointer<vtkPolyData>>& out) const;
  xMeshLabel* GetWaxupVolume() const;
  void SetTubeThickness(float value) { TubeThickness = value; }
  bool CreateWaxupVolume();
  void DeleteWaxupVolume();
  bool CreateWaxupReconstruction();
  bool CreateWaxupBridge();

  void SetWizardStep(int step) { wizardStep = step; }

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;
  void AfterRead(xLoadProject* project) override;

  std::map<int, std::shared_ptr<xPillar>> Pillars;
  std::unique_ptr<xBar<xPillar>> Bar;
  std::map<int, std::shared_ptr<xSpacer>> Spacers;
  std::unique_ptr<xWaxupBridgeILWithoutBarReconstruction> WaxupBridge;
  std::map<int, int> SpacersIds;
  std::map<int, int> ScrewAccessIds;
  // The points of the milling path the last blockout surface was milled along (0 without one).
  long long LastMillingPointCount = 0;
  std::int32_t PillarsId = -1;
  std::int32_t SpacersId = -1;
  std::int32_t WaxupVolumeId = -1;
  std::int32_t WaxupReconstructionId = -1;
  bool CutPillars = true;
  std::int32_t Workflow = 0;
  float TubeThickness = 0.2f;

 private:
  void CouplePillar(int toothId, const xSpacerParameters& spacer);
};

// 200 points on the circle (centre, radius) about +z in a local frame, moved by the transform,
// each with the unit normal of (outward + axis): 45 degrees off the axis for a unit axis.
void BuildMillingRing(const double centre[3], double radius, const double axis[3], vtkTransform* transform,
                      vtkPolyData* out);
