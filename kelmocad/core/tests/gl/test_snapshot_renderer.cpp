// The snapshot renderer on a real X server: the picture's size, its background, the props' box
// fitted with its margin from each preset, the bounds provider and the zoom, and the rows the
// right way up.
#include "xSnapshotRenderer.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <cmath>

#include <vtkActor.h>
#include <vtkCubeSource.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>

namespace {

vtkSmartPointer<vtkActor> Box(double x0, double x1, double y0, double y1, double z0, double z1, double r, double g,
                              double b) {
  vtkNew<vtkCubeSource> cube;
  cube->SetBounds(x0, x1, y0, y1, z0, z1);
  vtkNew<vtkPolyDataMapper> mapper;
  mapper->SetInputConnection(cube->GetOutputPort());
  auto actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  actor->GetProperty()->SetColor(r, g, b);
  actor->GetProperty()->SetAmbient(1.0);
  actor->GetProperty()->SetDiffuse(0.0);
  return actor;
}

// The rows and columns that are not the background.
QRect Drawn(const QImage& image, QRgb background) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != background) box |= QRect(x, y, 1, 1);
  return box;
}

}  // namespace

TEST(SnapshotRendererGL, FitsThePropsFromEachPreset) {
  vltest::App();
  QImage image;
  {
    xSnapshotRenderer small(100, 50, QColor(0, 0, 255));
    // A 20 x 10 x 40 block, its upper part red (z > 10), lower part green.
    small.AddProp(Box(0, 20, 0, 10, -10, 10, 0, 1, 0));
    small.AddProp(Box(0, 20, 0, 10, 10, 30, 1, 0, 0));
    small.Render(image, 0, 1.0);
    image.save(QDir::current().filePath("snapshot_front.png"));
  }
  ASSERT_EQ(image.size(), QSize(250, 125));
  EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 255));
  // Preset 0 looks along +y with z up.  The box fits with its depth margin t = tan(15 deg) * d / 2
  // and 10 %: the parallel scale is 1.1 * (40 / 2 + t) for the 40 high block, red on top.
  const double t = std::tan(vtkMath::RadiansFromDegrees(15.0)) * 10 / 2;
  const QRect drawn = Drawn(image, qRgb(0, 0, 255));
  EXPECT_NEAR(drawn.height(), 125 * 40 / (2 * 1.1 * (20 + t)), 2.0);
  EXPECT_NEAR(drawn.center().x(), 125, 2.0);
  EXPECT_EQ(qRed(image.pixel(125, drawn.top() + 3)), 255) << "the top is the upper part";
  EXPECT_EQ(qGreen(image.pixel(125, drawn.bottom() - 3)), 255);

  // From above (preset 4: view-up +y) the 20 x 10 top face, fitted across (the aspect is 4:3);
  // a bounds provider of a larger box shrinks it; the zoom doubles that.
  xSnapshotRenderer top(400, 300, QColor(0, 0, 0));
  top.AddProp(Box(0, 20, 0, 10, -10, 30, 1, 1, 1));
  top.Render(image, 4, 1.0);
  ASSERT_EQ(image.size(), QSize(400, 300));
  const QRect face = Drawn(image, qRgb(0, 0, 0));
  const double depthMargin = std::tan(vtkMath::RadiansFromDegrees(15.0)) * 40 / 2;
  const double across = 1.1 * (10 + depthMargin) / (4.0 / 3.0);
  EXPECT_NEAR(face.width(), 400 * 20 / (2 * across * 4.0 / 3.0), 2.0);
  EXPECT_NEAR(face.width(), 2 * face.height(), 4.0);
  top.SetBoundsProvider([](double b[6]) {
    const double box[6] = {-10, 30, -5, 15, -10, 30};
    std::copy(box, box + 6, b);
  });
  top.Render(image, 4, 1.0);
  const QRect half = Drawn(image, qRgb(0, 0, 0));
  const double wider = 1.1 * (20 + depthMargin) / (4.0 / 3.0);
  EXPECT_NEAR(half.width(), 400 * 20 / (2 * wider * 4.0 / 3.0), 2.0);
  top.Render(image, 4, 2.0);
  EXPECT_NEAR(Drawn(image, qRgb(0, 0, 0)).width(), 2 * half.width(), 3.0);
}
