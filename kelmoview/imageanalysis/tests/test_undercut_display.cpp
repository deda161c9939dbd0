// The undercut display: which points of a surface the arrow's side reaches, the arrow's
// placement by jaw, the rays of a moved surface, turning the arrow and the end of a tip drag.
// The fixture is a floor with a roof over its middle, a plate facing down below it and a wall
// facing sideways, so every rule of the shading has a point to show it.

#include "MessageSink.h"
#include "xUndercut.h"
#include "xVectorRepresentation.h"
#include "xVectorWidget.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkAppendPolyData.h>
#include <vtkCommand.h>
#include <vtkDataArray.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkSmartPointer.h>
#include <vtkTrivialProducer.h>
#include <vtkUnsignedCharArray.h>

#include <QStringList>

#include <cmath>

namespace {

// A plate from origin spanned by two edges, subdivided, its normals along n.
vtkSmartPointer<vtkPolyData> Plate(const double origin[3], const double p1[3], const double p2[3],
                                   const double n[3]) {
  vtkNew<vtkPlaneSource> plate;
  plate->SetOrigin(origin[0], origin[1], origin[2]);
  plate->SetPoint1(p1[0], p1[1], p1[2]);
  plate->SetPoint2(p2[0], p2[1], p2[2]);
  plate->SetResolution(10, 10);
  plate->Update();
  double normal[3];
  plate->GetNormal(normal);
  if (normal[0] * n[0] + normal[1] * n[1] + normal[2] * n[2] < 0) {
    plate->SetPoint1(p2[0], p2[1], p2[2]);
    plate->SetPoint2(p1[0], p1[1], p1[2]);
    plate->Update();
  }
  return plate->GetOutput();
}

struct Scene {
  vtkNew<vtkAppendPolyData> surface;
  vtkNew<vtkActor> actor;
  Scene() {
    const double up[3] = {0, 0, 1}, down[3] = {0, 0, -1}, side[3] = {1, 0, 0};
    const double f0[3] = {0, 0, 0}, f1[3] = {10, 0, 0}, f2[3] = {0, 10, 0};        // floor, z 0
    const double r0[3] = {3, 3, 5}, r1[3] = {7, 3, 5}, r2[3] = {3, 7, 5};          // roof, z 5
    const double b0[3] = {0, 0, -3}, b1[3] = {10, 0, -3}, b2[3] = {0, 10, -3};     // faces down
    const double w0[3] = {12, 0, 0}, w1[3] = {12, 10, 0}, w2[3] = {12, 0, 4};      // wall, x 12
    surface->AddInputData(Plate(f0, f1, f2, up));
    surface->AddInputData(Plate(r0, r1, r2, up));
    surface->AddInputData(Plate(b0, b1, b2, down));
    surface->AddInputData(Plate(w0, w1, w2, side));
    surface->Update();
  }
  vtkPolyData* Mesh() { return surface->GetOutput(); }
  // The shading of the point nearest to p (object coordinates).
  int ShadeAt(const double p[3]) {
    vtkPolyData* mesh = Mesh();
    vtkDataArray* shadow = mesh->GetPointData()->GetArray("Shadow");
    if (!shadow) return -1;
    vtkIdType best = -1;
    double bestD = 1e300;
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
      double q[3];
      mesh->GetPoint(i, q);
      const double d = std::hypot(q[0] - p[0], q[1] - p[1], q[2] - p[2]);
      if (d < bestD) bestD = d, best = i;
    }
    return static_cast<int>(shadow->GetTuple1(best));
  }
};

struct ShadeCase {
  const char* what;
  double p[3];
  int up;    // shading with the arrow up
  int down;  // shading with the arrow turned down
};

const ShadeCase kCases[] = {
    {"floor in the open", {1, 1, 0}, 225, 25},
    {"floor under the roof", {5, 5, 0}, 25, 25},
    {"roof", {5, 5, 5}, 225, 25},
    {"plate facing down", {5, 5, -3}, 25, 225},
    // Across the arrow a point is ray-tested, not hidden outright: the top of the wall is open
    // above and has the wall itself below.
    {"wall top, its normal across the arrow", {12, 5, 4}, 225, 25},
};

void ExpectShading(Scene& scene, bool up) {
  for (const ShadeCase& c : kCases) EXPECT_EQ(scene.ShadeAt(c.p), up ? c.up : c.down) << c.what;
}

}  // namespace

TEST(UndercutDisplay, ShadesWhatTheArrowReachesAndTurnsWithIt) {
  Scene scene;
  vtkNew<xUndercut> undercut;
  undercut->SetBoneType(-1);
  undercut->SetActor(scene.actor);
  undercut->SetInput(scene.surface);
  double d[3], tip[3];
  undercut->GetDirection(d, tip);
  EXPECT_NEAR(d[2], 1.0, 1e-12) << "up over a maxilla";
  // The tip stands a full height over the surface's centre.
  double bounds[6];
  scene.Mesh()->GetBounds(bounds);
  EXPECT_NEAR(tip[2], (bounds[4] + bounds[5]) / 2 + (bounds[5] - bounds[4]), 1e-9);
  ExpectShading(scene, true);

  // The same direction changes nothing: no new shading.
  vtkDataArray* before = scene.Mesh()->GetPointData()->GetArray("Shadow");
  const double same[3] = {0, 0, 2};
  undercut->SetDirection(same);
  EXPECT_EQ(scene.Mesh()->GetPointData()->GetArray("Shadow"), before);

  const double down[3] = {0, 0, -1};
  undercut->SetDirection(down);
  ExpectShading(scene, false);
  undercut->GetDirection(d, nullptr);
  EXPECT_NEAR(d[2], -1.0, 1e-12);
}

