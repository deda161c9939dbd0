// The orientation indicator under a real X server: its camera follows a direction at a fixed
// distance, skips unchanged directions, shows the head differently from the front and the side,
// and sits in the bottom-left corner of its render window's area following the main camera.

#include "TCubeIndicator.h"
#include "TPresenter3D.h"
#include "TWidget3D.h"
#include "TestSupport.h"
#include "xvtkOutputWindow.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTest>

#include <vtkCamera.h>
#include <vtkMath.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>
#include <vtkSTLWriter.h>

#include <cmath>
#include <memory>

namespace {

class CubeIndicatorTest : public ::testing::Test {
 protected:
  CubeIndicatorTest() {
    vltest::App();
    xvtkOutputWindow::Install();
    indicator = std::make_unique<TCubeIndicator>();
    indicator->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(indicator.get()));
  }

  vtkCamera* Camera() const { return indicator->GetPresenter()->GetRenderer()->GetActiveCamera(); }

  QImage Picture(const double dop[3], const double up[3]) {
    indicator->SetCameraDirection(dop, up);
    indicator->GetPresenter()->Render(true);
    return indicator->grabFramebuffer();
  }

  std::unique_ptr<TCubeIndicator> indicator;
};

}  // namespace

// The model is built in place of the missing resource file, centred on the origin, and the
// camera sits at a fixed distance from it, zoomed in.
TEST_F(CubeIndicatorTest, ShowsABuiltHeadCentredOnTheOrigin) {
  EXPECT_EQ(indicator->size(), QSize(TCubeIndicator::kSize, TCubeIndicator::kSize));
  EXPECT_FALSE(indicator->IsModelFromFile());
  EXPECT_EQ(indicator->GetImageType(), 6);
  double bounds[6];
  TCubeIndicator::BuildHeadModel()->GetBounds(bounds);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(bounds[2 * i] + bounds[2 * i + 1], 0.0, 1e-6);
  // Deeper from front to back than wide, taller than wide: the views tell the sides apart.
  EXPECT_GT(bounds[3] - bounds[2], bounds[1] - bounds[0]);
  EXPECT_GT(bounds[5] - bounds[4], bounds[1] - bounds[0]);
  EXPECT_GT(indicator->GetCameraDistance(), 0.0);
  EXPECT_NEAR(Camera()->GetDistance(), indicator->GetCameraDistance(), 1e-9);
}

// The resource file is read when it holds a mesh; a damaged or empty file reads as nothing
// (the built head stands in) without a message box.
TEST_F(CubeIndicatorTest, HeadModelFileIsReadOrLeftForTheBuiltHead) {
  vltest::MessageRecorder messages;
  const QString folder = vltest::DataFolder();
  const QString good = folder + "head_model.stl";
  vtkNew<vtkSTLWriter> writer;
  writer->SetInputData(TCubeIndicator::BuildHeadModel());
  writer->SetFileName(QFile::encodeName(good).constData());
  writer->SetFileTypeToBinary();
  ASSERT_EQ(writer->Write(), 1);
  vtkSmartPointer<vtkPolyData> read = TCubeIndicator::ReadHeadModel(good);
  ASSERT_NE(read, nullptr);
  // The same head (the writer splits the caps into triangles).
  double readBounds[6], builtBounds[6];
  read->GetBounds(readBounds);
  TCubeIndicator::BuildHeadModel()->GetBounds(builtBounds);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(readBounds[i], builtBounds[i], 1e-3);
  EXPECT_GE(read->GetNumberOfCells(), TCubeIndicator::BuildHeadModel()->GetNumberOfPolys());

  struct Case {
    const char* name;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"empty", QByteArray()},
      {"text that is no mesh", QByteArray("solid x\nnot a facet\n")},
      {"binary cut short", QByteArray(84, '\x01')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = folder + "broken.stl";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.bytes);
    file.close();
    EXPECT_EQ(TCubeIndicator::ReadHeadModel(path), nullptr);
  }
  EXPECT_EQ(TCubeIndicator::ReadHeadModel(folder + "missing.stl"), nullptr);
  EXPECT_TRUE(messages.Messages().empty());
}

