#pragma once
// xCrownBottom: the inner surface of one tooth's crown, the part that sits on the prepared tooth.
// It is cut out of the scanned model inside the tooth's margin line 0 into a mesh label of its
// own (kind 3 "Crown Bottom", named with the tooth's FDI number, in the model's frame), remeshed
// from a distance map, and becomes the inner surface: the offset top region with the band that
// joins it to the tight band (CrownBottomMesh), and the tight band with the border band that
// leaves the margin outward (MarginBorderMesh, built by its xMarginLineBorder record), all in
// that label's frame.  The crown-and-bridge steps make document objects from it
// (xReconstructionBottom).
//
// Element "CrownBottom": the base keys (xReconstructionBottom: the ids, "StitchingOffset",
// "DecimateBeforeMilling", the merge meshes, "EmergencyProfile" when there is one), the tuning
// values "TightConnectionSpacing", "TightOffset" (DistanceMapOffset), "ExtrudeHeight" and
// "VolumeSapling" (DistanceMapResolution), "ModelId" when a model is set, its own label's
// "MeshLabel", the border's "MarginLineBorder" when there is one, then the data-file records "InitialCrownBottomMesh" (the label's mesh),
// "InitialCrownBottomPoints" (the border line), "ClippedMeshBottom", "MarginBorderMesh",
// "CrownBottomMesh", the clipping loops and strips "ClippingPointsTop", "ClippingMeshTop",
// "ClippingMeshBottom", "ClippingPointsBottom" (the clipping loops and strips) and
// "ExternalMillingPath".  Older projects lack keys (the defaults stay) and kept the label under
// "BottomLabel"; both read.  A surface record that cannot be loaded leaves that mesh empty, a
// milling path that cannot fails the read.
//
// Threads: CutDieInsideMargin, InitInsertDirection, BuildInitialBottom, CreateBottomMesh,
// ComputeWeights and BuildWorkMeshes read the document and write only this bottom, so they may
// run on a job's worker or, for different bottoms, at the same time; labels made there are
// handed to the GUI thread.  The rest is GUI thread only.

#include "xCrownBottomParameters.h"
#include "xMarginLineBorder.h"
#include "xProjectElements.h"
#include "xReconstructionBottom.h"

#include <vtkSmartPointer.h>

#include <memory>
#include <vector>

class vtkPoints;
class vtkPolyData;
class xMeshLabel;
class xPillar;
class xToothInfo;
class xToothLibrary;

class xCrownBottom : public xReconstructionBottom {
 public:
  // For a bottom read from a project.
  explicit xCrownBottom(const xToothInfo* tooth = nullptr, float stitchingOffset = 0.05f);
  // On the model for the tooth: keeps the model's id and a copy of the tooth's margin line 0
  // (which it creates when missing); the ids are -1.
  xCrownBottom(const xMeshLabel* model, xToothInfo* tooth, float stitchingOffset);
  // On a mesh that already is the tooth's inner surface (lying in the world): its own label
  // holds a copy of it.
  xCrownBottom(vtkPolyData* mesh, const xToothInfo* tooth, float stitchingOffset);
  ~xCrownBottom() override;

  const xToothInfo* GetTooth() const { return tooth; }
  int DistanceMapResolution = 150;
  float DistanceMapOffset = 0.0075f;

  // The bottom's own label (kind 3), null before the cut.
  xMeshLabel* GetBottomLabel() const { return label.get(); }
  vtkPolyData* GetCrownBottomMesh() const { return crownBottomMesh; }
  vtkPolyData* GetMarginBorderMesh() const { return marginBorderMesh; }
  // The rim of the bottom mesh as one closed polyline.
  vtkPolyData* GetBorderLine() const { return borderLine; }
  const xCrownBottomParameters& GetSettings() const { return settings; }
  // Both surface meshes have triangles.
  bool IsBuilt() const;

