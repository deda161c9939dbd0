/*
 * Turns the volume along a borrowed curve into a 16-bit image and converts positions between that
 * image and the model. SetProvider compares the present inputs with those of the last image and
 * calls Rebuild when they differ; Rebuild feeds the sampler, then derives one frame per image
 * column. The snapping and origin methods choose a column through SetCurrentColumn, which copies
 * its frame into the members that WorldToImage reads, so the chosen column decides what that
 * conversion answers. ClearColumns drops sampler, columns, recorded inputs and image pointer
 * together, because they describe one and the same resampling.
 */
#include "TCPRProvider.h"

#include "CXml.h"
#include "ErrorReporting.h"
#include "GlobalSettings.h"
#include "PlaneFunctions.h"
#include "TCPRSampler.h"
#include "TGreyWindow.h"
#include "TRawData.h"
#include "VectorFunctions.h"

#include <QImage>

// TCPRSampler.h hands out its opacity function, which needs the complete type.
#include <vtkPiecewiseFunction.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <vector>

namespace {

void Copy3(const double* from, double* to) {
  to[0] = from[0];
  to[1] = from[1];
  to[2] = from[2];
}

bool Finite3(const double* v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

// The sampler's arc-length table uses a parameter step of (row step) / this.
constexpr int kArcLengthDivisor = 10;

// Default of the setting "CPRHeight" (mm).
constexpr double kDefaultHeightMm = 50;

}  // namespace

TCPRProvider::TCPRProvider(TRawData* volumeArg) : T2DProvider(volumeArg) {
  SetImageType(CPR);
  const TRawData* v = GetVolume();
  // A sampler has to exist from here on, volume or not: PixelPoint and the coordinate conversions
  // dereference it without a check.
  sampler = std::make_unique<TCPRSampler>(v ? v->GetScalarLow() : 0);
  ReadHeight();
  filterMode = FILTER_MPR;
}

// Defined here because the header only forward-declares TCPRSampler, and deleting through the
// unique_ptr needs the complete type.
TCPRProvider::~TCPRProvider() = default;

// ---- height ------------------------------------------------------------------------------------------

double TCPRProvider::ClampHeight(double heightMm) const {
  // With a depth of 80 mm, 10 becomes 20, 100 becomes 80 and 50 stays. Without a volume, or with
  // one of no depth, there is nothing to measure against and the height passes unchanged.
  const TRawData* v = GetVolume();
  if (!v) return heightMm;
  double extent[3];
  v->GetModelExtent(extent);
  const double depth = v->ModelToMm(extent[2]);
  if (!(depth > 0)) return heightMm;
  if (heightMm > depth) return depth;
  if (heightMm < depth * 0.25) return depth * 0.25;
  return heightMm;
}

void TCPRProvider::ReadHeight() {
  double h = ReadSettingDouble(QString(), QStringLiteral("CPRHeight"), kDefaultHeightMm);
  // A damaged setting would give an image of no rows or of billions of them.
  if (!std::isfinite(h) || h <= 0) h = kDefaultHeightMm;
  cprHeight = ClampHeight(h);
  // Without a volume the height could not be clamped, so the stored setting is left as it is.
  if (GetVolume()) WriteSettingDouble(QString(), QStringLiteral("CPRHeight"), cprHeight);
}

void TCPRProvider::SetImageHeightMm(double heightMm) {
  if (!std::isfinite(heightMm) || heightMm <= 0) return;
  cprHeight = ClampHeight(heightMm);
}

// ---- state -------------------------------------------------------------------------------------------

void TCPRProvider::Reset() {
  image.reset();
  resampleRequested = false;
  currentColumn = 0;
  cursorPoint[0] = cursorPoint[1] = cursorPoint[2] = 0;
  ClearColumns();
  curve = nullptr;
  ReadHeight();
  filterMode = FILTER_MPR;
}

// Columns and sampler stay, yet GetImageData answers null from now on because it asks for a curve.
// The next SetProvider with a volume finds the curve inputs changed, and Rebuild then clears the
// columns too.
void TCPRProvider::ClearImageSize() {
  curve = nullptr;
  width = height = 0;
}

void TCPRProvider::ClearColumns() {
  columns.Clear();
  sampledInputs.reset();
  const TRawData* v = GetVolume();
  // A new sampler discards the old splines and image. imageData came from the old one, so it must
  // be nulled in the same step or it would dangle.
  sampler = std::make_unique<TCPRSampler>(v ? v->GetScalarLow() : 0);
  currentColumn = 0;
  imageData = nullptr;
  width = height = 0;
}

short* TCPRProvider::GetImageData() {
  const short* data = nullptr;
  int rows = 0, cols = 0;
  // The sampler's image counts only while a curve is set and columns exist; after the curve is
  // detached the old pixels are no longer handed out.
  if (curve && curve->GetSampleCount() > 1 && HasColumns()) {
    double spacing = 0, spacing2 = 0;
    data = sampler->GetImage(rows, cols, spacing, spacing2);
  }
  if (!data || rows <= 0 || cols <= 0) {
    imageData = nullptr;
    return nullptr;
  }
  // The base hands out its image as writable; nothing of the views writes into it.
  imageData = const_cast<short*>(data);
  width = cols;
  height = rows;
  return imageData;
}

double TCPRProvider::GetSliceStep() { return filterMode != FILTER_MPR ? thickness : 1.0; }

void TCPRProvider::GetStepAndRange(double out[2]) {
  const TRawData* v = GetVolume();
  if (!v) {
    out[0] = out[1] = 0;
    return;
  }
  double extent[3];
  v->GetModelExtent(extent);
  const double smallest = std::min({std::fabs(extent[0]), std::fabs(extent[1]), std::fabs(extent[2])});
  out[0] = v->GetMinSpacing();
  // The extent is in model units, so the spacing turns it into mm: a smallest extent of 300 at 0.2
  // mm gives 300 * 0.2 / 3 = 20.
  out[1] = smallest * v->GetMinSpacing() / 3;
}

void TCPRProvider::SaveState(CXml& store, const QString& prefix) {
  // The image size written with the base's keys is the image's.
  const short* data = GetImageData();
  T2DProvider::SaveState(store, prefix);
  if (!data) return;
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * sizeof(short);
  // SetBinaryData is given its length as an int; a larger image would overflow the cast, so its
  // raw values are left out.
  if (bytes > static_cast<size_t>(INT_MAX)) return;
  try {
    store.SetBinaryData(prefix + QStringLiteral("RAW_DATA"), reinterpret_cast<const char*>(data),
                        static_cast<int>(bytes));
  } catch (const std::exception& error) {
    // The record keeps its geometry; only the raw values are missing.
    CatchException(QStringLiteral("SaveState: RAW_DATA not written."), &error);
  }
}

double TCPRProvider::GetPixelValue(const double pos[2]) {
  // The size comes from the image itself, never from a loaded record's IMAGE_DIMENSION.
  const short* data = GetImageData();
  // GetImageData has to run before IsInsideImage, which tests against the width and height it
  // sets. The answer for a position outside is one above the volume's maximum, which keeps it
  // apart from voxel values.
  if (!data || !IsInsideImage(pos)) return GetVolumeMaximum() + 1.0;
  // Column and row each truncated: a fractional row must not step into the middle of a row.
  const size_t column = static_cast<size_t>(pos[0]);
  // In an image 100 columns wide, position (3.7, 2.9) reads column 3 of row 2, index 2 * 100 + 3 =
  // 203.
  const size_t row = static_cast<size_t>(pos[1]);
  return data[row * static_cast<size_t>(width) + column];
}

void TCPRProvider::Refresh() { resampleRequested = true; }

// ---- the curve ---------------------------------------------------------------------------------------

void TCPRProvider::SetProvider() {
  if (!GetVolume()) {
    // A panoramic view is made with its window, before any volume: without a curve there is
    // nothing to resample and nothing to report.
    if (curve) CatchException(QStringLiteral("SetProvider::Error. tRawData not defined."));
    return;
  }
  // The cheap tests come first: CurrentInputs copies every curve sample, which is needless when a
  // resampling is due anyway.
  if (!resampleRequested && HasColumns() && sampledInputs && *sampledInputs == CurrentInputs()) {
    // Nothing to resample; a base operation (a bookmark, SetFrame) may have replaced the frame.
    SetCurrentColumn(currentColumn);
    return;
  }
  Rebuild();
}

bool TCPRProvider::Inputs::operator==(const Inputs& other) const {
  return volume == other.volume && voxels == other.voxels && std::equal(dims, dims + 3, other.dims) &&
         std::equal(spacing, spacing + 3, other.spacing) && scalarLow == other.scalarLow &&
         scalarHigh == other.scalarHigh && heightMm == other.heightMm && mode == other.mode &&
         thickness == other.thickness && curve == other.curve;
}

TCPRProvider::Inputs TCPRProvider::CurrentInputs() const {
  Inputs in;
  const TRawData* v = GetVolume();
  if (v) {
    in.volume = v;
    // Just the buffer's address is recorded, so voxels edited in place compare equal; Refresh
    // exists for that case.
    in.voxels = v->GetVoxelBuffer();
    if (const int* d = v->GetDims()) std::copy(d, d + 3, in.dims);
    if (const double* s = v->GetSpacing()) std::copy(s, s + 3, in.spacing);
    in.scalarLow = v->GetScalarLow();
    in.scalarHigh = v->GetScalarHigh();
  }
  in.heightMm = cprHeight;
  in.mode = filterMode;
  // With a fixed value in MPR, changing the thickness there does not cause a resampling, while
  // leaving MPR does through the mode.
  in.thickness = filterMode == FILTER_MPR ? -1.0 : thickness;
  const int n = curve ? curve->GetSampleCount() : 0;
  if (n > 0) {
    const TCurveSource::Vec3* samples = curve->GetSamplePoints();
    const TCurveSource::Vec3* binormals = curve->GetBinormals();
    in.curve.reserve(6 * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      // The values are copied rather than the curve's address: a curve edited in place is noticed,
      // and another curve object with the same samples is not resampled.
      in.curve.insert(in.curve.end(), samples[i].begin(), samples[i].end());
      in.curve.insert(in.curve.end(), binormals[i].begin(), binormals[i].end());
    }
  }
  return in;
}

void TCPRProvider::SetCurveSource(TCurveSource* source) { SetInputCurve(source); }

void TCPRProvider::SetInputCurve(const TCurveSource* source) {
  // Nothing is resampled here; the next SetProvider or Rebuild reads the curve. With fewer than
  // three samples the reference axes keep their former values.
  curve = source;
  if (!curve || curve->GetSampleCount() < 3) return;
  const int n = curve->GetSampleCount();
  const TCurveSource::Vec3 meanTangent = TCurveSource::MeanDirection(curve->GetTangents(), n);
  const TCurveSource::Vec3 meanBinormal = TCurveSource::MeanDirection(curve->GetBinormals(), n);
  for (int k = 0; k < 3; ++k) {
    referenceXAxis[k] = meanTangent[static_cast<size_t>(k)];
    referenceYAxis[k] = -meanBinormal[static_cast<size_t>(k)];
  }
}

void TCPRProvider::Rebuild() {
  TRawData* v = GetVolume();
  const int n = curve ? curve->GetSampleCount() : 0;
  resampleRequested = false;
  // Without voxels or a curve of two samples there is nothing to sample: no image and no columns,
  // so nothing keeps following a curve that is gone.
  if (!v || !v->GetVoxelBuffer() || n < 2) {
    ClearColumns();
    return;
  }
  // Column count, current column and the curve comparison must be taken before ClearColumns below,
  // which resets all they are read from.
  const int previousCount = GetColumnCount();
  const int previousColumn = currentColumn;
  Inputs inputs = CurrentInputs();
  const bool curveChanged = !sampledInputs || sampledInputs->curve != inputs.curve;
  std::vector<double> points(3 * static_cast<size_t>(n));
  std::vector<double> directions(3 * static_cast<size_t>(n));
  const TCurveSource::Vec3* samples = curve->GetSamplePoints();
  const TCurveSource::Vec3* binormals = curve->GetBinormals();
  for (int i = 0; i < n; ++i) {
    double* p = &points[3 * static_cast<size_t>(i)];
    v->ModelToVoxel(samples[i].data(), p);
    // Image rows count downwards while the binormal points up, hence the sign.
    for (int k = 0; k < 3; ++k) directions[3 * static_cast<size_t>(i) + k] = -binormals[i][static_cast<size_t>(k)];
  }

  // This also replaces the sampler, so volume, range, background, splines, thickness and mode all
  // have to be set again afterwards, and in any case before Resample.
  ClearColumns();
  sampler->SetVolume(v->GetVoxelBuffer(), v->GetDims(), v->GetSpacing());
  sampler->SetScalarRange(v->GetScalarLow(), v->GetScalarHigh());
  sampler->SetBackground(v->GetScalarLow());
  if (!sampler->FitSplines(n, points.data(), directions.data())) return;
  sampler->SetThickness(filterMode == FILTER_MPR ? -1.0 : v->ModelToMm(thickness));
  sampler->SetMode(filterMode);
  sampler->LoadTransferFunction();
  ++resampleCount;
  // The middle row lies on the curve, so the sampler gets the half height: 25 mm for an image of
  // 50 mm. On failure columns and recorded inputs stay empty, and the next SetProvider tries
  // again.
  if (!sampler->Resample(cprHeight * 0.5, -1, kArcLengthDivisor, 1, 0)) return;

  int rows = 0, cols = 0;
  double spacing = 0, spacing2 = 0;
  const short* data = sampler->GetImage(rows, cols, spacing, spacing2);
  if (!data || rows <= 0 || cols <= 0) {
    ClearColumns();
    return;
  }
  columns.Resize(cols);
  for (int c = 0; c < cols; ++c) {
    double voxel[3] = {0, 0, 0};
    sampler->GetColumnPoint(c, voxel);
    v->VoxelToModel(voxel, columns.Point(c).data());
  }
  const TCurveSource::Vec3* columnPoints = columns.GetSamplePoints();
  for (int c = 0; c < cols; ++c) {
    // Up in the image: from the last row towards row 0.
    double top[3] = {0, 0, 0}, bottom[3] = {0, 0, 0};
    double* b = columns.Binormal(c).data();
    PixelPoint(c, 0, top);
    PixelPoint(c, rows - 1, bottom);
    PointSub(top, bottom, b);
    // An image of one row has top equal to bottom; the zero difference has no direction, so the Y
    // axis stands in for it.
    if (Norm(b) >= 1e-6)
      Normalize(b);
    else
      b[1] = 1;
    TCurveSource::Vec3& t = columns.Tangent(c);
    if (!TCurveSource::TangentAt(c, t, cols, columnPoints)) t = {1, 0, 0};
    double* nrm = columns.Normal(c).data();
    CrossNormalized(b, t.data(), nrm);
    // The binormal is derived again to make the frame orthogonal. With b = (0.6, 0, 0.8) and t =
    // (1, 0, 0) the normal is (0, 1, 0) and b becomes (0, 0, 1), its part along the tangent gone.
    CrossNormalized(t.data(), nrm, b);
  }
  imageData = const_cast<short*>(data);
  width = cols;
  height = rows;
  // Recorded only after success; SetProvider takes a match with these inputs as proof that the
  // image on hand is current.
  sampledInputs = std::make_unique<Inputs>(std::move(inputs));
  if (previousCount <= 0) {
    SetOrigin(columns.Point(cols / 2).data());
    return;
  }
  // A redraw or a new filter must not lose the column the user works at; a shorter curve clamps it.
  SetCurrentColumn(std::min(std::max(previousColumn, 0), cols - 1));
  // The old origin belonged to the former curve. After a change of height or filter alone it is
  // still valid and stays.
  if (curveChanged) Copy3(cursorPoint, origin);
}

int TCPRProvider::GetColumnCount() const { return columns.GetSampleCount(); }

double TCPRProvider::GetColumnStepMm() const { return HasColumns() ? sampler->GetColumnStep() : 0.0; }

int TCPRProvider::NearestColumn(const double point[3]) const {
  // Callers take a negative index as "no column" and each chooses its own fallback.
  if (!point || !Finite3(point)) return -1;
  return columns.FindNearestSample(point);
}

bool TCPRProvider::PixelPoint(int column, int row, double out[3]) const {
  const TRawData* v = GetVolume();
  double voxel[3];
  // The sampler takes row before column, the reverse of this method's order. On failure out is
  // untouched, so callers preset it or test the result.
  if (!v || !sampler->GetPixelPosition(row, column, voxel)) return false;
  v->VoxelToModel(voxel, out);
  return true;
}

// ---- the current column ------------------------------------------------------------------------------

void TCPRProvider::SetCurrentColumn(int i) {
  const int n = GetColumnCount();
  if (n <= 0) return;
  // The -1 of NearestColumn lands here as well, so an unusable point selects the middle column
  // instead of indexing outside the arrays.
  if (i < 0 || i >= n) i = n / 2;
  currentColumn = i;
  Copy3(columns.GetNormals()[i].data(), normal);
  Copy3(columns.GetTangents()[i].data(), xAxis);
  Copy3(columns.GetBinormals()[i].data(), yAxis);
  Copy3(columns.GetSamplePoints()[i].data(), cursorPoint);
}

void TCPRProvider::SetCurrentColumnFromImage(const double pos[2]) {
  // Converting a double beyond the int range is undefined, so NaN, infinity and huge values are
  // turned away before the cast. With 300 columns, position 300.2 is ignored too.
  if (!HasColumns() || !std::isfinite(pos[0]) || std::fabs(pos[0]) > INT_MAX) return;
  if (std::floor(pos[0]) < GetColumnCount()) SetCurrentColumn(static_cast<int>(pos[0]));
}

void TCPRProvider::SelectSampleAtImage(const double imagePos[2]) { SetCurrentColumnFromImage(imagePos); }

void TCPRProvider::SetOrigin(const double point[3]) {
  const int i = NearestColumn(point);
  if (i < 0) return;
  SetCurrentColumn(i);
  // The origin keeps the point itself, which may lie off the curve, while the cursor point is the
  // column's curve point. GetOriginOffset measures the gap between them.
  Copy3(point, origin);
}

void TCPRProvider::GetOriginOffset(double out[3]) {
  out[0] = out[1] = out[2] = 0;
  if (!HasColumns()) return;
  const double o[3] = {origin[0], origin[1], origin[2]};
  // A query with a side effect: the column nearest to the origin becomes current, so cursor point
  // and Y axis below belong to it.
  SetOrigin(o);
  double v[3];
  PointSub(cursorPoint, origin, v);
  // Keeps the part along the Y axis: for Y axis (0, 0, 1) and a difference of (2, 1, 6) the result
  // is (0, 0, 6).
  PointScale(yAxis, Dot(yAxis, v), out);
}

const double* TCPRProvider::GetCursorPoint() const { return cursorPoint; }

const double* TCPRProvider::GetNormal() const { return normal; }

void TCPRProvider::GetFrameAt(const double point[3], double normalOut[3], double pointOut[3]) {
  // Unlike SnapToCurve this leaves the current column alone, so a frame can be looked up without
  // moving the view's state.
  const int i = NearestColumn(point);
  if (i < 0) {
    if (point) Copy3(point, pointOut);
    Copy3(normal, normalOut);
    return;
  }
  Copy3(columns.GetNormals()[i].data(), normalOut);
  Copy3(columns.GetSamplePoints()[i].data(), pointOut);
}

int TCPRProvider::SnapToCurve(const double* point) {
  if (!HasColumns()) return 0;
  // An unusable point falls back to column 0 like a null one, not to the middle column as in
  // SnapAndWorldToImage.
  const int i = point ? std::max(0, NearestColumn(point)) : 0;
  SetCurrentColumn(i);
  return i;
}

void TCPRProvider::SnapAndWorldToImage(const double point[3], double out[2]) {
  if (!HasColumns()) {
    out[0] = out[1] = 0;
    return;
  }
  // WorldToImage works in the current column's frame, so the nearest column has to become current
  // first; that choice remains after the call.
  SetCurrentColumn(NearestColumn(point));
  WorldToImage(point, out);
}

// ---- image <-> model ---------------------------------------------------------------------------------

void TCPRProvider::ToImageInColumn(int i, const double point[3], double out[2]) const {
  const double* p0 = columns.GetSamplePoints()[i].data();
  double onPlane[3], d[3];
  ProjectPointOnPlane(point, onPlane, columns.GetNormals()[i].data(), p0);
  PointSub(onPlane, p0, d);
  // The tangent points towards column 0, hence the minus: a point 2 units along it from column 100
  // gets x = 98. Likewise, with 101 rows the curve is at row 50 and a point 10 units up gets y =
  // 40.
  out[0] = i - Dot(d, columns.GetTangents()[i].data());
  out[1] = sampler->GetRowCount() / 2 - Dot(d, columns.GetBinormals()[i].data());
}

void TCPRProvider::WorldToImage(const double point[3], double out[2]) {
  if (!HasColumns()) {
    out[0] = out[1] = 0;
    return;
  }
  double onPlane[3], d[3];
  ProjectPointOnPlane(point, onPlane, normal, cursorPoint);
  PointSub(onPlane, cursorPoint, d);
  out[0] = currentColumn - Dot(d, xAxis);
  out[1] = sampler->GetRowCount() / 2 - Dot(d, yAxis);
}

void TCPRProvider::WorldToImageNearest(const double point[3], double out[2]) const {
  const int n = GetColumnCount();
  if (n <= 0) {
    out[0] = out[1] = 0;
    return;
  }
  int i = NearestColumn(point);
  if (i < 0) i = n / 2;
  ToImageInColumn(i, point, out);
}

void TCPRProvider::ImageToWorld(const double in[2], double out[3]) {
  const int w = GetColumnCount();
  const int h = sampler->GetRowCount();
  if (w <= 0 || h <= 0 || !std::isfinite(in[0]) || !std::isfinite(in[1])) return;
  // Positions outside are pulled to the border, so a drag beyond the edge still yields a surface
  // point.
  const double x = std::min(std::max(in[0], 0.0), w - 1.0);
  const double y = std::min(std::max(in[1], 0.0), h - 1.0);
  // The small addend keeps rounding noise from dropping a pixel: 41.9999999 counts as column 42
  // instead of 41 with a fraction near one.
  const int c = std::min(w - 1, static_cast<int>(std::floor(x + 1e-6)));
  const int r = std::min(h - 1, static_cast<int>(std::floor(y + 1e-6)));
  const double fx = x - c, fy = y - r;
  double base[3];
  if (!PixelPoint(c, r, base)) return;
  double u[3] = {0, 0, 0}, v[3] = {0, 0, 0};
  double next[3];
  if (c + 1 < w && PixelPoint(c + 1, r, next)) {
    PointSub(next, base, u);
    // Neighbouring pixels are about one model unit apart, so the fraction can scale a unit vector.
    // In the last column u stays zero, which is harmless as the clamped x leaves no real fraction
    // there.
    if (Norm(u) >= 1e-6) Normalize(u);
  }
  if (r + 1 < h && PixelPoint(c, r + 1, next)) {
    PointSub(next, base, v);
    if (Norm(v) >= 1e-6) Normalize(v);
  }
  for (int k = 0; k < 3; ++k) out[k] = base[k] + u[k] * fx + v[k] * fy;
}

bool TCPRProvider::IsInsideImage(const double pos[2]) const {
  // The limits are pixel indices: with width 100, 99 is inside and 99.5 is not. An empty image has
  // a limit of -1, so no position passes.
  return pos[0] >= 0 && pos[0] <= width - 1 && pos[1] >= 0 && pos[1] <= height - 1;
}

// ---- images ------------------------------------------------------------------------------------------

QImage* TCPRProvider::GetGreyImage() {
  const TGreyWindow window(windowLow, windowHigh);
  const short* data = GetImageData();
  if (!data) return nullptr;
  // Needs the width and height that GetImageData has just set.
  if (!TGreyWindow::FitImage(image, width, height)) return nullptr;
  for (int y = 0; y < height; ++y)
    window.GreyRow(data + static_cast<size_t>(y) * static_cast<size_t>(width), width,
                   reinterpret_cast<QRgb*>(image->scanLine(y)));
  ApplyThresholdOverlay(*image, data);
  // The provider keeps ownership; the picture is gone after Reset and is drawn over by the next
  // call.
  return image.get();
}

QImage* TCPRProvider::GetImage() { return GetGreyImage(); }

// ---- the panoramic curve's side ----------------------------------------------------------------------

void TCPRProvider::DetachInput() { Reset(); }

void TCPRProvider::UpdateImage(int fit) {
  SetProvider();
  // The handler runs even when SetProvider found nothing to resample, and after it, so that the
  // view renders the finished image.
  if (imageUpdated) imageUpdated(fit);
}

// The pointer stays the same across resamplings while the samples behind it are replaced, so
// indices into it must not be kept over a Rebuild.
const TCurveSource* TCPRProvider::GetResampledCurve() const { return HasColumns() ? &columns : nullptr; }
