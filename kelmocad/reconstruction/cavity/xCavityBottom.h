#pragma once
// xCavityBottom: the working record of one tooth of an inlay/onlay design.  It holds the prepared
// cavity (the scan surface inside the tooth's margin line, as an owned kind 3 "Crown Bottom" label
// with the jaw's undercut direction), the undercut frame and the two meshes the jaw model is cut
// into along the margin loop, the bottom work meshes, the remaining natural crown around the
// cavity with one segment label per point (2 natural crown, 4 cavity surface), the placement of
// the library crown before and after its refinement, and the margin-line border.
//
// Frames: UndercutTransform maps the undercut frame (the cavity's undercut direction along -X) to
// world coordinates once PrepareUndercut has run.  The record is driven by the inlay/onlay step
// machine: PrepareUndercut and SegmentCrown for all records in parallel (one task each),
// RefineCrownPlacement one record after the other, PrepareCrownMerge in parallel again, then
// CreateMergedCrown on the GUI thread.  Each call touches only its own record and reads the
// document by id; the temporary labels it makes never enter the document.
//
// Element "CavityBottom": the base's keys, then "ModelId", "UndercutDir", the data-file offsets
// of "UndercutBottomMesh", "UndercutOffsetMesh" and "SegmentedCrown", "ClosestInsidePt",
// "ClosestBoundaryPt", the six placement triples, "UndercutTransform", and when present
// "SegmentedCrownScalars" (offset of an int32 block, attribute "NumberOfTuples") and
// "MarginLineBorder".  The five work meshes are not stored.
//
// @sa xReconstructionBottom, TeethExtractor, xLaplacianDeformer, xIterativeClosestPointTransform

#include "xMarginLineBorder.h"
#include "xReconstructionBottom.h"

#include <vtkIntArray.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

#include <memory>
#include <vector>

class vtkLinearTransform;
class vtkPoints;
class vtkPolyData;
class xMeshLabel;
class xPolyData;
class xToothInfo;

// What the bottoms tool hands over for the bottom surface (millimetres).
struct xCavityBottomParameters {
  float NoGapWidth = 0.0f;   // the zone along the margin kept at 0.0075 off the cavity
  float Gap = 0.05f;         // the cement gap beyond it, and the distance volume's reach
  bool AnticipateMilling = false;  // compensate the bottom for the milling tool
  unsigned char FlatTool = 0;      // the milling settings: a flat-ended tool (non-zero),
  float ToolDiameter = 1.04f;      // its diameter
  float ToolRoundness = 0.2f;      // and the part of its end that is not flat
  bool AllowUndercuts = false;
  float UndercutLimit = 0.0f;
};

// The margin-line border's band dimensions (angle in radians).
struct xCavityBorderParameters {
  float HorizontalOffset = 0.0f;
  float Angle = 0.0f;
  float AngledLength = 0.0f;
  float VerticalOffset = 0.0f;
};

class xCavityBottom : public xReconstructionBottom {
 public:
  // The cavity label is named by the tooth's FDI name, takes a new document id and adopts the
  // margin mesh of the tooth's margin line 0 (made empty when the tooth has none).  The tooth is
  // not owned and must outlive the record.
  xCavityBottom(int modelId, xToothInfo* tooth);
  // The loading form: ModelId -1, Read fills the rest.
  explicit xCavityBottom(xToothInfo* tooth);
  ~xCavityBottom() override;
  xCavityBottom(const xCavityBottom&) = delete;
  xCavityBottom& operator=(const xCavityBottom&) = delete;

  // The tooth's jaw: true for the upper jaw, false without a tooth.
  bool IsMaxilla() const;
  // Both BottomCoreMesh and BorderBandMesh have cells: the bottoms step may be left.
  bool HasBottomMeshes() const;
  // Once every record's crown merge is prepared: the merged label (MergedId) takes CrownMergeMesh
  // and null is returned; otherwise a new kind 5 label, a copy of the created label under a new
  // id holding CrownMergeMesh, for the caller to add and store as MergedId.  Null without a
  // document or a created label.
  std::shared_ptr<xMeshLabel> CreateMergedCrown();
  // SegmentedCrownScalars := a new array of count tuples (values not set).
  void ResetSegmentLabels(int count);
  // output := the part of SegmentedCrown whose label is one of labels (clipped between points).
  void ExtractSegments(vtkPolyData* output, const std::vector<int>& labels) const;
  void ClearWorkMeshes();
  void ClearSegmentation();
  void ClearUndercut();

  // The undercut frame and the model cut along the margin loop (see the .cpp); nothing without
  // the model label or a margin loop.  False when nothing was prepared.
  bool PrepareUndercut();
  // The natural crown around the cavity, cleaned, remeshed and labelled by the seeded teeth
  // extraction; false (SegmentedCrown empty, scalars null) without the model label.
  bool SegmentCrown();
  // The crown label placed on the natural crown: bounding boxes, then a weighted similarity ICP.
  // False, crown and triples unchanged, without segmentation or a crown label.
  bool RefineCrownPlacement();
  // The crown trimmed at the cavity outline, its new rim laid exactly onto the bottom's rim and
  // the crown inside it held a little above the bottom (along the crown's axis).
  // CrownMergeMesh holds the adapted crown (true) or, when no adaptation was made (false), the
  // unadapted world crown; empty without scalars or a crown label.
  bool PrepareCrownMerge(float preservationIndex, float stitchingOffset, int mode);

