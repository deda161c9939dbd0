#include "TPresenter2D.h"

#include "T2DProvider.h"
#include "TRawData.h"
#include "TWindowLevelMap.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The window used without a volume (there are no values to map then anyway).
constexpr int kFallbackWidth = 4000;
constexpr int kFallbackLevel = 1000;

// Image pixel index that a screen position shows along one axis, or -1 outside the image.
int PixelIndex(double imagePos, int size) {
  if (!std::isfinite(imagePos)) return -1;
  const double p = std::floor(imagePos + 0.5);
  return (p >= 0 && p < size) ? static_cast<int>(p) : -1;
}

}  // namespace

TPresenter2D::TPresenter2D(std::unique_ptr<T2DProvider> provider) : provider(std::move(provider)) {}

TPresenter2D::~TPresenter2D() = default;

int TPresenter2D::GetImageType() const { return provider ? provider->GetImageType() : 0; }

void TPresenter2D::Resize(int width, int height) {
  viewWidth = std::max(0, width);
  viewHeight = std::max(0, height);
  screenOffset[0] = viewWidth / 2.0;
  screenOffset[1] = viewHeight / 2.0;
}

void TPresenter2D::SetZoom(double value) {
  if (std::isfinite(value) && value > 0) zoom = value;
}

void TPresenter2D::GetPan(double out[2]) const {
  out[0] = pan[0];
  out[1] = pan[1];
}

void TPresenter2D::SetPan(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  pan[0] = x;
  pan[1] = y;
}

void TPresenter2D::GetScreenOffset(double out[2]) const {
  out[0] = screenOffset[0];
  out[1] = screenOffset[1];
}

void TPresenter2D::ZoomAt(double factor, double screenX, double screenY) {
  if (!std::isfinite(factor) || factor <= 0) return;
  const double screen[2] = {screenX, screenY};
  double anchor[2];
  ScreenToImage(screen, anchor);
  SetZoom(zoom * factor);
  SetPan(anchor[0] - (screenX - screenOffset[0]) * zoom, anchor[1] - (screenY - screenOffset[1]) * zoom);
}

void TPresenter2D::PanByScreen(double dx, double dy) {
  SetPan(pan[0] - dx * zoom, pan[1] - dy * zoom);
}

void TPresenter2D::FitToView() {
  if (provider && viewWidth > 0 && viewHeight > 0) {
    const int w = provider->GetWidth();
    const int h = provider->GetHeight();
    if (w > 0 && h > 0) {
      SetZoom(std::max(static_cast<double>(w) / viewWidth, static_cast<double>(h) / viewHeight));
      SetPan((w - 1) / 2.0, (h - 1) / 2.0);
    }
  }
  Render();
}

void TPresenter2D::SetFieldOfView(double sizeMm) {
  const TRawData* volume = provider ? provider->GetVolume() : nullptr;
  const double size = volume ? volume->MmToModel(sizeMm) : sizeMm;
  if (std::isfinite(size) && size > 0 && viewWidth > 0 && viewHeight > 0)
    SetZoom(std::max(size / viewWidth, size / viewHeight));
  Render();
}

void TPresenter2D::CenterOnPoint(int flag) {
  if (provider) {
    double origin[3], image[2], screen[2];
    const double* current = provider->GetOrigin();
    for (int i = 0; i < 3; ++i) origin[i] = current[i];
    provider->WorldToImage(origin, image);
    ImageToScreen(image, screen);
    const bool outside = screen[0] < 0 || screen[1] < 0 || screen[0] >= viewWidth || screen[1] >= viewHeight;
    if (flag || outside) SetPan(image[0], image[1]);
  }
  Render();
}

void TPresenter2D::ImageToScreen(const double image[2], double screen[2]) const {
  screen[0] = (image[0] - pan[0]) / zoom + screenOffset[0];
  screen[1] = (image[1] - pan[1]) / zoom + screenOffset[1];
}

