// First: TBB's headers name a member `emit`, which Qt's headers define away.
#include <vtkSMPTools.h>

#include "TMPRProvider.h"

#include "CXml.h"
#include "ErrorReporting.h"
#include "GlobalSettings.h"
#include "MessageBoxes.h"
#include "PlaneFunctions.h"
#include "PlannerGlobals.h"
#include "RotationFunctions.h"
#include "CopyRgbToImage.h"
#include "TGreyWindow.h"
#include "TMPRReslicer.h"
#include "TRawData.h"
#include "TRenderWindow.h"
#include "TSimpleLogger.h"
#include "TSurfaceRows.h"
#include "TViewServices.h"
#include "VectorFunctions.h"
#include "x3DEngine.h"

#include <QCoreApplication>
#include <QImage>

#include <vtkRenderWindow.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Rows one task of the parallel windowing takes: enough pixels (several thousand) that a task
// outweighs its hand-over.
constexpr vtkIdType kWindowRowsPerTask = 16;

void Copy3(const double* from, double* to) {
  to[0] = from[0];
  to[1] = from[1];
  to[2] = from[2];
}

// The layout whose slab renderings use twice the low quality value.
constexpr int kDoubleQualityLayout = 15;

// The caller tells the user: a view's frame does so once, not at every paint that fails again.
[[noreturn]] void ReportNoMemory(const char* what) {
  GlobalLog(QStringLiteral("TMPRProvider: ") + QLatin1String(what));
  throw std::runtime_error(what);
}

}  // namespace

TMPRProvider::TMPRProvider(TRawData* volumeArg, int imageType) : T2DProvider(volumeArg) {
  SetImageType(imageType);
  ResetPlane();
  const TRawData* v = GetVolume();
  thickness = v ? v->DirectionStepLength(normal) : 1.0;
  filterMode = FILTER_MPR;
  reslice = std::make_unique<TMPRReslicer>(GetVolume());
  TMPRProvider::SetProvider();
  highlightMode = 0;
}

TMPRProvider::~TMPRProvider() = default;

void TMPRProvider::ResetPlane() {
  double n[3] = {0, 0, 1}, y[3] = {0, 1, 0}, x[3] = {1, 0, 0};
  if (GetImageType() == CORONAL) {
    n[1] = 1;
    n[2] = 0;
    y[1] = 0;
    y[2] = -1;
  } else if (GetImageType() == SAGITTAL) {
    n[0] = 1;
    n[2] = 0;
    x[0] = 0;
    x[1] = 1;
    y[1] = 0;
    y[2] = -1;
  }
  double centre[3] = {0, 0, 0};
  if (const TRawData* v = GetVolume()) {
    v->GetModelExtent(centre);
    PointScale(centre, 0.5);
  }
  SetFrame(centre, n, y, x);
  origin2D[0] = origin2D[1] = origin2D[2] = 0;
  StoreReferenceFrame();
}

TMPRReslicer& TMPRProvider::Reslicer() {
  if (!reslice || reslice->GetVolume() != GetVolume()) reslice = std::make_unique<TMPRReslicer>(GetVolume());
  return *reslice;
}

void TMPRProvider::Reset() {
  ResetPlane();
  const TRawData* v = GetVolume();
  thickness = v ? v->DirectionStepLength(normal) : 1.0;
  filterMode = FILTER_MPR;
  reslice = std::make_unique<TMPRReslicer>(GetVolume());
  SetProvider();
}

bool TMPRProvider::BufferMatchesSize() const {
  if (!reslice) return false;
  int w = 0, h = 0;
  reslice->GetOutputSize(w, h);
  return w == width && h == height && w > 0 && h > 0;
}

short* TMPRProvider::GetImageData() {
  // A loaded image record (LoadState) brings a frame and an image size of its own while the
  // buffer is still the last reslice's: slice again at the loaded frame, and hand out nothing
  // should the buffer still not have the size every reader indexes it with.
  if (reslice && reslice->GetSlicePixels() && !BufferMatchesSize()) ComputeSlice();
  imageData = BufferMatchesSize() ? reslice->GetSlicePixels() : nullptr;
  return imageData;
}

void TMPRProvider::SetRenderCamera(double scale, const double centre[3]) {
  renderScale = scale;
  Copy3(centre, renderCentre);
}

void TMPRProvider::SetFilterModeMPR() { filterMode = FILTER_MPR; }

void TMPRProvider::SetFilterModeMIP() { filterMode = FILTER_MIP; }

void TMPRProvider::SetFilterModeSCT() {
  filterMode = FILTER_SCT;
  StoreReferenceFrame();
}

