#include "T2DProvider.h"

#include "CXml.h"
#include "PlannerGlobals.h"
#include "TRawData.h"
#include "TRenderWindow.h"
#include "TViewServices.h"
#include "VectorFunctions.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

void Copy3(const double* from, double* to) {
  to[0] = from[0];
  to[1] = from[1];
  to[2] = from[2];
}

bool Finite3(const double* v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

double Length3(const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Key under the prefix of bookmark i.
QString BookmarkKey(const QString& prefix, int i, const char* name) {
  return prefix + QStringLiteral("PROVIDER::BOOKMARK_") + QString::number(i) + QStringLiteral("::") +
         QLatin1String(name);
}

}  // namespace

T2DProvider::T2DProvider(TRawData* volumeArg) : volume(volumeArg) {
  const TRawData* v = GetVolume();
  thickness = v ? v->GetMinSpacing() : 1.0;
  T2DProvider::ResetWindow();
  T2DProvider::ClearImageSize();
}

T2DProvider::~T2DProvider() = default;

TRawData* T2DProvider::GetVolume() const { return volume ? volume : xRawDataGlobal; }

bool T2DProvider::IsUsableFrame(const double n[3], const double y[3], const double x[3]) {
  if (!Finite3(n) || !Finite3(y) || !Finite3(x)) return false;
  const double ln = Length3(n), ly = Length3(y), lx = Length3(x);
  if (ln < 1e-6 || ly < 1e-6 || lx < 1e-6) return false;
  double cross[3] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
  return Length3(cross) > 1e-6 * lx * ly;
}

// ---- bookmarks --------------------------------------------------------------------------------------

void T2DProvider::AddBookmark(int id) {
  auto mark = std::make_unique<TProviderBookmark>();
  mark->stateId = id;
  Copy3(normal, mark->normal);
  Copy3(yAxis, mark->yAxis);
  Copy3(xAxis, mark->xAxis);
  Copy3(origin, mark->origin);
  mark->filterMode = filterMode;
  mark->thickness = thickness;
  mark->windowWidth = static_cast<double>(windowHigh - windowLow);
  mark->windowLevel = static_cast<double>((windowLow + windowHigh) / 2);
  bookmarks.push_back(std::move(mark));
}

int T2DProvider::FindBookmark(int id) const {
  for (size_t i = 0; i < bookmarks.size(); ++i)
    if (bookmarks[i]->stateId == id) return static_cast<int>(i);
  return static_cast<int>(bookmarks.size());
}

void T2DProvider::GoToBookmark(int id) {
  const int index = FindBookmark(id);
  if (index >= GetBookmarkCount()) return;
  // A copy: SetFilterMode and SetProvider of a subclass may touch the list.
  const TProviderBookmark mark = *bookmarks[static_cast<size_t>(index)];
  // A record with zero or parallel axes (a damaged project) would make every pixel mapping NaN.
  if (!IsUsableFrame(mark.normal, mark.yAxis, mark.xAxis) || !Finite3(mark.origin)) return;
  Copy3(mark.normal, normal);
  Copy3(mark.yAxis, yAxis);
  Copy3(mark.xAxis, xAxis);
  Copy3(mark.origin, origin);
  SetFilterMode(mark.filterMode, mark.thickness);
  SetWindow(std::max(1.0, mark.windowWidth), mark.windowLevel);
  // A zero window divides the grey mapping by zero; truncation can make one even from width 1.
  if (windowHigh <= windowLow) windowHigh = windowLow + 1;
  SetProvider();
}

void T2DProvider::DeleteBookmark(int id) {
  const int index = FindBookmark(id);
  if (index >= GetBookmarkCount()) return;
  bookmarks.erase(bookmarks.begin() + index);
}

void T2DProvider::SaveBookmarks(CXml& store, const QString& prefix) {
  const int count = GetBookmarkCount();
  store.SetIntData(prefix + QStringLiteral("PROVIDER::BOOKMARKS_COUNT"), count);
  for (int i = 0; i < count; ++i) {
    const TProviderBookmark& mark = *bookmarks[static_cast<size_t>(i)];
    store.SetIntData(BookmarkKey(prefix, i, "STATEID"), mark.stateId);
    store.SetDoubleArrayData(BookmarkKey(prefix, i, "ORIGIN"), mark.origin, 3);
    store.SetDoubleArrayData(BookmarkKey(prefix, i, "Z_AXIS"), mark.normal, 3);
    store.SetDoubleArrayData(BookmarkKey(prefix, i, "Y_AXIS"), mark.yAxis, 3);
    store.SetDoubleArrayData(BookmarkKey(prefix, i, "X_AXIS"), mark.xAxis, 3);
    const double widthLevel[2] = {mark.windowWidth, mark.windowLevel};
    store.SetDoubleArrayData(BookmarkKey(prefix, i, "WINDOW_LEVEL_WIDTH"), widthLevel, 2);
    store.SetIntData(BookmarkKey(prefix, i, "FILTER_TYPE"), mark.filterMode);
    store.SetDoubleData(BookmarkKey(prefix, i, "MIP_THICKENSS"), mark.thickness);
  }
}

void T2DProvider::LoadBookmarks(const CXml& store, const QString& prefix) {
  int count = 0;
  if (store.GetIntData(prefix + QStringLiteral("PROVIDER::BOOKMARKS_COUNT"), count) != 0) return;
  for (int i = 0; i < count; ++i) {
    // Records are written one after the other: a record with none of its keys means the count
    // is damaged (it may claim millions), and reading on would only pile up empty records.
    static const char* const kRecordKeys[] = {"STATEID", "ORIGIN", "Z_AXIS", "Y_AXIS", "X_AXIS",
                                              "WINDOW_LEVEL_WIDTH", "FILTER_TYPE", "MIP_THICKENSS"};
    if (std::none_of(std::begin(kRecordKeys), std::end(kRecordKeys),
                     [&](const char* name) { return store.HasTag(BookmarkKey(prefix, i, name)); }))
      break;
    auto mark = std::make_unique<TProviderBookmark>();
    store.GetIntData(BookmarkKey(prefix, i, "STATEID"), mark->stateId);
    store.GetDoubleArrayData(BookmarkKey(prefix, i, "ORIGIN"), mark->origin, 3);
    store.GetDoubleArrayData(BookmarkKey(prefix, i, "Z_AXIS"), mark->normal, 3);
    store.GetDoubleArrayData(BookmarkKey(prefix, i, "Y_AXIS"), mark->yAxis, 3);
    store.GetDoubleArrayData(BookmarkKey(prefix, i, "X_AXIS"), mark->xAxis, 3);
    double widthLevel[2] = {0, 0};
    store.GetDoubleArrayData(BookmarkKey(prefix, i, "WINDOW_LEVEL_WIDTH"), widthLevel, 2);
    mark->windowWidth = widthLevel[0];
    mark->windowLevel = widthLevel[1];
    store.GetIntData(BookmarkKey(prefix, i, "FILTER_TYPE"), mark->filterMode);
    store.GetDoubleData(BookmarkKey(prefix, i, "MIP_THICKENSS"), mark->thickness);
    // A record without a usable frame could never be shown; one without a window would show
    // everything black.  Keep the rest of the list.
    if (!IsUsableFrame(mark->normal, mark->yAxis, mark->xAxis) || !Finite3(mark->origin)) continue;
    if (!(mark->windowWidth >= 1)) mark->windowWidth = 1;
    if (mark->filterMode < FILTER_MPR || mark->filterMode > FILTER_TMP4) mark->filterMode = FILTER_MPR;
    bookmarks.push_back(std::move(mark));
  }
}

// ---- filter mode and thickness ------------------------------------------------------------------------

void T2DProvider::SetFilterMode(int mode, double thicknessValue) {
  filterMode = mode;
  double o[3], n[3], y[3], x[3];
  Copy3(origin, o);
  Copy3(normal, n);
  Copy3(yAxis, y);
  Copy3(xAxis, x);
  double stepRange[2] = {0, 0};
  GetStepAndRange(stepRange);
  const TRawData* v = GetVolume();
  const double twoSteps = v ? v->MmToModel(2 * stepRange[0]) : 2 * stepRange[0];
  if (twoSteps > thicknessValue && mode != FILTER_SCT) mode = FILTER_MPR;
  if (mode == FILTER_SCT) {
    double extent[3] = {0, 0, 0};
    if (v) v->GetModelExtent(extent);
    SetThickness(Dot(extent, referenceNormal));
    SetFilterModeSCT();
    SetFrame(o, n, y, x);
    SetProvider();
    StoreReferenceFrame();
    return;
  }
  if (mode == FILTER_MPR) {
    SetFilterModeMPR();
    SetFrame(o, n, y, x);
    return;
  }
  SetThickness(thicknessValue);
  if (mode == FILTER_MIP)
    SetFilterModeMIP();
  else if (mode == FILTER_MIN)
    SetFilterModeMIN();
  else if (mode == FILTER_RAY)
    SetFilterModeRAY();
  SetFrame(o, n, y, x);
  SetProvider();
}

void T2DProvider::SetThickness(double value) {
  double stepRange[2] = {0, 0};
  GetStepAndRange(stepRange);
  const TRawData* v = GetVolume();
  const double c = v ? v->MmToModel(stepRange[0]) : stepRange[0];
  const double d = v ? v->MmToModel(stepRange[1]) : stepRange[1];
  // The slab changed: the cached outlines of implants, pins and nerves no longer fit it.
  ViewServices().DropCachedSliceOutlines();
  if (value < 2 * c) {
    SetFilterMode(FILTER_MPR, 0);
  } else if (filterMode == FILTER_MPR) {
    SetFilterMode(FILTER_RAY, value);
  } else if (filterMode == FILTER_SCT && value < 2 * d - c) {
    SetFilterMode(FILTER_MIP, value);
  } else {
    thickness = value;
  }
}

double T2DProvider::GetSliceStep() {
  if (filterMode != FILTER_MPR) return thickness;
  const TRawData* v = GetVolume();
  return v ? v->DirectionStepLength(normal) : 1.0;
}

void T2DProvider::GetStepAndRange(double out[2]) {
  const TRawData* v = GetVolume();
  if (!v) {
    out[0] = out[1] = 0;
    return;
  }
  double extent[3];
  v->GetModelExtent(extent);
  out[0] = v->DirectionStepLength(normal) * v->GetMinSpacing();
  out[1] = AbsDot(extent, normal) * v->GetMinSpacing();
}

void T2DProvider::ClearFilterMode() { filterMode = FILTER_MPR; }
void T2DProvider::SetFilterModeMPR() { filterMode = FILTER_MPR; }
void T2DProvider::SetFilterModeMIP() { filterMode = FILTER_MIP; }
void T2DProvider::SetFilterModeSCT() {
  filterMode = FILTER_SCT;
  StoreReferenceFrame();
}
void T2DProvider::SetFilterModeRAY() { filterMode = FILTER_RAY; }
void T2DProvider::SetFilterModeMIN() { filterMode = FILTER_MIN; }
void T2DProvider::StoreFilterMode(int mode) { filterMode = mode; }

void T2DProvider::StoreReferenceFrame() {
  Copy3(origin, referenceOrigin);
  Copy3(normal, referenceNormal);
  Copy3(yAxis, referenceYAxis);
  Copy3(xAxis, referenceXAxis);
}

// ---- window -------------------------------------------------------------------------------------------

void T2DProvider::SetWindow(double widthValue, double level) {
  windowLow = static_cast<int>(level - widthValue * 0.5);
  windowHigh = static_cast<int>(level + widthValue * 0.5);
}

void T2DProvider::ResetWindow() {
  const TRawData* v = GetVolume();
  if (!v) {
    windowLow = windowHigh = 0;
    return;
  }
  const int w = v->GetWindowWidth();
  const int level = v->GetWindowLevelValue();
  windowLow = level - w / 2;
  windowHigh = level + w / 2;
}

double T2DProvider::GetWindowLevel() const { return static_cast<double>((windowLow + windowHigh) / 2); }

double T2DProvider::GetWindowWidth() const { return static_cast<double>(windowHigh - windowLow); }

void T2DProvider::GetWindowWidthLevel(double out[2]) const {
  out[0] = GetWindowWidth();
  out[1] = GetWindowLevel();
}

void T2DProvider::ChangeWindow(double dWidth, double dLevel) {
  const double high = windowHigh + dWidth + dLevel;
  const double low = std::min(high, windowLow - dWidth + dLevel);
  double w = high - low;
  const double level = (high + low) / 2;
  if (w == 0) w = 1;
  SetWindow(w, level);
}

// ---- state ---------------------------------------------------------------------------------------------

void T2DProvider::Reset() {
  const TRawData* v = GetVolume();
  thickness = v ? v->GetMinSpacing() : 1.0;
  ResetWindow();
  ClearImageSize();
  renderSize[0] = renderSize[1] = 200;
}

void T2DProvider::SetDistanceFromStart(double value) { distanceFromStart = value; }

void T2DProvider::ClearImageSize() { width = height = 0; }

short* T2DProvider::GetImageData() { return nullptr; }

void T2DProvider::SetRenderSize(int w, int h) {
  renderSize[0] = w;
  renderSize[1] = h;
}

void T2DProvider::GetRenderSize(int out[2]) const {
  out[0] = renderSize[0];
  out[1] = renderSize[1];
}

void T2DProvider::SetRenderCamera(double /*scale*/, const double* /*centre*/) {}

void T2DProvider::SaveState(CXml& store, const QString& prefix) {
  const TRawData* v = GetVolume();
  double spacing[3] = {1, 1, 1};
  if (v) Copy3(v->GetSpacing(), spacing);
  store.SetDoubleArrayData(prefix + QStringLiteral("PIXEL_SIZE"), spacing, 3);
  store.SetDoubleArrayData(prefix + QStringLiteral("IMAGE_ORIGIN_3D"), origin, 3);
  store.SetDoubleArrayData(prefix + QStringLiteral("IMAGE_ORIGIN_2D"), origin2D, 3);
  const int dims[2] = {width, height};
  store.SetIntArrayData(prefix + QStringLiteral("IMAGE_DIMENSION"), dims, 2);
  store.SetDoubleArrayData(prefix + QStringLiteral("Z_AXIS"), normal, 3);
  store.SetDoubleArrayData(prefix + QStringLiteral("Y_AXIS"), yAxis, 3);
  store.SetDoubleArrayData(prefix + QStringLiteral("X_AXIS"), xAxis, 3);
  store.SetDoubleData(prefix + QStringLiteral("WINDOW_LEVEL"), GetWindowLevel());
  store.SetDoubleData(prefix + QStringLiteral("WINDOW_WIDTH"), GetWindowWidth());
  store.SetDoubleData(prefix + QStringLiteral("DISTANCE_FROM_START"), distanceFromStart);
  store.SetStringData(prefix + QStringLiteral("FILTER_TYPE"), GetFilterModeName(filterMode));
  store.SetDoubleData(prefix + QStringLiteral("MIP_THICKENSS"), thickness);
}

void T2DProvider::LoadState(const CXml& store, const QString& prefix) {
  store.GetDoubleArrayData(prefix + QStringLiteral("Z_AXIS"), normal, 3);
  store.GetDoubleArrayData(prefix + QStringLiteral("Y_AXIS"), yAxis, 3);
  store.GetDoubleArrayData(prefix + QStringLiteral("X_AXIS"), xAxis, 3);
  store.GetDoubleArrayData(prefix + QStringLiteral("IMAGE_ORIGIN_3D"), origin, 3);
  store.GetDoubleArrayData(prefix + QStringLiteral("IMAGE_ORIGIN_2D"), origin2D, 3);
  int dims[2] = {width, height};
  if (store.GetIntArrayData(prefix + QStringLiteral("IMAGE_DIMENSION"), dims, 2) == 0) {
    width = std::max(0, dims[0]);
    height = std::max(0, dims[1]);
  }
}

void T2DProvider::SetReservedPair(std::int64_t first, std::int64_t second) {
  reservedPair[0] = first;
  reservedPair[1] = second;
}

int T2DProvider::GetVolumeMinimum() {
  const TRawData* v = GetVolume();
  return v ? v->GetScalarLow() : 0;
}

int T2DProvider::GetVolumeMaximum() {
  const TRawData* v = GetVolume();
  return v ? v->GetScalarHigh() : 0;
}

int T2DProvider::ReservedQuery1() { return 1; }
int T2DProvider::ReservedQuery2() { return 1; }
int T2DProvider::ReservedQuery3() { return 1; }
void T2DProvider::ReservedHook() {}

double T2DProvider::GetPixelValue(const double pos[2]) {
  const bool inside = pos[0] >= 0 && pos[0] <= width - 1 && pos[1] >= 0 && pos[1] <= height - 1;
  if (!inside || !imageData) return GetVolumeMaximum() + 1.0;
  // Column and row each truncated: a fractional row must not step into the middle of a row.
  const size_t column = static_cast<size_t>(pos[0]);
  const size_t row = static_cast<size_t>(pos[1]);
  return imageData[row * static_cast<size_t>(width) + column];
}

void T2DProvider::GetImageMinMax(int& min, int& max) {
  min = GetVolumeMaximum();
  max = GetVolumeMinimum();
  const short* data = GetImageData();
  if (!data) return;
  const size_t count = static_cast<size_t>(std::max(0, width)) * static_cast<size_t>(std::max(0, height));
  for (size_t i = 0; i < count; ++i) {
    min = std::min<int>(min, data[i]);
    max = std::max<int>(max, data[i]);
  }
}

void T2DProvider::GetSliceGeometry(int dims[3], double spacing[3], double originOut[3],
                                   double directions[9]) {
  const TRawData* v = GetVolume();
  dims[0] = width;
  dims[1] = height;
  dims[2] = 1;
  const double minSpacing = v ? v->GetMinSpacing() : 1.0;
  spacing[0] = spacing[1] = minSpacing;
  spacing[2] = v ? v->DirectionStepLength(normal) : 1.0;
  const double corner[2] = {0, 0};
  double model[3] = {0, 0, 0};
  ImageToWorld(corner, model);
  if (v)
    v->ModelToWorld(model, originOut);
  else
    Copy3(model, originOut);
  Copy3(xAxis, directions);
  Copy3(yAxis, directions + 3);
  Copy3(normal, directions + 6);
}

void T2DProvider::Refresh() {}

void T2DProvider::SetProvider() {}

void T2DProvider::SetCurveSource(TCurveSource* /*curve*/) {}

// ---- frame ---------------------------------------------------------------------------------------------

void T2DProvider::SetFrame(const double o[3], const double n[3], const double y[3], const double x[3]) {
  Copy3(o, origin);
  Copy3(n, normal);
  Copy3(y, yAxis);
  Copy3(x, xAxis);
}

void T2DProvider::SetAxes(const double n[3], const double y[3], const double x[3], int keep) {
  if (keep) return;
  Copy3(n, normal);
  Copy3(y, yAxis);
  Copy3(x, xAxis);
}

void T2DProvider::SetOrigin(const double point[3]) { Copy3(point, origin); }

const double* T2DProvider::GetOrigin() const { return origin; }

void T2DProvider::GetOriginOffset(double out[3]) { out[0] = out[1] = out[2] = 0; }

const double* T2DProvider::GetCursorPoint() const { return origin; }

const double* T2DProvider::GetNormal() const { return IsFilterSCT() ? referenceNormal : normal; }

const double* T2DProvider::GetXAxis() const { return IsFilterSCT() ? referenceXAxis : xAxis; }

const double* T2DProvider::GetYAxis() const { return IsFilterSCT() ? referenceYAxis : yAxis; }

void T2DProvider::GetReferenceXAxis(double out[3]) const { Copy3(referenceXAxis, out); }

void T2DProvider::GetReferenceYAxis(double out[3]) const { Copy3(referenceYAxis, out); }

void T2DProvider::GetFrameAt(const double* /*point*/, double normalOut[3], double pointOut[3]) {
  Copy3(GetNormal(), normalOut);
  Copy3(origin, pointOut);
}

QImage* T2DProvider::GetImage() { return nullptr; }

int T2DProvider::GetWidth() const { return width; }

int T2DProvider::GetHeight() const { return height; }

void T2DProvider::RotateFrameAbout(T2DProvider* /*other*/, double /*angle*/) {}

void T2DProvider::RotateFrame(double /*angle*/, const double* /*axis*/) {}

void T2DProvider::SetNormal(const double value[3]) { Copy3(value, normal); }

void T2DProvider::SetXAxis(const double value[3]) { Copy3(value, xAxis); }

void T2DProvider::SetYAxis(const double value[3]) { Copy3(value, yAxis); }

int T2DProvider::SnapToCurve(const double* /*point*/) { return -1; }

void T2DProvider::SnapAndWorldToImage(const double* /*point*/, double* /*out*/) {}

void T2DProvider::WorldToImage(const double point[3], double out[2]) {
  TRenderWindow* window = ViewServices().GetRenderWindow();
  if (!window) return;
  double display[3] = {0, 0, 0};
  window->WorldPointToDisplay(point, display);
  out[0] = display[0];
  out[1] = display[1];
}

void T2DProvider::ImageToWorld(const double in[2], double out[3]) {
  TRenderWindow* window = ViewServices().GetRenderWindow();
  if (!window) return;
  const double display[3] = {in[0], in[1], 0};
  window->DisplayPointToWorld(display, out);
}

void T2DProvider::SelectSampleAtImage(const double* /*image*/) {}

void T2DProvider::SetThresholdOverlay(int mode, int low, int high) {
  thresholdOverlayMode = mode;
  thresholdOverlayLow = low;
  thresholdOverlayHigh = high;
}

// The tint keeps the grey readable under it: the grey level goes into a green channel raised
// halfway to full, the other two channels are halved.
void T2DProvider::ApplyThresholdOverlay(QImage& target, const short* values) const {
  if (thresholdOverlayMode != 1 || !values || target.isNull()) return;
  const int w = target.width();
  const int h = target.height();
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(target.scanLine(y));
    const short* row = values + static_cast<size_t>(y) * static_cast<size_t>(w);
    for (int x = 0; x < w; ++x) {
      const int v = row[x];
      if (v < thresholdOverlayLow || v > thresholdOverlayHigh) continue;
      const int g = qGray(line[x]);
      line[x] = qRgba(g / 2, (g + 255) / 2, g / 2, 255);
    }
  }
}
