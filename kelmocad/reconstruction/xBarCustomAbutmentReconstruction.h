#pragma once
// xBarCustomAbutmentReconstruction (kind 16, "Bar - Manual Implant"): a bar joining the custom
// abutments on manually planned implants.  It keeps the custom abutment's preparation and owns a
// bar over the abutments (xBar<xAbutmentParametric>, its supports the Abutments in ascending tooth
// Id), whose mesh becomes the document object "Bar" (BarId) and finally, with the attachments and
// the abutments, the merged bar (kind 83, "Bar Merged", BarMergedId): cut back where the crowns
// need their minimal thickness, opened along the screw channels, thickened around them and
// protected near the bottoms and the channels.  The merged bar is the reconstruction's result.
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

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class xAbutmentParametric;
class xMeshLabel;
class xPillar;
class x3DMeshRepresentation;

class xBarCustomAbutmentReconstruction : public xCustomAbutmentReconstruction, public xIBarReconstruction {
 public:
  static constexpr int kBarKind = 56;
  static constexpr int kMergedBarKind = 83;

  xBarCustomAbutmentReconstruction();
  ~xBarCustomAbutmentReconstruction() override;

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
  // The merged bar from the bar's mesh label: attachments, minus the minimal-thickness bodies
  // ("Minimal Thickness"), united with every displayed abutment ("Bar Merge"), minus each screw
  // channel ("Screw Access", largest region kept), combined with each channel grown by its
  // abutment's tube thickness ("Screw Access Protection", op 5, largest region kept), then
  // protected ("Protection") and added as BarMergedId.  Nothing without the bar's mesh label.  A
  // boolean that fails leaves the mesh as it was before it and the merge goes on; the answer is
  // then false and the user and the log are told which failed and why.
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

 private:
  std::vector<xAbutmentParametric*> GetAbutmentSupports() const;

  std::unique_ptr<xBar<xAbutmentParametric>> bar;
  std::int32_t BarMergedId = -1;
};
