#pragma once
// TRawData: the planner's CBCT volume.
//
// One block of signed 16-bit voxels (x fastest, then y, then z: voxel (i, j, k) at
// i + j * dimX + k * dimX * dimY) with its dimensions, spacing in millimetres, patient offset,
// per-slice positions, scalar range, window and the descriptive texts of the data set.  Every
// view, tool and planning object reads the volume and converts coordinates through it.
//
// Three coordinate systems:
//  - voxel indices (i, j, k);
//  - model coordinates, the planner's working units: model = index * spacing / minSpacing per
//    axis, minSpacing being the smallest spacing; model space is isotropic, one unit is
//    minSpacing millimetres;
//  - world (patient) millimetres: world = model * minSpacing + offset.
//
// The voxels are never copied into VTK: GetImageData() wraps the buffer (model coordinates:
// origin 0, spacing = spacing / minSpacing).  The host's buffer is never freed here; when the
// volume moves to memory of its own (re-ordered slices, a larger resampled volume) the state
// becomes 2 and ReleaseHostBuffer() lets the host free it.
//
// Construction with a buffer finds the slice axis, puts the slices in order and fills gaps
// (skipped for a saved project, PlannerLoadMode 4), builds the image, takes the scalar range,
// reorients to the patient axes (also skipped for a project) and sets the default window from
// the settings "Override_DefaultWL", "DefaultWW", "DefaultWL".  A null buffer makes an empty
// shell whose owner fills it (AllocateOwnBuffer, SetScalarRange, BuildImageData).
//
// Voxel edits (sculpting through a one-byte-per-voxel mask, the median and sharpen filters,
// trimming to a box) change the voxels in place; see the editing section below.
//
// Undo snapshots are whole copies of the voxels in files of a private temporary folder of this
// volume (owner-only), one per ring slot, plus the copy from before the first edit.
//
// @warning Conversions do not check their arguments; the spacings must be positive.

#include "TUndoObject.h"

#include <QFile>
#include <QString>
#include <vtkSmartPointer.h>

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

class CXml;
class QTemporaryDir;
class TSculptSurface;
class vtkImageData;
class vtkImageReslice;

class TRawData : public TUndoObject {
  Q_OBJECT

 public:
  // The eleven descriptive texts, in their stored order.
  enum TextIndex {
    kPatientText = 0,
    kSeriesText = 1,
    kFirstDicomLineText = 2,  // seven texts the main window cuts out of the DICOM text: 2..8
    kFurtherText = 9,
    kDicomText = 10,
    kTextCount = 11
  };

  // The scalar range until a buffer has been analysed.
  static constexpr int kUnknownScalarLow = -32000;
  static constexpr int kUnknownScalarHigh = 32000;

  // Buffer states.
  static constexpr int kHostBuffer = 1;         // the voxels live in the host's buffer
  static constexpr int kOwnBufferHostHeld = 2;  // own voxels; the host buffer not yet released
  static constexpr int kOwnBuffer = 3;          // own voxels; the host buffer released

  // buffer: the host's voxels (not owned) or null for an empty shell; dims, spacing: 3 values;
  // orientation: the host's 9 direction values (row, column, third direction), normalised and
  // possibly changed in place, not owned, may be null (identity); slicePositions: 3 * dimZ
  // values by component (ignored without a buffer).
  TRawData(short* buffer, const int dims[3], const double spacing[3], double* orientation,
           const double* slicePositions, int windowLevel, int windowWidth);
  ~TRawData() override;

  // ---- geometry and coordinates -----------------------------------------------------------
  double GetMinSpacing() const;
  double ModelToMm(double length) const { return length * GetMinSpacing(); }
  double MmToModel(double length) const { return length / GetMinSpacing(); }
  // Each takes and returns three values; in and out may be the same array.
  void VoxelToModel(const double voxel[3], double model[3]) const;
  void ModelToVoxel(const double model[3], double voxel[3]) const;  // fractions kept
  void ModelToWorld(const double model[3], double world[3]) const;
  void WorldToModel(const double world[3], double model[3]) const;
  void GetModelExtent(double extent[3]) const;  // dim * spacing / minSpacing
  // Length in model units of one step along the (voxel) direction.
  double DirectionStepLength(const double direction[3]) const;
  void ClampModelPoint(double point[3]) const;     // [0, (dim - 1) * spacing / minSpacing]
  void ClampToModelExtent(double point[3]) const;  // [0, dim * spacing / minSpacing - 1]
  void ClampToVoxelIndex(double point[3]) const;   // [0, dim - 1]
  bool IsInsideVolume(const double model[3]) const;