TEST(UndercutDisplay, ArrowStartsByJawAndPageAndStaysForAnUnknownJaw) {
  struct Case {
    bool shade;
    int bone;
    double z;  // the starting direction's z, 0 for "left where it was"
  } cases[] = {{true, -1, 1}, {true, 1, -1}, {false, -1, -1}, {false, 1, 1}, {true, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "shade " << c.shade << " bone " << c.bone);
    Scene scene;
    vtkNew<xUndercut> undercut;
    undercut->ShowShadow = c.shade;
    undercut->SetBoneType(c.bone);
    vtkLineRepresentation* arrow = undercut->GetVectorWidget()->GetLineRepresentation();
    double p1[3] = {1, 2, 3}, p2[3] = {1, 2, 4};
    arrow->SetPoint1WorldPosition(p1);
    arrow->SetPoint2WorldPosition(p2);
    undercut->SetInput(scene.surface);
    double d[3];
    undercut->GetDirection(d, nullptr);
    if (c.z == 0) {
      double q[3];
      arrow->GetPoint1WorldPosition(q);
      EXPECT_DOUBLE_EQ(q[2], 3.0);
    } else {
      EXPECT_NEAR(d[2], c.z, 1e-12);
    }
    // Only a shading display shades.
    EXPECT_EQ(scene.Mesh()->GetPointData()->GetArray("Shadow") != nullptr, c.shade);
  }
}

TEST(UndercutDisplay, AMovedSurfaceIsShadedInItsOwnFrame) {
  // Moved down by the roof's height the surface's world box ends where its floor lies in its own
  // frame: rays bounded by the world box would stop at once and call the floor under the roof
  // reachable.
  for (const double shift : {-5.0, 40.0}) {
    SCOPED_TRACE(shift);
    Scene scene;
    scene.actor->SetPosition(0, 0, shift);
    vtkNew<xUndercut> undercut;
    undercut->SetBoneType(-1);
    undercut->SetActor(scene.actor);
    undercut->SetInput(scene.surface);
    ExpectShading(scene, true);
  }
}

TEST(UndercutDisplay, ATipDragTurnsTheArrowAtItsFormerLengthAndALengthDragChangesNothing) {
  Scene scene;
  vtkNew<xUndercut> undercut;
  undercut->SetBoneType(-1);
  undercut->SetInput(scene.surface);
  auto* arrow = static_cast<xVectorRepresentation*>(undercut->GetVectorWidget()->GetLineRepresentation());
  double p1[3], p2[3];
  arrow->GetPoint1WorldPosition(p1);
  arrow->GetPoint2WorldPosition(p2);
  const double length = std::hypot(p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]);
  double e[2] = {0, 0};

  // Along the line: only the length changes, the shading stays.
  vtkDataArray* shading = scene.Mesh()->GetPointData()->GetArray("Shadow");
  arrow->StartWidgetInteraction(e);
  double longer[3] = {p2[0], p2[1], p2[2] + 7};
  arrow->SetPoint2WorldPosition(longer);
  undercut->GetVectorWidget()->InvokeEvent(vtkCommand::EndInteractionEvent, nullptr);
  double now[3];
  arrow->GetPoint2WorldPosition(now);
  EXPECT_DOUBLE_EQ(now[2], longer[2]);
  EXPECT_EQ(scene.Mesh()->GetPointData()->GetArray("Shadow"), shading);

  // Sideways: the tip goes back to the length at the drag's start, in the new direction.
  arrow->SetPoint2WorldPosition(p2);
  arrow->StartWidgetInteraction(e);
  double side[3] = {p2[0] + 30, p2[1], p2[2]};
  arrow->SetPoint2WorldPosition(side);
  undercut->GetVectorWidget()->InvokeEvent(vtkCommand::EndInteractionEvent, nullptr);
  arrow->GetPoint2WorldPosition(now);
  EXPECT_NEAR(std::hypot(now[0] - p1[0], now[1] - p1[1], now[2] - p1[2]), length, 1e-9);
  EXPECT_NE(scene.Mesh()->GetPointData()->GetArray("Shadow"), shading) << "shaded again";
  double d[3];
  undercut->GetDirection(d, nullptr);
  EXPECT_GT(d[0], 0.5);
}

TEST(UndercutDisplay, ASurfaceWithoutNormalsIsReportedAndKeepsItsScalars) {
  vtkNew<vtkPlaneSource> plane;
  plane->Update();
  vtkNew<vtkPolyData> bare;
  bare->DeepCopy(plane->GetOutput());
  bare->GetPointData()->SetNormals(nullptr);
  vtkNew<vtkTrivialProducer> producer;
  producer->SetOutput(bare);
  QStringList shown;
  const vl::MessageSink old = vl::SetMessageSink([&](const vl::MessageRequest& r) {
    shown << r.text;
    return 0;
  });
  vtkNew<xUndercut> undercut;
  undercut->SetBoneType(0);  // the arrow stays where it is: the flat plane gives it no height
  undercut->SetInput(producer);
  vl::SetMessageSink(old);
  EXPECT_EQ(shown, QStringList{QStringLiteral("Error: missing normals!")});
  EXPECT_EQ(bare->GetPointData()->GetArray("Shadow"), nullptr);
}
