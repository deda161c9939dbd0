#pragma once
// xReconstructionBottom: what a crown bottom keeps of the objects the crown-and-bridge steps
// make from it (ids, -1 for none): the created bottom object, its crown, the merged crown and
// the minimal-thickness object, and the emergency profile built on it (none until then); and
// the two merge meshes (world coordinates): the part of the crown kept for the merge
// (CrownMergeMesh) and the merged crown, crown and bottom joined (CrownMergedMesh).
//
// The operations that only read the document and write the bottom's own meshes (BuildCrownMerge,
// BuildSurface, BuildMesh) may run for several bottoms at once; the others change document
// objects and belong to the GUI thread.

#include "xEmergencyProfile.h"
#include "xObjectsGroup.h"
#include "xSerialize.h"

#include <vtkSmartPointer.h>

#include <cstdint>
#include <memory>
#include <string>

class vtkImageData;
class vtkLinearTransform;
class vtkPoints;
class vtkPolyData;
class xMeshLabel;
struct xCrownBottomParameters;

class xReconstructionBottom : public xSerialize {
 public:
  xReconstructionBottom();
  ~xReconstructionBottom() override;

  std::int32_t CreatedId = -1;
  std::int32_t CrownId = -1;
  std::int32_t MergedId = -1;
  std::int32_t MinimalThicknessId = -1;
  // The gap in mm the merge band and the cut-protection solid keep off the bottom.
  float StitchingOffset = 0.05f;
  // Whether the milled mesh is decimated before the milling tool runs over it.
  bool DecimateBeforeMilling = true;
  // Shared with the step that edits it; null releases the bottom's reference.
  std::shared_ptr<xEmergencyProfile> EmergencyProfile;
  vtkSmartPointer<vtkPolyData> CrownMergeMesh;
  vtkSmartPointer<vtkPolyData> CrownMergedMesh;

  void SetEmergencyProfile(std::shared_ptr<xEmergencyProfile> profile) { EmergencyProfile = std::move(profile); }
  void ResetEmergencyProfile() { EmergencyProfile.reset(); }
  void SetCreatedId(int id) { CreatedId = id; }
  void SetCrownId(int id) { CrownId = id; }
  void SetMergedId(int id) { MergedId = id; }
  float GetStitchingOffset() const { return StitchingOffset; }
  void SetStitchingOffset(float offset) { StitchingOffset = offset; }
  bool GetDecimateBeforeMilling() const { return DecimateBeforeMilling; }
  void SetDecimateBeforeMilling(bool decimate) { DecimateBeforeMilling = decimate; }

  // The document mesh labels of the ids, null when they do not resolve.
  xMeshLabel* GetCreatedMesh() const;
  xMeshLabel* GetMergedMesh() const;
  xMeshLabel* GetMinimalThicknessMesh() const;
  xMeshLabel* GetCrownMesh() const;

  // Both merge meshes emptied.
  void ClearMergeMeshes();
  // The merge meshes emptied and the working data the bottom holds let go.
  virtual void ReleaseBottomData();

