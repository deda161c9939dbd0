// The 3D distance and angle measurement: its labels against closed-form lengths and angles on
// anisotropic volumes, which actors show in which mode, the next-point prompt, the picked-sphere
// lookup, sphere sizes that follow the camera, and the measurement's life in the main renderer.

#include "Item2DTestSupport.h"
#include "T3DMeasurement.h"
#include "T3DMeasurementActors.h"
#include "TRenderWindow.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkLineSource.h>
#include <vtkProperty.h>
#include <vtkPropCollection.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>
#include <vtkTextActor.h>
#include <vtkTextProperty.h>

#include <cmath>

namespace {

using scenetest::SpacedVolume;
using scenetest::WithApp;

const QChar kDegree(0x00B0);

class MeasurementTest : public ::testing::Test {
 protected:
  MeasurementTest() {
    services.renderWindow = &renderWindow;
    // Parallel projection, 50 units from the centre to the top edge of a 300 x 200 window.
    renderWindow.SetWindowSize(300, 200);
    vtkCamera* camera = renderWindow.GetRenderer()->GetActiveCamera();
    camera->SetFocalPoint(0, 0, 0);
    camera->SetPosition(0, 0, 100);
    camera->SetViewUp(0, 1, 0);
    camera->SetParallelScale(50);
  }

  int PropCount() const { return renderWindow.GetRenderer()->GetViewProps()->GetNumberOfItems(); }
  bool Shows(vtkProp* prop) const { return prop && renderWindow.GetRenderer()->HasViewProp(prop); }

  WithApp app;
  scenetest::FakePlannerServices services;
  TRenderWindow renderWindow;
};

// Length labels: the distance of the physical points, whatever the voxel spacing.
TEST_F(MeasurementTest, LengthLabelIsTheDistanceInMillimetres) {
  struct Case {
    std::array<double, 3> spacing;
    std::array<int, 3> a;
    std::array<int, 3> b;
  };
  const Case cases[] = {
      {{0.25, 0.25, 0.25}, {0, 0, 0}, {10, 0, 0}},  // 10 units of 0.25 mm: 2.5mm
      {{0.2, 0.3, 0.5}, {1, 2, 3}, {7, 9, 11}},
      {{0.4, 0.4, 0.1}, {3, 3, 3}, {3, 3, 15}},
      {{0.3, 0.2, 0.25}, {5, 1, 2}, {5, 1, 2}},  // one point twice: 0.0mm
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.spacing[0] << " " << c.spacing[1] << " " << c.spacing[2]);
    const SpacedVolume volume(c.spacing);
    T3DMeasurementActors actors(renderWindow.GetRenderer());
    actors.SetPoint(volume.Model(c.a).data(), 0);
    EXPECT_TRUE(actors.GetLengthText().isEmpty());
    actors.SetPoint(volume.Model(c.b).data(), 1);
    EXPECT_EQ(actors.GetLengthText(), QString::number(volume.Mm(c.a, c.b), 'f', 1) + "mm");
    ASSERT_NE(actors.GetLengthLabel(), nullptr);
    EXPECT_STREQ(actors.GetLengthLabel()->GetInput(), actors.GetLengthText().toUtf8().constData());
  }
  const SpacedVolume quarter({0.25, 0.25, 0.5});
  T3DMeasurementActors actors(nullptr);
  const double a[3] = {0, 0, 0};
  const double b[3] = {6, 8, 0};
  actors.SetPoint(a, 0);
  actors.SetPoint(b, 1);
  EXPECT_EQ(actors.GetLengthText(), "2.5mm");
}

TEST_F(MeasurementTest, AngleLabelIsTheAngleAtTheVertexInDegrees) {
  const SpacedVolume volume({0.2, 0.3, 0.5});
  struct Case {
    double degrees;
    double armA;  // arm lengths: the angle does not depend on them
    double armB;
  };
  const Case cases[] = {{90, 3, 7}, {37.5, 10, 2}, {135, 4, 4}, {180, 5, 1}, {12.3, 1, 9}};
  const double vertex[3] = {10, 20, 5};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    const double t = c.degrees * 3.141592654 / 180;
    // The arms in a tilted plane.
    const double a[3] = {vertex[0] + c.armA, vertex[1], vertex[2] + 0};
    const double b[3] = {vertex[0] + c.armB * std::cos(t), vertex[1] + c.armB * std::sin(t) * 0.6,
                         vertex[2] + c.armB * std::sin(t) * 0.8};
    T3DMeasurementActors actors(renderWindow.GetRenderer());
    actors.SetMode(T3DMeasurementActors::kAngleMode);
    actors.SetPoint(a, 0);
    actors.SetPoint(b, 1);
    EXPECT_TRUE(actors.GetAngleText().isEmpty());
    actors.SetPoint(vertex, 2);
    EXPECT_EQ(actors.GetAngleText(), QString::number(c.degrees, 'f', 1) + kDegree);
    ASSERT_NE(actors.GetAngleLabel(), nullptr);
    EXPECT_EQ(QString::fromUtf8(actors.GetAngleLabel()->GetInput()), actors.GetAngleText());
  }
  // A vertex on an arm's end has no angle: 0.0 rather than a warning in the middle of picking.
  T3DMeasurementActors actors(nullptr);
  actors.SetMode(T3DMeasurementActors::kAngleMode);
  actors.SetPoint(vertex, 0);
  actors.SetPoint(vertex, 2);
  const double other[3] = {0, 0, 0};
  actors.SetPoint(other, 1);
  EXPECT_EQ(actors.GetAngleText(), QString("0.0") + kDegree);
}

