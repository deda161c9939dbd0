#pragma once
// xVolumeLabel: the scene object whose shape is a scalar volume (segmented bone and teeth, the
// guide and undercut volumes).  `Volume` holds one double per voxel, positive inside the
// material and negative outside; its zero level, extracted by vtkFlyingEdges3D straight into the
// label's own mesh, is the surface the views show.  `VolumeMask` is a second field of the same
// structure that limits the volume (ApplyVolumeMask).
//
// The surface can show painted offset regions ("OffsetRegions", 0 the label's colour, 1 yellow,
// 2 red) or its distance to a mesh label ("Thickness", red through yellow and green to blue over
// MaxRange).  The thickness target is held weakly: once that label is gone thickness is off.
//
// The volume lies in local coordinates; the visual object's Transform (local to world) and
// TransformInv place it, and its mesh, actor and slice drawings are the label's.
// The voxel edits the volume tools call (brush, impression, pin channels, the GPU edit) are in
// xVolumeLabelEditing.cpp; after an edit the caller runs UpdatePipeline or the partial surface
// update, and keeps the undo through xVolumeLabelModifyUndo.
//
// @warning GUI thread only (the voxel passes run their own parallel loops and wait for them).

#include "xImpressionShape.h"
#include "xSerialize.h"
#include "xVisualObject.h"
#include "xZeroedAllocator.h"

#include <vtkSmartPointer.h>
#include <vtkType.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class vtkColorTransferFunction;
class vtkFlyingEdges3D;
class vtkImageData;
class vtkLinearTransform;
class vtkPolyData;
class x2DRepresentation;
class xMeshLabel;
class xViewProps;

class xVolumeLabel : public xVisualObject {
  Q_OBJECT

 public:
  // The work values: one per voxel, zero until an edit or a snapshot writes them.
  using WorkValues = std::vector<double, xZeroedAllocator<double>>;

  // The band factor (margins of 3 voxel spacings) and the brush step of the CAD defaults.
  static constexpr double kBandFactor = 3.0;
  static constexpr double kBrushStep = 0.018;

  xVolumeLabel(QString name, int kind, int id);
  // A copy of the other label under the new id: the visual object's looks, flags, undercut and
  // placement, the volume, mask, thickness settings and flags; no impression shapes, CapValue -1.
  xVolumeLabel(const xVolumeLabel& other, int newId);
  // For a label about to be read from a project: the flags and MaxRange keep the main
  // constructor's values until the project's keys replace them.
  xVolumeLabel();
  ~xVolumeLabel() override;
  xVolumeLabel(const xVolumeLabel&) = delete;
  xVolumeLabel& operator=(const xVolumeLabel&) = delete;

  // --- volume and mask ---------------------------------------------------------------------
  vtkImageData* GetVolume() const;
  vtkImageData* GetVolumeMask() const;
  // The volume's values (x fastest, then y, then z), null for an empty volume.
  double* GetVolumeValues() const;
  double* GetMaskValues() const;
  vtkIdType GetVoxelCount() const;
  // Volume (all 0) and mask (all 0) of the given structure; dimensions that are not positive, a
  // spacing that is not positive or a count that does not fit are refused (false, unchanged).
  bool SetGrid(const int dimensions[3], const double spacing[3], const double origin[3]);
  // Volume := a copy of the image as doubles (any scalar type, first component); the mask keeps
  // its values only while its structure still matches, else it is emptied.  False for an image
  // without scalars.
  bool SetVolumeFrom(vtkImageData* image);
  void GetDimensions(int out[3]) const;
  void GetSpacing(double out[3]) const;
  void GetOrigin(double out[3]) const;
  double GetMaxSpacing() const;
  double GetMinSpacing() const;

  // VolumeMask := Volume - x per voxel; the work values sized.
  void ResetVolumeMask(double x);
  // With EnableVolumeMask, s = -1 under FlipIntesities (else +1) and R = 2 x the largest
  // spacing: where s x mask < R the value becomes s x min(s x mask, s x value).
  void ApplyVolumeMask();
  void ResizeWorkVector();
  void SnapshotVolume();
  WorkValues& GetWorkVector() { return work; }