void TMPRProvider::StoreFilterMode(int mode) {
  filterMode = mode;
  if (mode != FILTER_CAPMIP) return;
  TMPRReslicer& reslicer = Reslicer();
  reslicer.SetMaximumIntensitySlab();
  reslicer.SetSlabSliceCount(static_cast<int>(thickness));
  ComputeSlice();
}

void TMPRProvider::SaveState(CXml& store, const QString& prefix) { T2DProvider::SaveState(store, prefix); }

void TMPRProvider::LoadState(const CXml& store, const QString& prefix) {
  T2DProvider::LoadState(store, prefix);
  store.GetDoubleArrayData(prefix + QStringLiteral("SCOUT_N"), referenceNormal, 3);
  store.GetDoubleArrayData(prefix + QStringLiteral("SCOUT_S"), referenceYAxis, 3);
  store.GetDoubleArrayData(prefix + QStringLiteral("SCOUT_T"), referenceXAxis, 3);
}

double TMPRProvider::GetPixelValue(const double pos[2]) {
  // The buffer is fetched (and checked against the size) before the base indexes it.
  GetImageData();
  return T2DProvider::GetPixelValue(pos);
}

void TMPRProvider::Refresh() { SetProvider(); }

void TMPRProvider::SetProvider() {
  // Only the slab renderings need the global slab renderer; the reslice works without it.
  const bool needsEngine = IsSlabFilter() && filterMode != FILTER_CAP;
  if (needsEngine && !x3DEngine::Global()) {
    ShowInformationMessage(QStringLiteral("SetProvider::Error. x3DEngineGlobal not defined."));
    return;
  }
  ComputeSlice();
}

void TMPRProvider::ComputeSlice() {
  TRawData* v = GetVolume();
  if (!v) {
    width = height = 0;
    imageData = nullptr;
    return;
  }
  double c[3];
  Copy3(origin, c);
  v->ClampModelPoint(c);
  double offset[3];
  PointSub(c, origin, offset);
  if (!v->GetImageData()) {
    origin2D[0] = 100;
    origin2D[1] = 200;
    return;
  }
  const bool scout = IsFilterSCT();
  double* n = scout ? referenceNormal : normal;
  double* y = scout ? referenceYAxis : yAxis;
  double* x = scout ? referenceXAxis : xAxis;
  // The reslicer takes the axes as its pixel steps: a zero, parallel or not-a-number frame would
  // have it size the image from meaningless bounds, and a short axis would make it huge.
  if (!IsUsableFrame(n, y, x) || !std::isfinite(origin[0]) || !std::isfinite(origin[1]) ||
      !std::isfinite(origin[2])) {
    width = height = 0;
    imageData = nullptr;
    return;
  }
  for (double* axis : {n, y, x})
    if (std::fabs(Norm(axis) - 1) > 1e-9) Normalize(axis);
  int dims[3] = {0, 0, 0};
  double outputOrigin[3] = {0, 0, 0};
  imageData = Reslicer().Reslice(c, x, y, n, dims, outputOrigin);
  width = imageData ? dims[0] : 0;
  height = imageData ? dims[1] : 0;
  // The reslice's pixel (u, v) lies at c + x (o.x + u) + y (o.y + v); seen from the origin the
  // in-plane part of the clamping offset adds to the 2D origin (the normal part only moves the
  // slice back into the volume).
  origin2D[0] = outputOrigin[0] + Dot(x, offset);
  origin2D[1] = outputOrigin[1] + Dot(y, offset);
  origin2D[2] = outputOrigin[2];
}

void TMPRProvider::ClampToVolume(const double point[3], double out[3]) const {
  double extent[3] = {0, 0, 0};
  if (const TRawData* v = GetVolume()) v->GetModelExtent(extent);
  for (int k = 0; k < 3; ++k) out[k] = std::min(std::max(point[k], 0.0), extent[k]);
}

void TMPRProvider::SetOrigin(const double point[3]) {
  if (!std::isfinite(point[0]) || !std::isfinite(point[1]) || !std::isfinite(point[2])) return;
  double c[3];
  ClampToVolume(point, c);
  double onPlane[3];
  ProjectPointOnPlane(c, onPlane, normal, origin);
  double d[3];
  PointSub(onPlane, origin, d);
  double ab[2] = {0, 0};
  SolveLinear2x2(xAxis, yAxis, d, ab);
  Copy3(c, origin);
  origin2D[0] -= ab[0];
  origin2D[1] -= ab[1];
}

void TMPRProvider::ImageToWorld(const double in[2], double out[3]) {
  const double a = origin2D[0] + in[0];
  const double b = origin2D[1] + in[1];
  for (int k = 0; k < 3; ++k) out[k] = origin[k] + xAxis[k] * a + yAxis[k] * b;
}

