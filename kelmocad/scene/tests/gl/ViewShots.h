#pragma once
// Pictures of the CAD views for the label view tests, their pixels at world points and the
// pixels near a colour.

#include "TestSupport.h"
#include "x2DViewWidget.h"
#include "x3DViewWidget.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>

#include <vtkCamera.h>
#include <vtkPlane.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkRenderer.h>

#include <cstdlib>

namespace viewshots {

// The slice view cuts at z = 0; both views are shown at 200 x 200 and settled, so each object of
// the document has had the views' shown events.
inline void ShowWithAxialSlice(x3DViewWidget& view3D, x2DViewWidget& slice) {
  slice.GetSlicePlane()->SetOrigin(0, 0, 0);
  slice.GetSlicePlane()->SetNormal(0, 0, 1);
  for (QWidget* w : {static_cast<QWidget*>(&view3D), static_cast<QWidget*>(&slice)}) {
    w->resize(200, 200);
    w->show();
  }
  vltest::Settle();
}

// The picture's pixel at the world point.
inline QRgb PixelAt(const QImage& shot, vtkRenderer* renderer, double x, double y, double z) {
  renderer->SetWorldPoint(x, y, z, 1);
  renderer->WorldToDisplay();
  const double* d = renderer->GetDisplayPoint();
  const double scale = double(shot.width()) / renderer->GetRenderWindow()->GetSize()[0];
  return shot.pixel(int(d[0] * scale), shot.height() - 1 - int(d[1] * scale));
}

// How many pixels of the picture lie within `tolerance` of the colour (the sum of the three
// channels' differences).
inline int PixelsNear(const QImage& shot, const QColor& colour, int tolerance) {
  int n = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      n += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) + std::abs(c.blue() - colour.blue()) <
           tolerance;
    }
  return n;
}

// Shows the view on black at width x height, frames the scene zoomed by `zoom`, renders and
// returns the picture, also saved as `file` in the working folder.
inline QImage ShootView(x3DViewWidget& view, int width, int height, double zoom, const QString& file) {
  view.SetBackgroundColors(Qt::black, Qt::black);
  view.resize(width, height);
  view.show();
  vltest::Settle();
  vtkRenderer* renderer = view.GetRenderer();
  renderer->ResetCamera();
  renderer->GetActiveCamera()->Zoom(zoom);
  view.GetRenderWindow()->Render();
  const QImage shot = view.grabFramebuffer();
  shot.save(QDir::current().filePath(file));
  return shot;
}

}  // namespace viewshots
