#pragma once
// xCrownBridgeReconstruction: the crown-and-bridge reconstruction (kind 0) and its record of
// everything its workflow creates in the document, by tooth Id: crown bottoms, crowns, merged
// crowns, shrinks, the connectors, unit and merged bridges, per-point area masks and an optional
// overpress follow-up.  The step machine on it (preconditions, geometry) comes separately; here
// are the record, its step display, its contacts (crowns against the antagonist at the steps
// that show them, computed at steps 3 and 4) and its object groups.
//
// Record: the shared keys, then "ShrinkStitchingOffset", "MinimalThickness",
// "PreservationIndex", "ConnectorsModify", and when present "UnitBridgeIds", "BridgeMergedIds",
// "AreaScalars" (the masks' bytes in the data file), "CrownIds", "CrownMergedIds",
// "CrownBottoms", "CrownShrinks", "Connectors", "Abutments", "OverpressReconstruction".  Every
// count and offset is checked against the data that backs it: an id list that claims more fails
// the load; an area mask whose bytes the data file does not hold is kept unpainted (zeros) and
// logged, and an entry without a tooth "Key" is left out (logged) rather than taken for tooth 0.
//
// @warning GUI thread only.

#include "xCrownBottom.h"
#include "xCrownBottomParameters.h"
#include "xCrownConnector.h"
#include "xCrownShrink.h"
#include "xReconstructionRecord.h"

#include <QStringList>

#include <vtkSmartPointer.h>
#include <vtkUnsignedCharArray.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

class vtkLinearTransform;
class vtkPolyData;
class vtkRenderer;
class xAbutmentParametric;
struct xCameraSetting;
class xEmergencyProfile;
class xMarginPathTracer;
class xOverpressReconstruction;

// 0 "PonticArea", 1 "OcclusalArea", any other "ApproximalArea".
QString AreaName(int index);

class xCrownBridgeReconstruction : public xReconstructionRecord {
 public:
  xCrownBridgeReconstruction();
  xCrownBridgeReconstruction(QString name, QString teethLibraryGuid, int type);
  ~xCrownBridgeReconstruction() override;

  // 2, 6, 12-18, 20, 22 of the shared operations.
  bool HasResult() override { return !UnitBridgeIds.empty() || !BridgeMergedIds.empty(); }
  bool CanGoBack() override { return Overpress != nullptr || wizardStep != 0; }
  bool IsFinalStep() override;
  void UpdateDisplay(int mode, int step) override;
  void ApplyStepVisibility(int step) override;
  xObjectsGroup::Entries GetObjectGroups() const override;
  void UpdateContacts() override;
  std::shared_ptr<xContactPairs> GetContactPairs() override;
  bool CanFinishWork() override { return wizardStep == 4 || wizardStep == 5 || wizardStep == 7 || wizardStep == 20; }
  bool CanProceedWithConnectors() override { return wizardStep == 4 && CrownMergedId.size() > 1; }
  bool CanProceedWithTelescopicAbutment() override { return wizardStep == 3; }
  QDomElement WriteTeethDescription(QDomDocument& doc, QDomElement& parent) override;

  // The crown-and-bridge questions answered by the record alone.
  virtual bool IsInsertDirectionStep() { return wizardStep == 1; }
  // A "Crown Merged" object left without triangles is no merged crown: nothing later builds on it.
  virtual bool AreCrownsMerged();
  virtual bool VariantCheckA() { return false; }
  virtual bool VariantCheckB() { return false; }
  virtual bool CanProceedWithOverpress();
  virtual bool CanMergeBridge() { return CanProceedWithConnectors(); }
  virtual bool ShowsPreservationIndex() { return wizardStep == 4; }
  virtual bool ShowsMergePanel() { return wizardStep == 4; }
  virtual bool IsEmergencyProfileStep() { return wizardStep == 12; }
  // The modelation panel shows the shell thickness and margin (the shell kinds answer).
  virtual bool HasShellSettings() { return false; }
  // The emergence-profile detection may be skipped (the margin panel's "Skip", branch 1).
  virtual bool CanSkipStep() { return wizardStep == 12; }
  // The abutments panel's "Proceed With Crown And Bridge"; the abutment kinds answer at their steps.
  virtual bool CanProceedWithCrownAndBridge() { return false; }
  virtual std::vector<xMeshLabel*> GetResultMeshes();