  double GetCapValue() const { return capValue; }
  void SetCapValue(double value) { capValue = value; }
  bool GetEnableVolumeMask() const { return enableVolumeMask != 0; }
  void SetEnableVolumeMask(bool on) { enableVolumeMask = on ? 1 : 0; }
  // The flag turns only how the mask works (it adds to the volume rather than limiting it); the
  // material lies above 0 with it as without it.
  bool GetFlipIntensities() const { return flipIntensities != 0; }
  void SetFlipIntensities(bool on) { flipIntensities = on ? 1 : 0; }
  bool IsObtainedByThreshold() const { return obtainedByThreshold != 0; }
  void SetObtainedByThreshold(bool on) { obtainedByThreshold = on ? 1 : 0; }

  // The shapes pressed into the volume, each saved as an "ImpressionShape" child element.
  std::vector<std::shared_ptr<xImpressionShape>>& ImpressionShapes() { return impressionShapes; }

  // --- surface -------------------------------------------------------------------------------
  // Extracts the surface again and brings every slice drawing fully up to date.
  void UpdatePipeline();
  void RefreshView(const xViewWidget* view);
  // The surface with its points mapped by Transform.
  void GetWorldMesh(vtkPolyData* out) const;

  // --- queries (world positions) -------------------------------------------------------------
  // False for an invisible label, an empty volume or a point outside it; else the value of the
  // voxel holding the point.
  bool SampleAt(const double world[3], double& value) const;
  // The negated Sobel gradient at the voxel nearest to the point (normalised when not zero; a
  // border voxel uses the neighbourhood one step inside); its length is returned.  A point
  // outside the volume writes nothing and answers -1.
  double GetNormalAt(const double point[3], double normal[3], bool inWorld) const;
  float GetNormalAtF(const float point[3], float normal[3], bool inWorld) const;
  // The zero-level contour of the slice through the point with the normal, in world
  // coordinates, reduced to the polyline passing nearest to the point.
  void ExtractSection(vtkPolyData* out, const double worldPoint[3], const double worldNormal[3]) const;

  // --- offset regions and thickness ----------------------------------------------------------
  void ShowOffsetRegions();
  void HideOffsetRegions();
  // Codes 0, 1 and 2 paint the surface points within radius of the world point; other codes and
  // a surface without "OffsetRegions" change nothing.
  void PaintOffsetRegion(const double world[3], double radius, int code);
  void EraseOffsetRegion(const double world[3], double radius) { PaintOffsetRegion(world, radius, 0); }
  void PaintOffsetRegion1(const double world[3], double radius) { PaintOffsetRegion(world, radius, 1); }
  void PaintOffsetRegion2(const double world[3], double radius) { PaintOffsetRegion(world, radius, 2); }
  // The target is held weakly; a target that is not a mesh label shows no thickness.
  void SetThicknessTarget(const std::shared_ptr<xVisualObject>& target, bool shown, double maxRange);
  // Recomputes "Thickness" (the distance of every surface point to the target's surface); once
  // the target is gone thickness is switched off.
  void UpdateThickness();
  bool IsThicknessShown() const { return thicknessShown; }
  double GetMaxRange() const { return maxRange; }
  std::shared_ptr<xVisualObject> GetThicknessTarget() const { return thicknessTarget.lock(); }
  // (min, max) of "Thickness", none when the surface has no such array.
  std::optional<std::pair<double, double>> GetThicknessRange() const;
  vtkColorTransferFunction* GetLookupTable() const;

