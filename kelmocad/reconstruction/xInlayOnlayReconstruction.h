#pragma once
// xInlayOnlayReconstruction: the inlay/onlay reconstruction (kind 20), a crown-and-bridge design
// whose crowns sit on cavity bottoms instead of crown bottoms.  It holds one cavity bottom
// (xCavityBottom) per tooth that is not a pontic, keyed by the tooth's Id, and every inherited
// operation that walks the bottoms (GetCrownBottoms) walks these.
//
// Steps 0-11 (xInlayOnlaySteps.cpp): "Margin Lines" (0; leaving it makes the cavity bottoms on
// the model), "Insert Directions" (1; leaving it prepares every cavity, "Mesh Preprocessing"),
// "Inside Parts" (2; the bottoms tool finishes the bottoms, leaving it makes their objects
// "Create Bottoms", segments the natural crowns "Segment Crowns", places the library teeth and
// fits them onto the cavities "Refine Crown Placement"), "Teeth Placement" (3), "Modelation" (4;
// Next goes to shrinking 8, "Proceed With Connectors" to 6, the merge branch 2 to the final 5),
// "Connectors" (6) to the final 7, "Shrinking" (8) to "Shrinking Connectors" (9) and the final
// 10, or straight to the final 11.  Back takes away what the step's Next made.
//
// Record: the crown-and-bridge keys under "InlayOnlayReconstruction", then, when there are
// bottoms, "CavityBottoms" ("Count", one "CavityBottom" with its "Key" each).  A "CavityBottom"
// whose "Key" names no tooth is skipped with a line in the CAD log.
//
// @warning GUI thread only.

#include "xCrownBridgeReconstruction.h"

#include <map>
#include <memory>
#include <vector>

class xCavityBottom;

class xInlayOnlayReconstruction : public xCrownBridgeReconstruction {
 public:
  using CavityBottomMap = std::map<int, std::unique_ptr<xCavityBottom>>;

  xInlayOnlayReconstruction();
  ~xInlayOnlayReconstruction() override;

  // Replaces the bottoms by a new one for every tooth that is not a pontic, on the model label
  // modelId; none when modelId is negative.
  void CreateCavityBottoms(int modelId);
  void DeleteCavityBottoms();
  const CavityBottomMap& GetCavityBottoms() const { return cavityBottoms; }
  // The tooth's bottom, null when it has none.
  xCavityBottom* FindCavityBottom(int toothId) const;

  // The cavity operations of the step machine, each over every bottom in key order.
  // "Mesh Preprocessing": every cavity prepared (its undercut frame and the model cut along the
  // margin), one TBB task per bottom.
  void PreprocessCavities();
  // "Create Bottoms": the kind 86 bottom object and the kind 4 minimal-thickness object of every
  // finished bottom, added to the document and selected; a bottom without surfaces is logged.
  void CreateBottoms();
  void ReleaseCavityWorkMeshes();
  // "Segment Crowns": the natural crown around every cavity, one TBB task per bottom.
  void SegmentCrowns();
  // "Refine Crown Placement": every crown fitted onto its cavity, one bottom after the other.
  void RefineCrownPlacement();
  // The cavity bottoms' objects leave the document, their ids -1.
  void DeleteBottomObjects();

  // Every bottom is finished: the map is not empty and each has its bottom meshes.
  bool AreCrownBottomsDone() override;
  // The bottoms tool's two builds, every bottom in key order: its "Create Crown Bottoms" finishes
  // each bottom surface from the gap, undercut and milling settings (which empties the border
  // bands: the band must follow); a border value rebuilds only each border band on the surface
  // the bottom holds.
  void PreprocessMeshes(const xCrownBottomParameters& settings = xCrownBottomParameters()) override;
  void ApplyBottomParameters(const xCrownBottomParameters& settings = xCrownBottomParameters()) override;
  // The two result meshes the bottoms tool shows, key order: each bottom's core surface, and its
  // margin strip with the border band.
  std::vector<vtkPolyData*> GetBottomMeshes() const override;
  std::vector<vtkPolyData*> GetMarginBorderMeshes() const override;
  // The cavity bottoms build both in the world: no frame (null) for each.
  std::vector<vtkLinearTransform*> GetBottomMeshFrames() const override;
  // Each bottom's inner surface from its created object, key order; empty ones left out.
  std::vector<vtkSmartPointer<vtkPolyData>> GetBuiltBottomMeshes() const override;
  // The objects the freeform tools edit: step 4 the merged crowns, 5 the merged bridges, 7 and 10
  // the unit bridges, 11 the shrunk crowns; none at the other steps.
  ObjectList GetFreeformObjects() override;
  // The painted part of the area object, as it is: no area here is clipped at the bottoms' rims.
  void CleanAreaMesh(const QString& area, vtkPolyData* out, float offset) override;
  // "Imported"; per tooth (teeth order) its cavity bottom's objects, crown, merged crown and
  // shrink objects; "Created" with the merged then the unit bridges.
  xObjectsGroup::Entries GetObjectGroups() const override;
  // "Crown Merge" as for crowns and bridges: each crown trimmed at its cavity outline (one TBB
  // task per bottom), then the merged crowns made (shown, the pontics' copied from their crowns)
  // or refreshed, and the views updated.  False when no tooth has a merged crown.
  bool MergeCrowns(float preservationIndex) override;
  std::map<int, xReconstructionBottom*> GetCrownBottoms() const override;
  // The looks of steps 0-11 (xInlayOnlayVisibility.cpp): the imported objects, the cavity
  // bottoms' objects (the minimal-thickness one at opacity 0.5), crowns, merged crowns, bridges
  // and shrinks, each shown, hidden or left as it is; steps above 11 change nothing.
  void ApplyStepVisibility(int step) override;
  // Step 1: each bottom's cavity label.
  ObjectList GetInsertDirectionObjects() override;

  // The step machine (xInlayOnlaySteps.cpp).
  bool CanGoNext(QString& message, int option) override;
  void NextStep(int option) override;
  void PreviousStep() override;
  bool IsFinalStep() override;
  bool CanGoBack() override { return GetWizardStep() != 0; }
  bool CanProceedWithTelescopicAbutment() override { return false; }
  bool CanSkipStep() override { return false; }
  bool IsEmergencyProfileStep() override { return false; }

  // The tree's tooth groups hold the cavity bottom's created, minimal-thickness and emergence
  // profile objects.
  void AppendBottomObjects(xObjectsGroup::Objects& objects, int toothId) const override;

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 protected:
  void BuildCrownMerges(const std::map<int, xReconstructionBottom*>& bottoms) override;
  // The cavity bottom's merged crown, shown at full opacity when it is new.
  std::shared_ptr<xMeshLabel> MakeMergedCrown(int toothId, xReconstructionBottom& bottom) override;

 private:
  CavityBottomMap cavityBottoms;
};
