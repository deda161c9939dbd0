// The implant's report picture in report capture: a stand-in implant stands upright at the
// origin with its sleeve cut open and dimensioned, so the picture shows the annotation's cut face
// and grey dimension lines and labels the plain picture lacks; it depends on the implant's size,
// not on where the implant stands; and the planned implant and the scene's renderer are as they
// were.  The pictures are written to the test's output folder.

#include "../ImplantTestSupport.h"

#include "DataFolder.h"
#include "GlobalSettings.h"
#include "TRenderWindow.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <vtkNew.h>
#include <vtkProp.h>
#include <vtkPropCollection.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <set>

namespace {

using implanttest::ImplantTest;
using implanttest::Vec;

// The annotation's cut face is (0.5, 0.3, 0.3): reddish grey.
bool CutFace(QRgb p) {
  const int r = qRed(p), g = qGreen(p), b = qBlue(p);
  return r > 60 && r > g + 25 && r > b + 25 && std::abs(g - b) < 20;
}

// Its dimension lines and labels are light grey to white; the implant is green, the
// background black.
bool Dimension(QRgb p) {
  const int r = qRed(p), g = qGreen(p), b = qBlue(p);
  return r > 100 && std::abs(r - g) < 20 && std::abs(g - b) < 20;
}

int Count(const QImage& image, bool (*test)(QRgb)) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += test(image.pixel(x, y)) ? 1 : 0;
  return count;
}

std::set<vtkProp*> Props(vtkRenderer* renderer) {
  std::set<vtkProp*> props;
  vtkPropCollection* all = renderer->GetViewProps();
  all->InitTraversal();
  while (vtkProp* prop = all->GetNextProp()) props.insert(prop);
  return props;
}

class ImplantReportCaptureTest : public ImplantTest {
 protected:
  ImplantReportCaptureTest() {
    // The pictures depend on settings (axis tubes, sleeve look): a settings file of this test's
    // own, so tests running beside it cannot change them between two pictures.
    CloseGlobalSettings();
    savedApplicationFolder = ApplicationFolder();
    SetApplicationFolder(settingsFolder.path() + "/");
    GlobalSettingsOpen();
    window->SetOffScreenRendering(1);
    window->SetSize(200, 200);
    interactor->SetRenderWindow(window);
    mainView.SetVTKRenderWindow(window);
    services.renderWindow = &mainView;
  }

  // A planned implant with a sleeve that has a head and a lip, in the main view.
  std::unique_ptr<TImplant> Planned(const Vec& origin, const Vec& axis, double length = 20) {
    auto implant = std::make_unique<TImplant>(mainView.GetRenderer());
    implant->SetName("36");
    const Vec up = {1, 0, 0};
    implant->SetImplantOrientation(origin.data(), axis.data(), up.data(), length);
    implant->SetSleeveParameters(5, 2.2, 5, 4, "", 0, 6.5, 1, 0);
    implant->UpdateSleeve(1, 1);
    return implant;
  }

  QImage Shot(TImplant& implant, int capture) {
    services.reportCapture = capture;
    implant.DropScreenshot();
    QImage image;
    const int size[2] = {250, 400};
    implant.GetImplantScreenshot(image, 1, size);
    services.reportCapture = 0;
    return image;
  }

  static void Keep(const QImage& image, const char* name) {
    image.save(QDir(QDir::currentPath()).filePath(name));
  }

  ~ImplantReportCaptureTest() override {
    CloseGlobalSettings();
    SetApplicationFolder(savedApplicationFolder);
  }

  QTemporaryDir settingsFolder;
  QString savedApplicationFolder;
  vtkNew<vtkRenderWindow> window;
  vtkNew<vtkRenderWindowInteractor> interactor;
  TRenderWindow mainView;
};