  // Queries (xCrownBridgeQueries.cpp); none changes the record, ids that no longer resolve are
  // left out.
  // By step: 4 the merged crowns, 5 the merged bridges, 7, 10, 20 the unit bridges, 11 the
  // shrunk crowns, 16 the abutments, 18 the unit then the merged bridges; else none.
  ObjectList GetFreeformObjects() override;
  // The result meshes joined in the world into one new label (not in the document) that takes
  // the looks of the middle one under a new id and the reconstruction's name; null without any.
  std::shared_ptr<xMeshLabel> GetResultMesh() override;
  // The crown bottoms' profiles, CrownBottoms order.
  virtual std::vector<xEmergencyProfile*> GetEmergencyProfiles() const;
  // The normalised sum of the crown bottoms' created objects' undercut directions (without
  // bottoms: the merged crowns'); (0, 0, 0) when nothing contributes.
  virtual void GetCrownsInsertDirection(float out[3]);
  // The sum of the abutment objects' undercut directions (without abutments: of the crown
  // bottoms' created objects, or without those of the other bottoms the crowns stand on,
  // GetCrownBottoms), normalised in place; returns its length before (0 leaves zero).
  virtual float GetPartsInsertDirection(float out[3]);
  // The mean world centre of the result meshes; (0, 0, 0) without any.
  virtual void GetResultCenter(float out[3]);
  xMeshLabel* GetFirstResultMesh();
  // The first result mesh gets the parts' insertion direction and the result centre as its
  // undercut direction and origin.
  void PrepareMillingDirection();
  // The camera that looks at the results along the first one's insertion direction, framing all
  // of them in the view's renderer; null without results or camera.
  std::shared_ptr<xCameraSetting> ComputeMillingViewCamera(vtkRenderer* view);

  // While no bridge exists: the merged crown of each tooth that has one, teeth order, by kind
  // (0 only pontics, 2 only teeth that are no pontics, else all); then the unit and merged
  // bridges unfiltered.  Appended to `out`.
  virtual void GetCrownMeshes(ObjectList& out, int kind);
  // No bridge yet and at least one pontic among the teeth.
  virtual bool HasPonticWithoutResult();
  // Step 1 each crown bottom's own label, step 14 its minimal-thickness object (teeth order),
  // step 19 the first result mesh, else none.
  virtual ObjectList GetInsertDirectionObjects();
  // The same for the insert direction tool: the bone type plays no part here.
  ObjectList GetInsertDirectionObjects(int boneType) override {
    (void)boneType;
    return GetInsertDirectionObjects();
  }
  // Undercuts are previewed while the directions are set, in the step after the margins.
  bool ShowUndercutPreview() override { return GetWizardStep() == 1; }
  // The bottoms the record's operations walk, by tooth Id, for the teeth that have one: the crown
  // bottoms here; the shell kinds answer their shell bottoms, so that merging, protecting and
  // restoring the crowns reach them too.
  virtual std::map<int, xReconstructionBottom*> GetCrownBottoms() const;
  // The crown bottoms proper in teeth order.
  std::vector<xCrownBottom*> GetCrownBottomList() const;
  std::vector<xMeshLabel*> GetMinimalThicknessMeshes() const;
  std::vector<xCrownShrink*> GetCrownShrinkList() const;
  // The tooth a crown shrink of the list stands for; null for one that is not the record's.
  xToothInfo* FindToothOfShrink(const xCrownShrink* shrink) const;
  std::vector<xCrownConnector*> GetConnectors() const;
  bool IsConnectorsModify() const { return ConnectorsModify; }
  float GetPreservationIndex() const { return PreservationIndex; }
  std::map<int, int>& GetCrownMergedIdMap() { return CrownMergedId; }
  // Null when the tooth has no entry or its object is gone.
  xVisualObject* GetCrownOfTooth(const xToothInfo* tooth) const;
  xAbutmentParametric* GetAbutmentOfTooth(const xToothInfo* tooth) const;
  // At least one crown shrink holds a nested one.
  bool HasNestedCrownShrink() const;
  // The bottoms abutments are placed on, by tooth Id: here every crown bottom with its merged
  // crown id and -1 (no second object); the kinds on implants answer the sites with a screw access.
  struct BottomEntry {
    int mergedId;
    int secondId;
    xReconstructionBottom* bottom;
  };
  virtual std::map<int, BottomEntry> GetBottomsByTooth() const;

