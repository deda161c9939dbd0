// The 3D presenter's pictures of the rendered view and the measurement of the visible volume.
#include "TPresenter3D.h"

#include "TCubeIndicator.h"
#include "TRawData.h"
#include "TViewServices.h"

#include <QPainter>
#include <QPixmap>

#include <vtkNew.h>
#include <vtkRenderWindow.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <vector>

// The returned reference is `image` itself. When the pixels cannot be read, the caller still gets
// a valid black picture, never a null one.
QImage& TPresenter3D::GrabImage(QImage& image, vtkRenderWindow* window) const {
  if (!window) window = GetVTKRenderWindow();
  int size[2] = {0, 0};
  if (window && window->GetSize()) {
    size[0] = window->GetSize()[0];
    size[1] = window->GetSize()[1];
  } else {
    GetWindowSize(size);
  }
  // A zero size would make a null QImage, so each side is at least 1; the test of the raw size
  // below then returns that black picture.
  const int w = std::max(size[0], 1);
  const int h = std::max(size[1], 1);
  image = QImage(w, h, QImage::Format_RGB32);
  image.fill(Qt::black);
  if (!window || size[0] < 1 || size[1] < 1) return image;
  vtkNew<vtkUnsignedCharArray> rgba;
  // VTK takes inclusive corners, hence w - 1 and h - 1. The 1 selects the front buffer.
  if (!window->GetRGBACharPixelData(0, 0, w - 1, h - 1, 1, rgba)) return image;
  // The loop reads through a raw pointer, so the array must hold four values per pixel: 640 x 480
  // needs 1,228,800.
  if (rgba->GetNumberOfValues() < static_cast<vtkIdType>(w) * h * 4) return image;
  const unsigned char* pixels = rgba->GetPointer(0);
  // VTK's rows start at the bottom.
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(h - 1 - y));
    const unsigned char* source = pixels + static_cast<size_t>(y) * w * 4;
    for (int x = 0; x < w; ++x) line[x] = qRgb(source[4 * x], source[4 * x + 1], source[4 * x + 2]);
  }
  return image;
}

void TPresenter3D::GrabCompositeImage(QImage& image) const {
  int size[2] = {0, 0};
  GetWindowSize(size);
  const int w = std::max(size[0], 1);
  const int h = std::max(size[1], 1);
  // A fitting image keeps its memory, which spares an allocation when the caller passes the same
  // one again.
  if (image.width() != w || image.height() != h || image.depth() != 32) {
    image = QImage(w, h, QImage::Format_RGB32);
  }
  image.fill(Qt::black);
  vtkRenderWindow* window = GetVTKRenderWindow();
  // The buffer below is sized from w and h, so pixels are read only when the VTK window has just
  // that size. Otherwise the view part stays black and the cube is still drawn.
  if (window && window->GetSize() && window->GetSize()[0] == w && window->GetSize()[1] == h) {
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3, 0);
    ReadPixels(window, rgb.data());
    for (int y = 0; y < h; ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(h - 1 - y));
      const unsigned char* source = rgb.data() + static_cast<size_t>(y) * w * 3;
      for (int x = 0; x < w; ++x) line[x] = qRgb(source[3 * x], source[3 * x + 1], source[3 * x + 2]);
    }
  }
  TCubeIndicator* cube = GetCubeIndicator();
  if (!cube) return;
  // Tested after the view has been copied, so an overlay suppresses only the cube.
  if (ViewServices().GetRenderWindow() == this && ViewServices().Is3DPaneOverlayShown()) return;
  // The orientation view is a widget of its own: its picture goes into the bottom-right corner.
  const QPixmap cubePicture = cube->grab();
  if (cubePicture.isNull()) return;
  QPainter painter(&image);
  // A 100 x 100 cube picture in a 640 x 480 image starts at (540, 380).
  painter.drawPixmap(w - cubePicture.width(), h - cubePicture.height(), cubePicture);
}

double TPresenter3D::MeasureVisibleVolume(double* meanIntensity) const {
  // Cleared first so that each early return leaves 0 there.
  if (meanIntensity) *meanIntensity = 0.0;
  if (!volume || !volume->GetVoxelBuffer()) return 0.0;
  const int* dims = volume->GetDims();
  int low[3] = {0, 0, 0};
  int high[3] = {dims[0], dims[1], dims[2]};
  if (IsClippingBoxEnabled()) {
    double min[3], max[3], voxelMin[3], voxelMax[3];
    GetClippingBox(min, max);
    volume->ModelToVoxel(min, voxelMin);
    volume->ModelToVoxel(max, voxelMax);
    for (int i = 0; i < 3; ++i) {
      // The cast drops the fraction and `high` is exclusive: a box from 10.7 to 20.3 covers voxels
      // 10 to 19.
      low[i] = static_cast<int>(voxelMin[i]);
      high[i] = static_cast<int>(voxelMax[i]);
    }
  }
  for (int i = 0; i < 3; ++i) {
    // Keeps the indices inside the volume. A box wholly outside collapses to an empty range and
    // the result is 0.
    low[i] = std::clamp(low[i], 0, dims[i]);
    high[i] = std::clamp(high[i], 0, dims[i]);
  }
  // One opacity look-up per voxel value, not per voxel.
  std::vector<signed char> visible(65536, -1);
  long long count = 0;
  double sum = 0.0;
  for (int k = low[2]; k < high[2]; ++k) {
    for (int j = low[1]; j < high[1]; ++j) {
      for (int i = low[0]; i < high[0]; ++i) {
        const short value = volume->GetVoxel(i, j, k);
        // The shift maps the range of short, -32768 to 32767, onto 0 to 65535, so -1024 uses entry
        // 31744. An entry is -1 while unknown, then 0 or 1; `known` is a reference, so the answer
        // is stored for later voxels.
        signed char& known = visible[static_cast<size_t>(value + 32768)];
        if (known < 0) known = GetOpacityAt(value) > kVisibleOpacity ? 1 : 0;
        if (!known) continue;
        ++count;
        sum += value;
      }
    }
  }
  if (count == 0) return 0.0;
  if (meanIntensity) *meanIntensity = sum / static_cast<double>(count);
  const double* spacing = volume->GetSpacing();
  // Count times the volume of one voxel: 1,000,000 voxels of 0.25 mm a side give 15,625 cubic
  // millimetres.
  return static_cast<double>(count) * spacing[0] * spacing[1] * spacing[2];
}