  // The created object's world mesh turned inside out (it faces the crown's inside), joined with
  // the emergency profile's object when there is one; out untouched without a created object.
  void BuildSurface(vtkPolyData* out) const;
  // The loop a crown comes down to, taken from surface (BuildSurface's, or the profile object's
  // world mesh): with an emergency profile object its emergence line (the rim farthest from the
  // created object, whichever of the profile's borders is longer), else surface's longest rim.
  void MarginLoopOf(vtkPolyData* surface, vtkPoints* out) const;
  // The rim of BuildSurface (its emergence line on a profile) as one closed polyline (points in
  // order, the first repeated at the end); out untouched without a created object or a rim.
  void BuildMesh(vtkPolyData* out) const;
  // Keeps the fraction and the stitching offset; CrownMergeMesh := the crown (CrownId) trimmed
  // at the emergence line of the emergency profile's object when there is one, else at the
  // created object's margin, and bent down onto it (xCrownMarginStitcher with the fraction, band
  // value 0 and the stitch flag); without a crown it is emptied.  False when the created object
  // is missing.  Writes only this bottom's meshes.
  bool BuildCrownMerge(float preservationIndex, float stitchingOffset, bool stitch);
  // CrownMergedMesh := CrownMergeMesh with the points that dip into the bottom put back out
  // along the insertion direction (onto the minimal-thickness shell where there is one), clipped
  // back to the stitching offset over the bottom's rim; it stays open there.  When
  // MergedId names no object: a new kind 5 "Crown Merged" label (a copy of the created object
  // under a new id, default colour, re-centred, holding the merged mesh), not yet in the
  // document; otherwise that object takes the mesh and null is returned.  Null without a created
  // object.
  std::shared_ptr<xMeshLabel> BuildMergedCrown();
  // A new kind 4 label (copy of the created object under a new id, default colour, opacity 0.5)
  // holding the minimal-thickness shell (xMinimalThickness) of the thickness over the created
  // object's world mesh.  Null without a created object.  Bottoms with an inner surface of their
  // own build the shell on it.
  virtual std::shared_ptr<xMeshLabel> CreateMinimalThicknessMesh(float thickness) const;
  // The created, minimal-thickness and profile objects take the crown's frame (they stay where
  // they are in the world); nothing unless crown, created and minimal-thickness objects resolve.
  void AlignToCrown();
  // The merged crown object gets CrownMergedMesh back and its rim protected (marks cleared
  // first); nothing without the object or a kept mesh.
  void RefreshMergedLabel();
  // The minimal-thickness object takes the created object's undercut direction and origin (when it
  // has one).
  void CopyInsertDirectionToMinimalThickness();
  // Joining the designed crown (the merged object) with its bottom, and what protects the bottom.
  // Merge: an open crown is stitched to the bottom surface (boundary triangles peeled off first
  // with removeBoundary) and becomes one mesh; anticipate then unites that closed crown with the
  // minimal-thickness body, booleanMerge first cuts crown and bottom against each other.  A crown
  // that is already closed on its bottom is united with the kept merged mesh (booleanMerge),
  // with the minimal-thickness body (anticipate), or takes the kept mesh back.  A failed boolean
  // leaves the object as it was, logged and told to the user; so does an open crown that, joined,
  // still passes through its bottom (the tooth is named).  False without the merged or the
  // created object, or when nothing could be joined.
  virtual bool Merge(bool anticipate, bool booleanMerge, bool removeBoundary);
  // band := the band that closes the open crown on the bottom surface (BuildSurface's facing), laid
  // as Merge lays it: pinched rim points of both opened and pinholes beside their rims filled, the
  // crown's rim relaxed, then the band kept clear of the bottom (whose rim may be taken back).
  // crown and bottom are changed so that the band meets both rims point for point; band is empty
  // when either is closed.
  static void StitchOpenCrownToBottom(vtkPolyData* crown, vtkPolyData* bottom, const double dir[3], vtkPolyData* band);
  // Whether the last Merge refused the crown and told the user why (it crosses its bottom, or the
  // band left it open); a later step that fails only for that refusal need not say it again.
  bool MergeRefusalTold() const { return mergeRefusalTold; }
  // mesh := mesh united with the minimal-thickness body (halved first, and closed from inside
  // just over the bottom surface when it is the open shell it is built as), but only when the
  // union is one single piece; true when the mesh was replaced.  inDialog runs the union behind
  // the progress dialog.  With openBody a mesh open along its rims is united too (UniteOpenBody)
  // and stays open along them; without it the boolean refuses such a mesh.  A failed union leaves
  // the mesh as it was and is logged and told to the user, or, with failure (a job off the GUI
  // thread), written there for the caller to tell.  The same failure on the same mesh and body
  // is told once: a step left and entered again, which builds them anew as they were, only logs
  // it.  A union in pieces (the body misses the mesh) is only logged.
  bool AddMinimalThickness(vtkPolyData* mesh, bool inDialog, bool openBody = false,
                           std::string* failure = nullptr) const;
  // out := a closed solid StitchingOffset around the bottom surface (joined by a band to the
  // merged crown's rim when that crown is open), capped on the side facing away from the
  // insertion direction; out untouched without a created object.
  void BuildOffsetCutProtection(vtkPolyData* out, bool removeBoundary) const;
  // The created object (null when missing) and its insertion direction (world, unit; +z when the
  // object has none).
  xMeshLabel* GetCreatedInsertDirection(double dir[3]) const;
  // Compensates a distance volume (double scalars, negative inside, placed by frame) of mesh for
  // the milling tool of the parameters (diameter, roundness, offset, flat end): the tool along
  // the mesh's sharp convex edges and the milling path (null or empty: none) lowers every voxel
  // it reaches to its own distance, the volume is padded by 3 voxels of padValue on every side
  // (the caller's image takes the padded copy, its extent from 0, its place kept) and the changed
  // voxels are smoothed (Smooth passes).  Runs the GPU kernels or, without a usable device, the
  // processor ones (logged).  False, volume unchanged, when nothing could be milled: bad input,
  // or a tool path without positions (logged).  positions, when given, receives the number of
  // tool positions, -1 when no tool path could be made.
  static bool CompensateMillingTool(vtkImageData* volume, vtkLinearTransform* frame, vtkPolyData* mesh,
                                    vtkPolyData* path, const xCrownBottomParameters& parameters, double padValue,
                                    float tightSpacing, int* positions = nullptr);
  // (object, 0) for the created, minimal-thickness and profile objects that exist.
  void AppendMeshes(xObjectsGroup::Objects& list) const;

  float GetPreservationIndex() const { return preservationIndex; }

 protected:
  // The keys every bottom kind carries, first in its element, in this order: the four ids
  // (int32), "StitchingOffset" (float32), "DecimateBeforeMilling" (one byte), each a one-value
  // array; "CrownMergeMesh" and "CrownMergedMesh" (int64 offsets of data-file mesh records,
  // written also when empty, and only with a project); then the profile's own "EmergencyProfile"
  // when there is one.  The reader sets known for one of them; it fails on a value of another
  // width, on a mesh record that cannot be loaded (also without a project) and on a profile that
  // does not read.  A read mesh gets its normals.  True for any other tag (known false), which
  // the derived record then reads.
  void WriteBaseKeys(QDomDocument& doc, QDomElement& element, xSaveProject* project) const;
  bool ReadBaseKey(const QDomElement& element, xLoadProject* project, bool& known);
  // The kind 4 label of a shell (world mesh) as CreateMinimalThicknessMesh makes it; null for an
  // empty shell.
  static std::shared_ptr<xMeshLabel> MinimalThicknessLabel(const xMeshLabel& created, vtkPolyData* shell);

 private:
  float preservationIndex = 0.8f;
  bool mergeRefusalTold = false;
  // The minimal-thickness failure last told to the user: its text and the operands' fingerprint.
  mutable std::string toldThicknessFailure;
};
