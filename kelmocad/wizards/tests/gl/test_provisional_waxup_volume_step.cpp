// The provisional's "Waxup Volume" step in a CAD 3D view looking down on its waxup scan (a closed
// ball, so the volume is the scan closed as it is and both lie in the same place): the step shows
// the scan for trimming; the panel's "Generate Waxup Volume" makes the volume and the view at
// once draws the volume alone, the scan hidden (drawn together the two coincide and fight over
// every pixel); "Delete Waxup Volume" brings the scan back.  The view with the volume is saved as
// "provisional_waxup_volume.png" (looked at).
#include "../../../scene/tests/MeshLabelFixtures.h"
#include "../../../tools/tests/gl/CADViewScene.h"

#include "TActiveToolWidget.h"
#include "TILProvisionalWaxupVolumeWidget.h"
#include "TILProvisionalWizard.h"
#include "TToolButton.h"
#include "xILProvisionalReconstruction.h"
#include "xILProvisionalWaxupVolumeWidget.h"
#include "xInputMode.h"
#include "xKelmoCAD.h"
#include "xToolFactory.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QOpenGLWidget>

#include <memory>

namespace {

constexpr double kBallRadius = 4.0;

// The CAD module exists before the test's document, as in the program (its pages listen to it).
struct ModuleFirst {
  ModuleFirst() {
    vltest::App();
    xKelmoCAD::Instance();
  }
};

struct WaxupVolumeStep : ModuleFirst, CADViewScene {
  WaxupVolumeStep() {
    InstallToolFactory(runtime.mode.get());
    auto owned = std::make_unique<xILProvisionalReconstruction>("IL", "", 1);
    const double below[6] = {-10, 10, -10, 10, -8, -5};
    auto model = std::make_shared<xMeshLabel>(QStringLiteral("Model"), 0, runtime.document->NextObjectId(),
                                              BoxMesh(below), false);
    scan = std::make_shared<xMeshLabel>(QStringLiteral("Waxup"), 12, runtime.document->NextObjectId(),
                                        SphereMesh(kBallRadius, 32), false);
    for (const auto& label : {model, scan}) {
      runtime.document->AddObject(label, false);
      owned->AddObjectId(label->GetId());
    }
    record = owned.get();
    runtime.document->GetReconstructions().push_back(std::move(owned));
    runtime.document->GetReconstructionSelection() = {record};
    record->SetWizardStep(5);
    infoTitle->setObjectName(QStringLiteral("vlInfoTitle"));
    window.show();
  }
  ~WaxupVolumeStep() { runtime.mode->SetTool(0); }

  TToolButton* Button(const char* caption) const {
    auto* panel = qobject_cast<TSingleToolStepWidget*>(wizard->GetStepPanel());
    if (!panel) return nullptr;
    for (QWidget* control : panel->GetActiveToolWidget()->GetControls())
      if (auto* button = qobject_cast<TToolButton*>(control); button && button->text() == caption) return button;
    return nullptr;
  }
  // The pixels over the middle of the ball as drawn now: how many show the waxup scan's teal
  // and how many the volume's yellow, out of all.
  struct Colours {
    int teal = 0, yellow = 0, all = 0;
  };
  Colours Drawn(const char* shot = nullptr) {
    QCoreApplication::processEvents();
    Render();
    const QImage image = static_cast<QOpenGLWidget*>(view)->grabFramebuffer();
    if (shot) {
      EXPECT_TRUE(image.save(shot));
    }
    const auto centre = Pixel(0, 0, kBallRadius);
    const int half = (Pixel(kBallRadius, 0, kBallRadius)[0] - centre[0]) / 2;
    EXPECT_GT(half, 10) << "the ball fills the view";
    Colours counted;
    for (int y = -half; y <= half; ++y)
      for (int x = -half; x <= half; ++x) {
        const QColor c(image.pixel(centre[0] + x, image.height() - 1 - (centre[1] + y)));
        // Teal has as much green as blue; the background's blue has far more blue.
        counted.teal += c.green() > c.red() + 30 && c.blue() > c.red() + 20 && c.green() + 10 >= c.blue();
        counted.yellow += c.red() > 150 && c.green() > 150 && c.blue() < 60;
        ++counted.all;
      }
    return counted;
  }

  std::shared_ptr<xMeshLabel> scan;
  xILProvisionalReconstruction* record = nullptr;
  QWidget window;
  QLabel* infoTitle = new QLabel(&window);
  TILProvisionalWizard* wizard = new TILProvisionalWizard(&window);
};

}  // namespace

TEST(ProvisionalWaxupVolumeStep, GenerateShowsTheVolumeInPlaceOfTheScanAndDeleteBringsItBack) {
  WaxupVolumeStep f;
  int page = -1;
  ASSERT_TRUE(f.wizard->Start(page));
  f.wizard->show();
  ASSERT_EQ(f.infoTitle->text(), "Waxup Volume");
  ASSERT_NE(qobject_cast<TILProvisionalWaxupVolumeWidget*>(f.wizard->GetStepPanel()), nullptr);
  ASSERT_EQ(f.runtime.mode->GetToolId(), 69);
  f.Frame(kBallRadius * 2);
  EXPECT_TRUE(f.scan->IsVisible()) << "the scan is shown for trimming";
  const WaxupVolumeStep::Colours trim = f.Drawn();
  EXPECT_EQ(trim.teal, trim.all);

  ASSERT_NE(f.Button("Generate Waxup Volume"), nullptr) << "the tool's controls are on the panel";
  f.Button("Generate Waxup Volume")->click();
  xMeshLabel* volume = f.record->GetWaxupVolume();
  ASSERT_NE(volume, nullptr);
  EXPECT_TRUE(volume->IsVisible());
  EXPECT_FALSE(f.scan->IsVisible()) << "the volume takes the scan's place";
  const WaxupVolumeStep::Colours made = f.Drawn("provisional_waxup_volume.png");
  EXPECT_EQ(made.teal, 0) << "no pixel of the scan over the volume";
  EXPECT_EQ(made.yellow, made.all);

  ASSERT_NE(f.Button("Delete Waxup Volume"), nullptr);
  f.Button("Delete Waxup Volume")->click();
  EXPECT_EQ(f.record->GetWaxupVolume(), nullptr);
  EXPECT_TRUE(f.scan->IsVisible()) << "the scan is back for trimming";
  const WaxupVolumeStep::Colours again = f.Drawn();
  EXPECT_EQ(again.teal, again.all);
  EXPECT_EQ(again.yellow, 0);
}