  // Set-up, in this order (see the file comment for threads).  The cut: the model inside the
  // margin line (resampled at half the CAD resample distance), with the model's frame and jaw,
  // undercut direction (0, 0, -1) for an upper tooth and (0, 0, 1) for a lower one.  Of the two
  // parts the cut makes, the bottom is the one whose points mostly fall within the margin loop
  // seen along its axis, however the model lies (never the rest of the model with the other
  // stumps).  Without the model or a margin of three points the label stays empty.
  void CutDieInsideMargin();
  // The label's undercut direction: halfway between the margin loop's axis, turned towards the
  // cut die, and the die's mean normal, turned to the axis' side; origin the loop's centre.  A
  // margin under three points keeps the jaw's direction, a die without triangles turns the axis
  // to the jaw's side.
  void InitInsertDirection();
  // The label's mesh replaced by the sheet DistanceMapOffset off it: the level of a signed
  // distance map in the insertion frame whose rows fix the sign beneath the die, largest part,
  // cleaned ("Crown Bottom Distance Map").  Nothing without triangles.
  void BuildDieOffsetSurface();
  // The label's mesh cut inside the margin line again (the offset sheet runs on past it; a
  // bottom without margin keeps its mesh), then the bottom mesh, border line and margin border
  // band from it.
  void BuildInitialBottom();
  // A new label: copy of the own label under a new id holding the bottom mesh joined with the
  // border band, simplified by half; with a library tooth in that tooth's frame (unmoved in the
  // world).  Null before the cut.  Not yet in the document.
  std::shared_ptr<xMeshLabel> CreateBottomMesh(const xToothLibrary* libraryTooth) const;

  // A support post under the bottom, for the waxup bridge: it stands on the margin line's centre
  // along the line's plane normal (turned to the insertion side), lifted to 0.1 below the nearest
  // hit of 26 rays cast along that normal onto the created object (the centre and five full
  // rings of five, radii 0.1 to 0.5, each ring turned by 360 / 25 degrees from the one before);
  // its x axis is the created object's, projected into the margin plane.  Offset and height 0
  // (radii 1.75 to 2.95, slot 1.5).  Null without margin line 0, the created object or a hit.
  std::shared_ptr<xPillar> CreatePillar() const;

  // The minimal-thickness object (kind 4, a copy of the created object, opacity 0.5): the shell
  // of the thickness over the inner surface (tight band and offset region), in the world, along
  // the insertion direction and tapering to the margin (xMinimalThickness).  Null without the
  // created object or the label, or for an empty shell; an inner surface not built yet falls
  // back to the created object's mesh.
  std::shared_ptr<xMeshLabel> CreateMinimalThicknessLabel(float thickness) const;
  std::shared_ptr<xMeshLabel> CreateMinimalThicknessMesh(float thickness) const override;
  // The border band's record, null before the initial bottom.
  const xMarginLineBorder* GetMarginLineBorder() const { return marginLineBorder.get(); }

  // Takes the settings and rebuilds the margin border band with them.
  void ApplyParameters(const xCrownBottomParameters& values);
  // Finishing the surface with settings, in this order (the first two may run for different
  // bottoms at once): "Weights" on the working copy of the bottom mesh (geodesic distance from
  // the rim); the clipping loops and strips at the tight height and a further
  // TightConnectionSpacing beyond it (the top strip's outer rim extruded ExtrudeHeight against
  // the insertion direction), and the working mesh split at those distances into the tight band
  // (its cut rim freed of the places where it doubles back) and the top region; the top region offset by the cement gap (xCementGap.h: undercuts blocked
  // along the insertion direction, milling tool) and cut along the top strip ("Cut Top Crown");
  // the bottom mesh := top region and the band stitched from it to the tight band, with normals
  // (the tight band goes with the margin border).  A step
  // whose input is missing leaves its output empty, so IsBuilt tells whether a pass succeeded.
  void ComputeWeights();
  void ClipInitialBottom(float tightHeight);
  // The strip's longest rim extruded by height against the insertion direction in 20 rings
  // (ClipInitialBottom does it to the top strip, so that the strip reaches down past the offset
  // top region it cuts).  The strip's loop polyline is kept.  An empty strip stays empty.
  void ExtrudeClippingMesh(vtkPolyData* strip, float height) const;
  void ApplyCementGap(const xCrownBottomParameters& values);
  void BuildCrownBottomMesh();
  float TightConnectionSpacing = 0.25f;
  float ExtrudeHeight = 1.0f;  // the top clipping strip's extrusion
  vtkPolyData* GetTopRegion() const { return topRegion; }
  vtkPolyData* GetClippedMeshBottom() const { return clippedMeshBottom; }
  // The clipping loops (closed polylines) and strips of the last clip; after the pass
  // (ReleaseWorkMeshes) the loops keep their points only and the strips are empty.
  vtkPolyData* GetClippingPointsTop() const { return clippingPointsTop; }
  vtkPolyData* GetClippingMeshTop() const { return clippingMeshTop; }
  vtkPolyData* GetClippingPointsBottom() const { return clippingPointsBottom; }
  vtkPolyData* GetClippingMeshBottom() const { return clippingMeshBottom; }
  void ResetClippingMeshes();
  void ReleaseWorkMeshes();
  void ResetWorkMeshes();
  vtkPolyData* GetWorkMesh() const { return workMesh; }

