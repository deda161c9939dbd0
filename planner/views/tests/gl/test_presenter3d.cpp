// The 3D presenter under a real X server: volume templates applied to a rendered bone ball
// change what the view shows, the grabbed picture is upright, and the composite picture carries
// the orientation cube unless the 3D pane shows an overlay.

#include "../RenderWindowTestVolume.h"
#include "CXml.h"
#include "TCubeIndicator.h"
#include "TPresenter3D.h"
#include "TViewServices.h"
#include "TestSupport.h"
#include "xvtkOutputWindow.h"
#include "../TransferPointMaker.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPalette>
#include <QPixmap>

#include <vtkNew.h>
#include <vtkRenderWindow.h>

#include <memory>
#include <vector>

namespace {

using vltest::Point;

constexpr int kSize = 200;
constexpr int kVolumeSize = 48;
constexpr double kBallRadius = 12.0;
constexpr double kCentre = (kVolumeSize - 1) / 2.0;

bool IsWhite(const QColor& c) { return c.red() > 180 && c.green() > 180 && c.blue() > 180; }
bool IsBlue(const QColor& c) { return c.blue() > 200 && c.red() < 40 && c.green() < 40; }

class OverlayServices : public TViewServices {
 public:
  TRenderWindow* GetRenderWindow() override { return mainWindow; }
  bool Is3DPaneOverlayShown() override { return overlay; }
  TRenderWindow* mainWindow = nullptr;
  bool overlay = false;
};

class Presenter3DViewTest : public ::testing::Test {
 protected:
  Presenter3DViewTest() {
    vltest::App();
    xvtkOutputWindow::Install();
    SetViewServices(&services);
    window->SetOffScreenRendering(1);
    window->SetSize(kSize, kSize);
    volume = vltest::RenderWindowVolume::Ball(kVolumeSize, kBallRadius);
    presenter = std::make_unique<TPresenter3D>(volume->Get());
    presenter->SetVTKRenderWindow(window);
    presenter->SetBackgroundColors(0, 0, 1, 0, 0, 1);
    presenter->InitVolume();
    // Looking down -z; the ball's centre 15 units below the focal point shows in the lower half.
    const double focal[3] = {kCentre, kCentre + 15, kCentre};
    const double position[3] = {kCentre, kCentre + 15, kCentre + 200};
    const double up[3] = {0, 1, 0};
    presenter->SetCameraFocalPoint(focal);
    presenter->SetCameraPosition(position);
    presenter->SetCameraViewUp(up, false);
    presenter->SetParallelScale(30);
    presenter->ResetCameraClippingRange();
  }
  ~Presenter3DViewTest() override {
    presenter.reset();
    SetViewServices(nullptr);
  }

  // Saves the presenter's current rendering as a template.
  QString SaveTemplate(const char* name, const std::vector<TTransferPoint>& points) {
    presenter->SetTransferFunction(points);
    presenter->RenderHighQuality(true);
    const QString path = vltest::DataFolder() + name;
    EXPECT_EQ(presenter->SaveVolumeTemplate(path), 1);
    return path;
  }

  // Pixel (x, y) of the grabbed picture, y counting down as Qt does.
  QColor Shown(int x, int y) {
    presenter->RenderHighQuality(true);
    QImage image;
    presenter->GrabImage(image);
    EXPECT_EQ(image.size(), QSize(kSize, kSize));
    return image.pixelColor(x, y);
  }

  OverlayServices services;
  vtkNew<vtkRenderWindow> window;
  std::unique_ptr<vltest::RenderWindowVolume> volume;
  std::unique_ptr<TPresenter3D> presenter;
};

}  // namespace

TEST_F(Presenter3DViewTest, TemplatesDecideWhetherTheBoneShows) {
  const QString bone = SaveTemplate("bone.3dv", {Point(-1024, 0.0, 0.0), Point(300, 0.0, 0.0),
                                                 Point(900, 1.0, 1.0), Point(3071, 1.0, 1.0)});
  const QString hidden = SaveTemplate("hidden.3dv", {Point(-1024, 0.0, 0.0), Point(300, 0.0, 0.0),
                                                     Point(900, 0.0, 1.0), Point(3071, 0.0, 1.0)});
  // The ball's centre projects 50 pixels below the picture's centre (Qt's y counts down).
  ASSERT_TRUE(presenter->LoadVolumeTemplate(bone));
  EXPECT_TRUE(IsWhite(Shown(100, 150))) << qPrintable(Shown(100, 150).name());
  EXPECT_TRUE(IsBlue(Shown(100, 50))) << qPrintable(Shown(100, 50).name());
  ASSERT_TRUE(presenter->LoadVolumeTemplate(hidden));
  EXPECT_TRUE(IsBlue(Shown(100, 150))) << qPrintable(Shown(100, 150).name());
  ASSERT_TRUE(presenter->LoadVolumeTemplate(bone));
  EXPECT_TRUE(IsWhite(Shown(100, 150)));

  // A truncated template leaves the bone on screen.
  QFile file(bone);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.read(300);
  file.close();
  const QString cut = vltest::DataFolder() + "cut.3dv";
  QFile out(cut);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(bytes);
  out.close();
  vltest::MessageRecorder messages;
  EXPECT_FALSE(presenter->LoadVolumeTemplate(cut));
  EXPECT_EQ(messages.Messages().size(), 1u);
  EXPECT_TRUE(IsWhite(Shown(100, 150)));

  // The thumbnail is the rendered view, 300 pixels wide, upright.
  CXml store;
  ASSERT_EQ(store.LoadFromFile(bone), 0);
  const QImage thumbnail = TPresenter3D::LoadTemplateThumbnail(&store).toImage();
  ASSERT_EQ(thumbnail.width(), 300);
  EXPECT_TRUE(IsWhite(thumbnail.pixelColor(150, 225))) << qPrintable(thumbnail.pixelColor(150, 225).name());
  EXPECT_TRUE(IsBlue(thumbnail.pixelColor(150, 75)));
}

TEST_F(Presenter3DViewTest, CompositePictureCarriesTheCubeUnlessAnOverlayShows) {
  // The indicator is a 3D view of its own: a red background tells its picture apart.
  TCubeIndicator cube;
  cube.GetPresenter()->SetBackgroundColors(1, 0, 0, 1, 0, 0);
  presenter->SetCubeIndicator(&cube);
  presenter->RenderHighQuality(true);

  QImage image(kSize, kSize, QImage::Format_RGB32);
  presenter->GrabCompositeImage(image);
  EXPECT_EQ(image.pixelColor(kSize - 5, kSize - 5), QColor(Qt::red));
  EXPECT_TRUE(IsBlue(image.pixelColor(kSize - 60, kSize - 5)));
  EXPECT_TRUE(IsBlue(image.pixelColor(5, 5)));

  services.mainWindow = presenter.get();
  services.overlay = true;
  presenter->GrabCompositeImage(image);
  EXPECT_TRUE(IsBlue(image.pixelColor(kSize - 5, kSize - 5)));
  presenter->SetCubeIndicator(nullptr);
}
