#pragma once
// xCreateGingivaBaseProgress: turns a closed contour of point ids on a mesh object into the three
// meshes a shell volume is built from: the part of the model inside the contour (grown by a band
// along it), and two cutting strips standing along the contour.
//
// Run, on the calling thread (a progress-dialog worker):
//   1. the geodesic loop L on the model's mesh through the contour ids in their order;
//   2. the model cut inside L (xCutSelection, side test), cleaned, into the inside part; where L
//      does not cut the model in two (an outline round a hole of an open scan, whose thin shell
//      is then a ring), the inside part is the layer of the model L lies on cut along L seen
//      along the undercut direction (or the mean normal inside L), its region at L's start;
//      with more than two loop points L becomes the inside part's rim nearest its first point,
//      turned so that it runs against the winding of the triangles along it;
//   3. the first strip: the offset profile (offset, 10, 10, 10, strip angle) swept along L on the
//      model's surface normals;
//   4. the band of the rest of the model within the loop cut value of L appended to the inside
//      part (so that the shell built on it does not round off at the contour);
//   5. the second strip: L grown by offset + 0.1 in the plane normal to the model's undercut
//      direction, and the profile (30, 80, 20, 50, pi / 20) swept along it in that direction.
// Progress 10, 20, 60, 70, 90 and 100 is reported as the stages complete.  Everything happens in
// the model mesh's own frame (the undercut direction is taken into it).
//
// No messages: an empty or short contour gives empty results, which callers check for points.
// The job cannot be aborted; a started job runs to its end.  The six cut-and-offset tuning
// values (CutOffsetTuning) are the caller's to set before the run.
//
// With the re-orientation option the insertion direction is first derived from the contour and
// the model is re-framed by it before step 2 (xCreateGingivaBaseReorientation.h): its mesh lies
// centred with the direction along -X, the direction becomes its undercut direction, and the
// inside cut keeps the part facing the direction (xCutSelection mode 8).  The model stays where it
// is in the world; where no direction can be read the model is left as it was.
//
// @warning The model and the meshes are not owned and must not be touched elsewhere meanwhile.
// @sa xCutSelection, xCutOffsetProgress, GenerateVolumeFromMeshes

#include "xProgress.h"

#include <vtkType.h>

#include <vector>

class vtkPolyData;
class xMeshLabel;

class xCreateGingivaBaseProgress : public xProgress {
  Q_OBJECT

 public:
  xCreateGingivaBaseProgress(xMeshLabel* model, double offset, double loopCutValue,
                             const std::vector<vtkIdType>* contour, vtkPolyData* firstStrip,
                             vtkPolyData* secondStrip, vtkPolyData* insidePart, bool reorient);

  // The profile angle of the first strip; pi / 2 unless set.
  void SetStripAngle(float angle) { stripAngle = angle; }
  float GetStripAngle() const { return stripAngle; }
  // The longest step between the rim points the strips are swept along: a longer step of the rim
  // (the edges of a coarse mesh) gets evenly spaced points on it first.  The profile's smoothing
  // averages over neighbouring points, so over a few points millimetres apart it draws the
  // strip off the rim, round a corner of the outline, where it then no longer crosses the shell.
  // 0, the default, keeps the rim's own points.
  void SetStripPointSpacing(float spacing) { stripPointSpacing = spacing; }
  bool WantsReorientation() const { return reorient; }
  // A mesh that takes a copy of the inside part as step 2 cut it, before the band beyond the rim
  // joins it: the part the contour encloses, over which the shell's cuts start their floods.  Not
  // owned; none by default.
  void SetEnclosedPart(vtkPolyData* part) { enclosedPart = part; }

  // A number that takes, as step 2 cut the inside part, the second largest piece of its side
  // along the contour as a share of the piece it was cut from (xCutSelection::GetPartSplitShare):
  // a good share where the contour met itself and parted what it encloses.  0 when that side lay
  // along it in one piece, or the contour did not cut the model in two.  Not owned (the job is
  // deleted when its dialog ends); none by default.
  void SetEnclosedSplitShare(double* share) { enclosedSplitShare = share; }

  void Run() override;
  void Abort() override {}

  // The model's undercut (insertion) direction in its mesh's frame, unit length (the stored one
  // is in world coordinates); false for a zero direction.
  static bool UndercutDirectionInMeshFrame(const xMeshLabel& model, float direction[3]);

 private:
  xMeshLabel* model;
  double offset;
  double loopCutValue;
  const std::vector<vtkIdType>* contour;
  vtkPolyData* firstStrip;
  vtkPolyData* secondStrip;
  vtkPolyData* insidePart;
  vtkPolyData* enclosedPart = nullptr;
  float stripAngle = 1.5707964f;
  float stripPointSpacing = 0.0f;
  double* enclosedSplitShare = nullptr;
  bool reorient;
};
