#pragma once
// xBarCustomAbutmentReconstruction (kind 16, "Bar - Manual Implant"): a bar joining the custom
// abutments on manually planned implants.  It keeps the custom abutment's preparation and owns a
// bar over the abutments (xBar<xAbutmentParametric>, its supports the Abutments in ascending tooth
// Id), whose mesh becomes the document object "Bar" (BarId) and finally, with the attachments and
// the abutments, the merged bar (kind 83, "Bar Merged", BarMergedId): cut back where the crowns
// need their minimal thickness, opened along the screw channels, thickened around them and
// protected near the bottoms and the channels.  The merged bar is the reconstruction's result.
//
// Steps 0-24 (xBarCustomAbutmentSteps.cpp): the custom abutment's preparation (margins, insert
// directions, bottoms, teeth placement, the emergence profile 4 and 5, the crowns merged on the
// way out of 5), "Screw Access" (6: plain Next the waxup abutments by way of 7, a panel's button
// the telescopic ones by way of 14), "Abutments" (8), "Bar Construction" (9: the bar laid through
// the abutments), "Bar Modelation" (10: the abutments and the bar become document objects), "Bar
// Attachments" (15), the merged bar's "Freeform" (11), "Milling Direction" (24), "Milling
// Subtraction" (12) and the final "Freeform" (13).  Steps 16-23 have no page.  Back takes away
// exactly what Next made; a job that made nothing keeps the step and says why ("Bar error").
// Display, step objects, contacts and groups by step: xBarCustomAbutmentDisplay.cpp.  The kinds
// built on this one keep the workflow they had until their own arrive.
//
// Record: the custom abutment's element "BarCustomAbutmentReconstruction", then "BarMergedId"
// (int32, written also when -1) and the bar's own element "Bar" when there is a bar.  A read bar
// gets its supports provider at the link-up and is never set up again.
//
// @warning GUI thread only; the booleans and the two jobs ("Abutment Merge", "Protection") run on
// a pool thread while the GUI thread waits in the modal progress dialog.

#include "xBar.h"
#include "xCustomAbutmentReconstruction.h"
#include "xIBarReconstruction.h"

#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class xAbutmentParametric;
class xMeshLabel;
class xPillar;
class x3DMeshRepresentation;
class QStringList;
class vtkPolyData;

class xBarCustomAbutmentReconstruction : public xCustomAbutmentReconstruction, public xIBarReconstruction {
 public:
  static constexpr int kBarKind = 56;
  static constexpr int kMergedBarKind = 83;

  static constexpr int kKind = 16;

  xBarCustomAbutmentReconstruction();
  // The record the user adds (Add New Reconstruction).
  xBarCustomAbutmentReconstruction(QString name, QString teethLibraryGuid, int kind);
  ~xBarCustomAbutmentReconstruction() override;

  // ---- The workflow (xBarCustomAbutmentSteps.cpp) ----
  bool CanGoNext(QString& message, int option) override;
  bool IsFinalStep() override;
  bool CanGoBack() override;
  void NextStep(int option) override;
  void PreviousStep() override;
  // "Screw Access" (6): every button of its panel leads to the telescopic abutments; the plain
  // Next to the waxup ones.
  bool CanProceedWithTelescopicAbutment() override;
  bool CanProceedWithAbutments() override;
  bool CanProceedWithCrownAndBridge() override;
  bool CanFinishWork() override;

  // ---- Display, step objects, contacts (xBarCustomAbutmentDisplay.cpp) ----
  // Step 10 the bar's document object, 11 and 13 the merged bar; else none.
  ObjectList GetFreeformObjects() override;
  void ApplyStepVisibility(int step) override;
  xObjectsGroup::Entries GetObjectGroups() const override;
  // Contacts are computed at steps 3 and 5: the crowns (3), the merged crowns (6) and the bar
  // (10) against the antagonist.
  void UpdateContacts() override;
  std::shared_ptr<xContactPairs> GetContactPairs() override;
  using xCustomAbutmentReconstruction::GetInsertDirectionObjects;
  // Steps 7 and 14 the screw accesses, 24 the first result, 1 the crown bottoms.
  ObjectList GetInsertDirectionObjects() override;
  ObjectList GetInsertDirectionObjects(int boneType) override;
  bool IsInsertDirectionStep() override;
  bool ShowUndercutPreview() override;
  bool IsEmergencyProfileStep() override;
  int GetActiveAreaType() const override;
  // The crowns are merged as the crown-and-bridge reconstruction merges them, not as a waxup.
  bool AreCrownsMerged() override;
  bool MergeCrowns(float preservationIndex) override;
  void ProtectMergedBoundaries() override;
  // The merged bar when there is one, else the bar's document object.
  void GetCrownMeshes(ObjectList& out, int kind) override;