TEST_F(MeasurementTest, ModesShowTheirSpheresLinesAndLabels) {
  const SpacedVolume volume({0.25, 0.25, 0.25});
  T3DMeasurementActors actors(renderWindow.GetRenderer());
  EXPECT_EQ(actors.GetNextPoint(), 1);
  const double p0[3] = {0, 0, 0};
  const double p1[3] = {8, 0, 0};
  const double p2[3] = {4, 4, 0};  // on the circle over p0 p1: a right angle

  // Distance mode, point 0 only: one green sphere, no line, no label.
  actors.SetPoint(p0, 0);
  EXPECT_EQ(actors.GetNextPoint(), 2);
  EXPECT_EQ(PropCount(), 1);
  ASSERT_TRUE(Shows(actors.GetSphereActor(0)));
  double colour[3];
  actors.GetSphereActor(0)->GetProperty()->GetColor(colour);
  EXPECT_EQ(std::vector<double>(colour, colour + 3), (std::vector<double>{0, 1, 0}));
  EXPECT_EQ(actors.GetLengthLabel(), nullptr);

  // Angle mode with points 0 and 1: the red line and the length label; point 2 is next.
  actors.SetMode(T3DMeasurementActors::kAngleMode);
  actors.SetPoint(p1, 1);
  EXPECT_EQ(actors.GetNextPoint(), 3);
  EXPECT_TRUE(Shows(actors.GetDistanceLineActor()));
  EXPECT_TRUE(Shows(actors.GetLengthLabel()));
  EXPECT_EQ(actors.GetAngleLabel(), nullptr);
  EXPECT_EQ(PropCount(), 4);  // two spheres, the line, the label

  actors.SetPoint(p2, 2);
  EXPECT_EQ(actors.GetNextPoint(), 0);
  EXPECT_TRUE(Shows(actors.GetAngleLabel()));
  EXPECT_EQ(actors.GetAngleText(), QString("90.0") + kDegree);
  EXPECT_EQ(PropCount(), 8);  // three spheres, three lines, two labels
  actors.GetSphereActor(2)->GetProperty()->GetColor(colour);
  EXPECT_EQ(std::vector<double>(colour, colour + 3), (std::vector<double>{0, 0, 1}));
  actors.GetAngleLineActor(0)->GetProperty()->GetColor(colour);
  EXPECT_EQ(std::vector<double>(colour, colour + 3), (std::vector<double>{0, 0, 1}));
  EXPECT_EQ(actors.GetSphereActor(1)->GetProperty()->GetSpecularPower(), 128);  // 200, kept

  // Back to distance mode: the blue parts go, point 2 stays stored; and come back.
  actors.SetMode(T3DMeasurementActors::kDistanceMode);
  EXPECT_EQ(PropCount(), 4);
  EXPECT_EQ(actors.GetSphereActor(2), nullptr);
  EXPECT_EQ(actors.GetAngleLineActor(0), nullptr);
  EXPECT_EQ(actors.GetAngleLabel(), nullptr);
  EXPECT_TRUE(actors.IsPointSet(2));
  EXPECT_EQ(actors.GetNextPoint(), 0);
  actors.SetMode(T3DMeasurementActors::kAngleMode);
  EXPECT_EQ(PropCount(), 8);
  EXPECT_EQ(actors.GetAngleText(), QString("90.0") + kDegree);

  // Labels share one look.
  vtkTextProperty* text = actors.GetLengthLabel()->GetTextProperty();
  EXPECT_EQ(text->GetFontSize(), 18);
  EXPECT_TRUE(text->GetBold());
  EXPECT_TRUE(text->GetShadow());
  EXPECT_EQ(text->GetFontFamily(), VTK_ARIAL);

  actors.Clear();
  EXPECT_EQ(PropCount(), 0);
}

