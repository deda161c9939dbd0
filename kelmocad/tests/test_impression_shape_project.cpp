// Impression shapes through the CAD project files: a volume label's shapes are saved with the
// document and come back from a reload with their transforms bit for bit and their cylinders
// rebuilt; a shape whose transform can not be read fails the load and leaves the document and
// the files as they were.

#include "../core/tests/CADRuntimeFixture.h"

#include "TestSupport.h"
#include "xCADProjectRecords.h"
#include "xImpressionShape.h"
#include "xPolyData.h"
#include "xVolumeLabel.h"

#include <QTemporaryDir>

#include <vtkMatrix4x4.h>
#include <vtkTransform.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

std::shared_ptr<xVolumeLabel> LabelWithShapes(int id) {
  auto label = std::make_shared<xVolumeLabel>("Guide", 25, id);
  const int dims[3] = {4, 4, 4};
  const double spacing[3] = {0.5, 0.5, 0.5}, origin[3] = {0, 0, 0};
  EXPECT_TRUE(label->SetGrid(dims, spacing, origin));
  // A sleeve channel: radius 1.15, 7.3 long, tilted and placed; and one left at the unit cylinder.
  auto channel = std::make_shared<xImpressionShape>();
  channel->GetTransform()->Translate(3.1, -2.7, 11.9);
  channel->GetTransform()->RotateX(17.3);
  channel->GetTransform()->Scale(1.15, 1.15, 7.3);
  label->ImpressionShapes().push_back(channel);
  label->ImpressionShapes().push_back(std::make_shared<xImpressionShape>());
  return label;
}

void ExpectSameMatrix(vtkMatrix4x4* read, vtkMatrix4x4* written) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(read->GetElement(r, c), written->GetElement(r, c)) << r << "," << c;
}

TEST(ImpressionShapeProject, ShapesComeBackWithTheDocument) {
  vltest::App();
  RegisterCADProjectRecords();
  QTemporaryDir temp;
  const std::shared_ptr<xVolumeLabel> written = LabelWithShapes(1);
  {
    CADRuntimeFixture runtime;
    runtime.document->SetMode(3);
    runtime.document->GetObjects().push_back(written);
    ASSERT_TRUE(runtime.document->SaveProject(temp.path(), "case"));
  }
  CADRuntimeFixture reloaded;
  reloaded.document->SetMode(3);
  ASSERT_TRUE(reloaded.document->LoadProject(temp.path(), "case"));
  ASSERT_EQ(reloaded.document->GetObjects().size(), 1u);
  auto* label = dynamic_cast<xVolumeLabel*>(reloaded.document->GetObjects()[0].get());
  ASSERT_NE(label, nullptr);
  ASSERT_EQ(label->ImpressionShapes().size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const xImpressionShape& shape = *label->ImpressionShapes()[i];
    ExpectSameMatrix(shape.GetTransform()->GetMatrix(), written->ImpressionShapes()[i]->GetTransform()->GetMatrix());
    ASSERT_GT(shape.GetMesh()->GetNumberOfPolys(), 100);
  }
  // The channel's cylinder lies on its placed axis: its centre is the translation.
  double bounds[6];
  label->ImpressionShapes()[0]->GetMesh()->GetBounds(bounds);
  EXPECT_NEAR(0.5 * (bounds[0] + bounds[1]), 3.1, 1e-5);
  EXPECT_NEAR(0.5 * (bounds[2] + bounds[3]), -2.7, 1e-5);
  EXPECT_NEAR(0.5 * (bounds[4] + bounds[5]), 11.9, 1e-5);
  EXPECT_NEAR(bounds[1] - bounds[0], 2 * 1.15, 1e-3);
  label->ImpressionShapes()[1]->GetMesh()->GetBounds(bounds);
  EXPECT_NEAR(bounds[5] - bounds[4], 1.0, 1e-6);
  EXPECT_NEAR(bounds[1], 1.0, 1e-3);

  // Saved again, the reloaded document keeps two shapes (none doubled by the round trip).
  QTemporaryDir again;
  ASSERT_TRUE(reloaded.document->SaveProject(again.path(), "case"));
  CADRuntimeFixture third;
  third.document->SetMode(3);
  ASSERT_TRUE(third.document->LoadProject(again.path(), "case"));
  auto* last = dynamic_cast<xVolumeLabel*>(third.document->GetObjects().at(0).get());
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->ImpressionShapes().size(), 2u);
}

TEST(ImpressionShapeProject, AnUnreadableTransformFailsTheLoadAndKeepsTheDocument) {
  vltest::App();
  RegisterCADProjectRecords();
  QTemporaryDir temp;
  {
    CADRuntimeFixture runtime;
    runtime.document->SetMode(3);
    runtime.document->GetObjects().push_back(LabelWithShapes(1));
    ASSERT_TRUE(runtime.document->SaveProject(temp.path(), "case"));
  }
  const QString project = temp.filePath("case.vnpr");
  QByteArray xml = vltest::ReadFileBytes(project);
  const int data = xml.indexOf("<Data Size=\"16\">");
  ASSERT_GE(data, 0);
  // Twelve doubles where sixteen are announced.
  const QByteArray shortMatrix = QByteArray(12 * 8, '\0').toBase64();
  xml.replace(data, xml.indexOf("</Data>", data) - data, "<Data Size=\"16\">" + shortMatrix);
  ASSERT_TRUE(vltest::WriteFileBytes(project, xml));

  CADRuntimeFixture runtime;
  runtime.document->SetMode(3);
  auto kept = std::make_shared<xVolumeLabel>("Kept", 25, 7);
  runtime.document->GetObjects().push_back(kept);
  EXPECT_FALSE(runtime.document->LoadProject(temp.path(), "case"));
  ASSERT_EQ(runtime.document->GetObjects().size(), 1u);
  EXPECT_EQ(runtime.document->GetObjects()[0], kept);
  EXPECT_TRUE(kept->ImpressionShapes().empty());
  EXPECT_EQ(vltest::ReadFileBytes(project), xml);
}

}  // namespace
