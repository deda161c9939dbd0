#pragma once
// xScanAbutmentReconstruction: a kind of xBarCustomAbutmentReconstruction; writes and reads its
// element "ScanAbutmentReconstruction", keeps the abutment map it inherits and the support bottoms
// of its teeth (by tooth Id), which the bottom-margin tool shapes.
//
// The operations the kinds on scan bodies walk (the egg shells among them): the markers' test,
// the implant parts placed at the registered markers (marker, implant, screw and support objects
// from the registration's library entry), the support bottoms on the supports and their objects,
// and the emergence profiles, which stand on the support bottoms here instead of on crown bottoms
// (the emergence-profile tool reads them through GetEmergencyProfiles).  The support bottoms are
// the bottoms this record walks (GetBottoms), so the waxup and telescopic abutments of the later
// steps stand on those with a screw access (GetBottomsByTooth), and a reopened project gives each
// abutment its tooth's support bottom again.
//
// Kind 4's steps: see the workflow below; its later steps are the custom-abutment machine's.
//
// Record: the chain's keys, then "MarkerIds", "ImplantIds", "SupportIds", "ScrewIds" (each entry
// with its tooth "Key"; an empty map writes nothing), then "SupportBottoms" ("Count") holding each
// bottom's "SupportBottom" with its tooth "Key".

#include "xBarCustomAbutmentReconstruction.h"
#include "xSupportBottom.h"

#include <QStringList>

#include <map>
#include <memory>
#include <utility>
#include <vector>

class xScanAbutmentReconstruction : public xBarCustomAbutmentReconstruction {
 public:
  static constexpr int kKind = 4;
  // Kind 4's first step on the custom-abutment machine ("Edit Emergency Profile").
  static constexpr int kFirstSharedStep = 4;

  xScanAbutmentReconstruction() : xBarCustomAbutmentReconstruction(QStringLiteral("ScanAbutmentReconstruction")) {}
  ~xScanAbutmentReconstruction() override;

  // The support bottom of the tooth's Id, or null.
  xSupportBottom* GetSupportBottom(const xToothInfo* tooth) const;
  // All support bottoms, in tooth-Id order.
  std::vector<xSupportBottom*> GetSupportBottoms() const;
  // Applies the record to the support bottom of every listed tooth that has one; the others
  // (and null entries) are skipped.
  void ApplySupportBottomParameters(const std::vector<xToothInfo*>& teeth, const xSupportBottomParameters& record);

  // False without teeth; else whether every tooth that is no pontic has a registered marker.
  bool AreMarkersRegistered() const;
  // For every tooth of Type 0 whose registration has its library entry: a marker (kind 14), and
  // the implant (22), screw (18) and support (65) the entry has files of, each at the
  // registration's transform, along the implant axis, of the tooth's jaw, added and selected, its
  // id kept by tooth.  Parts an earlier call made for the tooth are replaced in the maps.
  void CreateImplantParts();
  // Deletes the objects of the four maps (marker, implant, screw, support) and empties them.
  void DeleteImplantParts();
  // SupportBottoms anew: one on every tooth's support object that resolves, its crown the tooth's
  // crown when it has one.
  void BuildSupportBottoms(bool enableSupportBorder);
  // Empties SupportBottoms; their objects stay in the document.
  void ClearSupportBottoms();
  // Every support bottom's created object and (withMinimalThickness) its minimal-thickness object,
  // in ascending tooth Id, added and selected; a bottom that makes none keeps its ids.  False
  // when no bottom made an object.
  bool CreateSupportBottomMeshes(bool withMinimalThickness);
  // Deletes those objects; their ids become -1.
  void DeleteSupportBottomMeshes();
  // The FDI names, in teeth order, of the teeth whose support bottom has no created object.
  QStringList TeethWithoutSupportBottomObject() const;
  // Leaving "Bottom Margin": every support bottom's objects made with the minimal thickness.  When
  // a tooth's bottom made none, the tooth would go on with nothing to merge its crown onto and
  // every later step would pass it over: the objects made are deleted again and the text telling
  // why (naming those teeth) is returned.  Empty when every bottom made its object.
  QString MakeSupportBottomObjectsOrWhyNot();
  // The FDI names, in teeth order, of the teeth whose crown does not cover the top of its support
  // by the support bottom's minimal thickness (the support would come through the merged crown).
  QStringList TeethWithUncoveredSupport() const;
  // Leaving "Teeth Placement": a warning naming the teeth of TeethWithUncoveredSupport, if any.
  void WarnOfUncoveredSupports() const;
  // The FDI names, in teeth order, of the teeth whose emergency profile's emergence line turns
  // back round the support's axis by more than kEmergenceTurnBackDegrees (LoopTurnBackDegrees): its
  // points were put on a neighbouring tooth, and the profile and the crown merged down to the line
  // cross themselves.
  QStringList TeethWithEmergenceLineTurningBack() const;
  static constexpr double kEmergenceTurnBackDegrees = 8.0;
  // The teeth, in teeth order, whose emergence line comes nearer its support than the support
  // bottom's minimal thickness (MeasureCurveSupportGap about the centre of the profile's foot ring,
  // along the support's axis), each with how near the line comes to the axis and the distance from
  // the axis it has to keep: the profile rising to the line leans in through the minimal-thickness
  // layer, and the crown merged down to it crosses itself.  The line is the one traced between the
  // user's points, so it may come nearer than any of them.
  struct EmergenceLineOnSupport {
    QString tooth;
    double nearest = 0.0;
    double required = 0.0;
  };
  std::vector<EmergenceLineOnSupport> TeethWithEmergenceLineOnSupport() const;
  // The teeth, in teeth order, whose emergence line rises along the support's axis by more than
  // kEmergenceClimbLimit (CurveAxialRise), each with that rise: its points were put at a
  // neighbouring tooth's foot and the line climbs that tooth's side, though it may go once round
  // the implant clear of its support; the crown merged down to it tears.
  std::vector<std::pair<QString, double>> TeethWithEmergenceLineClimbing() const;
  static constexpr double kEmergenceClimbLimit = 3.0;
  // Leaving "Detect Emergency Profile": one warning with a line per tooth of
  // TeethWithEmergenceLineTurningBack, then per tooth of TeethWithEmergenceLineOnSupport, then per
  // tooth of TeethWithEmergenceLineClimbing, if any.
  // The step goes on: the line is the user's to keep.
  void WarnOfEmergenceLines() const;
  // The library crowns placed as on any record.  With raise, while no bottom has an object to take
  // the lift from (on entering "Teeth Placement" the support bottoms are not made yet), each crown
  // on a support is lifted along the support's axis just enough that it covers the support's top
  // by a new support bottom's minimal thickness and a little more; a crown that covers it already,
  // or that no such lift brings over it, stays where the library fit put it.
  void PlaceLibraryTeeth(bool raise) override;
  // A pillar on the top of every support bottom's support, by tooth Id, replacing the earlier ones.
  void CreateSupportPillars();
  // Every support bottom's merge meshes dropped.
  void ClearSupportBottomMergeMeshes();
  // The support bottoms, which the waxup kinds' bottom walks (stitch, protection) and the crown
  // operations (merge, protection, restore) see.
  std::map<int, xReconstructionBottom*> GetBottoms() const override;
  std::map<int, xReconstructionBottom*> GetCrownBottoms() const override { return GetBottoms(); }
  // ResetBottoms: the profiles dropped, then each built anew from margin line 0 of its tooth.
  void ResetBottoms();
  // The emergence profiles stand on the support bottoms: dropped, their objects deleted, made.
  void ClearEmergencyProfiles() override;
  void DeleteEmergencyProfileObjects() override;
  // Every support bottom's profile object (kind 62), made behind the progress dialog "Create
  // Emergency Profiles", added and selected; false when none was made.
  bool CreateEmergencyProfiles() override;
  std::vector<xEmergencyProfile*> GetEmergencyProfiles() const override;

