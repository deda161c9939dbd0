#pragma once
// xAbutmentBase: the persistent core of every abutment body a reconstruction designs on a
// reconstruction bottom.  It keeps the shrunk abutment body, the insertion frame (InsDir and a
// perpendicular InsDirPer), the optional notch, the wall of the protective tube around the screw
// channel (TubeThickness, 0.2; 0 or less: no tube) and the ids of two document labels: the
// displayed abutment (ShrinkedId) and the screw-access body (ScrewAccessId, whose undercut
// direction is the insertion axis).  Its own working mesh lives in a work label ("Temp", kind 68,
// never in the document) whose transform is the abutment's local frame.
//
// From these it builds the displayed abutment: the top joined to the bottom along their rims
// (MergeWithBottom), the screw channel protected by a tube, the notch cut or added, the points
// later editing must not move marked in the label's protection mask, and the channel cut
// (CutScrewAccess).  A boolean that fails keeps operand A, so the abutment keeps its shape; the
// user is told and the log gets the job's title and the boolean's message.
//
// Record keys (children of the owner's element, in this order): "ScrewAccessId", "ShrinkedId",
// "TubeThickness", "InsDir", "InsDirPer" (Base64 arrays), "AbutmentShrinked",
// "NotchIntersectionCurve", "MergedTopMesh" (offsets of data-file records), the notch's own
// "AbutmentNotch" element (only with a notch, written and read by the notch itself) and the work
// label's "MeshLabel".  Earlier projects' notch records ("Notch", or "AbutmentNotch" holding
// "Sizes") are still read.  A child with another tag is a container whose children are read into
// the abutment.
//
// @warning GUI thread only; the booleans run as jobs behind the modal progress dialog.

#include "xObjectsGroup.h"
#include "xSerialize.h"

#include <QStringList>

#include <vtkSmartPointer.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class vtkPolyData;
class vtkTransform;
class xAbutmentNotch;
class xMeshLabel;
class xPillar;
class xReconstructionBottom;

class xAbutmentBase : public xSerialize {
 public:
  // The kind of the work label and of the displayed abutment ("abutment shrinked").
  static constexpr int kShrinkedKind = 68;
  // How near a point must lie to the bottom or the notch to be protected.
  static constexpr double kOnSurfaceDistance = 1e-4;
  // The share of the top's area under which a top trimmed onto its bottom is told as mostly lost.
  static constexpr double kMostlyCutShare = 0.5;

  // bottom: not owned, may be null.
  xAbutmentBase(xReconstructionBottom* bottom, int screwAccessId);
  ~xAbutmentBase() override;
  xAbutmentBase(const xAbutmentBase&) = delete;
  xAbutmentBase& operator=(const xAbutmentBase&) = delete;

  // The frame of the subclasses; SetTransform calls the transform-changed callback with its flag.
  virtual vtkTransform* GetTransform(bool skip) const = 0;
  virtual void SetTransform(vtkTransform* transform, int flag) = 0;
  virtual void GetCenter(double out[3]) const = 0;
  // A new label (not in the document) displaying the abutment; null when it cannot be made.
  virtual std::shared_ptr<xMeshLabel> CreateAbutmentLabel() = 0;

  void SetTransformChangedCallback(std::function<void(int)> callback) { transformChanged = std::move(callback); }
  xReconstructionBottom* GetBottom() const { return bottom; }
  void SetBottom(xReconstructionBottom* value) { bottom = value; }
  int GetShrinkedId() const { return ShrinkedId; }
  void SetShrinkedId(int id) { ShrinkedId = id; }
  int GetScrewAccessId() const { return ScrewAccessId; }
  void SetScrewAccessId(int id) { ScrewAccessId = id; }
  float GetTubeThickness() const { return TubeThickness; }
  void SetTubeThickness(float value) { TubeThickness = value; }
  void GetInsDir(double out[3]) const;
  void GetInsDirPer(double out[3]) const;

