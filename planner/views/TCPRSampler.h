#pragma once
// TCPRSampler: the numerical engine of the panoramic (curved planar) reslice.
//
// Two natural cubic splines through the curve's points, parameterised by the point index: one
// for the positions and one for the "up" directions.  An arc-length table of the position spline
// places the image columns one column step apart along the curve; every column is sampled from
// its curve point along the (normalised) up direction, one step per row, the middle row on the
// curve.  A pixel is a trilinear sample of the volume, or an aggregate over a slab across the
// curved surface (maximum, minimum or an opacity-weighted mean, by filter mode).
//
// The slab runs along up x tangent (the tangent being a column's position minus the previous
// column's) in unit voxel steps, last = (int)(thickness / 2 / step length in mm) steps to each
// side; samples equal to the background are skipped.  MIP and MIN give the extreme value; RAY
// and TMP1-TMP4 the integer mean of value x opacity(value) x face weight over the samples of
// non-zero opacity, the face weight running linearly from the inner opacity at the first step
// to the outer opacity at the last (0.5 each for a one-sample slab).  A slab without any counted
// sample gives the background.  Other modes, and a thickness <= 0, take one sample per pixel.
//
// Units: every position inside the sampler is in millimetres in the volume's voxel frame
// (voxel index x spacing); the inputs of FitSplines and the outputs of GetPixelPosition and
// GetColumnPoint are voxel positions (fractional voxel indices).
//
// Image layout: rows x columns int16 values, row-major (row r, column c at r * columns + c).
// Row 0 lies at -(rows - 1) / 2 steps along the up direction (the up direction points from row 0
// towards the last row).
//
// Threads: Resample splits the columns over the threads of a vtkMultiThreader (its default number
// unless SetNumberOfThreads says otherwise), one contiguous block of columns per thread, and
// returns when all have finished.  The threads write disjoint columns and only read the splines,
// the table, the volume and the opacity table, so no locks are needed.  Everything else is
// meant for one thread (the GUI thread).
//
// Degenerate input never crashes: fewer than two curve points, a curve of zero length, no volume
// or a non-positive step give an empty image (Resample returns false, GetImage answers null with
// zero rows and columns).
//
// @warning The voxel buffer is not owned; it must outlive the sampler's use of it.
// @sa TFilterMode (the slab modes), TCurveSource

#include <vtkSmartPointer.h>

#include <vector>

class QString;
class vtkPiecewiseFunction;

class TCPRSampler {
 public:
  // The parameter step of the arc-length table is step / divisor; a divisor <= 0 means this.
  static constexpr int kDefaultDivisor = 2000;

  // background: the value of samples outside the volume (the volume's scalar minimum).  Thickness
  // -1 (no slab), mode 0 (MPR); the opacity weights are read from the settings
  // "CPR_inner_opacity" and "CPR_outer_opacity" (top level, default 1 each) and the opacity
  // function is filled for mode 0 (every value weighs 1).
  explicit TCPRSampler(int background = 0);
  ~TCPRSampler();
  TCPRSampler(const TCPRSampler&) = delete;
  TCPRSampler& operator=(const TCPRSampler&) = delete;

  // ---- volume ---------------------------------------------------------------------------------
  // The voxels (x fastest, then y, then z; not owned), the three dimensions and the spacing (mm).
  void SetVolume(const short* voxels, const int dims[3], const double spacing[3]);
  // The volume's scalar range, used by LoadTransferFunction (default: the int16 range).
  void SetScalarRange(int low, int high);
  void SetBackground(int value) { background = value; }
  int GetBackground() const { return background; }

  // ---- curve ----------------------------------------------------------------------------------
  // Fits both splines through n points and n directions (3 doubles each; points in voxel
  // positions, converted to mm here; directions taken as they are).  Returns false, leaving no
  // splines (so the next Resample gives an empty image), for n < 2, null arrays or non-finite
  // values.
  bool FitSplines(int n, const double* points, const double* directions);
  int GetPointCount() const { return pointCount; }
  // Natural cubic spline through n values per coordinate (3 per point, parameter = point index):
  // coefficients (a, b, c, d) for coordinate k and segment s at (k * (n - 1) + s) * 4, value
  // a + b u + c u^2 + d u^3 for u in [0, 1].  Empty for n < 2.
  static std::vector<double> SolveSpline(int n, const double* values);
  // Builds the arc-length table with parameter step h; returns the total length (mm), 0 without
  // splines.
  double BuildArcLengthTable(double h);
  int GetTableSize() const { return tableSize; }

  // Position and up direction (mm) on segment s at local parameter t (0 ... 1, may run past).
  void EvaluatePosition(int s, double t, double out[3]) const;
  void EvaluateDirection(int s, double t, double out[3]) const;