  // ---- Kind 4's workflow (xScanAbutmentSteps.cpp, xScanAbutmentVisibility.cpp) ----
  // Steps 0 "Margin Lines" (the markers registered), 1 "Teeth Placement", 2 "Bottom Margin",
  // 3 "Detect Emergency Profile" are its own; from 4 "Edit Emergency Profile" on it walks the
  // custom-abutment machine one step number lower (its delegate at 18).  The other kinds built on
  // this one answer as their bases do.
  bool CanGoNext(QString& message, int option) override;
  bool IsFinalStep() override;
  bool CanGoBack() override;
  void NextStep(int option) override;
  void PreviousStep() override;
  void ApplyStepVisibility(int step) override;
  // The scan with the scan bodies is the surface the tools pick on, but while the emergence
  // profiles are found and edited (3, 4): there the gingiva, else none.
  int GetActiveAreaType() const override;
  bool IsEmergencyProfileStep() override;
  // At "Teeth Placement" the crowns touch the antagonist; later steps pair as the custom abutments
  // do.
  std::shared_ptr<xContactPairs> GetContactPairs() override;
  void UpdateContacts() override;

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

  // The implant parts by tooth Id.
  std::map<int, int> MarkerId, ImplantId, SupportId, ScrewId;
  // The support bottoms by tooth Id.
  std::map<int, std::unique_ptr<xSupportBottom>> SupportBottoms;

 protected:
  // For the kinds built on this one: they write their own element.
  explicit xScanAbutmentReconstruction(QString elementName) : xBarCustomAbutmentReconstruction(std::move(elementName)) {}

  bool IsScanAbutmentKind() const;
  bool HasOwnWorkflow() const override;
  int StepOffset() const override;
  void CreateSitePillars() override;
  void ClearSiteMergeMeshes() override;
  // Marker, screw, support and implant of the tooth; its crown follows them, before the support
  // bottom's objects.
  void AppendToothParts(int toothId, xObjectsGroup::Objects& objects) const override;
  bool ListsCrownBeforeBottom() const override { return true; }

  // The first four steps, shared with the bar on scan abutments: whether the step may be left
  // (the refusal in `message`), and its forward and backward transitions (Back also from 4),
  // without the tool switch and the refresh.
  bool CanLeaveScanAbutmentStep(QString& message);
  void RunScanAbutmentNext();
  void RunScanAbutmentBack();
  // Crowns, markers, implants and screws are shown at step 1 only, the supports at 1 and 2.
  void ApplyImplantPartsVisibility(int step);
  // The imported objects and the support bottoms at steps 0 to 4.
  void ApplyScanAbutmentStepVisibility(int step);
  // Kind 4's looks from step 5 on (xScanAbutmentSharedStepVisibility.cpp): the imported objects,
  // the scan, the support bottoms' objects and those of the custom abutments' work; step 18 and
  // the steps past 24 change nothing.
  void ApplySharedStepVisibility(int step);
  // Each object of `ids` against the "Model Antagonist".
  void PairWithAntagonist(xContactPairs& pairs, const std::vector<int>& ids) const;
  static std::vector<int> IdsOf(const std::map<int, int>& map);
  // The contact computation takes this record's pairs and is switched on or off.
  void SetContacts(bool enabled);
};
