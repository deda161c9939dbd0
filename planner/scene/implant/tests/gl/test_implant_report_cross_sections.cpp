// The implant's panoramic report pictures along a shown curve: three cross sections and the
// tangent view at the report's cross-section size, on fine and on coarse volumes (above 1 mm a
// voxel, where a millimetre holds less than one curve sample), and at the curve's ends.

#include "../../../tests/Item2DTestSupport.h"
#include "../../../tests/Item3DCollectionTestSupport.h"

#include "CXml.h"
#include "TCPRCurve.h"
#include "TCurveSource.h"
#include "TPanoramicSink.h"

#include <QPixmap>

#include <array>
#include <vector>

namespace {

class PointCurve : public TCPRCurve {
 public:
  void Put(int index, const std::array<double, 3>& p) {
    while (pointCount <= index) AllocatePoint();
    points[static_cast<size_t>(index)] = p;
  }
};

// The panoramic provider's resampling: one sample a model unit along the straight input.
class UnitSink : public TPanoramicSink {
 public:
  void DetachInput() override { input = nullptr; }
  void SetInputCurve(const TCurveSource* curve) override { input = curve; }
  void UpdateImage(int) override {
    std::vector<double> dense;
    const int n = input ? input->GetSampleCount() : 0;
    if (n < 2) return;
    const auto* p = input->GetSamplePoints();
    for (double x = p[0][0]; x <= p[n - 1][0] + 1e-9; x += 1) dense.insert(dense.end(), {x, p[0][1], p[0][2]});
    resampled.SetSimpleSpline(static_cast<int>(dense.size() / 3), dense.data(), nullptr);
  }
  const TCurveSource* GetResampledCurve() const override { return &resampled; }
  double GetImageHeightMm() const override { return 20; }
  void SetImageHeightMm(double) override {}

  const TCurveSource* input = nullptr;
  TCurveSource resampled;
};

struct Case {
  double spacing;
  double implantX;
};

class ReportCrossSections : public ::testing::TestWithParam<Case> {
 protected:
  scenetest::WithApp app;
  scenetest::SpacedVolume volume{{GetParam().spacing, GetParam().spacing, GetParam().spacing}};
  item3dtest::Services services;
  vltest::MessageRecorder messages;
  item3dtest::Collection collection;
  UnitSink sink;
};

TEST_P(ReportCrossSections, ThreeSectionsAndTheTangentView) {
  services.collection = &collection;
  auto* curve = static_cast<PointCurve*>(collection.Append(std::make_unique<PointCurve>()));
  ASSERT_TRUE(curve);
  curve->SetJaw(1);
  curve->Put(0, {2, 14, 8});
  curve->Put(1, {16, 14, 8});
  curve->Put(2, {30, 14, 8});
  curve->SetVisible(1);
  curve->SetPanoramicSink(&sink);
  curve->RebuildCurve(0);
  ASSERT_EQ(collection.GetCurrentCPR(), curve);
  ASSERT_GT(curve->GetResampledCurve()->GetSampleCount(), 20);

  const double origin[3] = {GetParam().implantX, 15, 8};
  const double up[3] = {0, 0, 1};
  TImplant* implant = item3dtest::MakeImplant(collection, origin, up);
  ASSERT_TRUE(implant);
  const double cross[2] = {80, 60};
  const int ints[2] = {100, 100};
  implant->SetImplantReportDims(cross, cross, ints, "", Qt::black, cross);

  CXml store;
  implant->SaveCPRCrossectionsToXML(&store, "IMPLANT_0::");
  int count = 0;
  ASSERT_EQ(store.GetIntData("IMPLANT_0::CROSS_SECTION_", count), 0);
  EXPECT_EQ(count, 3);
  for (const char* key : {"IMPLANT_0::CROSS_SECTION_0", "IMPLANT_0::CROSS_SECTION_1",
                          "IMPLANT_0::CROSS_SECTION_2", "IMPLANT_0::TANGENT_VIEW"}) {
    QPixmap picture;
    ASSERT_EQ(store.GetPixmapData(key, picture), 0) << key;
    EXPECT_EQ(picture.size(), QSize(80, 60)) << key;
  }
  // Without the main window's 3D view there is no 3D picture.
  QPixmap none;
  EXPECT_NE(store.GetPixmapData("IMPLANT_0::3D_VIEW", none), 0);
  for (const vl::MessageRequest& m : messages.Messages()) ADD_FAILURE() << m.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Spacings, ReportCrossSections,
                         ::testing::Values(Case{0.25, 16}, Case{2.0, 16}, Case{3.0, 16},
                                           Case{0.25, 2}, Case{0.25, 30}));

}  // namespace