  // ---- slab -----------------------------------------------------------------------------------
  // The filter mode (TFilterMode value).  Only stores it: call LoadTransferFunction afterwards.
  void SetMode(int value) { mode = value; }
  int GetMode() const { return mode; }
  // Slab thickness in mm; <= 0 (by convention -1) means no slab.
  void SetThickness(double mm) { thickness = mm; }
  double GetThickness() const { return thickness; }
  // Face weights of the weighted modes: inner at the slab's first step (k = -last), outer at its
  // last.
  void SetOpacityWeights(double inner, double outer);
  double GetInnerOpacity() const { return innerOpacity; }
  double GetOuterOpacity() const { return outerOpacity; }
  // Refills the opacity function for the current mode: TMP1-TMP4 from the templates
  // "<data folder>3D_Templates/CPR/CPR_Template_<0..3>.3dv" (a missing or unreadable template is
  // reported through CatchException and leaves the function empty: every weighted sample then
  // weighs 0 and the pixel is the background); every other mode: 1 for every value.
  void LoadTransferFunction();
  // The template path of a TMP mode (7-10), empty for any other mode.
  static QString TemplatePath(int mode);
  vtkPiecewiseFunction* GetOpacity() const;

  // ---- resampling ------------------------------------------------------------------------------
  // Threads of the next Resample; 0 (the default) uses vtkMultiThreader's default number.
  void SetNumberOfThreads(int count) { threadCount = count; }
  // Resamples the panoramic image.  halfHeight: half the image height (mm); step: sampling step
  // in mm along rows and columns (negative: the smallest spacing); divisor: see kDefaultDivisor;
  // fraction: in (0, 1) scales the column count when scaleColumns is set, else 1.  Returns false
  // (empty image) when there is nothing to sample.  Blocks until every thread has finished.
  bool Resample(double halfHeight, double step, int divisor, double fraction, int scaleColumns);

  // ---- results ---------------------------------------------------------------------------------
  // The image (null when empty) with its size and the column spacings (mm): spacing = the column
  // step, spacing2 = column step / fraction when columns are scaled, else the column step.
  const short* GetImage(int& rows, int& columns, double& spacing, double& spacing2) const;
  const short* GetImage() const;
  int GetRowCount() const { return rowCount; }
  int GetColumnCount() const { return columnCount; }
  double GetColumnStep() const { return columnStep; }
  double GetStep() const { return step; }
  // Voxel position of pixel (row, column); false (out untouched) outside the image.
  bool GetPixelPosition(int row, int column, double out[3]) const;
  // Voxel position of the curve point of a column; false (out untouched) outside the image.
  bool GetColumnPoint(int column, double out[3]) const;
  // Spline segment and local parameter of a column (valid after Resample).
  int GetColumnSegment(int column) const;
  double GetColumnParameter(int column) const;

  // Trilinear sample at a voxel position, truncated towards zero; the background when the eight
  // voxels around are not all inside the volume (so x >= dimX - 1 is already background).
  int SampleVoxel(double x, double y, double z) const;

  // The work of one thread (id of count): its block of columns.  Public for the thread
  // trampoline and for tests.
  void SampleColumns(int threadId, int threads);
  // Samples column c from curve point P (mm) along up direction U with curve tangent T.
  void SampleColumn(int c, const double P[3], const double U[3], const double T[3]);

 private:
  // What a column's samples need from its curve point, up direction and tangent.
  struct ColumnSlab {
    double position[3] = {};  // the curve point (mm)
    double rowStep[3] = {};   // one row along the up direction (mm)
    double across[3] = {};    // one slab step across the surface (voxel positions)
    int last = 0;             // the slab runs from -last to +last steps
  };
  ColumnSlab PrepareColumn(const double P[3], const double U[3], const double T[3]) const;
  // Fills rows [firstRow, endRow) of column c.
  void SampleRows(int c, const ColumnSlab& slab, int firstRow, int endRow);

  double ParameterAtLength(double length, int& entry) const;
  void BuildWeightTable();
  void Clear();

  int scaleColumns = 0;
  int pointCount = 0;
  double step = 0;
  double fraction = 1;
  const short* voxels = nullptr;
  int dimX = 0;
  int dimY = 0;
  int dimZ = 0;
  double spacingX = 1;
  double spacingY = 1;
  double spacingZ = 1;
  std::vector<short> image;
  std::vector<double> positionSpline;
  std::vector<double> directionSpline;
  int tableSize = 0;
  std::vector<double> tableParameter;
  std::vector<double> tableLength;
  vtkSmartPointer<vtkPiecewiseFunction> opacity;
  double innerOpacity = 1;
  double outerOpacity = 1;
  std::vector<int> columnSegment;
  std::vector<double> columnParameter;
  double thickness = -1;
  int mode = 0;
  int rowCount = 0;
  int columnCount = 0;
  double columnStep = 0;
  int background = 0;

  int scalarLow = -32768;
  int scalarHigh = 32767;
  int threadCount = 0;
  // The opacity function tabulated per integer value over [weightLow, weightLow + size) before
  // the threads start (the threads only read it).
  int weightLow = 0;
  std::vector<double> weights;
};