  // ---- voxels and image -------------------------------------------------------------------
  short* GetVoxelBuffer() const { return buffer; }
  // No bounds check: callers pass valid indices.
  short GetVoxel(int i, int j, int k) const {
    return buffer[i + static_cast<long>(j) * dims[0] + static_cast<long>(k) * sliceSize];
  }
  short GetVoxelAtModel(const double model[3]) const;
  const int* GetDims() const { return dims; }
  const double* GetSpacing() const { return spacing; }
  const double* GetOffset() const { return offset; }
  // For a volume loaded from a project, whose offset comes from the project's header.
  void SetOffset(const double value[3]);
  int GetVoxelCount() const { return voxelCount; }
  int GetSliceSize() const { return sliceSize; }
  int GetBufferState() const { return bufferState; }

  // The image wrapping the voxels (null before the first build).
  vtkImageData* GetImageData() const;
  // Rebuilds the image over the current buffer and dims.  keep 1 reuses the image object and
  // marks it modified; spacing (3 values, model units) sets a custom image spacing that later
  // rebuilds without a spacing keep.  Hands the image to the 3D engine's volume input.
  void BuildImageData(int keep, const double* imageSpacing);

  // For an empty shell: allocates voxelCount voxels of the volume's own (uninitialised) and
  // makes them the buffer; null when the memory is not there.
  short* AllocateOwnBuffer();

  // ---- scalar range, window, settings values ----------------------------------------------
  int GetScalarLow() const { return scalarLow; }
  int GetScalarHigh() const { return scalarHigh; }
  void SetScalarRange(int low, int high);
  // The full-range window: width = high - low, level = (low + high) / 2.
  void GetWindowLevel(int& width, int& level) const;
  int GetWindowWidth() const { return windowWidth; }
  int GetWindowLevelValue() const { return windowLevel; }
  void SetWindow(int width, int level);
  int GetDefaultWindowWidth() const { return defaultWindowWidth; }
  int GetDefaultWindowLevel() const { return defaultWindowLevel; }
  int GetBoneHU() const { return boneHU; }

  // ---- state and texts --------------------------------------------------------------------
  void SetModified(int value) { modified = value; }
  int IsModified() const { return modified; }
  // Whether the copy of the voxels from before the first edit is on disk (undo snapshots).
  bool IsFirstCopySaved() const { return firstCopySaved; }
  unsigned GetDataSetKind() const { return dataSetKind; }
  void SetDataSetKind(unsigned kind) { dataSetKind = kind; }
  const QString& GetText(TextIndex index) const;
  void SetText(TextIndex index, const QString& text);

  // ---- slice order and orientation --------------------------------------------------------
  int GetSliceAxis() const { return sliceAxis; }
  // The volume's own copy of the slice positions (sorted when they were out of order), by
  // component: 3 * GetSlicePositionCount() values.
  const double* GetSlicePositions() const;
  int GetSlicePositionCount() const { return slicePositionCount; }
  // The orientation array in use (the host's, normalised).
  const double* GetOrientation() const { return orientation; }

  // The most frequent step between neighbouring slice positions along the axis.
  double MostFrequentStep(int axis) const;
  // Sorts the position copy, fixes an upside-down stack, fills gaps, sets offset and the z
  // spacing.  filePositions: the host's positions in file order.  1 when nothing was
  // re-arranged, 0 after a re-arrangement, -1 when the voxels could not be put in order.
  int OrderSlices(const double* filePositions);
  // Expected slice count from the sorted positions; writes the slice step to *step.
  int CountExpectedSlices(double* step) const;
  // Resamples an oblique or mirrored acquisition onto the patient axes.
  void ReorientToPatientAxes();

  // In place; spacing, offset and positions stay.
  void MirrorRows();     // row j <-> row dimY - 1 - j in every slice
  void MirrorColumns();  // voxel i <-> voxel dimX - 1 - i in every row
  void MirrorSlices();   // slice k <-> slice dimZ - 1 - k
  // 90-degree rotations; direction 0 and 1 undo each other.  Each swaps two dims and spacings,
  // sets modified and drops the latest snapshot file.
  void RotateAboutZ(int direction);
  void RotateAboutY(int direction);
  void RotateAboutX(int direction);

  // ---- persistence and undo ---------------------------------------------------------------
  // Writes the volume header keys DIM_i/MM_i, WW, WL, PATIENT_DATA, SERIES_DATA, DICOM_DATA,
  // OFFSET_i at the top level of the store.
  void WriteProjectHeader(CXml& store) const;
  // Writes the voxels raw (little-endian, no header) to the project's voxel file.
  bool WriteVoxelFile(const QString& path) const;

  // Stores the voxels in the snapshot file of the next ring slot and returns the slot, or -1
  // ("Can not save undo file!").
  int SaveUndoState(int objectCreated) override;
  // Reads the snapshot of the slot back: 1 on success, 0 when it could not be read or does not
  // exist (the voxels are unchanged then).
  int RestoreUndoState(int undoIndex) override;
  // Puts back the voxels from before the first snapshot.
  void LoadOriginalData();
  // Deletes the most recently written or read snapshot file.
  void DropLastSnapshotFile();
  // The private folder that holds the snapshot files (empty before the first snapshot).
  QString UndoFolder() const;