// Whatever the direction, the indicator camera looks along it with the given view-up from the
// same distance; the same direction again renders nothing.
TEST_F(CubeIndicatorTest, CameraFollowsTheDirectionAtAFixedDistance) {
  const double distance = indicator->GetCameraDistance();
  const double s = 1.0 / std::sqrt(3.0);
  struct Case {
    const char* name;
    double dop[3];
    double up[3];
  };
  const Case cases[] = {
      {"along +y", {0, 1, 0}, {0, 0, 1}},
      {"from the patient's left", {-1, 0, 0}, {0, 0, 1}},
      {"from above", {0, 0, -1}, {0, -1, 0}},
      {"oblique", {s, -s, s}, {0, 1.0 / std::sqrt(2.0), 1.0 / std::sqrt(2.0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    indicator->SetCameraDirection(c.dop, c.up);
    double dop[3], up[3];
    Camera()->GetDirectionOfProjection(dop);
    Camera()->GetViewUp(up);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(dop[i], c.dop[i], 1e-9);
      EXPECT_NEAR(up[i], c.up[i], 1e-9);
    }
    EXPECT_NEAR(Camera()->GetDistance(), distance, 1e-9);
    const int renders = indicator->GetPresenter()->GetRenderCount();
    indicator->SetCameraDirection(c.dop, c.up);
    EXPECT_EQ(indicator->GetPresenter()->GetRenderCount(), renders);
  }
  // Along +y the camera sits at (0, -distance, 0).
  const double plusY[3] = {0, 1, 0};
  const double up[3] = {0, 0, 1};
  indicator->SetCameraDirection(plusY, up);
  const double* position = Camera()->GetPosition();
  EXPECT_NEAR(position[0], 0.0, 1e-6);
  EXPECT_NEAR(position[1], -distance, 1e-6);
  EXPECT_NEAR(position[2], 0.0, 1e-6);

  // A zero direction says nothing: the camera stays.
  const double zero[3] = {0, 0, 0};
  indicator->SetCameraDirection(zero, up);
  EXPECT_NEAR(Camera()->GetPosition()[1], -distance, 1e-6);

  // Following a camera: its direction and view-up; null is ignored.
  vtkNew<vtkCamera> other;
  other->SetPosition(50, 0, 0);
  other->SetFocalPoint(0, 0, 0);
  other->SetViewUp(0, 0, 1);
  indicator->OnCameraChange(other.Get());
  double dop[3];
  Camera()->GetDirectionOfProjection(dop);
  EXPECT_NEAR(dop[0], -1.0, 1e-9);
  indicator->OnCameraChange(nullptr);
  Camera()->GetDirectionOfProjection(dop);
  EXPECT_NEAR(dop[0], -1.0, 1e-9);
}

// Before it is shown the indicator has no OpenGL surface of its own: its camera turns, but it
// draws nothing (a render then would draw into whatever view's context is current).
TEST_F(CubeIndicatorTest, HiddenIndicatorTurnsWithoutDrawing) {
  TCubeIndicator hidden;
  const int renders = hidden.GetPresenter()->GetRenderCount();
  const double dop[3] = {-1, 0, 0};
  const double up[3] = {0, 0, 1};
  hidden.SetCameraDirection(dop, up);
  EXPECT_EQ(hidden.GetPresenter()->GetRenderCount(), renders);
  double turned[3];
  hidden.GetPresenter()->GetRenderer()->GetActiveCamera()->GetDirectionOfProjection(turned);
  EXPECT_NEAR(turned[0], -1.0, 1e-9);
}

// The head is drawn, and a front view, a side view and a view from above are three different
// pictures.
TEST_F(CubeIndicatorTest, FrontSideAndTopViewsDiffer) {
  const double up[3] = {0, 0, 1};
  const double front[3] = {0, 1, 0};
  const double side[3] = {-1, 0, 0};
  const double top[3] = {0, 0, -1};
  const double topUp[3] = {0, -1, 0};
  const QImage frontPicture = Picture(front, up);
  const QImage sidePicture = Picture(side, up);
  const QImage topPicture = Picture(top, topUp);
  const QColor background = frontPicture.pixelColor(0, 0);
  const auto headPixels = [&background](const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) != background;
    return count;
  };
  const auto differing = [](const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) count += a.pixelColor(x, y) != b.pixelColor(x, y);
    return count;
  };
  const int area = frontPicture.width() * frontPicture.height();
  EXPECT_GT(headPixels(frontPicture), area / 10);
  EXPECT_GT(differing(frontPicture, sidePicture), area / 20);
  EXPECT_GT(differing(frontPicture, topPicture), area / 20);
  EXPECT_GT(differing(sidePicture, topPicture), area / 20);
}

// As the corner view of a 3D view: 55 x 55 at the bottom left of the render window's area, and
// after a render that follows a camera change it looks the way the main camera looks.
TEST_F(CubeIndicatorTest, RenderWindowPlacesItAndHandsItTheCamera) {
  TWidget3D view(nullptr, Qt::WindowFlags(), 6);
  view.resize(300, 240);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  auto* corner = new TCubeIndicator(&view);  // owned by the view
  corner->show();
  TPresenter3D* presenter = view.GetPresenter();
  presenter->SetCubeIndicator(corner);
  presenter->SetViewportRegion(0, 0, 20, 30, 200, 180);
  EXPECT_EQ(corner->geometry(), QRect(20, 30 + 180 - 55, 55, 55));

  const double position[3] = {40, 30, 20};
  const double focal[3] = {0, 0, 0};
  const double up[3] = {0, 0, 1};
  presenter->SetCameraFocalPoint(focal);
  presenter->SetCameraPosition(position);
  presenter->SetCameraViewUp(up, true);
  presenter->Render(true);
  double mainDop[3], mainUp[3], dop[3], cornerUp[3];
  presenter->GetDirectionOfProjection(mainDop);
  presenter->GetCameraViewUp(mainUp);
  vtkCamera* camera = corner->GetPresenter()->GetRenderer()->GetActiveCamera();
  camera->GetDirectionOfProjection(dop);
  camera->GetViewUp(cornerUp);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(dop[i], mainDop[i], 1e-9);
    EXPECT_NEAR(cornerUp[i], mainUp[i], 1e-9);
  }
  presenter->SetCubeIndicator(nullptr);
}
