// The volume generation's base preparation: the stages it reports, and the paths too short to
// follow, for which it leaves its results empty and the generation makes nothing; the
// thicknesses it refuses; the margins of its distance volume; the steps its dialogs show; a
// cancelled distance volume.
#include "VolumeGenerationFixture.h"

#include "../../core/tests/ScriptedCancel.h"

#include "GenerateVolumeFromMeshes.h"
#include "xCreateGingivaBaseProgress.h"
#include "xMeshFilterRunner.h"
#include "xMeshLabel.h"
#include "xVolumeLabel.h"

#include <vtkAlgorithm.h>
#include <vtkMatrix4x4.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>

namespace {

// The texts of the progress dialogs shown while it lives ("lblLabel" of each dialog), and the
// titles of the mesh filters run with progress (the CAD core shows those in its dialog too).
struct DialogTexts : QObject {
  DialogTexts() {
    qApp->installEventFilter(this);
    SetMeshFilterRunner([this](vtkAlgorithm* filter, const std::string& title) {
      texts << QString::fromStdString(title);
      filter->Update();
      return true;
    });
  }
  ~DialogTexts() override {
    SetMeshFilterRunner({});
    qApp->removeEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* dialog = qobject_cast<QDialog*>(watched))
        if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("lblLabel"))) texts << label->text();
    return false;
  }
  QStringList texts;
};

using volumetest::Ball;
using volumetest::RingIds;
using VolumeGeneration = volumetest::VolumeGenerationFixture;

// The base preparation reports its stages in order, and a path it cannot follow leaves every
// result empty; the generation then makes nothing.
TEST_F(VolumeGeneration, ThePreparationReportsItsStagesAndShortPathsMakeNothing) {
  xMeshLabel model(QStringLiteral("Model"), 0, -1, Ball(), false);
  const auto ring = RingIds(model.GetMesh(), 40.0, 12);
  const std::vector<std::pair<const char*, std::vector<vtkIdType>>> cases = {
      {"ring", ring},
      {"empty", {}},
      {"one point", {ring[0], ring[0]}},
      {"two points", {ring[0], ring[3], ring[0]}},
      {"an id off the mesh", {ring[0], ring[3], model.GetMesh()->GetNumberOfPoints(), ring[0]}},
  };
  for (const auto& [name, ids] : cases) {
    SCOPED_TRACE(name);
    auto first = vtkSmartPointer<vtkPolyData>::New(), second = vtkSmartPointer<vtkPolyData>::New(),
         inside = vtkSmartPointer<vtkPolyData>::New();
    xCreateGingivaBaseProgress job(&model, 2.1, 10.0, &ids, first, second, inside, false);
    std::vector<int> stages;
    QObject::connect(&job, &xProgress::NotifyProgressUpdate, [&](int percent) { stages.push_back(percent); });
    job.Run();
    EXPECT_EQ(stages, (std::vector<int>{10, 20, 60, 70, 90, 100}));
    const bool usable = ids.size() > 4;
    EXPECT_EQ(inside->GetNumberOfPolys() > 0, usable);
    if (ids.empty()) {
      EXPECT_EQ(first->GetNumberOfPolys() + second->GetNumberOfPolys(), 0);
    }

    xVolumeFromMeshResult result;
    const std::shared_ptr<xVolumeLabel> body = GenerateVolumeFromMeshes(result, &model, ids, params);
    EXPECT_EQ(body != nullptr, usable);
    EXPECT_EQ(result.Message.isEmpty(), usable);
    EXPECT_TRUE(runtime.document->GetObjects().empty()) << "the caller adds the body";
  }
}

// The thicknesses divide the stretch: none that is not above 0 makes an object; the caller gets
// a message and the document stays as it was.
TEST_F(VolumeGeneration, ThicknessesNotAboveZeroAreRefusedWithAMessage) {
  xMeshLabel model(QStringLiteral("Model"), 0, -1, Ball(), false);
  const auto ring = RingIds(model.GetMesh(), 40.0, 12);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float max, perimeter;
  } cases[] = {{0.0f, 2.0f}, {2.0f, 0.0f}, {-1.0f, 2.0f}, {2.0f, -0.5f}, {nan, 2.0f}, {2.0f, nan}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.max << " " << c.perimeter);
    params.MaxThickness = c.max;
    params.PerimeterThickness = c.perimeter;
    xVolumeFromMeshResult result;
    result.MainOffset = 7.0f;
    EXPECT_EQ(GenerateVolumeFromMeshes(result, &model, ring, params), nullptr);
    EXPECT_EQ(result.Message.toStdString(), "the thicknesses must be greater than 0");
    EXPECT_EQ(result.GetMainOffset(), 7.0f) << "nothing was made";
    EXPECT_TRUE(runtime.document->GetObjects().empty());
  }
}