void TMPRProvider::WorldToImage(const double point[3], double out[2]) {
  double onPlane[3];
  ProjectPointOnPlane(point, onPlane, normal, origin);
  double d[3];
  PointSub(onPlane, origin, d);
  double ab[2] = {0, 0};
  SolveLinear2x2(xAxis, yAxis, d, ab);
  out[0] = ab[0] - origin2D[0];
  out[1] = ab[1] - origin2D[1];
}

void TMPRProvider::RotateFrameAbout(T2DProvider* other, double angle) {
  if (other) RotateFrame(angle, other->GetNormal());
}

void TMPRProvider::RotateFrame(double angle, const double axis[3]) {
  double a[3];
  Copy3(axis, a);
  if (Norm(a) < 1e-6) return;
  double m[3][4];
  if (!AxisRotationMatrix(a, angle, m)) return;
  RotateVectorByMatrix(normal, m);
  RotateVectorByMatrix(yAxis, m);
  RotateVectorByMatrix(xAxis, m);
}

void TMPRProvider::SetHighlight(int mode, const int* range) {
  highlightMode = mode;
  if (range) {
    highlightLow = range[0];
    highlightHigh = range[1];
  }
}

void TMPRProvider::FilterChanged(int store) {
  if (store) StoreReferenceFrame();
}

// ---- images ------------------------------------------------------------------------------------------

bool TMPRProvider::HighlightAt(int value, std::vector<signed char>& opacityCache) const {
  if (highlightMode == 1) return highlightLow <= value && value <= highlightHigh;
  if (highlightMode != 3) return false;
  const TRenderWindow* window = ViewServices().GetRenderWindow();
  if (!window) return false;
  // The opacity function is asked once per raw value, not once per pixel.
  if (opacityCache.empty()) opacityCache.assign(65536, -1);
  signed char& cached = opacityCache[static_cast<size_t>(value + 32768)];
  if (cached < 0) cached = window->GetOpacityAt(value) > 0.001 ? 1 : 0;
  return cached == 1;
}

TMPRProvider::WindowedFrom TMPRProvider::CurrentWindowedFrom(const short* data) const {
  WindowedFrom from;
  from.data = data;
  from.valuesTime = reslice ? reslice->GetOutputTime() : 0;
  from.width = width;
  from.height = height;
  from.low = windowLow;
  from.high = windowHigh;
  from.overlayMode = GetThresholdOverlayMode();
  from.overlayLow = GetThresholdOverlayLow();
  from.overlayHigh = GetThresholdOverlayHigh();
  // Any write into the image (a detach) gives it a new key, so a picture drawn into it is
  // never taken for the windowed slice.
  from.imageKey = image ? image->cacheKey() : 0;
  return from;
}

QImage* TMPRProvider::GetMPRImage() {
  const short* data = GetImageData();
  if (!data || width <= 0 || height <= 0) return nullptr;
  if (highlightMode == 0 && image && CurrentWindowedFrom(data) == windowedFrom) return image.get();
  windowedFrom = WindowedFrom();
  const TGreyWindow window(windowLow, windowHigh);
  if (!TGreyWindow::FitImage(image, width, height))
    ReportNoMemory("Can not allocate GetMPRImage() - not enough memory!");
  if (highlightMode == 0) {
    // Rows in parallel; the image's pixels are taken once, so no row detaches it.  The SMP
    // pool's workers are already awake after a step of the window drag (and shared with the
    // rest of the program's parallel loops), where starting threads of Qt's pool at each step
    // cost more than the windowing itself.
    uchar* bits = image->bits();
    if (!bits) ReportNoMemory("Can not allocate GetMPRImage() scanline - not enough memory!");
    const qsizetype stride = image->bytesPerLine();
    const int rowWidth = width;
    // The view showing this slice at its own size gets each row while it is still in the cache.
    const std::shared_ptr<TSurfaceRows> surface = surfaceRows.lock();
    const TSurfaceRows* into =
        surface && surface->bits && surface->slice == QSize(width, height) ? surface.get() : nullptr;
    vtkSMPTools::For(0, height, kWindowRowsPerTask, [&](vtkIdType begin, vtkIdType end) {
      for (vtkIdType y = begin; y < end; ++y) {
        auto* row = reinterpret_cast<QRgb*>(bits + y * stride);
        window.GreyRow(data + static_cast<size_t>(y) * static_cast<size_t>(rowWidth), rowWidth, row);
        if (into) into->PutRow(static_cast<int>(y), row);
      }
    });
    const qint64 windowedKey = image->cacheKey();
    ApplyThresholdOverlay(*image, data);
    if (into) {
      // A tint drawn over the image afterwards is not in the surface: the view copies it whole.
      surface->writer = this;
      surface->writtenKey = image->cacheKey() == windowedKey ? windowedKey : 0;
      ++surface->writes;
    }
    windowedFrom = CurrentWindowedFrom(data);
    return image.get();
  }
  std::vector<signed char> opacityCache;
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image->scanLine(y));
    if (!line) ReportNoMemory("Can not allocate GetMPRImage() scanline - not enough memory!");
    const short* row = data + static_cast<size_t>(y) * static_cast<size_t>(width);
    if (highlightMode == 0) {
      window.GreyRow(row, width, line);
      continue;
    }
    for (int x = 0; x < width; ++x) {
      const int v = row[x];
      const int g = window.Grey(v);
      if (HighlightAt(v, opacityCache))
        line[x] = qRgba((g + 255) / 2, g / 2, g / 2, 255);
      else
        line[x] = qRgba(g, g, g, 255);
    }
  }
  ApplyThresholdOverlay(*image, data);
  return image.get();
}