  // Painted areas (xCrownBridgeAreas.cpp): "PonticArea" on the gingiva (else the model),
  // "OcclusalArea" on the antagonist, "ApproximalArea" on the model, one byte per point each.
  virtual xMeshLabel* GetAreaObject(const QString& area) const;
  // 15 (gingiva) at steps 12 and 13 when one is imported, else 0 (model).
  virtual int GetActiveAreaType() const;
  virtual xMeshLabel* GetActiveAreaObject() const;
  // A fresh mask of zeros under the name (none for a count below 1).
  void ResetAreaMask(int pointCount, const QString& area);
  // A fresh mask for each area whose object exists, sized to its mesh.
  void ResetAreaMasks();
  bool HasAreaSelection(const QString& area) const;
  vtkUnsignedCharArray* GetAreaScalars(const QString& area) const;
  // The painted part of the area object's world mesh (the whole mesh without a selection); out
  // stays as it was without the object.  A mask that no longer fits the object's mesh is
  // reported ("Crown & bridge error", and the CAD log) and the whole mesh is given.
  void GetAreaMesh(const QString& area, vtkPolyData* out) const;
  // The margin path tracer over the active area object, made on first use and kept until a step
  // change (null without one).
  xMarginPathTracer* GetCurvature();
  // GetCurvature for the margin editor: a first computation runs behind the modal progress
  // dialog "Compute Curvature", its mesh-quality warnings kept from the user.
  xMarginPathTracer* GetMarginLineDetection();
  // The mesh registered in IntersectionId for the tooth's Id; null without one or its object.
  xMeshLabel* GetIntersectionLabel(const xToothInfo* tooth) const;

  // ---- Step machine (xCrownBridgeSteps.cpp) ----
  // Steps 0-21; refused with the reason in `message`.  While an overpress follow-up exists it
  // answers CanGoNext, IsFinalStep and NextStep, and PreviousStep while it can go back.
  bool CanGoNext(QString& message, int option) override;
  void NextStep(int option) override;
  void PreviousStep() override;
  // Back out of the first three steps (1 insert directions, 2 crown bottoms, 3 teeth placement),
  // as every kind that starts with them takes it; false (nothing done) at another step.
  bool GoBackFromBottomSteps();

  // ---- Readiness, clear and delete operations, record operations (xCrownBridgeReadiness.cpp) ----
  virtual bool AreCrownBottomsDone();
  virtual bool AreShrinksDone();
  virtual bool AreConnectorsDefined();
  virtual void ClearEmergencyProfiles();
  virtual void DeleteEmergencyProfileObjects();
  void ClearAreaScalars();
  void DeleteUnitBridges();
  void DeleteMergedBridges();
  void ClearConnectors();
  void DeleteCrownBottomObjects();
  void DeleteShrunkCrownObjects();
  void ClearBottomMergeMeshes();
  void DeleteMergedCrowns();
  void DeleteShrinks();
  void ClearCrownBottoms();
  void ClearCurvature();
  void DeleteOverpress();
  void DeleteCrowns();
  void TakeCrownBottoms(std::map<int, std::shared_ptr<xCrownBottom>>& bottoms);
  // Every crown bottom's Merge with the three flags; the ids of the teeth whose merge refused
  // the crown and said why.
  std::set<int> BuildBottoms(bool anticipate, bool booleanMerge, bool removeBoundary);
  void RestoreMergedCrowns();
  void SaveResultCopies();
  void RestoreResultCopies();
  void CopyCreatedDirections();
  // Every pontic loses margin line 0 (it has no preparation to follow).
  void RemovePonticMarginLines();
  // Each crown's local origin moves to its mesh centre, the crown staying where it is.
  void RecentreCrowns();