  xBar<xAbutmentParametric>* GetBar() const override { return bar.get(); }
  std::int32_t GetBarMergedId() const { return BarMergedId; }

  // The merged bar is this workflow's result; without one, the custom abutment's answer.
  bool HasResult() override;
  std::vector<xMeshLabel*> GetResultMeshes() override;

  // Without a bar and without create nothing happens; with create a new bar (Maxilla = upper
  // jaw) becomes the bar.  Then the bar's supports provider is (re)installed: the abutments in
  // ascending tooth Id.  Only a bar this call made sets itself up from them.
  void EnsureBar(bool create);
  // Every abutment, in ascending tooth Id, shows its shrunk body closed onto its bottom
  // ("Abutment Merge" job).
  void MergeAbutments();
  // The bar's mesh label added to the document and selected, its id the bar's BarId; false
  // (nothing added) without a bar or a mesh.
  bool CreateBarMesh();
  void DeleteBar();
  void DeleteBarMesh();
  void DeleteMergedBar();
  void ClearBarAttachments();
  // The merged bar from the bar's mesh label: attachments; then site by site (ascending tooth Id)
  // minus the site's minimal-thickness body ("Minimal Thickness") and united with its displayed
  // abutment ("Bar Merge"), the site left uncut when the cut would leave the bar in more pieces;
  // minus each screw channel ("Screw Access", left uncut when it would part the bar); the tube of
  // each channel grown by its abutment's tube thickness laid onto it ("Screw Access Protection");
  // after each channel and tube the slivers without material dropped, every piece kept; then
  // protected ("Protection") and added as BarMergedId.  Nothing without the bar's mesh label.  A
  // boolean that fails leaves the mesh as it was before it and the merge goes on.  The answer is
  // false when something was left out or the bar is in more than one piece; the user and the log
  // are then told, in one box, which and why, naming the teeth.  A merged bar that crosses itself
  // answers false too, naming the teeth nearest to the crossings.
  bool MergeBar();
  // Marks the points of the merged bar on every bottom's surface (within 1e-4) and within the
  // tube thickness + 0.01 of each protected channel, keeping earlier marks.
  void ProtectMergedBar(xMeshLabel* merged, const std::map<int, xPillar*>& pillars) const;
  // Representations for the bar construction panel: every abutment's working mesh in its
  // working label's colour and the bar's mesh in the default "Bar" colour, both at opacity 0.5.
  void GetAbutmentRepresentations(std::vector<std::unique_ptr<x3DMeshRepresentation>>& list) const;
  void GetBarRepresentation(std::vector<std::unique_ptr<x3DMeshRepresentation>>& list) const;

  void AfterRead(xLoadProject* project) override;
  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 protected:
  // For the kinds built on this one: they write their own element.
  explicit xBarCustomAbutmentReconstruction(QString elementName);
  // What the cut tools cut on a bar: the merged bar when there is one, else the bar's document
  // object (nothing before the bar has one).  A kind built on this one that shapes a bar too
  // answers its crown meshes with it.
  void AppendBarCrownMeshes(ObjectList& out) const;

 private:
  // The workflow above is kind 16's; the kinds built on this one keep theirs.
  bool HasBarWorkflow() const { return type == kKind; }
  // The transitions of the step table, without the tool switch and the refresh around them.
  void RunNextTransition(int option);
  void RunBackTransition();
  void LeaveEmergencyProfile();
  void LeaveBarConstruction();
  // The bar's document object and the merged bar; null when they do not resolve.
  xMeshLabel* FindBarObject() const;
  xMeshLabel* FindMergedBar() const;
  std::vector<xAbutmentParametric*> GetAbutmentSupports() const;
  // The minimal-thickness cuts and the abutment unions of MergeBar, a site at a time; the lines
  // for the user go to failures.
  void MergeSites(vtkPolyData* w, QStringList& failures) const;
  // The teeth whose abutment's mid-height point is nearest to a corner where w crosses itself,
  // in ascending tooth Id; empty when w does not cross itself or the test could not be made.
  QStringList CrossingTeeth(vtkPolyData* w) const;
  // The tooth's FDI name, its Id when the record has no such tooth.
  QString SiteToothName(int toothId) const;

  std::unique_ptr<xBar<xAbutmentParametric>> bar;
  std::int32_t BarMergedId = -1;
};
