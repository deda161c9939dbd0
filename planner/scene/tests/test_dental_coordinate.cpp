// The panoramic coordinate frame on a known arch: where it puts the cross sections, the axial
// and the panoramic view, how its angle and tilt are limited, how it steps, and its on-view fields.

#include "SceneTestSupport.h"
#include "TestSupport.h"
#include "T2DProvider.h"
#include "TBitmap.h"
#include "TCPRCurve.h"
#include "TCPRProvider.h"
#include "TCurveSource.h"
#include "TDentalCoordinate.h"
#include "TImageType.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TNerve.h"
#include "TObjectType.h"
#include "TPresenter2D.h"
#include "TPresenterWindow2D.h"
#include "TRawData.h"
#include "TRenderWindow.h"
#include "TThinslab.h"

#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QToolButton>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
double Deg(double degrees) { return degrees * kPi / 180.0; }

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Length(const double a[3]) { return std::sqrt(Dot(a, a)); }

// A dental arch in the axial plane z = 8 of the test volume (40 x 30 x 20 model units).
std::unique_ptr<TCurveSource> ArchCurve() {
  std::vector<double> points;
  for (int i = 0; i <= 8; ++i) {
    const double x = 4 + 4.0 * i;
    points.insert(points.end(), {x, 25 - 0.06 * (x - 20) * (x - 20), 8});
  }
  auto curve = std::make_unique<TCurveSource>();
  curve->SetSimpleSpline(9, points.data(), nullptr);
  return curve;
}

std::unique_ptr<TPresenterWindow2D> Pane(TRawData* volume, int type) {
  auto pane = std::make_unique<TPresenterWindow2D>();
  pane->resize(240, 200);
  pane->InitPane(type, volume);
  pane->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
  return pane;
}

class DentalFrame : public ::testing::Test {
 protected:
  DentalFrame() {
    panoramic = Pane(volume.Get(), CPR);
    sections = Pane(volume.Get(), CORONAL);
    axial = Pane(volume.Get(), AXIAL);
    auto* provider = dynamic_cast<TCPRProvider*>(Panoramic()->GetProvider());
    provider->SetInputCurve(arch.get());
    provider->UpdateImage(1);
    samples = provider->GetResampledCurve();
    for (TWidget2D* view : {Panoramic(), Section(), Axial()}) view->Render();
    frame.SetCurveQuery([this] { return TDentalCoordinate::CurveAccess{samples, nullptr}; });
    frame.BindViews(Panoramic(), Section(), nullptr, Axial());
    frame.SetEnabled(1);
  }

  TWidget2D* Panoramic() const { return panoramic->GetWidget2DAt(0); }
  TWidget2D* Section() const { return sections->GetWidget2DAt(0); }
  TWidget2D* Axial() const { return axial->GetWidget2DAt(0); }
  int Column() const { return dynamic_cast<TCPRProvider*>(Panoramic()->GetProvider())->GetCurrentColumn(); }

  // Every section of the pane stands across the curve: origin on a sample, orthonormal axes,
  // X axis along the curve normal, normal turned from the tangent by the angle about that normal.
  void ExpectSectionsAcrossCurve(double angle) const {
    for (TWidget2D* view : sections->GridWidgets()) {
      double origin[3], normal[3], yAxis[3], xAxis[3];
      view->GetOrigin(origin);
      view->GetNormal(normal);
      view->GetYAxis(yAxis);
      view->GetXAxis(xAxis);
      const int i = samples->FindNearestSample(origin);
      double p[3], n[3], t[3];
      ASSERT_TRUE(samples->GetSampleFrame(p, n, nullptr, t, i));
      double d[3] = {origin[0] - p[0], origin[1] - p[1], origin[2] - p[2]};
      EXPECT_LT(Length(d), 1e-6) << "section origin off the curve";
      EXPECT_NEAR(Length(normal), 1, 1e-9);
      EXPECT_NEAR(Length(yAxis), 1, 1e-9);
      EXPECT_NEAR(Length(xAxis), 1, 1e-9);
      EXPECT_NEAR(Dot(normal, yAxis), 0, 1e-9);
      EXPECT_NEAR(Dot(normal, xAxis), 0, 1e-9);
      EXPECT_NEAR(Dot(xAxis, yAxis), 0, 1e-9);
      EXPECT_NEAR(std::fabs(Dot(xAxis, n)), 1, 1e-6) << "the section turns about the curve normal";
      EXPECT_NEAR(std::fabs(Dot(normal, t)), std::cos(angle), 1e-6);
    }
  }

  scenetest::WithApp app;
  scenetest::FakePlannerServices services;
  scenetest::TestVolume volume;
  std::unique_ptr<TCurveSource> arch = ArchCurve();
  std::unique_ptr<TPresenterWindow2D> panoramic, sections, axial;
  const TCurveSource* samples = nullptr;
  TDentalCoordinate frame;
};