  // ---- Crown bottoms, library teeth, merged crowns (xCrownBridgeBottomOps.cpp) ----
  // Each returns false, with a line in the CAD log, when it could not do its work; the record
  // is then as it was.
  // One crown bottom per tooth that is no pontic, on the active model (nothing at all without
  // one): cut and insertion direction ("Mesh Preprocessing"), distance-map remesh, then the
  // initial bottoms in parallel ("Mesh Postprocessing").
  bool SetUpCrownBottoms();
  // The "Crown Bottom" object of every bottom ("Create Crown Bottoms", in the library tooth's
  // frame) and its "Minimal Thickness" shell, added to the document and selected after the
  // current selection, bottoms first.
  bool CreateCrownBottoms();
  // One library crown per tooth that has a library tooth, moved by the library fit; with raise
  // lifted by 0.7 x the mean height of the bottoms' objects (down for upper crowns).
  virtual void PlaceLibraryTeeth(bool raise);
  // Every crown's insertion direction along its own z axis, from its world centre.
  void ResetCrownDirections();
  // Pontic crowns along their z axis, the bottoms' objects into their crowns' frames, the
  // teeth chain anew.
  void RefreshCrownFrames();
  // The crowns of the teeth, last tooth first; a tooth without a crown is left out.
  void RebuildTeethChain();
  // The bottoms' finishing: weights and working meshes in parallel ("Mesh Preprocessing"),
  // then offset and finish one after another.  A bottom the pass could not build is put back as
  // it was before the pass, and one box names each such tooth and the stage that failed.
  virtual void PreprocessMeshes(const xCrownBottomParameters& settings = xCrownBottomParameters());
  virtual void ApplyBottomParameters(const xCrownBottomParameters& settings = xCrownBottomParameters());
  // Each bottom merges its crown ("Crown Merge", BuildCrownMerges), then UpdateMergedCrowns;
  // contacts are off meanwhile.  A tooth whose bottom gave no merged crown is named in a warning.
  virtual bool MergeCrowns(float preservationIndex);
  // The "Crown Merged" objects (MakeMergedCrown): made when CrownMergedId is empty (a pontic copy
  // of the crown for a tooth without bottom), added, selected and the views updated; else
  // refreshed from the bottoms and the views rendered.
  bool UpdateMergedCrowns();
  // Warns of the teeth among `bottoms` that have no merged crown, or one without triangles, and why.
  void TellUnmergedTeeth(const std::map<int, xReconstructionBottom*>& bottoms) const;
  virtual void ProtectMergedBoundaries();
  // Each crown bottom's CrownBottomMesh, MarginBorderMesh, own label and CrownMergeMesh.
  virtual std::vector<vtkPolyData*> GetBottomMeshes() const;
  virtual std::vector<vtkPolyData*> GetMarginBorderMeshes() const;
  // Where those two meshes lie, in the same order: a crown bottom's surface and band are kept in
  // its own label's frame (the model's, which need not be the world's), so whoever draws them
  // places them with this transform; null for a bottom without a label.
  virtual std::vector<vtkLinearTransform*> GetBottomMeshFrames() const;
  // The inner surfaces the bottoms build from their created objects, for the kinds whose bottoms
  // keep no such surface of their own; none here.
  virtual std::vector<vtkSmartPointer<vtkPolyData>> GetBuiltBottomMeshes() const { return {}; }
  std::vector<xMeshLabel*> GetBottomLabels() const;
  std::vector<vtkPolyData*> GetCrownMergeMeshes() const;
  // GetAreaMesh, then for the pontic and approximal areas the offset pass with closed borders.
  virtual void CleanAreaMesh(const QString& area, vtkPolyData* out, float offset);
  // Clips the mesh where its distance outside the bottoms' rims (seen along the crowns'
  // insertion direction) passes the offset; closeBorders extrudes the new rims 5 mm along it.
  // Nothing without the area object or bottoms.
  void OffsetAreaMesh(const QString& area, vtkPolyData* mesh, float offset, bool lower, bool closeBorders);