TEST_F(ImplantReportCaptureTest, TheCapturePictureShowsTheDimensionedSleeveAndLeavesThePlanAlone) {
  auto implant = Planned({20, 15, 5}, {0.3, -0.2, 1});
  vtkRenderer* scene = mainView.GetRenderer();
  const std::set<vtkProp*> propsBefore = Props(scene);
  const Vec originBefore = implanttest::Origin(*implant);
  const Vec axisBefore = implanttest::Axis(*implant);
  TPolyObjectVTK* sleeve = implant->GetSleeveObject();
  ASSERT_NE(implant->GetSleeveShapeObject(), nullptr);
  const int opacity = implant->GetOpacity();

  const QImage captured = Shot(*implant, 1);
  Keep(captured, "implant_report_capture.png");
  ASSERT_EQ(captured.size(), QSize(250, 400));
  EXPECT_GT(Count(captured, CutFace), 300) << "the sleeve's cut face";
  EXPECT_GT(Count(captured, Dimension), 100) << "dimension lines and labels";
  EXPECT_TRUE(implant->HasScreenshot());
  EXPECT_EQ(implant->GetCachedScreenshot(), captured);

  // The plan: the same props in the scene, the implant where it was with its own sleeve shown.
  EXPECT_EQ(Props(scene), propsBefore);
  implanttest::ExpectNear(implanttest::Origin(*implant), originBefore);
  implanttest::ExpectNear(implanttest::Axis(*implant), axisBefore);
  EXPECT_EQ(implant->GetSleeveObject(), sleeve);
  EXPECT_TRUE(implant->GetSleeveShapeObject()->IsVisible());
  EXPECT_EQ(implant->GetOpacity(), opacity);
  EXPECT_TRUE(messages.Messages().empty());

  // The plain picture: the implant mesh alone, no annotation.
  const QImage plain = Shot(*implant, 0);
  Keep(plain, "implant_report_plain.png");
  EXPECT_EQ(Count(plain, CutFace), 0);
  EXPECT_EQ(Count(plain, Dimension), 0);
  EXPECT_GT(Count(plain, [](QRgb p) { return qGreen(p) > 60; }), 500) << "the implant shows";
  EXPECT_EQ(Props(scene), propsBefore);
}

int Differing(const QImage& a, const QImage& b) {
  int differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
  return differing;
}

TEST_F(ImplantReportCaptureTest, TheCapturePictureFollowsTheSizeNotThePose) {
  auto upright = Planned({0, 0, 0}, {0, 0, 1});
  auto tilted = Planned({30, -12, 8}, {1, 1, 0.2});
  auto longer = Planned({0, 0, 0}, {0, 0, 1}, 28);
  const QImage a = Shot(*upright, 1);
  EXPECT_LT(Differing(a, Shot(*tilted, 1)), 50) << "the stand-in stands at the origin whatever the pose";
  EXPECT_GT(Differing(a, Shot(*longer, 1)), 500) << "a parametric implant's length reaches the picture";

  // A library implant's stand-in loads the same file.
  QTemporaryDir folder;
  const QString stl = folder.filePath("implant.stl");
  implanttest::WriteCylinderSTL(stl, 1.5, 12);
  ASSERT_EQ(upright->SetSTLFileName(stl), 1);
  ASSERT_EQ(tilted->SetSTLFileName(stl), 1);
  const QImage fromFile = Shot(*upright, 1);
  Keep(fromFile, "implant_report_capture_file.png");
  EXPECT_GT(Differing(a, fromFile), 500);
  // Each picture's renderer is new and often takes the memory of the one before: its framing
  // must still follow the picture's own tall shape, not a square one.
  const QImage tiltedFromFile = Shot(*tilted, 1);
  Keep(tiltedFromFile, "implant_report_capture_file_tilted.png");
  EXPECT_LT(Differing(fromFile, tiltedFromFile), 50) << "the stand-in stands at the origin whatever the pose";
  EXPECT_GT(Count(fromFile, CutFace), 300);
}

}  // namespace