  // ---- host buffer ------------------------------------------------------------------------
  // The host's release callback (called with 0), reached through the planner-module table.
  void SetHostBufferRelease(std::function<void(int)> release);
  // When the volume no longer uses the host's buffer (state 2), calls the release callback and
  // moves to state 3.
  void ReleaseHostBuffer();

  // ---- voxel editing (TRawDataEditing.cpp) ------------------------------------------------
  // Sculpting removes voxels by giving them a value (the cut gives scalarLow) through the sculpt
  // mask, one byte per voxel in buffer order (1 = marked): PrepareSculptMask, then the rays of
  // the cut are marked (MarkSculptRay, or PrepareSculptRay and MarkSculptRays), then
  // ApplySculptMask writes and frees the mask.  The mask exists only between the two.

  // Allocates (when there is none) and clears the mask: 1, or 0 after "Not enough memory for
  // sculpting!" (titled "Warning").
  [[nodiscard]] int PrepareSculptMask();
  bool HasSculptMask() const { return sculptMask != nullptr; }
  // The mask byte of voxel (i, j, k), 0 without a mask.  No bounds check.
  unsigned char GetSculptMaskByte(int i, int j, int k) const;
  // Frees the mask without writing any voxel (a cut that failed half-way).
  void DropSculptMask();

  // One sculpting ray ready to be marked: the line through a voxel point along a direction
  // whose largest component lies on the dominant axis a.  At step g of that axis the two other
  // voxel coordinates (the lower-numbered first) are g * slope + intercept, with
  // slope = direction[other] / direction[a]; steps first <= g < last are walked.
  struct SculptRay {
    double intercept[2] = {0, 0};
    int first = 0;
    int last = 0;
  };
  // Prepares the ray through the voxel point: the whole dominant axis, or with a sculpt object
  // the part of the ray beyond the surface as seen from the camera; the range is narrowed to the
  // steps near the volume (which marks nothing more or less).  False (nothing to walk) when
  // component <= 1e-6, a value is not finite or the ray misses the volume.  Thread-safe (reads
  // only; the surface is searched with the structure of threadIndex).
  bool PrepareSculptRay(const double point[3], const double direction[3], int axis,
                        double component, int threadIndex, SculptRay& ray) const;
  // Marks the steps g of each ray with firstStep <= g < lastStep (within the ray's own range).
  // A visited voxel (u, v) (u, v the other two coordinates, truncated; a step that leaves the
  // volume is skipped) is marked with neighbours on the positive side, by thickness t:
  //   1: (u, v), (u + 1, v), (u, v + 1);   2: the block u .. u + 2, v .. v + 2;
  //   any other value: u from u to below min(dim_u - 1, u + t + 1), v likewise;
  // never beyond the volume.  Marks only set bytes to 1 (relaxed atomic byte stores), so any
  // number of threads may mark at the same time; calls with disjoint step ranges even touch
  // disjoint bytes.  Nothing without a mask.
  void MarkSculptRays(const SculptRay* rays, std::size_t count, double thickness,
                      const double direction[3], int axis, int firstStep, int lastStep);
  // The cut without a mask: as MarkSculptRays, but every visited voxel (and its neighbours by
  // the thickness) gets `value` straight away.  The voxels visited are exactly those the mask
  // would mark; calls with disjoint step ranges touch disjoint voxels.  Nothing without voxels.
  // EndSculptCut marks the volume modified and its image changed, as ApplySculptMask does.
  void CutSculptRays(const SculptRay* rays, std::size_t count, double thickness,
                     const double direction[3], int axis, int firstStep, int lastStep,
                     short value);
  void EndSculptCut();
  // PrepareSculptRay and MarkSculptRays for one ray over its whole range.  point, direction:
  // voxel units; axis, component: the direction's dominant axis and the absolute value of its
  // component there.  Thread-safe as MarkSculptRays.
  void MarkSculptRay(const double point[3], double thickness, const double direction[3], int axis,
                     double component, int threadIndex);
  // Writes value into every marked voxel (inverted: every unmarked one), frees the mask and sets
  // modified.  Nothing without a mask.
  void ApplySculptMask(bool invert, short value);

  // The surface that limits the sculpting rays (not owned); null: whole rays.
  void SetSculptObject(TSculptSurface* surface) { sculptObject = surface; }
  TSculptSurface* GetSculptObject() const { return sculptObject; }

  // Gives every voxel whose model coordinates lie outside the box scalarLow; box: x from, to,
  // y from, to, z from, to in model coordinates (closed ranges).  False, with the sculpting
  // memory warning, when the mask cannot be allocated; nothing changes then.
  bool CutOutsideBox(const double box[6]);