QImage* TMPRProvider::CaptureRenderWindow() {
  image.reset();
  TRenderWindow* window = ViewServices().GetRenderWindow();
  if (!window) return nullptr;
  int size[2] = {0, 0};
  window->GetWindowSize(size);
  if (size[0] <= 0 || size[1] <= 0) return nullptr;
  window->RenderHighQuality();
  vtkRenderWindow* vtkWindow = window->GetVTKRenderWindow();
  if (!vtkWindow) return nullptr;
  // The read-back covers the VTK window's own size, which is what the buffer must hold.
  const int* pixels = vtkWindow->GetSize();
  if (!pixels || pixels[0] <= 0 || pixels[1] <= 0) return nullptr;
  const int w = pixels[0], h = pixels[1];
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  TRenderWindow::ReadPixels(vtkWindow, rgb.data());
  image = std::make_unique<QImage>(w, h, QImage::Format_RGB32);
  if (image->width() != w) {
    image.reset();
    return nullptr;
  }
  CopyRgbToImage(rgb.data(), w, h, *image);
  return image.get();
}

void TMPRProvider::RenderSlab() {
  const size_t bytes =
      static_cast<size_t>(std::max(0, renderSize[0])) * static_cast<size_t>(std::max(0, renderSize[1])) * 3;
  if (rgbBuffer.size() != bytes) rgbBuffer.assign(bytes, 0);
  x3DEngine* engine = x3DEngine::Global();
  if (!engine || bytes == 0) {
    std::fill(rgbBuffer.begin(), rgbBuffer.end(), static_cast<unsigned char>(0));
    return;
  }
  double quality;
  if (interactive) {
    quality = ReadSettingDouble(QStringLiteral("Volume"), QStringLiteral("LowRender2DQuality"), 10);
    if (ViewServices().GetLayoutType() == kDoubleQualityLayout) quality *= 2;
  } else {
    quality = ReadSettingDouble(QStringLiteral("Volume"), QStringLiteral("HighRender2DQuality"), 1);
  }
  const double halfThickness = thickness * 0.5;
  int mode = x3DEngine::kSlabComposite;
  if (filterMode == FILTER_MIP || filterMode == FILTER_SCT)
    mode = x3DEngine::kSlabMaximum;
  else if (filterMode == FILTER_MIN)
    mode = x3DEngine::kSlabMinimum;
  // The camera looks along the image frame's normal from five thicknesses in front of the plane
  // (behind it in scout mode).
  const double sign = IsFilterSCT() ? 1.0 : -1.0;
  double position[3], viewUp[3];
  for (int k = 0; k < 3; ++k) {
    position[k] = renderCentre[k] - (10 * halfThickness) * sign * normal[k];
    viewUp[k] = -yAxis[k];
  }
  engine->InitSlabRenderer();
  const int window[3] = {windowLow, windowHigh, 100};
  engine->ConfigureSlab(window, mode, quality);
  const int margin = std::max(0, ViewServices().GetRenderMargin());
  engine->RenderSlab(renderSize, renderScale * 0.5, position, renderCentre, viewUp, &halfThickness,
                     rgbBuffer.data(), static_cast<unsigned>(margin));
}

QImage* TMPRProvider::GetImage() {
  if (filterMode == FILTER_MPR || filterMode == FILTER_CAPMIP) return GetMPRImage();
  if (filterMode == FILTER_CAP) return CaptureRenderWindow();
  if (image && (image->width() != renderSize[0] || image->height() != renderSize[1])) {
    image.reset();
    rgbBuffer.clear();
  }
  if (renderSize[0] <= 0 || renderSize[1] <= 0) return nullptr;
  if (!image) image = std::make_unique<QImage>(renderSize[0], renderSize[1], QImage::Format_RGB32);
  if (image->width() != renderSize[0]) ReportNoMemory("Can not allocate GetMPRImage() - not enough memory!");
  RenderSlab();
  CopyRgbToImage(rgbBuffer.data(), renderSize[0], renderSize[1], *image);
  return image.get();
}