  // ---- Touching crowns, connectors, unit bridges, milling subtraction (xCrownBridgeBridgeOps.cpp) ----
  // Each answers false when it did not do its work: a refusal or a failed boolean is shown
  // ("Crown & bridge error") and logged, and the record and the document stay as they were.
  // One "Bridge Merged" object (kind 8) per group of touching merged crowns, each crown in
  // exactly one, named "11" or "11-13"; the flag goes to the unions.  Needs the imported model.
  bool MergeTouchingCrowns(bool minimalThickness, const std::set<int>& toldRefused = {});
  // The same on other crowns (tooth id -> object id), e.g. a follow-up's own.
  // A lone crown of a tooth in toldRefused (refused by the merge just before, which said why)
  // refuses the step without a second box for the same crown.
  bool MergeTouchingCrownsOf(const std::map<int, int>& crownIds, bool minimalThickness,
                             const std::set<int>& toldRefused = {});
  // One connector between each two neighbouring teeth, enabled when their numbers differ by at
  // most 1, placed on the merged (or shrunk) crowns; every tooth needs its crown.
  bool InitializeConnectors(bool shrunk);
  // A "Bridge" object (kind 11) per run of enabled connectors, a copy for each crown that joins
  // nothing; the merged (or shrunk) crowns are hidden.  Needs the imported model.
  bool CreateUnitBridges(bool shrunk);
  // The milling mesh (world coordinates) cut out of every result mesh, sparing the minimal-
  // thickness zones, as one undo step "Milling Subtraction".  False without results.
  bool SubtractMillingMesh(vtkPolyData* millingMesh);