  // The notch, null when none.  SetNotch takes it over and destroys the previous one (the held
  // notch given again changes nothing); ResetNotch destroys it.
  xAbutmentNotch* GetNotch() const { return notch.get(); }
  void SetNotch(std::unique_ptr<xAbutmentNotch> value);
  void ResetNotch();

  // The document labels of ShrinkedId and ScrewAccessId; null when they do not resolve.
  xMeshLabel* GetAbutmentMesh() const;
  xMeshLabel* GetScrewAccessMesh() const;
  // Appends (label of ShrinkedId, 0) when that label exists.
  void AppendAbutmentMesh(xObjectsGroup::Objects& list) const;

  xMeshLabel* GetWorkLabel() const { return workLabel.get(); }
  vtkPolyData* GetWorkMesh() const;
  // The work label exists and its mesh has a point.
  bool HasTempMesh() const;
  vtkPolyData* GetShrinkedMesh() const { return shrunkMesh; }
  vtkPolyData* GetNotchIntersectionCurve() const { return notchCurve; }
  vtkPolyData* GetMergedTopMesh() const { return mergedTopMesh; }

  // Joins the top (world coordinates; one ring of triangles along its rim is trimmed off) to the
  // bottom surface with a band between the top's longest rim and the bottom rim nearest to it.
  // The merged top mesh becomes top plus band, out becomes top, bottom and band.  When that body
  // crosses itself because the top's foot dips under the bottom, the top loses what lies under
  // the bottom and the bottom what lies outside the top's rest before they are joined (top then
  // holds the trimmed top); the share of the top's area kept is noted for TellIfTopMostlyCut.
  // Tells nothing itself, so it may run in a job.  False, out as it was, without a bottom surface or when either has
  // no rim.
  bool MergeWithBottom(vtkPolyData* top, vtkPolyData* out);
  // A join of MergeWithBottom (top: the top it was given, as it left it) that still crosses itself
  // because the top passes through the bottom's walls (a core shrunk inside a tall stump or post,
  // lower than it), which no trim along the insertion direction takes off: joined := what of the
  // top's volume stands outside the bottom, on the bottom, the part the bottom encloses gone (the
  // volume the join winds round once, turned so that the top faces outward at its apex).  The
  // share of the top kept is noted for TellIfTopMostlyCut.  False, joined untouched, when the
  // join does not cross itself or that volume cannot be told.
  bool KeepJoinOutsideBottom(vtkPolyData* top, vtkPolyData* joined);
  // What MergeSoundWithBottom made of the top: nothing (as MergeWithBottom's false), the join, or
  // the body outside the bottom.
  enum class BottomJoin { None, Joined, Outside };
  // MergeWithBottom, then, for a join that crosses itself, KeepJoinOutsideBottom: out := that body
  // when it encloses more than the join did (the join was partly inside out, as a core wider than a
  // post's walls but lower than its top gives), otherwise the join.  A join that only folds a
  // little along its band, or a core sunk almost whole into a post, encloses more than what of it
  // stands outside.  outside, when given, := the body outside the bottom whichever was taken
  // (empty when there is none), and the share of the top it keeps stays noted; otherwise a body
  // not taken leaves the share the join noted.
  BottomJoin MergeSoundWithBottom(vtkPolyData* top, vtkPolyData* out, vtkPolyData* outside = nullptr);
  // The displayed abutment from the shrunk body: merged with the bottom when merge is set, the
  // screw channel's tube (the pillar grown by TubeThickness) cut in ("Screw Access Protection"),
  // the notch cut or added ("Abutment Notch"), then the protection mask.  Nothing without the
  // label of ShrinkedId.  False when a boolean failed (reported; A kept).
  bool BuildAbutmentMesh(xPillar* pillar, bool merge);
  // Cuts the pillar's channel out of the displayed abutment ("Screw Access") and keeps the largest
  // part.  Nothing without the label or the pillar; false when the boolean failed (reported; the
  // label keeps its mesh).
  bool CutScrewAccess(xPillar* pillar, bool merge);
  // The label of ShrinkedId gets the shrunk body merged with the bottom (the body itself when it
  // cannot be merged) and only the points on the bottom surface protected.  Tells nothing (it may
  // run in a job): TellIfTopMostlyCut afterwards.
  void UpdateFromShrinked();
  // GUI thread: when the last merge kept under kMostlyCutShare of the top's area, the user and the
  // log are told, naming the tooth and the share kept; once, until a merge keeps more.
  // BuildAbutmentMesh and CutScrewAccess tell so at their end.
  void TellIfTopMostlyCut();
  // While a list is given, the warnings of this abutment's work (a failed boolean, a top mostly
  // cut) are added to it, one line each without the tooth, for the caller to tell together with
  // the other teeth's; null (the default) shows each in a box of its own, naming the tooth.
  void GatherWarningsInto(QStringList* list) { gathered = list; }
  // The label of ShrinkedId gets a copy of the shrunk body; the notch intersection curve empties.
  void RestoreShrinkedMesh();
  bool RestoreAndBuild(xPillar* pillar, bool merge);

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 protected:
  void CallTransformChanged(int flag) const {
    if (transformChanged) transformChanged(flag);
  }
  // InsDir := dir (normalised; +z for a null vector) and InsDirPer := the X axis turned by the
  // rotation that takes Z onto it.
  void SetInsertionFrame(const double dir[3]);
  const double* InsDirData() const { return InsDir; }
  const double* InsDirPerData() const { return InsDirPer; }
  // The base keys alone (no container walk): true when the tag was one of them (ok tells whether
  // it read); false for another tag.
  bool ReadBaseKey(const QDomElement& element, xLoadProject* project, bool& ok);
  // result := a op b in a titled progress job.  On failure result keeps a, the user is told and
  // the log gets the title and the boolean's message.
  bool RunReportedBoolean(vtkPolyData* a, vtkPolyData* b, vtkPolyData* result, vtkPolyData* edges, int operation,
                          const std::string& title);
  // The user (or the gathering list) and the log told that the boolean titled title failed with message.
  void ReportFailedBoolean(const std::string& title, const std::string& message);

