// The volume label's milling step: the tool along a grooved block's convex creases joins the
// material in the label's own frame, the changed voxels are smoothed without taking material
// away, and an empty label or an unusable mesh changes nothing; in a running module the sweeps'
// lines land in the CAD log behind its time stamp.
#include "../../../geometry/geodesic/tests/xGroovedBlock.h"
#include "TestSupport.h"
#include "VolumeLabelFixtures.h"
#include "xDocument.h"
#include "xVolumeLabel.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <vtkMatrix4x4.h>
#include <vtkTransform.h>

#include <gtest/gtest.h>

namespace {

// A label over the block (placed by a shift of its frame), all outside the material.
std::unique_ptr<xVolumeLabel> EmptyLabelOverTheBlock() {
  auto label = std::make_unique<xVolumeLabel>("bottom", 25, 1);
  const int dims[3] = {64, 64, 32};
  const double spacing[3] = {0.1, 0.1, 0.1}, origin[3] = {-4.2, -3.2, -1.0};
  label->SetGrid(dims, spacing, origin);
  double* values = label->GetVolumeValues();
  for (vtkIdType i = 0; i < label->GetVoxelCount(); ++i) values[i] = -1.0;
  vtkNew<vtkTransform> shift;  // local x = world x - 1
  shift->Translate(1, 0, 0);
  label->SetTransform(shift->GetMatrix());
  return label;
}

double ValueAtWorld(const xVolumeLabel& label, double x, double y, double z) {
  const int i = static_cast<int>(std::lround((x - 1 + 4.2) / 0.1)), j = static_cast<int>(std::lround((y + 3.2) / 0.1)),
            k = static_cast<int>(std::lround((z + 1.0) / 0.1));
  return label.GetVolumeValues()[i + 64 * (j + 64 * k)];
}

}  // namespace

TEST(VolumeLabelMilling, TheToolJoinsTheMaterialAlongTheCreases) {
  auto block = xtest::GroovedBlock();
  for (const int passes : {0, 2}) {
    SCOPED_TRACE(passes);
    auto label = EmptyLabelOverTheBlock();
    ASSERT_TRUE(label->ApplyMilling(1.0f, 0.0f, false, block, nullptr, passes));
    // Below the convex crease at x = 2 (inside the block, where the ball touches it) there is
    // material now; far above the block and in the groove's bottom there is none.
    EXPECT_GT(ValueAtWorld(*label, 1.8, 0.0, 0.6), 0.0);
    EXPECT_GT(ValueAtWorld(*label, -1.8, 0.5, 0.6), 0.0);
    EXPECT_EQ(ValueAtWorld(*label, 0.0, 0.0, 2.0), -1.0);
    EXPECT_LT(ValueAtWorld(*label, 0.0, 0.0, -0.5), 0.0);
    int material = 0;
    for (vtkIdType i = 0; i < label->GetVoxelCount(); ++i) material += label->GetVolumeValues()[i] > 0;
    EXPECT_GT(material, 500);
  }
}

TEST(VolumeLabelMilling, SmoothingNeverTakesMaterialAway) {
  auto block = xtest::GroovedBlock();
  auto plain = EmptyLabelOverTheBlock(), smoothed = EmptyLabelOverTheBlock();
  ASSERT_TRUE(plain->ApplyMilling(1.0f, 0.5f, true, block, nullptr, 0));
  ASSERT_TRUE(smoothed->ApplyMilling(1.0f, 0.5f, true, block, nullptr, 3));
  int raised = 0;
  for (vtkIdType i = 0; i < plain->GetVoxelCount(); ++i) {
    ASSERT_GE(smoothed->GetVolumeValues()[i], plain->GetVolumeValues()[i]) << i;
    raised += smoothed->GetVolumeValues()[i] > plain->GetVolumeValues()[i];
  }
  EXPECT_GT(raised, 0);
}

TEST(VolumeLabelMilling, NothingToMillChangesNothing) {
  auto block = xtest::GroovedBlock();
  xVolumeLabel empty("empty", 25, 2);
  EXPECT_FALSE(empty.ApplyMilling(1.0f, 0.0f, false, block, nullptr, 2));
  auto label = EmptyLabelOverTheBlock();
  const std::vector<double> before = volumefixtures::Values(*label);
  vtkNew<vtkPolyData> noTriangles;
  EXPECT_FALSE(label->ApplyMilling(1.0f, 0.0f, false, noTriangles, nullptr, 2));
  EXPECT_EQ(volumefixtures::Values(*label), before);
}

// The GPU edit is the milling with its settings spelled out; without a device it runs on the
// processor and edits the volume instead of answering false.
TEST(VolumeLabelMilling, TheGpuEditMillsOnTheProcessor) {
  auto block = xtest::GroovedBlock();
  auto milled = EmptyLabelOverTheBlock(), edited = EmptyLabelOverTheBlock();
  ASSERT_TRUE(milled->ApplyMilling(1.0f, 0.0f, false, block, nullptr, 2));
  ASSERT_TRUE(edited->ApplyGpuEdit(1.0f, 0.0f, 0.0f, false, block, 0.5f, nullptr, 2, 2));
  EXPECT_EQ(volumefixtures::Values(*edited), volumefixtures::Values(*milled));
  // Smoothing without mask growth smooths fewer voxels than with it.
  auto narrow = EmptyLabelOverTheBlock();
  ASSERT_TRUE(narrow->ApplyGpuEdit(1.0f, 0.0f, 0.0f, false, block, 0.5f, nullptr, 2, 0));
  EXPECT_NE(volumefixtures::Values(*narrow), volumefixtures::Values(*milled));
  xVolumeLabel empty("empty", 25, 2);
  EXPECT_FALSE(empty.ApplyGpuEdit(1.0f, 0.0f, 0.0f, false, block, 0.5f, nullptr, 2, 2));
}

// The document's runtime routes the milling and smoothing lines to the CAD log with its time
// stamp, so a run's log tells when each sweep started and ended.
TEST(VolumeLabelMilling, TheSweepsLinesCarryTheLogsTimeStamp) {
  vltest::App();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  {
    xDocument document(folder.path());
    document.Create(nullptr, 0);
    auto label = EmptyLabelOverTheBlock();
    ASSERT_TRUE(label->ApplyMilling(1.0f, 0.0f, false, xtest::GroovedBlock(), nullptr, 1));
    document.Destroy();
  }
  QFile log(folder.filePath("logCAD.txt"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(log.readAll());
  const QString stamp = QStringLiteral(R"(^\[\d{4}\.\d\d\.\d\d \d\d:\d\d:\d\d\.\d{3}\] )");
  for (const char* line : {"ApplyMillingTool::Size::", "ApplyMillingTool::CPU::no GPU", "ApplyMillingTool::End",
                           "SmoothVolume::Size::", "SmoothVolume::CPU::no GPU", "SmoothVolume::End"}) {
    const QRegularExpression stamped(stamp + QRegularExpression::escape(QString::fromLatin1(line)),
                                     QRegularExpression::MultilineOption);
    EXPECT_TRUE(stamped.match(text).hasMatch()) << line << "\n" << text.toStdString();
  }
}