TEST_F(MeasurementTest, FindPointActorNamesOnlyThePointSpheres) {
  const SpacedVolume volume({0.25, 0.25, 0.25});
  T3DMeasurementActors actors(renderWindow.GetRenderer());
  actors.SetMode(T3DMeasurementActors::kAngleMode);
  const double p[3][3] = {{0, 0, 0}, {5, 0, 0}, {0, 5, 0}};
  for (int i = 0; i < 3; ++i) actors.SetPoint(p[i], i);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(actors.FindPointActor(actors.GetSphereActor(i)), i);
  EXPECT_EQ(actors.FindPointActor(actors.GetDistanceLineActor()), -1);
  EXPECT_EQ(actors.FindPointActor(actors.GetAngleLineActor(1)), -1);
  EXPECT_EQ(actors.FindPointActor(actors.GetLengthLabel()), -1);
  EXPECT_EQ(actors.FindPointActor(nullptr), -1);
}

TEST_F(MeasurementTest, SpheresKeepTheirScreenSizeWhenTheCameraZooms) {
  const SpacedVolume volume({0.25, 0.25, 0.25});
  T3DMeasurementActors actors(renderWindow.GetRenderer());
  const double p0[3] = {0, 0, 0};
  const double p1[3] = {8, 0, 0};
  actors.SetPoint(p0, 0);
  actors.SetPoint(p1, 1);
  // 100 units over 200 pixels: 4 pixels each way are 2 * sqrt(2) units.
  const double r = renderWindow.DisplayToWorldLength(4);
  EXPECT_NEAR(r, 2 * std::sqrt(2.0), 1e-9);
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(actors.GetSphereSource(i)->GetRadius(), r, 1e-12);

  renderWindow.GetRenderer()->GetActiveCamera()->SetParallelScale(25);
  EXPECT_NEAR(actors.GetSphereSource(0)->GetRadius(), r, 1e-12);  // until the owner asks
  actors.UpdateView();
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(actors.GetSphereSource(i)->GetRadius(), r / 2, 1e-9);
}

TEST_F(MeasurementTest, WithoutAVolumeTheLineShowsWithoutALengthLabel) {
  T3DMeasurementActors actors(renderWindow.GetRenderer());
  const double p0[3] = {0, 0, 0};
  const double p1[3] = {8, 0, 0};
  actors.SetPoint(p0, 0);
  actors.SetPoint(p1, 1);
  EXPECT_TRUE(Shows(actors.GetDistanceLineActor()));
  EXPECT_EQ(actors.GetLengthLabel(), nullptr);
  EXPECT_TRUE(actors.GetLengthText().isEmpty());
}

TEST_F(MeasurementTest, MeasurementLivesInTheMainRendererAndAsksForRenders) {
  const SpacedVolume volume({0.25, 0.25, 0.25});
  auto measurement = std::make_unique<T3DMeasurement>();
  ASSERT_NE(measurement->GetActors(), nullptr);
  EXPECT_EQ(measurement->GetActors()->GetRenderer(), renderWindow.GetRenderer());

  const int before = renderWindow.GetRenderCount();
  const double p0[3] = {0, 0, 0};
  const double p1[3] = {0, 0, 10};
  measurement->SetPoint(p0, 0);
  measurement->SetPoint(p1, 1);
  EXPECT_EQ(renderWindow.GetRenderCount(), before + 2);
  EXPECT_EQ(measurement->GetActors()->GetLengthText(), "2.5mm");
  EXPECT_EQ(PropCount(), 4);

  // Without a point: only the camera-dependent parts follow, and a render is asked for.
  renderWindow.GetRenderer()->GetActiveCamera()->SetParallelScale(100);
  measurement->SetPoint(nullptr, 0);
  EXPECT_EQ(renderWindow.GetRenderCount(), before + 3);
  EXPECT_NEAR(measurement->GetActors()->GetSphereSource(0)->GetRadius(),
              renderWindow.DisplayToWorldLength(4), 1e-12);
  EXPECT_EQ(PropCount(), 4);

  measurement.reset();
  EXPECT_EQ(PropCount(), 0);
  EXPECT_EQ(renderWindow.GetRenderCount(), before + 4);
}

TEST_F(MeasurementTest, WithoutAMainRenderWindowTheMeasurementStillMeasures) {
  services.renderWindow = nullptr;
  const SpacedVolume volume({0.25, 0.25, 0.25});
  T3DMeasurement measurement;
  const double p0[3] = {0, 0, 0};
  const double p1[3] = {0, 0, 10};
  measurement.SetPoint(p0, 0);
  measurement.SetPoint(p1, 1);
  measurement.UpdateView();
  EXPECT_EQ(measurement.GetActors()->GetLengthText(), "2.5mm");
  EXPECT_EQ(measurement.GetActors()->GetNextPoint(), 0);
}

}  // namespace