// The distance volume's margins: the bounds of the four offsets turned with the object, the z
// one on the jaw's side; where the object stands does not widen them.
TEST(VolumeFromMeshMargins, FollowTheJawAndTheTransform) {
  const float m = 15.0f;
  const struct {
    const char* what;
    bool maxilla;
    double translate[3];
    double rotateZ;  // degrees
    float margins[6];
  } cases[] = {
      {"lower jaw", false, {0, 0, 0}, 0, {m, m, m, 0, 0, m}},
      {"upper jaw", true, {0, 0, 0}, 0, {m, m, m, 0, m, 0}},
      {"moved along x", false, {5, 0, 0}, 0, {m, m, m, 0, 0, m}},
      {"moved far off", false, {150, -120, 60}, 0, {m, m, m, 0, 0, m}},
      {"turned about z", false, {0, 0, 0}, 90, {0, m, m, m, 0, m}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    xMeshLabel model(QStringLiteral("Model"), 0, -1, Ball(), false);
    model.SetMaxilla(c.maxilla);
    auto matrix = vtkSmartPointer<vtkMatrix4x4>::New();
    const double a = c.rotateZ * M_PI / 180;
    matrix->SetElement(0, 0, std::cos(a));
    matrix->SetElement(0, 1, -std::sin(a));
    matrix->SetElement(1, 0, std::sin(a));
    matrix->SetElement(1, 1, std::cos(a));
    for (int k = 0; k < 3; ++k) matrix->SetElement(k, 3, c.translate[k]);
    model.SetTransform(matrix);
    float margins[6];
    GetVolumeFromMeshMargins(model, m, margins);
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(margins[k], c.margins[k], 1e-4) << k;
  }
}

// The steps run behind dialogs titled after the object, one cut or two.
TEST_F(VolumeGeneration, TheStepsShowTheirTitles) {
  xMeshLabel model(QStringLiteral("Model"), 0, -1, Ball(), false);
  const auto ring = RingIds(model.GetMesh(), 40.0, 12);
  for (const bool twoSided : {true, false}) {
    SCOPED_TRACE(twoSided);
    params.TwoSidedCut = twoSided;
    DialogTexts dialogs;
    ASSERT_TRUE(Generate(model, ring));
    const QStringList cuts = twoSided ? QStringList{"Cut Surgical Guide (1/2)", "Cut Surgical Guide (2/2)"}
                                      : QStringList{"Cut Surgical Guide"};
    const QStringList expected = QStringList({"Prepare Surgical Guide", "Create Surgical Guide"}) + cuts;
    EXPECT_EQ(dialogs.texts.join(", ").toStdString(), expected.join(", ").toStdString());
  }
}

// Cancel in the "Create" progress of the distance volume: no object and no message (the user
// chose to stop); the same call let through makes the object.
TEST_F(VolumeGeneration, CancelInTheDistanceVolumeMakesNothingAndSaysNothing) {
  xMeshLabel model(QStringLiteral("Model"), 0, -1, Ball(), false);
  const auto ring = RingIds(model.GetMesh(), 40.0, 12);
  {
    ScriptedCancel cancel("Create Surgical Guide");
    xVolumeFromMeshResult result;
    EXPECT_EQ(GenerateVolumeFromMeshes(result, &model, ring, params), nullptr);
    EXPECT_TRUE(result.Message.isEmpty()) << result.Message.toStdString();
    EXPECT_NE(std::find(cancel.asked.begin(), cancel.asked.end(), "Create Surgical Guide"), cancel.asked.end());
  }
  EXPECT_TRUE(runtime.document->GetObjects().empty());
  xVolumeFromMeshResult result;
  EXPECT_NE(GenerateVolumeFromMeshes(result, &model, ring, params), nullptr);
}

}  // namespace