  // ---- Shrinks, emergency profiles, closed crowns and overpress, abutments (xCrownBridgeShrinkOps.cpp) ----
  // Each returns false, with a line in the CAD log, when it made nothing (no document, nothing to
  // work on, a failed job); a tooth whose objects do not resolve is skipped.  New objects enter
  // the document without undo group and are appended to the selection.
  // One kind 6 shrink object and one crown shrink per merged crown: the teeth with a crown bottom
  // first (the bottom surface, with its border trimmed when asked, stitched to the crown's
  // margin), then the teeth without a shrink yet (pontics).  The crown is refined to edges of
  // at most 0.25, its margin kept.
  bool CreateCrownShrinks(bool trimBottomBorder);
  // One new kind 7 shrunk crown per tooth with a merged crown and a shrink ("Shrink
  // Postprocessing"); points on the bottom surface and those the shrink's working label protects
  // are protected.  A shrink not yet shrunk is shrunk first (ShrinkUnshrunkCrowns); one that
  // fails keeps its crown unshrunk.
  bool PostprocessShrinks();
  // Shrinks every crown shrink the tools have not shrunk yet with its own values.  False when
  // any could not be shrunk, after one warning naming each such tooth ("Tooth NN: ...").
  // With refuseUnclosed, a tooth whose crown is not closed onto its bottom (UnclosedCrownRefusal)
  // is not shrunk and is named in that warning too, also when its shrink has a result.
  bool ShrinkUnshrunkCrowns(bool refuseUnclosed = false);
  // Empty when the tooth's shrunk crown may be made from its merged crown; otherwise why not: the
  // merge left the crown open (it was refused, or the band could not close it), so a shrink of it
  // would only be the open crown again.  A crown counts as laid onto its bottom when the bottom
  // keeps a merged mesh (this holds after save and reopen) or when its last merge was refused with
  // a box.  A tooth without a bottom (a pontic), or whose crown was never laid onto its bottom,
  // has nothing to refuse.
  QString UnclosedCrownRefusal(int toothId) const;
  // One profile per crown bottom of a tooth that is no pontic, from the bottom's margin to the
  // tooth's emergence line (margin line 1); earlier profiles are dropped first.
  virtual bool BuildEmergencyProfiles();
  // One kind 62 object per profile ("Create Emergency Profiles"), named after its tooth, its
  // border protected.  Then the profiles as the user left them are checked against their crown
  // bottoms (WarnOfProfilesCrossingBottoms).
  virtual bool CreateEmergencyProfiles();
  // ---- Profiles against their bottoms (xCrownBridgeProfileCheck.cpp) ----
  // The FDI names, in the bottoms' order, of the teeth whose emergence profile crosses its crown
  // bottom: only bottoms that sink below their rim are tested, as the detection tests them.
  QStringList TeethWithProfileCrossingBottom() const;
  // A warning naming those teeth, when there are any; the step goes on.
  void WarnOfProfilesCrossingBottoms() const;
  // One closed kind 2 crown per crown shrink object ("Initialize Crowns"), the overpress surface,
  // and a new overpress reconstruction (kind 21) that owns them.
  bool InitializeCrowns();
  // The model cut out under the crown bottoms within 5 of the crowns, joined with the result
  // mesh ("Initialize Overpress Surface"); its id, or -1 without bottoms, result or "Model".
  int InitializeOverpressSurface(const std::vector<xMeshLabel*>& crowns);
  // One abutment per crown bottom (replacing the tooth's earlier one), its shape on the bottom's
  // insertion axis.
  bool CreateTelescopicAbutments();
  bool CreateWaxupAbutments();
  // Not empty and every abutment has its working mesh.
  bool AreAbutmentsDone() const;
  // A document object per abutment that can make one (the others keep id -1); with finish each
  // object gets the final mesh and the protection along its bottom.
  bool CreateAbutmentObjects(bool finish);
  // The two rollbacks: the abutments themselves (their objects stay), and their objects (the
  // abutments stay, their ids -1).
  void ClearAbutments();
  void DeleteAbutmentObjects();

  // While one lives, what the abutments warn of is gathered under their teeth; when the
  // outermost one ends it is told in one box ("Abutment"), a line per warning starting
  // "Tooth NN: ".  Every operation over all abutments holds one, and a step's transition holds
  // one around its work, so that leaving a step tells once however many teeth failed.  The
  // abutments present when a scope opens (or when an inner one closes) are the ones gathered.
  class AbutmentWarningScope {
   public:
    explicit AbutmentWarningScope(xCrownBridgeReconstruction& record);
    ~AbutmentWarningScope();
    AbutmentWarningScope(const AbutmentWarningScope&) = delete;
    AbutmentWarningScope& operator=(const AbutmentWarningScope&) = delete;

   private:
    xCrownBridgeReconstruction& record;
  };

  void SetWizardStep(int step) { wizardStep = step; }
  void SetConnectorsModify(bool on) { ConnectorsModify = on; }
  void SetMinimalThickness(float value) { MinimalThickness = value; }
  void SetCrownIds(const std::map<int, int>& ids);
  void SetCrownMergedIds(const std::map<int, int>& ids);
  // Null when the tooth has none.
  xCrownBottom* GetCrownBottom(int toothId) const;

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;
  // Gives every abutment the crown bottom of its tooth (none when the tooth has none).
  void AfterRead(xLoadProject* project) override;