TEST_F(DentalFrame, ConnectToViewsBindsTheWindowsOfTheLayout) {
  auto sagittal = Pane(volume.Get(), SAGITTAL);
  services.windows = {{AXIAL, axial.get()}, {CORONAL, sections.get()}, {SAGITTAL, sagittal.get()}, {CPR, panoramic.get()}};
  const struct {
    int layout;
    TWidget2D* crossSection;
    TWidget2D* axialView;
  } cases[] = {{4, Section(), Axial()}, {9, Section(), Axial()}, {7, Axial(), sagittal->GetWidget2DAt(0)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    TDentalCoordinate bound;
    bound.SetLayoutType(c.layout);
    bound.ConnectToViews();
    EXPECT_EQ(bound.GetPanoramicView(), Panoramic());
    EXPECT_EQ(bound.GetCrossSectionView(), c.crossSection);
    EXPECT_EQ(bound.GetAxialView(), c.axialView);
    EXPECT_TRUE(bound.HasView(panoramic.get()));
    EXPECT_NE(bound.GetAngleField(), nullptr);
  }
}

TEST_F(DentalFrame, CrossSectionsStandAcrossTheCurveAtTheIndex) {
  ASSERT_NE(samples, nullptr);
  const int count = samples->GetSampleCount();
  ASSERT_GT(count, 20);
  sections->CreateCrossSections(3, 1);
  for (int index : {2, count / 4, count / 2, count - 3}) {
    SCOPED_TRACE(index);
    frame.UpdateCrossSections(index, false);
    EXPECT_EQ(frame.GetCurrentIndex(), index);
    EXPECT_EQ(Column(), index);
    double p[3];
    ASSERT_TRUE(frame.GetCurveFrame(p, nullptr, nullptr, nullptr, -1));
    ExpectSectionsAcrossCurve(0);
    // The middle section is at the sample itself, and the axial slice passes through it.
    double middle[3], axialOrigin[3], axialNormal[3];
    sections->GridWidgets()[1]->GetOrigin(middle);
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(middle[a], p[a], 1e-6);
    Axial()->GetOrigin(axialOrigin);
    Axial()->GetNormal(axialNormal);
    const double off[3] = {axialOrigin[0] - p[0], axialOrigin[1] - p[1], axialOrigin[2] - p[2]};
    EXPECT_NEAR(Dot(off, axialNormal), 0, 1e-6);
  }
}

TEST_F(DentalFrame, TheFrameOfTheViewsIsTheAxialSliceAndTheCrossSection) {
  frame.UpdateCrossSections(samples->GetSampleCount() / 3, false);
  double points[TControl3D::kFramePoints][3];
  ASSERT_TRUE(frame.GetOriginAndOrientation(points));
  double sectionNormal[3], sectionY[3];
  ASSERT_TRUE(frame.GetCrossSectionAxes(sectionNormal, sectionY));
  double p[3];
  frame.GetCurveFrame(p, nullptr, nullptr, nullptr, -1);
  for (int plane : {1, 2}) {
    for (int a = 0; a < 3; ++a) {
      EXPECT_NEAR(points[3 * plane][a], p[a], 1e-6);
      EXPECT_NEAR(points[3 * plane + 1][a], sectionNormal[a], 1e-12);
      EXPECT_NEAR(points[3 * plane + 2][a], sectionY[a], 1e-12);
    }
  }
  EXPECT_NEAR(std::fabs(points[1][2]), 1, 1e-9);  // the axial normal

  // Unbound, the frame has no planes; it says so once, not at every render that asks.
  vltest::MessageRecorder messages;
  TDentalCoordinate unbound;
  EXPECT_FALSE(unbound.GetOriginAndOrientation(points));
  EXPECT_FALSE(unbound.GetOriginAndOrientation(points));
  EXPECT_EQ(messages.Messages().size(), 1u);
}

TEST_F(DentalFrame, SetPositionGoesToTheNearestSampleOfTheClampedPointAndStopsResettingThePan) {
  frame.UpdateCrossSections(3, false);
  EXPECT_NE(frame.GetResetPan(), 0);
  const struct {
    double point[3];
  } cases[] = {{{20, 24, 8}}, {{5, 10, 8}}, {{500, -300, 8}}, {{-1e6, 40, -50}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.point[0]);
    frame.SetPosition(c.point, Axial());
    double clamped[3] = {c.point[0], c.point[1], c.point[2]};
    volume.Get()->ClampToModelExtent(clamped);
    EXPECT_EQ(frame.GetCurrentIndex(), samples->FindNearestSample(clamped));
    EXPECT_EQ(Column(), frame.GetCurrentIndex());
    ExpectSectionsAcrossCurve(0);
  }
  EXPECT_EQ(frame.GetResetPan(), 0);
  const int before = frame.GetCurrentIndex();
  const double bad[3] = {NAN, 1, 1};
  frame.SetPosition(bad, Axial());
  EXPECT_EQ(frame.GetCurrentIndex(), before);
}

TEST_F(DentalFrame, FromTheAxialOrPanoramicViewTheTurnedSectionGoesThroughThePoint) {
  // A point above the curve: a section turned by 30 degrees meets the curve h tan 30 away from
  // the sample under the point, so moving to that sample would miss the point by that much.
  const int count = samples->GetSampleCount();
  const struct {
    const char* name;
    TWidget2D* sender;
    double degrees;
    double height;
    int index;
  } cases[] = {{"panoramic, up", Panoramic(), 30, 8, count / 2},
               {"panoramic, down", Panoramic(), -30, -6, count / 3},
               {"axial", Axial(), 25, 7, 2 * count / 3},
               {"straight", Axial(), 0, 8, count / 2 + 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    frame.UpdateCrossSections(count / 4, false);
    frame.SetCrossSectionAngle(Deg(c.degrees), Panoramic());
    double p[3];
    ASSERT_TRUE(samples->GetSampleFrame(p, nullptr, nullptr, nullptr, c.index));
    const double point[3] = {p[0], p[1], p[2] + c.height};
    frame.SetPosition(point, c.sender);
    double origin[3], normal[3];
    ASSERT_TRUE(frame.GetCrossSectionAxes(normal, nullptr));
    Section()->GetOrigin(origin);
    const double offset[3] = {point[0] - origin[0], point[1] - origin[1], point[2] - origin[2]};
    // Within about one sample (one model unit) of the point.
    EXPECT_LT(std::fabs(Dot(offset, normal)), 1.0);
    EXPECT_EQ(Column(), frame.GetCurrentIndex());
    EXPECT_NEAR(frame.GetAngle(), Deg(c.degrees), 1e-12);
    if (c.degrees == 0) {
      EXPECT_NEAR(frame.GetCurrentIndex(), c.index, 1);
    }
    else EXPECT_GT(std::abs(frame.GetCurrentIndex() - c.index), 2) << "the section moved along the curve";
  }
}

TEST_F(DentalFrame, DraggingInThePanoramaTurnsTheSectionTowardsTheMouse) {
  const int index = samples->GetSampleCount() / 2;
  frame.UpdateCrossSections(index, false);
  const int rows = Panoramic()->GetProvider()->GetHeight();
  const double image[2] = {double(index), double(rows / 2)};
  double centre[2];
  Panoramic()->GetPresenter()->ImageToScreen(image, centre);
  const QPointF from(centre[0], centre[1] - 40);
  // Screen y runs down: straight up is 0, up and to the right turns one way, up and to the left
  // the other; beyond 45 degrees the turn is limited; the centre itself turns nothing.
  const struct {
    double dx, dy, degrees;
  } cases[] = {{0, -40, 0}, {20, -20 * std::sqrt(3.0), 30}, {-20, -20 * std::sqrt(3.0), -30},
               {40, -10, 45}, {0.2, 0.2, 45}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    frame.RotateByDrag(from, QPointF(centre[0] + c.dx, centre[1] + c.dy), Panoramic());
    EXPECT_NEAR(frame.GetAngle(), Deg(c.degrees), 1e-6);
    ExpectSectionsAcrossCurve(Deg(c.degrees));
    EXPECT_EQ(frame.GetCurrentIndex(), index);
  }
  // The custom panoramic layout does not turn from the panorama.
  frame.SetLayoutType(TDentalCoordinate::kLayoutCustomPanoramic);
  frame.RotateByDrag(from, QPointF(centre[0] + 20, centre[1] - 20), Panoramic());
  EXPECT_NEAR(frame.GetAngle(), Deg(45), 1e-6);
}

TEST_F(DentalFrame, APickedColumnInTheSectionMovesTheFrameThere) {
  frame.UpdateCrossSections(4, false);
  const int count = samples->GetSampleCount();
  for (int column : {count / 3, count - 5, count + 50, -7}) {
    SCOPED_TRACE(column);
    EXPECT_TRUE(frame.MoveToColumn(column, Section()));
    const int expected = std::min(std::max(column, 0), count - 1);
    EXPECT_NEAR(frame.GetCurrentIndex(), expected, 1);
    EXPECT_EQ(Column(), frame.GetCurrentIndex());
    ExpectSectionsAcrossCurve(0);
  }
  const int before = frame.GetCurrentIndex();
  EXPECT_FALSE(frame.MoveToColumn(count / 2, Axial()));
  EXPECT_FALSE(frame.MoveToColumn(count / 2, nullptr));
  EXPECT_EQ(frame.GetCurrentIndex(), before);
}

TEST_F(DentalFrame, MovingTheAxialSliceLeavesTheCrossSectionsWhereTheyAre) {
  frame.UpdateCrossSections(samples->GetSampleCount() / 2, false);
  double axialBefore[3], sectionBefore[3], normal[3];
  Axial()->GetOrigin(axialBefore);
  Axial()->GetNormal(normal);
  Section()->GetOrigin(sectionBefore);
  for (double distance : {3.0, -5.0}) {
    SCOPED_TRACE(distance);
    Axial()->GetOrigin(axialBefore);
    EXPECT_TRUE(frame.MoveSlice(distance, Axial()));
    double axialAfter[3], sectionAfter[3];
    Axial()->GetOrigin(axialAfter);
    Section()->GetOrigin(sectionAfter);
    const double moved[3] = {axialAfter[0] - axialBefore[0], axialAfter[1] - axialBefore[1],
                             axialAfter[2] - axialBefore[2]};
    EXPECT_NEAR(Dot(moved, normal), distance, 1e-6);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(sectionAfter[k], sectionBefore[k], 1e-9);
  }
  EXPECT_FALSE(frame.MoveSlice(NAN, Axial()));
  EXPECT_FALSE(frame.MoveSlice(1, nullptr));
}

// A planning curve whose control points the test sets.
class ArchPlanningCurve : public TCPRCurve {
 public:
  void Put(int index, const std::array<double, 3>& p) {
    while (pointCount <= index) AllocatePoint();
    points[static_cast<size_t>(index)] = p;
  }
};

TEST_F(DentalFrame, ShiftingTheCurveMovesTheSectionsAcrossTheArchWithinTheLimit) {
  auto* provider = dynamic_cast<TCPRProvider*>(Panoramic()->GetProvider());
  ArchPlanningCurve curve;
  curve.SetSubType(TCPRCurve::kSubTypeDental);
  curve.SetOwnView(Axial());
  curve.SetPanoramicSink(provider);
  for (int i = 0; i <= 8; ++i) {
    const double x = 4 + 4.0 * i;
    curve.Put(i, {x, 25 - 0.06 * (x - 20) * (x - 20), 8});
  }
  curve.RebuildCurve(1);
  curve.UpdateReferenceCurves();
  frame.SetCurveQuery([&] { return TDentalCoordinate::CurveAccess{provider->GetResampledCurve(), &curve}; });
  samples = provider->GetResampledCurve();
  ASSERT_GT(samples->GetSampleCount(), 20);
  const int index = samples->GetSampleCount() / 2;
  frame.UpdateCrossSections(index, false);
  double before[3], normal[3];
  ASSERT_TRUE(frame.GetCurveFrame(before, normal, nullptr, nullptr, -1));

  const double limit = TCPRCurve::kOffsetLimitMm / volume.Get()->GetMinSpacing();
  const struct {
    double amount;
    double offset;  // of the curve afterwards
    bool announced;  // the offset slider is told
  } cases[] = {{3, 3, true}, {-1, 2, true}, {1000, limit, true}, {1, limit, false}, {NAN, limit, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    QSignalSpy offsets(&frame, &TDentalCoordinate::offsetChanged);
    frame.ShiftCurve(c.amount);
    samples = provider->GetResampledCurve();
    EXPECT_NEAR(curve.GetOffset(), c.offset, 1e-9);
    ASSERT_EQ(offsets.count(), c.announced ? 1 : 0);
    if (c.announced) {
      EXPECT_NEAR(offsets.at(0).at(0).toDouble(), c.offset, 1e-9);
    }
    ExpectSectionsAcrossCurve(0);
    EXPECT_EQ(Column(), frame.GetCurrentIndex());
    // The middle section went across the arch by the offset, staying at the same place along it.
    double origin[3];
    Section()->GetOrigin(origin);
    const double moved[3] = {origin[0] - before[0], origin[1] - before[1], origin[2] - before[2]};
    EXPECT_NEAR(std::fabs(Dot(moved, normal)), c.offset, 0.6);
  }
}

TEST_F(DentalFrame, AngleSignFollowsTheSideOfTheArchAndTheJaw) {
  // The side: -1 where the curve normal points to -x.  The sign is -1 where the jaw is that side.
  int left = -1, right = -1;
  for (int i = 0; i < samples->GetSampleCount(); ++i) {
    double n[3];
    samples->GetSampleFrame(nullptr, n, nullptr, nullptr, i);
    if (n[0] < -0.2 && left < 0) left = i;
    if (n[0] > 0.2 && right < 0) right = i;
  }
  ASSERT_GE(left, 0);
  ASSERT_GE(right, 0);
  const struct {
    int jaw;
    int index;
    int sign;
  } cases[] = {{1, left, 1}, {1, right, -1}, {-1, left, -1}, {-1, right, 1}, {0, left, 1}, {0, right, 1}, {3, left, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "jaw " << c.jaw << " index " << c.index);
    EXPECT_EQ(frame.GetAngleSign(c.jaw, 0.3, c.index), c.sign);
  }
  TDentalCoordinate noCurve;
  noCurve.SetCurveQuery([] { return TDentalCoordinate::CurveAccess{}; });
  EXPECT_EQ(noCurve.GetAngleSign(1, 0, -1), 1);
}

TEST_F(DentalFrame, AngleAndTiltAreFoldedAndLimited) {
  const struct {
    double requested, stored;
  } angles[] = {{100, -45}, {30, 30}, {-30, -30}, {-100, 45}, {45, 45}, {60, 45}, {-89, -45}, {180, 0}, {0, 0}};
  for (const auto& c : angles) {
    SCOPED_TRACE(c.requested);
    EXPECT_NEAR(TDentalCoordinate::FoldCrossSectionAngle(Deg(c.requested)), Deg(c.stored), 1e-12);
  }
  EXPECT_EQ(TDentalCoordinate::FoldCrossSectionAngle(NAN), 0);
  const struct {
    double requested, stored;
  } tilts[] = {{95, 89}, {-95, -89}, {89, 89}, {30, 30}, {-10, -10}};
  for (const auto& c : tilts) {
    SCOPED_TRACE(c.requested);
    EXPECT_NEAR(TDentalCoordinate::LimitTilt(Deg(c.requested)), Deg(c.stored), 1e-12);
  }
}

TEST_F(DentalFrame, TheAngleTurnsTheSectionsAboutTheCurveNormal) {
  frame.UpdateCrossSections(samples->GetSampleCount() / 2, false);
  frame.SetCrossSectionAngle(Deg(30), Panoramic());
  EXPECT_NEAR(frame.GetAngle(), Deg(30), 1e-12);
  ExpectSectionsAcrossCurve(Deg(30));
  frame.SetCrossSectionAngle(Deg(100), Panoramic());
  EXPECT_NEAR(frame.GetAngle(), Deg(-45), 1e-12);
  ExpectSectionsAcrossCurve(Deg(45));
  // The tilt: limited, and the same tilt again changes nothing.
  EXPECT_TRUE(frame.SetTiltAngle(Deg(95)));
  EXPECT_NEAR(frame.GetTilt(), Deg(89), 1e-12);
  EXPECT_FALSE(frame.SetTiltAngle(Deg(95)));
  // The reset stands the sections straight across the curve again, where they were.
  const int index = frame.GetCurrentIndex();
  frame.ResetCoordinates(1);
  EXPECT_EQ(frame.GetAngle(), 0);
  EXPECT_EQ(frame.GetTilt(), 0);
  EXPECT_EQ(frame.GetCurrentIndex(), index);
  ExpectSectionsAcrossCurve(0);
}

TEST_F(DentalFrame, StepsAlongTheCurveInMillimetresAndFlySteps) {
  // One model unit is 0.5 mm here: a 1 mm step is two columns.
  frame.UpdateCrossSections(10, false);
  const struct {
    double mm;
    int index;
  } steps[] = {{1.0, 12}, {2.5, 17}, {-3.0, 11}, {-100, 0}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.mm);
    frame.StepAlongCurve(s.mm, Panoramic());
    EXPECT_EQ(frame.GetCurrentIndex(), s.index);
    EXPECT_EQ(Column(), s.index);
  }
  frame.StepAlongCurve(1.0, Axial());  // only the panorama steps along the curve
  EXPECT_EQ(frame.GetCurrentIndex(), 0);

  frame.UpdateCrossSections(20, false);
  frame.SetFlyDirection(-1);
  frame.FlyStep();
  EXPECT_EQ(frame.GetCurrentIndex(), 20 - static_cast<int>(frame.GetFlyStep()));
  ExpectSectionsAcrossCurve(0);
}

TEST_F(DentalFrame, FieldsShowPositionAndAngleAndTheStepButtonsMoveByThePanStep) {
  frame.UpdateCrossSections(24, false);
  ASSERT_NE(frame.GetPositionField(), nullptr);
  EXPECT_EQ(frame.GetPositionField()->text(), QStringLiteral("12.0mm"));
  frame.rightCPRButtonClicked();
  EXPECT_EQ(frame.GetPositionField()->text(), QStringLiteral("13.0mm"));
  frame.leftCPRButtonClicked();
  frame.leftCPRButtonClicked();
  EXPECT_EQ(frame.GetPositionField()->text(), QStringLiteral("11.0mm"));
  // Shown over and under the current column, hidden with the frame.
  frame.PlaceCPRButtons(Panoramic(), Section());
  for (QWidget* control : std::initializer_list<QWidget*>{frame.GetLeftButton(), frame.GetRightButton(),
                                                          frame.GetPositionField(), frame.GetAngleField()})
    EXPECT_TRUE(control->isVisible());
  EXPECT_LT(frame.GetAngleField()->y(), frame.GetPositionField()->y());
  frame.SetEnabled(0);
  EXPECT_FALSE(frame.GetLeftButton()->isVisible());
  EXPECT_FALSE(frame.GetAngleField()->isVisible());
  frame.SetEnabled(1);
  frame.SetCrossSectionAngle(Deg(5), Panoramic());
  const QString shown = frame.GetAngleField()->text();
  const int sign = frame.GetAngleSign(0, 0, -1);
  EXPECT_EQ(shown, (sign > 0 ? QStringLiteral("5.0") : QStringLiteral("-5.0")) + QChar(0x00B0));
}

TEST_F(DentalFrame, TheAngleFieldTakesDegreesAndRefusesWhatIsNoNumber) {
  frame.UpdateCrossSections(samples->GetSampleCount() / 2, false);
  vltest::MessageRecorder messages;
  const struct {
    const char* text;
    bool taken;
    double degrees;  // the stored angle afterwards
  } cases[] = {{"12.5", true, 12.5}, {"-7\u00B0", true, -7}, {" 20.0\u00B0 ", true, 20},
               {"12,5", false, 20},  {"abc", false, 20},    {"", false, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    messages.Clear();
    EXPECT_EQ(frame.ApplyAngleText(QString::fromUtf8(c.text)), c.taken);
    EXPECT_NEAR(frame.GetAngle(), Deg(c.degrees), 1e-12);
    EXPECT_EQ(messages.Messages().size(), c.taken ? 0u : 1u);
  }
  // A refused text leaves the field showing the angle that was kept.
  EXPECT_EQ(frame.GetAngleField()->text(), QStringLiteral("20.0") + QChar(0x00B0));
  ExpectSectionsAcrossCurve(Deg(20));
}

TEST_F(DentalFrame, AClickInThePanoramaMovesTheFrameToThatColumn) {
  frame.UpdateCrossSections(5, false);
  const int target = samples->GetSampleCount() / 2 + 7;
  const int rows = Panoramic()->GetProvider()->GetHeight();
  const double image[2] = {double(target), double(rows / 2)};
  double screen[2];
  Panoramic()->GetPresenter()->ImageToScreen(image, screen);
  const QPointF at(screen[0], screen[1]);
  QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  ASSERT_EQ(frame.MousePress(&press, Panoramic()), 1);
  ASSERT_EQ(frame.MouseUp(&release, Panoramic()), 1);
  EXPECT_NEAR(frame.GetCurrentIndex(), target, 1);
  EXPECT_EQ(Column(), frame.GetCurrentIndex());
  ExpectSectionsAcrossCurve(0);
  // Modified presses belong to the view.
  QMouseEvent controlPress(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(frame.MousePress(&controlPress, Panoramic()), 0);
}

TEST_F(DentalFrame, WheelStepsAlongTheCurveWithControlAndTiltsWithShift) {
  frame.UpdateCrossSections(10, false);
  auto wheel = [](int delta, Qt::KeyboardModifiers modifiers) {
    return QWheelEvent(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                       Qt::NoScrollPhase, false);
  };
  QWheelEvent half = wheel(60, Qt::ControlModifier);
  EXPECT_EQ(frame.MouseWheel(&half, Panoramic()), 0);
  EXPECT_EQ(frame.GetCurrentIndex(), 10);
  QWheelEvent down = wheel(-120, Qt::ControlModifier);
  EXPECT_EQ(frame.MouseWheel(&down, Section()), 1);
  EXPECT_EQ(frame.GetCurrentIndex(), 8);
  // In the axial view the slice moves by a voxel step along its normal.
  double before[3], after[3], normal[3];
  Axial()->GetOrigin(before);
  Axial()->GetNormal(normal);
  EXPECT_EQ(frame.MouseWheel(&down, Axial()), 1);
  Axial()->GetOrigin(after);
  const double moved[3] = {after[0] - before[0], after[1] - before[1], after[2] - before[2]};
  EXPECT_NEAR(std::fabs(Dot(moved, normal)), volume.Get()->DirectionStepLength(normal), 1e-6);

  frame.SetTiltAngle(Deg(88));
  QWheelEvent up = wheel(360, Qt::ShiftModifier);
  EXPECT_EQ(frame.MouseWheel(&up, Section()), 1);
  EXPECT_NEAR(frame.GetTilt(), Deg(89), 1e-12);
  EXPECT_EQ(frame.MouseWheel(&up, Section()), 0);  // already at the limit
}

TEST_F(DentalFrame, AFollowingImplantTurnsTheSectionsAboutItsAxis) {
  sections->CreateCrossSections(3, 1);
  const int index = samples->GetSampleCount() / 2;
  double p[3], n[3];
  ASSERT_TRUE(frame.GetCurveFrame(p, n, nullptr, nullptr, index));
  // An implant a little off the curve, tilted towards the curve normal.
  TItem3DCollection items;
  services.item3DCollection = &items;
  TImplant* implant = items.CreateImplant(0, false);
  ASSERT_NE(implant, nullptr);
  implant->SetGenericMesh(3.0, 8.0);
  const double at[3] = {p[0] + 1.0, p[1], p[2]};
  double tilted[3] = {0.3 * n[0], 0.3 * n[1], 1.0};
  const double length = Length(tilted);
  for (double& v : tilted) v /= length;
  implant->PlaceAlong(at, tilted);

  const struct {
    int follows;
    bool noFollow;
    bool atImplant;
  } cases[] = {{0, false, false}, {1, true, false}, {1, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.follows << c.noFollow);
    implant->SetFollowCrossSections(c.follows);
    frame.UpdateCrossSections(index, c.noFollow);
    double origin[3], normal[3], implantOrigin[3], axis[3];
    TWidget2D* middle = sections->GridWidgets()[1];
    middle->GetOrigin(origin);
    middle->GetNormal(normal);
    implant->GetOrigin(implantOrigin);
    implant->GetAxisDirection(axis);
    const double* expected = c.atImplant ? implantOrigin : p;
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(origin[a], expected[a], 1e-6);
    // Following, the section contains the implant's axis.
    if (c.atImplant) {
      EXPECT_NEAR(Dot(normal, axis), 0, 1e-6);
    }
  }
  services.item3DCollection = nullptr;
}

TEST_F(DentalFrame, ReceiversAreThePlaneViewsOutsideTheSendersPane) {
  auto sagittal = Pane(volume.Get(), SAGITTAL);
  frame.AddView(sagittal.get());
  const struct {
    int layout;
    TWidget2D* sender;
    std::vector<TWidget2D*> widgets;
  } cases[] = {{9, Axial(), {Section()}},
               {9, Section(), {Axial()}},
               {6, Axial(), {Section(), sagittal->GetWidget2DAt(0)}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    frame.SetLayoutType(c.layout);
    std::vector<TWidget2D*> widgets;
    EXPECT_EQ(frame.GetReceiverWidgets(widgets, c.sender), static_cast<int>(c.widgets.size()));
    EXPECT_EQ(widgets, c.widgets);
  }
  // Indices skip the sender's pane and the sagittal one.
  frame.SetLayoutType(9);
  std::vector<int> indices;
  frame.GetReceiverIndices(indices, Axial());
  for (int i : indices) {
    TWidget2D* first = frame.GetViews()[i]->GetWidget2DAt(0);
    EXPECT_NE(first, Axial());
    EXPECT_NE(first->GetImageType(), SAGITTAL);
  }
  EXPECT_FALSE(indices.empty());
}

TEST_F(DentalFrame, AFlyingCameraTravelsWithTheFrameAndKeepsItsDistance) {
  TItem3DCollection items;
  TRenderWindow view;
  services.item3DCollection = &items;
  services.renderWindow = &view;
  const double focal[3] = {20, 15, 8};
  const double start[3] = {20, 15, 58};
  view.SetCameraFocalPoint(focal);
  view.SetCameraPosition(start);
  TObject3D* camera = items.AddObject(_FLY_CAMERA, 0);
  ASSERT_NE(camera, nullptr);
  const int index = samples->GetSampleCount() / 3;
  double p[3], t[3];
  ASSERT_TRUE(frame.GetCurveFrame(p, nullptr, nullptr, t, index));

  for (int enabled : {0, 1}) {
    SCOPED_TRACE(enabled);
    camera->SetEnabled(enabled);
    frame.SetPosition(p, Panoramic());
    double now[3], position[3];
    view.GetCameraFocalPoint(now);
    view.GetCameraPosition(position);
    const double* expected = enabled ? p : focal;
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(now[a], expected[a], 1e-6);
    EXPECT_NEAR(view.GetCameraDistance(), 50, 1e-6);
    if (enabled) {
      double along[3] = {position[0] - p[0], position[1] - p[1], position[2] - p[2]};
      EXPECT_NEAR(std::fabs(Dot(along, t)) / Length(along), 1, 1e-6) << "looks along the curve";
    }
  }
  services.item3DCollection = nullptr;
  services.renderWindow = nullptr;
}

// Layout 10: every view shows the traces of the other two planes; a press near one grabs it and
// draws it three pixels wide.
TEST_F(DentalFrame, ScoutLinesAreDrawnAndGrabbedInTheColouredViewsLayout) {
  auto tangentialPane = Pane(volume.Get(), SAGITTAL);
  TWidget2D* tangential = tangentialPane->GetWidget2DAt(0);
  tangential->Render();
  frame.BindViews(Panoramic(), Section(), tangential, Axial());
  frame.SetLayoutType(10);
  const int index = samples->GetSampleCount() / 2;
  frame.UpdateCrossSections(index, false);
  double p[3], centre[2], a[2], b[2];
  ASSERT_TRUE(frame.GetCurveFrame(p, nullptr, nullptr, nullptr, index));
  Axial()->WorldToScreen(p, centre);
  ASSERT_TRUE(frame.GetScoutSegment(tangential, Axial(), a, b));
  const double dx = b[0] - a[0], dy = b[1] - a[1];
  const double length = std::hypot(dx, dy);
  const double along[2] = {dx / length, dy / length};
  const double across[2] = {-along[1], along[0]};
  // Away from where the cross section's trace crosses it.
  auto At = [&](double forward, double side) {
    return std::array<double, 2>{centre[0] + forward * along[0] + side * across[0],
                                 centre[1] + forward * along[1] + side * across[1]};
  };

  const struct {
    TWidget2D* view;
    std::array<double, 2> point;
    TWidget2D* expected;
    int line;
  } cases[] = {{Axial(), At(30, 3), tangential, 2},
               {Axial(), At(30, 30), nullptr, 0},
               {Panoramic(), {-50, -50}, nullptr, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(frame.HitScoutLine(c.point.data(), c.view), c.expected);
    EXPECT_EQ(frame.GetActiveLine(), c.line);
  }
  // Grabbed, the tangential trace is three pixels wide in the axial view: count the pixels the
  // frame changes along a stretch of it.
  auto CountLinePixels = [&]() {
    Axial()->Draw(0);
    const QImage before = Axial()->GetBitmap()->toImage().convertToFormat(QImage::Format_ARGB32);
    frame.Draw(Axial());
    const QImage after = Axial()->GetBitmap()->toImage().convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int forward = 20; forward <= 40; ++forward) {
      for (int side = -4; side <= 4; ++side) {
        const auto point = At(forward, side);
        const QPoint at(int(std::lround(point[0])), int(std::lround(point[1])));
        const QColor was = before.pixelColor(at), now = after.pixelColor(at);
        if (std::abs(was.red() - now.red()) + std::abs(was.green() - now.green()) +
                std::abs(was.blue() - now.blue()) > 60)
          ++count;
      }
    }
    return count;
  };
  ASSERT_EQ(frame.HitScoutLine(At(30, 3).data(), Axial()), tangential);
  const int wide = CountLinePixels();
  ASSERT_EQ(frame.HitScoutLine(At(30, 30).data(), Axial()), nullptr);
  const int thin = CountLinePixels();
  EXPECT_GT(thin, 0);
  EXPECT_GE(wide, 2 * thin);
}

TEST_F(DentalFrame, TheCustomPanoramicLayoutNeedsExactlyTwoReceiversAndLogsItOnce) {
  vltest::MessageRecorder recorder;
  frame.SetLayoutType(6);
  auto extra = Pane(volume.Get(), CORONAL);
  auto another = Pane(volume.Get(), SAGITTAL);
  frame.AddView(extra.get());
  frame.AddView(another.get());
  // The axial view's receivers are the section, the extra and the other pane: three.
  for (int draw = 0; draw < 3; ++draw) frame.Draw(Axial());
  EXPECT_TRUE(recorder.Messages().empty()) << "no box from a paint handler";
  EXPECT_TRUE(frame.IsReported("Invalid receiver count in TCoordinateSystem"));
  // The panorama marks the frame with a green column and a red row.
  Panoramic()->Draw(0);
  frame.Draw(Panoramic());
  const QImage image = Panoramic()->GetBitmap()->toImage().convertToFormat(QImage::Format_ARGB32);
  int green = 0, red = 0;
  for (int x = 0; x < image.width(); ++x) {
    const QColor c = image.pixelColor(x, image.height() / 4);
    if (c.green() > c.red() + 60 && c.green() > c.blue() + 60) ++green;
  }
  for (int y = 0; y < image.height(); ++y) {
    const QColor c = image.pixelColor(image.width() / 8, y);
    if (c.red() > c.green() + 60 && c.red() > c.blue() + 60) ++red;
  }
  EXPECT_GE(green, 1);
  EXPECT_GE(red, 1);
}

// A nerve whose selected point a test can set.
class SelectableNerve : public TNerve {
 public:
  void SelectAt(const double point[3]) {
    while (pointCount < 1) ASSERT_TRUE(AllocatePoint());
    points[0] = {point[0], point[1], point[2]};
    activePoint = 0;
  }
};

TEST_F(DentalFrame, CentringOnAnImplantTurnsTheSectionsToAFollowingImplantsAxis) {
  sections->CreateCrossSections(3, 1);
  TItem3DCollection items;
  services.item3DCollection = &items;
  const int index = samples->GetSampleCount() / 2;
  double p[3], n[3], t[3];
  ASSERT_TRUE(frame.GetCurveFrame(p, n, nullptr, t, index));
  TImplant* implant = items.CreateImplant(0, false);
  ASSERT_NE(implant, nullptr);
  implant->SetGenericMesh(3.0, 8.0);

  // The implant leans by the angle along the curve (its axis in the plane of tangent and up).
  const struct {
    double degrees;
    int follows;
  } cases[] = {{0, 1}, {20, 1}, {-30, 1}, {20, 0}};
  double previous = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.degrees << " follows " << c.follows);
    const double a = Deg(c.degrees);
    double axis[3] = {std::sin(a) * t[0], std::sin(a) * t[1], std::cos(a)};
    const double length = Length(axis);
    for (double& v : axis) v /= length;
    const double at[3] = {p[0] + 0.5 * n[0], p[1] + 0.5 * n[1], p[2] + 2};
    implant->PlaceAlong(at, axis);
    implant->SetFollowCrossSections(c.follows);
    frame.SetCenter(implant, nullptr);
    if (c.follows) {
      EXPECT_NEAR(std::fabs(frame.GetAngle()), std::fabs(a), 1e-3);
      if (c.degrees != 0 && previous != 0) {
        EXPECT_LT(frame.GetAngle() * previous, 0) << "the sign follows the lean";
      }
      if (c.degrees != 0) previous = frame.GetAngle();
    } else {
      EXPECT_EQ(frame.GetAngle(), 0) << "a section that does not follow stands across the curve";
    }
    EXPECT_NEAR(frame.GetCurrentIndex(), index, 2) << "the frame goes to the implant";
  }
  services.item3DCollection = nullptr;
}

TEST_F(DentalFrame, CentringOnANerveMovesByItsIndexOffsetAndANullObjectIsReported) {
  const int count = samples->GetSampleCount();
  double p3[3];
  ASSERT_TRUE(frame.GetCurveFrame(p3, nullptr, nullptr, nullptr, 3));
  const struct {
    int subType;
    int offset;
    int expected;
  } cases[] = {{22, 10, 0}, {23, 10, 13}, {22, 0, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.subType);
    SelectableNerve nerve;
    nerve.SetSubType(c.subType);
    nerve.SetIndexOffset(c.offset);
    nerve.SelectAt(p3);
    frame.SetCenter(&nerve, nullptr);
    EXPECT_EQ(frame.GetCurrentIndex(), std::min(c.expected, count - 1));
  }
  vltest::MessageRecorder recorder;
  frame.SetCenter(nullptr, nullptr);
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(recorder.Messages()[0].text, "TDentalCoordinate::SetCenter Sender=NULL error!!!");
}

TEST_F(DentalFrame, TheThinSlabHandlesMoveTheFrameAndChangeTheThickness) {
  TItem3DCollection items;
  TRenderWindow view;
  services.item3DCollection = &items;
  services.renderWindow = &view;
  frame.UpdateCrossSections(samples->GetSampleCount() / 4, false);
  const double offset[3] = {6, 0, 0};
  // Without an enabled thin slab the handles do nothing.
  const int before = frame.GetCurrentIndex();
  frame.DragAlongCurveFrom3D(offset);
  EXPECT_EQ(frame.GetCurrentIndex(), before);

  TObject3D* slab = items.AddObject(_THIN_SLAB, 0);
  ASSERT_NE(slab, nullptr);
  slab->SetEnabled(1);
  double origin[3];
  Panoramic()->GetOrigin(origin);
  const double moved[3] = {origin[0] + offset[0], origin[1] + offset[1], origin[2] + offset[2]};
  frame.DragAlongCurveFrom3D(offset);
  EXPECT_EQ(frame.GetCurrentIndex(), samples->FindNearestSample(moved));
  EXPECT_NE(frame.GetCurrentIndex(), before);

  const double centre[3] = {20, 15, 8}, normal[3] = {0, 1, 0}, up[3] = {0, 0, 1};
  view.SetThinSlab(true, centre, normal, up, 10);
  double panoramicNormal[3];
  Panoramic()->GetNormal(panoramicNormal);
  const double step[3] = {2 * panoramicNormal[0], 2 * panoramicNormal[1], 2 * panoramicNormal[2]};
  frame.ChangeThinslabThickenss(step, centre);
  EXPECT_NEAR(view.GetSlabThickness(), 12, 1e-9);
  services.item3DCollection = nullptr;
  services.renderWindow = nullptr;
}

TEST_F(DentalFrame, TheThinSlabStandsInTheSectionOrFollowsOnlyThePointWhenAttached) {
  TItem3DCollection items;
  TRenderWindow view;
  services.item3DCollection = &items;
  services.renderWindow = &view;
  auto* slab = dynamic_cast<TThinslab*>(items.AddObject(_THIN_SLAB, 0));
  ASSERT_NE(slab, nullptr);
  slab->SetEnabled(1);
  const double start[3] = {20, 15, 8}, startNormal[3] = {0, 0, 1}, up[3] = {0, 1, 0};
  view.SetThinSlab(true, start, startNormal, up, 6);

  // Moved from the panorama, the slab stands in the cross section and the camera looks at it.
  const int index = samples->GetSampleCount() / 3;
  double p[3];
  ASSERT_TRUE(frame.GetCurveFrame(p, nullptr, nullptr, nullptr, index));
  frame.SetPosition(p, Panoramic());
  double sectionOrigin[3], sectionNormal[3], normal[3], nearOrigin[3], farOrigin[3], focal[3];
  Section()->GetOrigin(sectionOrigin);
  Section()->GetNormal(sectionNormal);
  view.GetSlabPlanes(normal, nearOrigin, farOrigin);
  EXPECT_NEAR(std::fabs(Dot(normal, sectionNormal)), 1, 1e-6);
  const double offset[3] = {nearOrigin[0] - sectionOrigin[0], nearOrigin[1] - sectionOrigin[1],
                            nearOrigin[2] - sectionOrigin[2]};
  EXPECT_NEAR(Dot(offset, sectionNormal), 0, 1e-6) << "the slab's face goes through the section";
  EXPECT_NEAR(view.GetSlabThickness(), 6, 1e-9);
  view.GetCameraFocalPoint(focal);
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(focal[a], sectionOrigin[a], 1e-6);
  // It took the panoramic view's frame first: of the view's normal and X axis, the normal is
  // reversed when (0, 1, 0) x normal points up (-1), else the X axis (1).
  double panoramicNormal[3];
  Panoramic()->GetNormal(panoramicNormal);
  const double side = -panoramicNormal[0];  // z of (0, 1, 0) x normal
  ASSERT_GT(std::hypot(panoramicNormal[2], panoramicNormal[0]), 1e-5);
  EXPECT_EQ(slab->GetNormalFlip(), side > 0 ? -1 : 1);

  // Attached to the camera, a click in the axial view only centres it on the point.
  slab->SetSecondMode(1);
  double before[3];
  view.GetSlabPlanes(before, nearOrigin, farOrigin);
  const double point[3] = {p[0] + 1, p[1], p[2]};
  frame.SetPosition(point, Axial());
  view.GetSlabPlanes(normal, nearOrigin, farOrigin);
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(normal[a], before[a], 1e-9);
  const double moved[3] = {nearOrigin[0] - point[0], nearOrigin[1] - point[1], nearOrigin[2] - point[2]};
  EXPECT_NEAR(Dot(moved, normal), 0, 1e-6) << "the slab's face goes through the point";
  services.item3DCollection = nullptr;
  services.renderWindow = nullptr;
}

TEST_F(DentalFrame, TheCurvesStoredAxialPlaneReturnsInTheColouredViewsLayoutAndOnReset) {
  TCPRCurve curve;
  frame.SetCurveQuery([&] { return TDentalCoordinate::CurveAccess{samples, &curve}; });
  const double origin[3] = {20, 15, 8}, normal[3] = {0, 0.6, 0.8}, yAxis[3] = {0, 0.8, -0.6},
               xAxis[3] = {1, 0, 0};
  curve.SetStoredPlane(origin, normal, yAxis, xAxis);
  curve.SetDirectionAngle(0.3);
  const struct {
    int layout;
    bool reset;
  } cases[] = {{10, false}, {9, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    const double flat[3] = {0, 0, 1}, up[3] = {0, 1, 0}, right[3] = {1, 0, 0};
    Axial()->SetFrame(origin, flat, up, right);
    frame.SetLayoutType(c.layout);
    if (c.reset) {
      frame.ResetCoordinates(0);
      EXPECT_EQ(curve.GetDirectionAngle(), 0);
    } else {
      frame.UpdateCrossSections(samples->GetSampleCount() / 2, false);
    }
    double shown[3];
    Axial()->GetNormal(shown);
    EXPECT_NEAR(Dot(shown, normal), 1, 1e-6);
  }
}

TEST_F(DentalFrame, TurningShowsTheCursorPointAsADisc) {
  frame.UpdateCrossSections(samples->GetSampleCount() / 2, false);
  Axial()->Draw(0);
  const QImage before = Axial()->GetBitmap()->toImage().convertToFormat(QImage::Format_ARGB32);
  frame.EnterRotationMode(QPoint(10, 10), Axial());
  Axial()->Draw(0);
  frame.Draw(Axial());
  const QImage after = Axial()->GetBitmap()->toImage().convertToFormat(QImage::Format_ARGB32);
  const double* cursor = Axial()->GetProvider()->GetCursorPoint();
  ASSERT_NE(cursor, nullptr);
  double screen[2];
  Axial()->WorldToScreen(cursor, screen);
  const QPoint at(int(std::lround(screen[0])), int(std::lround(screen[1])));
  EXPECT_NE(before.pixelColor(at), after.pixelColor(at));
  frame.LeaveRotationMode(QPoint(10, 10), Axial());
}

TEST_F(DentalFrame, TheCustomPanoramicLayoutsFrameIsItsFirstThreeReceivers) {
  auto sagittal = Pane(volume.Get(), SAGITTAL);
  services.windows = {{AXIAL, axial.get()}, {CORONAL, sections.get()}, {SAGITTAL, sagittal.get()}, {CPR, panoramic.get()}};
  frame.SetLayoutType(6);
  frame.ConnectToViews();
  double points[TControl3D::kFramePoints][3];
  ASSERT_TRUE(frame.GetOriginAndOrientation(points));
  TWidget2D* expected[3] = {Axial(), Section(), sagittal->GetWidget2DAt(0)};
  for (int p = 0; p < 3; ++p) {
    SCOPED_TRACE(p);
    double normal[3];
    expected[p]->GetNormal(normal);
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(points[3 * p + 1][a], normal[a], 1e-12);
  }
}

TEST_F(DentalFrame, TheCustomPanoramicLayoutDrawsBothReceiversTracesWithHandles) {
  vltest::MessageRecorder recorder;
  auto sagittal = Pane(volume.Get(), SAGITTAL);
  sagittal->GetWidget2DAt(0)->Render();
  frame.AddView(sagittal.get());
  frame.SetLayoutType(6);
  Axial()->Draw(0);
  const QImage before = Axial()->GetBitmap()->toImage().convertToFormat(QImage::Format_ARGB32);
  frame.Draw(Axial());
  const QImage after = Axial()->GetBitmap()->toImage().convertToFormat(QImage::Format_ARGB32);
  EXPECT_TRUE(recorder.Messages().empty());
  for (TWidget2D* receiver : {Section(), sagittal->GetWidget2DAt(0)}) {
    double a[2], b[2];
    ASSERT_TRUE(frame.GetScoutSegment(receiver, Axial(), a, b));
    // The handle a sixth along the trace, and a point on the trace between the handles.
    for (double at : {1.0 / 6, 0.4}) {
      const QPoint p(int(std::lround(a[0] + at * (b[0] - a[0]))), int(std::lround(a[1] + at * (b[1] - a[1]))));
      EXPECT_NE(before.pixelColor(p), after.pixelColor(p)) << at;
    }
  }
}

// The panorama's curve runs along its image's middle row.  Zoomed so that the widget shows a
// band of other height than the image, the custom layout's red line and the fly camera's aim
// still lie on the curve.
TEST_F(DentalFrame, TheMiddleRowIsTheImagesNotTheWidgets) {
  TPresenter2D* presenter = Panoramic()->GetPresenter();
  presenter->SetZoom(0.5);
  Panoramic()->Render();
  const int rows = Panoramic()->GetProvider()->GetHeight();
  double band[2];
  presenter->GetSourceSize(band);
  ASSERT_GT(rows, 0);
  ASSERT_GT(std::fabs(band[1] - rows), 10) << "the fixture must tell the two heights apart";
  const int index = samples->GetSampleCount() / 3;
  frame.SetLayoutType(6);
  frame.UpdateCrossSections(index, false);
  double p[3];
  ASSERT_TRUE(frame.GetCurveFrame(p, nullptr, nullptr, nullptr, index));

  // The red row of the custom panoramic layout, found in the drawn pixels.
  Panoramic()->Draw(0);
  frame.Draw(Panoramic());
  const QImage image = Panoramic()->GetBitmap()->toImage().convertToFormat(QImage::Format_ARGB32);
  int red = -1;
  for (int y = 0; y < image.height() && red < 0; ++y) {
    const QColor c = image.pixelColor(image.width() / 8, y);
    if (c.red() > c.green() + 60 && c.red() > c.blue() + 60) red = y;
  }
  ASSERT_GE(red, 0);
  double column[2];
  Panoramic()->WorldToScreen(p, column);
  double onLine[3];
  Panoramic()->ScreenToWorld(column[0], red, onLine);
  const double off[3] = {onLine[0] - p[0], onLine[1] - p[1], onLine[2] - p[2]};
  EXPECT_LT(Length(off), 2.5) << "the red line crosses the curve's sample";

  // The fly step's point with the camera is on the curve too.
  TItem3DCollection items;
  TRenderWindow view;
  services.item3DCollection = &items;
  services.renderWindow = &view;
  ASSERT_NE(items.AddObject(_FLY_CAMERA, 0), nullptr);
  frame.SetLayoutType(9);
  frame.UpdateCrossSections(index, false);
  frame.FlyStepWithCamera();
  double focal[3], sample[3];
  view.GetCameraFocalPoint(focal);
  ASSERT_TRUE(samples->GetSampleFrame(sample, nullptr, nullptr, nullptr, samples->FindNearestSample(focal)));
  const double miss[3] = {focal[0] - sample[0], focal[1] - sample[1], focal[2] - sample[2]};
  EXPECT_LT(Length(miss), 1.0) << "the camera aims at the curve";
  services.item3DCollection = nullptr;
  services.renderWindow = nullptr;
}

// A view squeezed to one pixel clips every trace to a point: a press on it starts no drag
// along the line (whose direction would be 0 / 0).
TEST_F(DentalFrame, APressOnATraceClippedToAPointStartsNoLineDrag) {
  auto tangentialPane = Pane(volume.Get(), SAGITTAL);
  TWidget2D* tangential = tangentialPane->GetWidget2DAt(0);
  tangential->Render();
  frame.BindViews(Panoramic(), Section(), tangential, Axial());
  frame.SetLayoutType(10);
  frame.UpdateCrossSections(samples->GetSampleCount() / 2, false);
  Axial()->resize(1, 1);
  ASSERT_EQ(Axial()->width(), 1);
  double a[2] = {0, 0}, b[2] = {0, 0};
  bool clipped = false;
  for (TWidget2D* line : {Section(), tangential}) clipped |= frame.GetScoutSegment(line, Axial(), a, b);
  ASSERT_TRUE(clipped) << "an axis-aligned trace still clips, to a point";
  EXPECT_EQ(a[0], b[0]);
  EXPECT_EQ(a[1], b[1]);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(a[0], a[1]), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  frame.MousePress(&press, Axial());
  EXPECT_NE(frame.GetDragMode(), TDentalCoordinate::kDragAlongLine);
  QMouseEvent move(QEvent::MouseMove, QPointF(0, 0), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  frame.MouseMove(&move, Axial());
  double origin[3];
  Section()->GetOrigin(origin);
  EXPECT_TRUE(std::isfinite(origin[0] + origin[1] + origin[2]));
}

// Steps along the curve pass a following implant by; placing the frame on it follows it.
TEST_F(DentalFrame, StepsAlongTheCurveFollowNoImplant) {
  sections->CreateCrossSections(3, 1);
  frame.SetLayoutType(9);
  const int index = samples->GetSampleCount() / 2;
  double p[3], n[3];
  ASSERT_TRUE(frame.GetCurveFrame(p, n, nullptr, nullptr, index));
  TItem3DCollection items;
  services.item3DCollection = &items;
  TImplant* implant = items.CreateImplant(0, false);
  ASSERT_NE(implant, nullptr);
  implant->SetGenericMesh(3.0, 8.0);
  const double at[3] = {p[0] + 1.0, p[1], p[2]};
  double tilted[3] = {0.3 * n[0], 0.3 * n[1], 1.0};
  const double length = Length(tilted);
  for (double& v : tilted) v /= length;
  implant->PlaceAlong(at, tilted);
  implant->SetFollowCrossSections(1);

  const int columns = static_cast<int>(std::lround(volume.Get()->MmToModel(1.0)));
  frame.UpdateCrossSections(index - columns, true);
  frame.StepAlongCurve(1.0, Panoramic());
  ASSERT_EQ(frame.GetCurrentIndex(), index);
  double origin[3];
  sections->GridWidgets()[1]->GetOrigin(origin);
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(origin[a], p[a], 1e-6) << "at the sample, not the implant";
  ExpectSectionsAcrossCurve(0);

  // Placed there from the panorama, the sections follow the implant.
  frame.SetPosition(p, Panoramic());
  double implantOrigin[3];
  implant->GetOrigin(implantOrigin);
  sections->GridWidgets()[1]->GetOrigin(origin);
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(origin[a], implantOrigin[a], 1e-6);
  services.item3DCollection = nullptr;
}

// What the main window's sliders and the 3D view need of a move: the tilt is announced, a step
// keeps every pane's new point in view, the reset takes the pane's tilt slider back to 0, and with
// a 3D view the full-quality renders follow on their timers.
TEST_F(DentalFrame, MovesTellTheSlidersCentreThePanesAndStartTheTimers) {
  QSignalSpy tilts(&frame, &TDentalCoordinate::tiltChanged);
  frame.SetTiltAngle(Deg(10));
  ASSERT_EQ(tilts.count(), 1);
  EXPECT_NEAR(tilts.at(0).at(0).toDouble(), Deg(10), 1e-12);
  EXPECT_FALSE(frame.IsTimerActive()) << "no 3D view: no timers";
  EXPECT_EQ(services.highQualityTimerStarts, 0);

  TPresenterWindow view3D;
  services.window3D = &view3D;
  frame.SetTiltAngle(Deg(20));
  EXPECT_TRUE(frame.IsTimerActive());
  EXPECT_EQ(services.highQualityTimerStarts, 1);
  frame.SetTiltAngle(Deg(20));  // unchanged: nothing
  EXPECT_EQ(services.highQualityTimerStarts, 1);

  // The axial view panned far away: after a step it shows the frame's new point in its middle.
  frame.UpdateCrossSections(samples->GetSampleCount() / 2, false);
  Axial()->PanBy(300, 0);
  frame.StepAlongCurve(1.0, Panoramic());
  double origin[3], screen[2];
  Axial()->GetOrigin(origin);
  Axial()->WorldToScreen(origin, screen);
  // Centred to the image pixel (the pan moves whole pixels).
  const double pixel = 1.0 / Axial()->GetPresenter()->GetZoom() + 1.0;
  EXPECT_NEAR(screen[0], Axial()->width() / 2.0, pixel);
  EXPECT_NEAR(screen[1], Axial()->height() / 2.0, pixel);
  EXPECT_EQ(services.highQualityTimerStarts, 2);

  QSignalSpy slider(sections.get(), &TPresenterWindow2D::implantLayoutSliderValue);
  tilts.clear();
  frame.ResetCoordinates(0);
  EXPECT_EQ(frame.GetTilt(), 0);
  ASSERT_EQ(slider.count(), 1);
  EXPECT_EQ(slider.at(0).at(0).toInt(), 0);
  ASSERT_EQ(tilts.count(), 1);
  EXPECT_EQ(tilts.at(0).at(0).toDouble(), 0);
  services.window3D = nullptr;
}

}  // namespace
