// The sleeve library dialog shown over the planner on Xvfb: its 3D preview draws the object's own
// body with the candidate sleeve, a wider sleeve draws wider, and the lists read as the library.
// The frames are kept as PNG files for a look (test-output/sleeve_library/ below the working
// folder, or $VL_TEST_OUTPUT_DIR).

#include "../../../tests/gl/Planner3DViewTest.h"

#include "GlobalSettings.h"
#include "TImplant.h"
#include "TMainToolbar.h"
#include "TPresenterWindow3D.h"
#include "TSleeveLibrary.h"
#include "TfrmMainForm.h"
#include "Ui_sleeveLibraryForm.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>

#include <memory>

namespace {

QString OutputFolder() { return vltest::TestOutputFolder("sleeve_library"); }

void WriteLibrary(const QString& file, const QJsonObject& sections) {
  QProcess python;
  python.start("python3", {"-c",
                           "import configparser, json, sys\n"
                           "c = configparser.ConfigParser(interpolation=None)\n"
                           "c.optionxform = str\n"
                           "c.read_dict(json.loads(sys.argv[2]))\n"
                           "with open(sys.argv[1], 'w') as f: c.write(f)\n",
                           file, QString::fromUtf8(QJsonDocument(sections).toJson())});
  ASSERT_TRUE(python.waitForFinished(20000));
  ASSERT_EQ(python.exitCode(), 0);
}

// The columns the implant body (its green) and the sleeve wall (its brown) span, and how many
// body pixels there are.
struct Drawn {
  int bodyPixels = 0;
  int bodyLeft = 1 << 20, bodyRight = -1, wallLeft = 1 << 20, wallRight = -1;
  int BodyWidth() const { return bodyRight - bodyLeft + 1; }
  int WallWidth() const { return wallRight - wallLeft + 1; }
};
Drawn DrawnPart(const QImage& image) {
  Drawn d;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (qGreen(p) > 60 && qGreen(p) > qRed(p) + 40 && qGreen(p) > qBlue(p) + 40) {
        ++d.bodyPixels;
        d.bodyLeft = std::min(d.bodyLeft, x);
        d.bodyRight = std::max(d.bodyRight, x);
      } else if (qRed(p) > 90 && qRed(p) > qGreen(p) + 25 && qRed(p) > qBlue(p) + 25) {
        d.wallLeft = std::min(d.wallLeft, x);
        d.wallRight = std::max(d.wallRight, x);
      }
    }
  return d;
}

class SleeveLibraryScreen : public vltest::Planner3DViewTest {
 protected:
  void SetUp() override {
    OpenPlanner(host, 1400, 1000);
    if (HasFatalFailure()) return;
    QSettings* sleeves = frmmainform->mainToolbar->ImplantSleeveLibrary();
    WriteLibrary(sleeves->fileName(),
                 {{"Alpha__4.5", QJsonObject{{"dExtSleeve", "4.5"}, {"dIntSleeve", "2.2"}, {"lSlSleeve", "5"},
                                             {"hSlSleeve", "3"}}},
                  {"Wide__10", QJsonObject{{"dExtSleeve", "10"}, {"dIntSleeve", "8"}, {"lSlSleeve", "5"},
                                           {"hSlSleeve", "3"}}}});
    sleeves->sync();
  }
  void TearDown() override {
    dialog.reset();
    if (frmmainform) {
      QSettings* sleeves = frmmainform->mainToolbar->ImplantSleeveLibrary();
      WriteLibrary(sleeves->fileName(), {});
      sleeves->sync();
    }
    delete frmmainform;
  }
  QImage Preview() const {
    QApplication::processEvents();
    TWidget3D* view3D = dialog->PreviewWindow()->GetView3D();
    view3D->GetPresenter()->Render(true);
    return view3D->grabFramebuffer();
  }

  vltest::PlannerHost host = vltest::RampPlannerHost();
  vltest::MessageRecorder messages;
  std::unique_ptr<TSleeveLibrary> dialog;
};

TEST_F(SleeveLibraryScreen, PreviewDrawsTheBodyWithTheCandidateSleeve) {
  const double centre[3] = {20, 20, 12};
  TImplant* implant = items->AddImplantAtPoint(centre, nullptr);
  ASSERT_NE(implant, nullptr);
  implant->SetSleeveName("Alpha__4.5");
  dialog = std::make_unique<TSleeveLibrary>(frmmainform);
  ASSERT_NE(dialog->PreviewWindow(), nullptr);
  dialog->LoadSleeves(implant);
  dialog->setGeometry(260, 107, 840, 550);
  dialog->show();  // the preview of the object's sleeve comes with the dialog
  ASSERT_NE(dialog->PreviewImplant(), nullptr);
  EXPECT_EQ(dialog->PreviewImplant()->GetSleeveName(), "Alpha__4.5");
  const QImage narrow = Preview();
  dialog->grab().save(OutputFolder() + "/dialog.png");
  narrow.save(OutputFolder() + "/preview_4.5.png");

  const Ui_sleeveLibraryForm& form = *dialog->Form();
  ASSERT_EQ(form.sleeveTree->topLevelItemCount(), 2);
  dialog->sleeveItemSelected(form.sleeveTree->topLevelItem(1), 0);  // "Wide"
  EXPECT_EQ(dialog->SelectedSleeve(), "Wide__10");
  const QImage wide = Preview();
  wide.save(OutputFolder() + "/preview_10.png");

  // Both frames show the body and the sleeve wall around the drill channel, as wide against the
  // body as the sleeve is against the implant (within what the pixels and the camera allow).
  const double diameter = implant->GetImplantDiameter();
  ASSERT_GT(diameter, 0);
  const int area = narrow.width() * narrow.height();
  const struct {
    const char* what;
    Drawn drawn;
    double outerMm;
  } frames[] = {{"4.5 mm sleeve", DrawnPart(narrow), 4.5}, {"10 mm sleeve", DrawnPart(wide), 10}};
  for (const auto& f : frames) {
    SCOPED_TRACE(f.what);
    EXPECT_GT(f.drawn.bodyPixels, area / 100);
    ASSERT_GT(f.drawn.WallWidth(), 0) << "no sleeve wall drawn";
    const double ratio = double(f.drawn.WallWidth()) / f.drawn.BodyWidth();
    EXPECT_NEAR(ratio, f.outerMm / diameter, 0.2 * f.outerMm / diameter) << f.drawn.WallWidth() << " " << f.drawn.BodyWidth();
  }
  dialog->reject();
}

}  // namespace