 private:
  // mergedTop := top plus the band from its longest rim to the surface's rim nearest that rim's
  // first point; whole := top, surface and band, oriented alike.  False without either rim.
  bool JoinTopToSurface(vtkPolyData* top, vtkPolyData* surface, vtkPolyData* mergedTop, vtkPolyData* whole) const;
  // Protection of the label: the bottom surface (merge) or the rim, then the notch, then the
  // points near the pillar's channel (only with a tube unless withoutTube).
  void ProtectBottom(xMeshLabel* label, bool merge, vtkPolyData* mesh) const;
  void ProtectNotchAndPillar(xMeshLabel* label, xPillar* pillar, bool withoutTube) const;
  // share: the trimmed top's area over the designed top's (1 when nothing was trimmed).
  void NoteKeptTopShare(double share);

  std::function<void(int)> transformChanged;
  xReconstructionBottom* bottom = nullptr;
  std::shared_ptr<xMeshLabel> workLabel;
  std::unique_ptr<xAbutmentNotch> notch;
  vtkSmartPointer<vtkPolyData> shrunkMesh;
  vtkSmartPointer<vtkPolyData> notchCurve;
  vtkSmartPointer<vtkPolyData> mergedTopMesh;
  std::int32_t ScrewAccessId = -1;
  std::int32_t ShrinkedId = -1;
  double InsDir[3] = {0, 0, 0};
  double InsDirPer[3] = {0, 0, 0};
  float TubeThickness = 0.2f;
  // The share of the top's area the last merge kept, and whether the user was told it was small.
  double keptTopShare = 1.0;
  bool toldTopMostlyCut = false;
  QStringList* gathered = nullptr;
};