  // Replaces the voxels by their median over n x n x n neighbours (VTK's vtkImageMedian3D; at
  // the border over the neighbours that exist).  False, with "Not enough memory for filtering."
  // through CatchException, when the filter fails; the voxels stay then.  n < 1 changes nothing.
  bool MedianFilter(int n);
  // v = trunc(v + amount * (v - median 3 x 3 x 3 of v)), limited to the 16-bit range.  Same
  // failure handling; a non-finite amount changes nothing.
  bool SharpenFilter(double amount);

  // Crops the volume to the box lower (included) .. upper (excluded), voxel indices; the voxels
  // on the box's six faces become scalarLow.  The implants are shifted by -(lower * spacing /
  // minSpacing) through the implant-shift handler, the offset moves by lower * spacing, the
  // first copy no longer counts as saved.  1 after cropping; 0 when the box is not a non-empty
  // box inside the volume (nothing changes) or, after "Not enough memory for saving project
  // file! Disable Trim Mode and try again!" (titled "Error"), when the memory is not there:
  // then too nothing changes, implants and offset included.
  [[nodiscard]] int TrimToBox(const int lower[3], const int upper[3]);

  // Called by TrimToBox with the model-coordinate shift the implants need to keep their place
  // in the anatomy; the main window installs one that shifts the implants of its 3D collection.
  using ImplantShiftHandler = std::function<void(const double shift[3])>;
  void SetImplantShiftHandler(ImplantShiftHandler handler);

  // Asked with the byte count before every allocation of an edit (mask, cropped buffer, filter
  // result); false makes that allocation fail as if the memory were not there.  Without one
  // every allocation is tried.  For tests and memory budgets.
  using AllocationGuard = std::function<bool(std::size_t bytes)>;
  void SetAllocationGuard(AllocationGuard guard);

 signals:
  // The voxels changed outside an edit the main window drove (undo restore, original data):
  // refresh every volume view.
  void volumeViewsRefreshRequested();
  // Render the 3D view once at interactive and once at high quality.
  void renderRequested();

 private:
  void DetectSliceAxis();
  void ReadDefaultWindow(int hostWidth, int hostLevel);
  void UpdateCounts();
  void TakeOwnBuffer(std::unique_ptr<short[]> voxels);
  // The layout a snapshot was taken with; a restore brings it back with the voxels.
  struct SnapshotGeometry {
    int dims[3] = {0, 0, 0};
    double spacing[3] = {0, 0, 0};
  };
  SnapshotGeometry CurrentGeometry() const;
  bool ReadSnapshot(const QString& path, const SnapshotGeometry& geometry);
  QString SnapshotPath(const QString& name);
  void VoxelsChanged();
  void RotateByAxes(const int from[3], const bool flip[3]);
  // Editing helpers (TRawDataEditing.cpp).
  bool EditAllocationAllowed(std::size_t bytes) const;
  bool RunMedian(int n, const std::function<void(const short* median)>& apply);

  // The mask comes from calloc: fresh zero pages need no clearing pass.
  struct FreeMask {
    void operator()(unsigned char* mask) const noexcept { std::free(mask); }
  };
  std::unique_ptr<unsigned char[], FreeMask> sculptMask;
  int modified = 0;
  int customSpacingSet = 0;
  QString undoFileNames[kUndoRingSize];
  SnapshotGeometry undoGeometry[kUndoRingSize];
  SnapshotGeometry originalGeometry;
  int sliceAxis = 0;
  double* orientation = nullptr;
  double ownOrientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::vector<double> slicePositions;
  int slicePositionCount = 0;
  vtkSmartPointer<vtkImageReslice> reslice;
  std::unique_ptr<short[]> ownBuffer;
  TSculptSurface* sculptObject = nullptr;
  bool firstCopySaved = false;
  int bufferState = kHostBuffer;
  unsigned dataSetKind = 0;
  short* buffer = nullptr;
  vtkSmartPointer<vtkImageData> imageData;
  double spacing[3] = {1, 1, 1};
  int dims[3] = {0, 0, 0};
  double offset[3] = {0, 0, 0};
  int windowWidth = 0;
  int windowLevel = 0;
  int defaultWindowWidth = 0;
  int defaultWindowLevel = 0;
  QString texts[kTextCount];
  int voxelCount = 0;
  int sliceSize = 0;
  QFile snapshotFile;
  int scalarLow = kUnknownScalarLow;
  int scalarHigh = kUnknownScalarHigh;
  int boneHU = 1000;
  std::unique_ptr<QTemporaryDir> undoFolder;
  std::function<void(int)> hostRelease;
  ImplantShiftHandler implantShift;
  AllocationGuard allocationGuard;
};