  void ReleaseBottomData() override;

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;
  // The bottom's part of a tooth's description: "InternalCrownGapLimit", one "Vec3" per point of
  // the bottom mesh's rims (world, six significant digits), the margin border's rims and, with an
  // emergence profile, its "EmergenceProfileBoundary".  Returns the tooth element.
  virtual QDomElement WriteToothDescription(QDomDocument& doc, QDomElement& tooth) const;

  // A milling path for the tool compensation (copied; null or empty: none).
  void SetExternalMillingPath(vtkPolyData* path);
  vtkPolyData* GetExternalMillingPath() const { return externalMillingPath; }

 private:
  // The insertion direction in the label's frame (unit).
  void LocalDirection(double dir[3]) const;
  // loop := the closed loop at the margin distance on the working mesh (its part beyond the
  // distance, the rim nearest the margin's start), wound clockwise about the insertion direction
  // and smoothed; strip := the ruled strip of 20 rows from it 2 mm outward along the die's
  // normals (turned across the direction where they face away from it), with the loop.
  void BuildClippingLoop(float distance, vtkPolyData* strip, vtkPolyData* loop) const;
  // MarginBorderMesh := the tight band joined with the border band that the border record builds
  // along the insertion direction with the settings' four dimensions.
  void BuildMarginBorder();
  // A new border record on the bottom mesh's rim (insertion-direction mode).
  void ResetMarginLineBorder();
  // The border line over the rim's points, closed; emptied for fewer than three.
  void SetBorderLine(vtkPoints* rim);
  void AdoptLabel(vtkPolyData* mesh, const double* frame, bool maxilla);
  // inside := the part of the source's mesh inside the margin line (the source's frame); left
  // as it was without a margin of three points or a cut.
  void CutInsideMargin(xMeshLabel& source, vtkPolyData* inside) const;
  void CutWorkMeshAlongLoop(vtkPolyData* loop, bool farSide, vtkPolyData* out) const;
  // Where the tight loop runs along thin triangles of the working mesh, the cut lays a few of its
  // points within micrometres of one another and the band's inner rim doubles back among them;
  // the band stitched from the top region onto it would fan over the turn and cross itself.  Such
  // points are merged into their rim neighbours (xRimTurns.h), the margin's rim left as it is.
  void MergeCutRimTurns(vtkPolyData* band) const;

  const xToothInfo* tooth;
  int modelId = -1;
  int labelId = -1;
  std::vector<Vec3f> margin;
  std::shared_ptr<xMeshLabel> label;
  vtkSmartPointer<vtkPolyData> crownBottomMesh;
  vtkSmartPointer<vtkPolyData> marginBorderMesh;
  vtkSmartPointer<vtkPolyData> borderLine;
  vtkSmartPointer<vtkPolyData> workMesh;
  vtkSmartPointer<vtkPolyData> topRegion;
  vtkSmartPointer<vtkPolyData> clippedMeshBottom;
  vtkSmartPointer<vtkPolyData> clippingPointsTop;
  vtkSmartPointer<vtkPolyData> clippingMeshTop;
  vtkSmartPointer<vtkPolyData> clippingPointsBottom;
  vtkSmartPointer<vtkPolyData> clippingMeshBottom;
  vtkSmartPointer<vtkPolyData> externalMillingPath;
  xCrownBottomParameters settings;
  std::shared_ptr<xMarginLineBorder> marginLineBorder;
};