  // --- editing (xVolumeLabelEditing.cpp) ------------------------------------------------------
  // The voxel box (x min, x max, y min, y max, z min, z max) within radius of the world point,
  // clamped to the volume; false for a point outside it.
  bool GetBrushVoxelBox(const double world[3], double radius, int box[6]) const;
  void ComputeBrushBox(const double world[3], double radius, int iterations) { Brush(world, radius, iterations, 4); }
  // Modes 0 smooth, 1 grow, 2 shrink, 3 grow twice as often, 4 only the box, 5 add a sphere,
  // 6 carve a sphere.  Modes 0-3 run the smallest whole number of passes not below the strength
  // (not below twice it for mode 3); the sphere modes ignore it.  The sphere is centred on the
  // world point itself.  Answers the smoothing passes done (0 for the sphere modes and for a
  // point outside the volume).
  int Brush(const double world[3], double radius, double strength, int mode);
  int SmoothBrush(const double world[3], double radius, double strength) { return Brush(world, radius, strength, 0); }
  const std::array<int, 6>& GetBrushBox() const { return brushBox; }
  const std::array<double, 6>& GetBrushBounds() const { return brushBounds; }
  // The zero level over the voxel box only, into out; the label's own surface is not changed.
  void UpdateSurfaceInBox(vtkPolyData* out, const int box[6]);
  void UpdateSurfaceInBrushBox(vtkPolyData* out) { UpdateSurfaceInBox(out, brushBox.data()); }
  // Every surface triangle with a corner strictly inside the bounds becomes (0, 0, 0).
  void CollapseTrianglesInsideBounds(const double bounds[6]);
  // Carves the cylinder of the tool (radius, height; elliptic: half as wide across its x axis).
  void Impress(vtkLinearTransform* tool, double radius, double height, bool elliptic, bool smooth);
  // Carves a pin channel (carve) or adds a pin support along the world direction.
  void ApplyPinShape(const double worldPoint[3], const double worldDirection[3], double diameter, double length,
                     bool conical, bool carve, int mode);
  // Every voxel marked 1 marks the (2n + 1)^3 box around it with 2 (marks written by the pass do
  // not spread in it).
  void DilateMarks(std::vector<std::uint8_t>& marks, int radius) const;
  // Every marked voxel := the mean of source over the (2n + 1)^3 box around it, clipped.
  void SmoothMarked(const std::vector<std::uint8_t>& marks, const WorkValues& source, int radius);
  // The GPU edit: the milling simulation (SimulateMilling) of a tool of the diameter and corner
  // fraction (flat or ball) along the strong crest lines of mesh (world coordinates; its normals
  // are recomputed) at least margin from its border and along the path (may be null, its points
  // offset by normalOffset along their normals) merged into the material with CapValue as fill;
  // then the voxels it changed are smoothed (SmoothMilledVolume with the passes and mask growths).
  // Runs on the processor when there is no device.  False, volume unchanged, for an empty volume
  // or a mesh without triangles; the caller updates the surface.
  bool ApplyGpuEdit(float diameter, float cornerFraction, float normalOffset, bool flatTool, vtkPolyData* mesh,
                    float margin, vtkPolyData* path, int smoothPasses, int growthPasses);
  // The milling step (xVolumeLabelMilling.cpp): the GPU edit without offset, with margin 0.5 and
  // as many mask growths as smoothing passes.
  bool ApplyMilling(float diameter, float cornerFraction, bool flatTool, vtkPolyData* mesh, vtkPolyData* path,
                    int smoothPasses);

  // --- scene ---------------------------------------------------------------------------------
  void OnViewEvent(xViewWidget* view, int code) override;
  bool HoldsProp(const vtkProp* prop) const override;
  void LeaveViews() override;
  x2DRepresentation* Get2DRepresentation(const xViewWidget* view) const;
  // The visual object's actor update (the scalar colouring of offset regions or thickness kept)
  // and the slice drawings brought up to colour, opacity and visibility.
  void UpdateActor() override;

  // The element "VolumeLabel": every key of the visual object (its WriteData), then "FlipIntesities", "EnableVolumeMask", "ObtainedByThreshold", "MaxRange",
  // "Volume" and "VolumeMask" (image records; a mask equal to the volume names the volume's
  // record), "CapValue" and one "ImpressionShape" per shape.
  // Labels saved before the visual object's keys (with "Kind", a Base64 "Name" and no
  // "TransformInv") read as well: TransformInv then follows Transform.  An image record that
  // cannot be read fails the label.
  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;
  // The surface extracted, the work values sized and the normals computed.
  void AfterRead(xLoadProject* project) override;

 protected:
  QString ProjectElementName() const override { return QStringLiteral("VolumeLabel"); }

 private:
  void CreatePipeline();
  // Local point -> voxel index (round half away); false outside.
  bool LocalToVoxel(const double local[3], int index[3]) const;
  void SetScalarColouring(bool on);
  void MarkVolumeModified();
  void UpdateRepresentations(int mode);

  vtkSmartPointer<vtkImageData> volume;
  vtkSmartPointer<vtkImageData> volumeMask;
  vtkSmartPointer<vtkColorTransferFunction> lookupTable;
  vtkSmartPointer<vtkFlyingEdges3D> surfaceFilter;
  WorkValues work;
  double capValue = -1.0;
  std::vector<std::shared_ptr<xImpressionShape>> impressionShapes;
  std::array<int, 6> brushBox{{0, 0, 0, 0, 0, 0}};
  std::array<double, 6> brushBounds{{0, 0, 0, 0, 0, 0}};
  bool thicknessShown = false;
  double maxRange = 0.0;
  std::weak_ptr<xVisualObject> thicknessTarget;
  std::uint8_t flipIntensities = 0;
  std::uint8_t enableVolumeMask = 1;
  std::uint8_t obtainedByThreshold = 0;

  std::unique_ptr<xViewProps> viewProps;
};
