/*
 * Fits a parallel camera to a box, renders, and copies the window's pixels into a QImage.
 * Instances share one off-screen window: the constructor adds a renderer and sets the window size,
 * and the destructor takes the renderer out again. Render works from the bounds to the camera and
 * then to the pixels, and sizes the picture by the window's actual size.
 */
#include "xSnapshotRenderer.h"

#include "xViewWidget.h"

#include <QImage>

#include <vtkCamera.h>
#include <vtkMath.h>
#include <vtkOpenGLRenderer.h>
#include <vtkProp.h>
#include <vtkRenderWindow.h>
#include <vtkUnsignedCharArray.h>

#include <cmath>
#include <mutex>

namespace {

vtkRenderWindow* SharedWindow() {
  static vtkSmartPointer<vtkRenderWindow> window;
  static std::once_flag made;
  std::call_once(made, [] {
    window = vtkSmartPointer<vtkRenderWindow>::New();
    window->SetOffScreenRendering(1);
    window->SetMultiSamples(0);
  });
  return window;
}

}  // namespace

void xSnapshotRenderer::ChooseSize(int& w, int& h) {
  if (h > 0 && (w < 250 || h < 250)) {
    // The ratio is taken before w is overwritten: 100 x 50 gives 2 and becomes 250 x 125.
    const double ratio = double(w) / double(h);
    w = 250;
    h = int(250.0 / ratio);
  }
}

xSnapshotRenderer::xSnapshotRenderer(int width_, int height_, const QColor& background)
    : renderer(vtkSmartPointer<vtkOpenGLRenderer>::New()), width(width_), height(height_) {
  renderer->SetBackground(background.redF(), background.greenF(), background.blueF());
  ChooseSize(width, height);
  vtkRenderWindow* window = SharedWindow();
  window->AddRenderer(renderer);
  const int* size = window->GetSize();
  if (size[0] != width || size[1] != height) window->SetSize(width, height);
}

// The window outlives this object; a renderer left in it would be drawn again in later snapshots.
xSnapshotRenderer::~xSnapshotRenderer() { SharedWindow()->RemoveRenderer(renderer); }

void xSnapshotRenderer::AddProp(vtkProp* prop) { renderer->AddViewProp(prop); }

vtkRenderer* xSnapshotRenderer::GetRenderer() const { return renderer; }

void xSnapshotRenderer::Render(QImage& image, int viewType, double zoom) {
  vtkRenderWindow* window = SharedWindow();
  if (!window) return;
  double up[3], direction[3];
  GetOrientationPresetVectors(viewType, up, direction);
  vtkCamera* camera = renderer->GetActiveCamera();
  camera->ParallelProjectionOn();
  double b[6];
  if (boundsProvider) {
    boundsProvider(b);
  } else {
    renderer->ComputeVisiblePropBounds(b);
  }
  const double c[3] = {(b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2};
  const double ex = b[1] - b[0], ey = b[3] - b[2], ez = b[5] - b[4];
  double d = ez, h = ey, w = ex;
  // Chooses which box edges count as depth, height and width. A 10 x 20 x 30 box gives d 20, h 30,
  // w 10 for types 0 and 1, and d 10, h 30, w 20 for types 2 and 3; other types keep z as the
  // depth.
  if (viewType == 0 || viewType == 1) {
    d = ey;
    h = ez;
    w = ex;
  } else if (viewType == 2 || viewType == 3) {
    d = ex;
    h = ez;
    w = ey;
  }
  double aspect[2];
  renderer->ComputeAspect();
  renderer->GetAspect(aspect);
  const double angle = vtkMath::RadiansFromDegrees(camera->GetViewAngle());
  const double t = std::tan(angle / 2) * d / 2;
  // S is half the visible height in world units, the measure a parallel scale uses. The larger of
  // the two needs wins, so that both height and width fit.
  const double S = std::max((h / 2 + t) / aspect[1], (w / 2 + t) / aspect[0]);
  const double D = S / std::sin(angle / 2);
  camera->SetParallelScale(1.1 * S);
  camera->SetFocalPoint(c);
  camera->SetPosition(c[0] - D * direction[0], c[1] - D * direction[1], c[2] - D * direction[2]);
  camera->SetViewUp(up);
  // Zooming a parallel camera divides its scale, so 2 shows half the height; zero or less keeps
  // the fitted view.
  if (zoom > 0) camera->Zoom(zoom);
  // Needs the camera's final position, since the near and far distances are measured from there.
  renderer->ResetCameraClippingRange(b);

  window->Render();
  const int* size = window->GetSize();
  QImage picture(size[0], size[1], QImage::Format_RGB32);
  vtkNew<vtkUnsignedCharArray> pixels;
  window->GetRGBACharPixelData(0, 0, size[0] - 1, size[1] - 1, 1, pixels);
  // Window rows run bottom-up: row 0 of the window is the picture's last row.
  for (int y = 0; y < size[1]; ++y) {
    auto* line = reinterpret_cast<QRgb*>(picture.scanLine(size[1] - 1 - y));
    const unsigned char* row = pixels->GetPointer(4 * vtkIdType(y) * size[0]);
    for (int x = 0; x < size[0]; ++x) line[x] = qRgb(row[4 * x], row[4 * x + 1], row[4 * x + 2]);
  }
  image = picture;
}