  // The bottom offset surface over the cavity: the cement gap ramps by a sigmoid from 0.0075 at
  // the margin (and within the no-gap width) to the gap, undercuts limited along the undercut
  // axis; split into the margin strip and the core (world), with a new margin-line border.
  // False, work meshes empty, without preprocessing or when no surface comes out.
  bool FinalizeBottom(const xCavityBottomParameters& parameters);
  // What the milling pass of the last FinalizeBottom did.  Milled: the tool stood at
  // GetMillingPositions() places; NothingToMill: the core has no sharp convex edge clear of its
  // rim, where alone the tool cannot follow the cavity, so the unmilled bottom is millable as it
  // is; Failed: no tool path could be made.  In the last two the bottom is the unmilled one, and
  // each outcome is logged with the tooth.
  enum class Milling { NotAsked, Milled, NothingToMill, Failed };
  Milling GetMilling() const { return milling; }
  int GetMillingPositions() const { return millingPositions; }
  // BorderBandMesh := the strip and the border's band (world); nothing without a border.  The
  // band leaves the margin across the tooth's insertion direction and rises along it, as the crown
  // bottoms' band does: a band that followed the cavity's wall out of the rim would, over the
  // steep walls of a prepared cavity, bend back in over the cavity instead of out over the tooth.
  bool BuildBorderBand(const xCavityBorderParameters& parameters);
  // The tooth's insertion direction (world, unit): the cavity label's undercut direction as the
  // "Insert Directions" step left it.  A label without one (a project that stored none) takes
  // the jaw's occlusal direction, (0, 0, 1) lower and (0, 0, -1) upper, which is also stored
  // into the label; that is logged.
  void InsertDirection(double dir[3]);
  // A new kind 86 "Cavity Bottom" label of the core and the border band, halved, placed by the
  // library tooth's transform (identity when null); null without bottom meshes.
  std::shared_ptr<xMeshLabel> CreateBottomLabel(vtkLinearTransform* libraryToothTransform) const;
  // A new kind 4 "Minimal Thickness" label: the surface on the bottom at the margin rising by a
  // sigmoid to the thickness inside it, placed like CreateBottomLabel; null without a bottom or
  // for a thickness that is not positive.
  std::shared_ptr<xMeshLabel> FinalizeMinimalThickness(vtkLinearTransform* libraryToothTransform,
                                                       float thickness) const;

  // The region of the crown above the cavity outline: one value per crown point (positive on the
  // region side of the projected loop) and whether the chosen inside point lies in it.  The
  // empty region is {-1} with false.
  struct Region {
    std::vector<float> Values{-1.0f};
    bool Inside = false;
    bool IsEmpty() const { return Values.size() == 1 && Values[0] == -1.0f && !Inside; }
  };
  static Region ComputeDeformationRegion(vtkPolyData* crown, vtkPolyData* loop, vtkLinearTransform* frame,
                                         const double* centre);

  // Members, world coordinates unless noted.
  std::int32_t ModelId = -1;
  float ClosestInsidePt[3] = {0, 0, 0};    // undercut frame
  float ClosestBoundaryPt[3] = {0, 0, 0};  // undercut frame
  double CrownCenter[3] = {0, 0, 0};       // crown's local frame
  double CrownDirection[3] = {0, 0, 0};    // crown's local frame
  double InitialCrownCenter[3] = {0, 0, 0};
  double InitialCrownDirection[3] = {0, 0, 0};
  double ICPCrownCenter[3] = {0, 0, 0};
  double ICPCrownDirection[3] = {0, 0, 0};

  xToothInfo* GetTooth() const { return tooth; }
  xMeshLabel* GetCavityLabel() const { return cavityLabel.get(); }
  vtkPolyData* GetUndercutBottomMesh() const { return UndercutBottomMesh; }
  vtkPolyData* GetUndercutOffsetMesh() const { return UndercutOffsetMesh; }
  vtkTransform* GetUndercutTransform() const { return UndercutTransform; }
  vtkPolyData* GetSegmentedCrown() const { return SegmentedCrown; }
  vtkIntArray* GetSegmentedCrownScalars() const { return SegmentedCrownScalars; }
  xMarginLineBorder* GetMarginLineBorder() const { return MarginLineBorder.get(); }
  vtkPolyData* GetBottomCoreMesh() const { return BottomCoreMesh; }
  vtkPolyData* GetBorderBandMesh() const { return BorderBandMesh; }

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

  // The labels of SegmentedCrownScalars.
  static constexpr int kNaturalCrownLabel = 2;
  static constexpr int kCavityLabel = 4;

 private:
  // The record's element read key by key (the base's keys first).
  bool ReadKey(const QDomElement& element, xLoadProject* project);
  xToothInfo* tooth = nullptr;
  std::shared_ptr<xMeshLabel> cavityLabel;
  vtkSmartPointer<vtkPolyData> UndercutBottomMesh;
  vtkSmartPointer<vtkPolyData> UndercutOffsetMesh;
  vtkSmartPointer<vtkTransform> UndercutTransform;
  vtkSmartPointer<vtkPolyData> BottomInnerMesh;
  vtkSmartPointer<vtkPolyData> BottomOuterMesh;
  vtkSmartPointer<vtkPolyData> MarginBandMesh;
  vtkSmartPointer<vtkPolyData> BottomCoreMesh;
  vtkSmartPointer<vtkPolyData> BorderBandMesh;
  vtkSmartPointer<vtkPolyData> SegmentedCrown;
  vtkSmartPointer<vtkIntArray> SegmentedCrownScalars;
  std::unique_ptr<xMarginLineBorder> MarginLineBorder;
  Milling milling = Milling::NotAsked;
  int millingPositions = 0;
};
