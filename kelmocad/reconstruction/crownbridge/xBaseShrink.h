#pragma once
// xBaseShrink: what every shrink kind shares.  A shrink moves a designed surface inward by a
// depth that is 0 at the margin and within RampStart of it, rises over RampWidth to ShrinkValue
// (shaped by the curve S), stays 0 on painted no-shrink areas and goes towards CustomShrinkValue
// on painted custom areas.  The depth is laid into a signed distance map of the surface by a
// per-voxel modifier, so that the map's level 0 is the shrunk surface.
//
// The painted areas ("ShrinkAreas") hold one byte per source point: 0 unpainted, 1 no shrink,
// 2 custom shrink.  Record keys (into the concrete kind's element): "StitchingOffset",
// "ShrinkValue", "CustomShrinkValue", "TubeThickness" (float), "ShrinkedId" (int32), and
// "ShrinkAreas" (the offset of a raw record of the data file, attribute "NumberOfTuples") when
// the areas exist.  A "ShrinkAreas" record that is not of its tuple count or runs past the data
// file fails the read.
//
// @warning The map's modifier sits in the distance-map service's slot of the calling thread:
// ComputeShrinkDistanceMap installs it and empties the slot before it returns.

#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <vtkSmartPointer.h>

#include <cstdint>
#include <vector>

class vtkImageData;
class vtkPolyData;
class vtkTransform;
class vtkUnsignedCharArray;
class xLoadProject;
class xMeshLabel;
class xPillar;
class xSaveProject;

class xBaseShrink {
 public:
  virtual ~xBaseShrink() = default;
  // The mesh the shrink areas belong to (one mark per point) and the object kind it is shown as;
  // null without one.
  virtual vtkPolyData* GetSourceMesh() const { return nullptr; }
  virtual int GetSourceObjectType() const { return 0; }

  // The tuning of the ramps and the map.
  static constexpr float kRampWidth = 1.0f;
  static constexpr float kRampStart = 0.25f;
  static constexpr float kCustomCurve = 0.0f;
  static constexpr float kNoShrinkCurve = -1.0f;
  static constexpr float kMarginCurve = -0.3f;
  static constexpr float kWeightNormaliser = 0.3f;
  static constexpr float kMapReachPad = 0.5f;
  static constexpr int kMapResolution = 150;
  static constexpr double kMapVoxelSize = 0.08;
  static constexpr float kMinThicknessRim = 0.2f;
  static constexpr float kDecimationRatio = 0.3f;

  // S(x, k) = (x - x k) / (k - 2 |x| k + 1) on [-1, 1]: -1, 0 and 1 stay; k = 0 is the identity,
  // k < 0 rises faster near 0; at k = -1 (a step) x = 0 answers 0.
  static float Curve(float x, float k);

  // The per-point ramps of one map (index i < N: the source's own points; the extension band
  // from N on is 0 on all three).
  struct Ramps {
    std::vector<float> margin;    // R0: 0 up to RampStart from the margin, 1 from RampStart + RampWidth
    std::vector<float> noShrink;  // R1: 0 on a no-shrink area, 1 from RampWidth / 2 away; empty without one
    std::vector<float> custom;    // R2: 1 on a custom area, 0 from 2 RampWidth away; empty without one
  };
  // The ramps over the work mesh from the margin loops' nearest points, smoothed with passes
  // passes.  Points the margin front does not reach take the front's limit before smoothing,
  // so that the smoothing does not pull far points back towards the margin.  False, ramps empty,
  // without points, triangles or seeds.
  static bool ComputeRamps(vtkPolyData* work, vtkPolyData* marginLoops, const std::uint8_t* areas, vtkIdType areaCount,
                           vtkIdType ownPoints, int passes, Ramps& out);

  // The value the map stores for a voxel at signed distance e whose nearest surface point has the
  // ramp values (g, g1, g2), a negative g1 / g2 meaning that ramp is absent.
  static double ModifyDistance(double e, float g, float g1, float g2, float shrink, float customShrink);