void TPresenter2D::ScreenToImage(const double screen[2], double image[2]) const {
  image[0] = (screen[0] - screenOffset[0]) * zoom + pan[0];
  image[1] = (screen[1] - screenOffset[1]) * zoom + pan[1];
}

void TPresenter2D::WorldToImage(const double world[3], double image[2]) const {
  if (provider) {
    provider->WorldToImage(world, image);
  } else {
    image[0] = world[0];
    image[1] = world[1];
  }
}

void TPresenter2D::ImageToWorld(const double image[2], double world[3]) const {
  if (provider) {
    provider->ImageToWorld(image, world);
  } else {
    world[0] = image[0];
    world[1] = image[1];
    world[2] = 0;
  }
}

void TPresenter2D::WorldToScreen(const double world[3], double screen[2]) const {
  double image[2];
  WorldToImage(world, image);
  ImageToScreen(image, screen);
}

void TPresenter2D::ScreenToWorld(const double screen[2], double world[3]) const {
  double image[2];
  ScreenToImage(screen, image);
  ImageToWorld(image, world);
}

double TPresenter2D::GetValueAtScreen(double x, double y) const {
  if (!provider) return 0;
  const double screen[2] = {x, y};
  double image[2];
  ScreenToImage(screen, image);
  // The pixel a screen position shows is the one its image position rounds to.
  const double pixel[2] = {std::round(image[0]), std::round(image[1])};
  return provider->GetPixelValue(pixel);
}

void TPresenter2D::UpdateProvider() {
  if (provider) provider->SetProvider();
}

const TWindowLevelMap& TPresenter2D::WindowMap() {
  const TRawData* volume = provider ? provider->GetVolume() : nullptr;
  const int width = volume ? volume->GetWindowWidth() : kFallbackWidth;
  const int level = volume ? volume->GetWindowLevelValue() : kFallbackLevel;
  if (!windowMap || width != mapWidth || level != mapLevel) {
    windowMap = std::make_unique<TWindowLevelMap>(width, level);
    mapWidth = width;
    mapLevel = level;
  }
  return *windowMap;
}

void TPresenter2D::Render() {
  UpdateProvider();
  hasImage = false;
  if (viewWidth <= 0 || viewHeight <= 0) {
    screenImage = QImage();
    return;
  }
  if (screenImage.width() != viewWidth || screenImage.height() != viewHeight)
    screenImage = QImage(viewWidth, viewHeight, QImage::Format_ARGB32);
  screenImage.fill(qRgb(0, 0, 0));
  const short* values = provider ? provider->GetImageData() : nullptr;
  if (!values) return;
  const int w = provider->GetWidth();
  const int h = provider->GetHeight();
  const TWindowLevelMap& map = WindowMap();
  const int step = lowResolution ? 2 : 1;
  // The image column of every screen column, then row by row.
  std::vector<int> columns(static_cast<size_t>(viewWidth));
  for (int x = 0; x < viewWidth; ++x) {
    const int sx = x - x % step;
    columns[static_cast<size_t>(x)] = PixelIndex((sx - screenOffset[0]) * zoom + pan[0], w);
  }
  for (int y = 0; y < viewHeight; ++y) {
    const int sy = y - y % step;
    const int row = PixelIndex((sy - screenOffset[1]) * zoom + pan[1], h);
    if (row < 0) continue;
    const short* source = values + static_cast<size_t>(row) * w;
    auto* line = reinterpret_cast<QRgb*>(screenImage.scanLine(y));
    for (int x = 0; x < viewWidth; ++x) {
      const int column = columns[static_cast<size_t>(x)];
      if (column >= 0) line[x] = map.Argb(source[column]);
    }
  }
  hasImage = true;
}

QImage TPresenter2D::GetWindowedImage() {
  const short* values = provider ? provider->GetImageData() : nullptr;
  if (!values) return QImage();
  const int w = provider->GetWidth();
  const int h = provider->GetHeight();
  const TWindowLevelMap& map = WindowMap();
  QImage image(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < w; ++x) line[x] = map.Argb(values[static_cast<size_t>(y) * w + x]);
  }
  return image;
}