  bool ConnectorsModify = false;
  float ShrinkStitchingOffset = 0.05f;
  float MinimalThickness = 0.2f;
  float PreservationIndex = 0.8f;
  std::vector<std::int32_t> UnitBridgeIds;
  std::vector<std::int32_t> BridgeMergedIds;
  std::vector<std::unique_ptr<xCrownConnector>> Connectors;
  std::map<QString, vtkSmartPointer<vtkUnsignedCharArray>> AreaScalars;
  std::map<int, std::shared_ptr<xCrownBottom>> CrownBottoms;
  std::map<int, int> CrownId;
  std::map<int, int> CrownMergedId;
  std::map<int, std::shared_ptr<xCrownShrink>> CrownShrinks;
  std::unique_ptr<xOverpressReconstruction> Overpress;
  // The abutments built on the crown bottoms ("AbutmentTelescopic" or "AbutmentWaxup").
  std::map<int, std::unique_ptr<xAbutmentParametric>> Abutments;
  std::unique_ptr<xMarginPathTracer> curvature;  // not saved
  // The crown object a tooth's margin line may be detected along, by tooth Id (not saved).
  std::map<int, int> IntersectionId;
  // The document id of the object created for each tooth, by tooth Id (AddToothObject).
  std::map<int, int> ToothObjectIds;

 protected:
  // For the variants: they write their own element.
  xCrownBridgeReconstruction(QString elementName, int type);
  // Leaving "Modelation" (4): branch 0 to "Shrinking" (8), 1 to "Connectors" (6), 2 (after the
  // minimal-thickness question) to the merged bridges (5); a refused set-up stays at 4 with the
  // merged crowns given back.  trimBottomBorders peels the bottoms' boundary triangles first.
  void LeaveModelationStep(int option, bool trimBottomBorders);
  // Leaving "Shrinking" (8): the shrunk crowns made, then on to "Shrinking Connectors" (9) with
  // branch 0 and two or more shrinks, else to the end (11).  While a crown cannot be shrunk it
  // stays at 8 with no shrunk crown made.
  void LeaveShrinkingStep(int option);
  // The crown merge's job, off the GUI thread: every bottom merges its crown into its own merge
  // meshes (in parallel for Inlay/Onlay, else in key order).  The document is not touched.
  virtual void BuildCrownMerges(const std::map<int, xReconstructionBottom*>& bottoms);
  // The merged crown of a tooth's bottom from what BuildCrownMerges left: a new object, not yet
  // in the document, or null when the bottom refreshed its existing one or has nothing to merge
  // onto (xReconstructionBottom::BuildMergedCrown).
  virtual std::shared_ptr<xMeshLabel> MakeMergedCrown(int toothId, xReconstructionBottom& bottom);
  // The tooth's bottom objects for its group in the object tree (GetObjectGroups): the crown
  // bottom's created, minimal-thickness and emergence-profile objects.
  virtual void AppendBottomObjects(xObjectsGroup::Objects& objects, int toothId) const;
  // The object tree's groups after "Imported": one per tooth that has objects (its bottom
  // objects, crown, merged crown, shrink and, when withAbutments, its abutment), then "Created"
  // with the merged and unit bridges.
  void AppendToothAndCreatedGroups(xObjectsGroup::Entries& groups, bool withAbutments) const;

 private:
  // Every abutment's warnings go to its tooth's list (attach) or to boxes of their own again.
  void GatherAbutmentWarnings(bool attach);
  // The gathered warnings in one box, in the order of the teeth, and the lists emptied.
  void TellAbutmentWarnings();

  std::map<int, QStringList> abutmentWarnings;  // by tooth Id, while a scope is open
  int abutmentWarningScopes = 0;

  bool ReadIdList(const QDomElement& element, std::vector<std::int32_t>& ids) const;
  bool ReadAreaScalar(const QDomElement& element, const xLoadProject* project);
  void ShowBottoms(bool shown) const;
};