  // The signed distance map of the work mesh (aligned to the direction) with the shrink depth
  // laid in; transform maps the map's frame back to the work mesh's.  False with a message for
  // the user (no margin to grade the depth from) and the outputs untouched; false without a
  // message, image empty, when the user cancelled the map's progress.
  bool ComputeShrinkDistanceMap(vtkPolyData* work, vtkPolyData* marginLoops, const std::uint8_t* areas,
                                vtkIdType areaCount, vtkIdType ownPoints, const double direction[3], bool fixedSpacing,
                                int passes, vtkTransform* transform, vtkImageData* image, QString& message);

  // A closed surface without margin (a pontic) moved inward by ShrinkValue everywhere: the level
  // -ShrinkValue of its signed distance map, back in the surface's frame.  False, out untouched,
  // for a surface without triangles.  withProgress shows the map's progress dialog (GUI thread only).
  bool ShrinkClosedSurface(vtkPolyData* surface, const double direction[3], vtkPolyData* out,
                           bool withProgress = false) const;

  // Unites the body of a minimal-thickness object (its world mesh, the longest rim extruded by
  // MinThicknessRim against its undercut direction) into a map of ComputeShrinkDistanceMap: the
  // voxel-wise minimum of both.  Nothing changes for a map of another size or an object without
  // triangles.
  void AddMinimalThickness(const xMeshLabel& object, vtkImageData* image, vtkTransform* transform) const;
  // Unites the region behind a crown's bottom surface (bottom faces away from the crown, as it
  // closes it; its longest rim extruded by MinThicknessRim against direction), grown by
  // BottomClearance of the map's spacing, into such a map.  Where the crown is thinner over its
  // bottom than the shrink depth, the shrunk surface would pass through the bottom and the shrunk
  // crown closed on it would cross itself: it is held that far over the bottom instead.  Nothing
  // changes for a map of another size or a bottom without triangles.
  void AddBottomClearance(vtkPolyData* bottom, const float direction[3], vtkImageData* image,
                          vtkTransform* transform) const;
  // The clearance over the bottom for a map of this spacing: the voxel's diagonal (sqrt 3 voxels
  // on a cubic map), never less than kBottomClearance.  The level surface is interpolated within
  // the voxels, so a smaller one lets it touch the bottom on a coarse map.
  static double BottomClearance(const double spacing[3]);
  static constexpr double kBottomClearance = 0.05;

  // The screw-access tube: the pillar grown by TubeThickness (it stays grown), intersected with
  // the closed source (its part inside the source's volume, every piece of it; the crossing
  // curves into curve) and united with result.  Only the part of the source the grown pillar
  // can reach has to be sound.  True with tube and curve empty and result unchanged when the
  // grown pillar does not reach into the source.  False with a message that calls the operands
  // by what they are (the crown, the screw channel), result unchanged and no tube added, when
  // a boolean fails.
  bool AddScrewAccessTube(vtkPolyData* source, xPillar& pillar, vtkPolyData* result, vtkPolyData* tube,
                          vtkPolyData* curve, QString& message) const;

  vtkUnsignedCharArray* CreateShrinkAreas(vtkIdType count);
  vtkUnsignedCharArray* GetShrinkAreas() const { return shrinkAreas; }

  void WriteShrinkKeys(QDomDocument& doc, QDomElement& element, xSaveProject* project) const;
  // True when the element is one of the keys; ok false for a damaged one.
  bool ReadShrinkKey(const QDomElement& element, xLoadProject* project, bool& ok);

  float ShrinkValue = 0.4f;
  float CustomShrinkValue = 0.8f;
  float TubeThickness = 0.2f;
  float StitchingOffset = 0.05f;
  std::int32_t ShrinkedId = -1;

 private:
  vtkSmartPointer<vtkUnsignedCharArray> shrinkAreas;
};
