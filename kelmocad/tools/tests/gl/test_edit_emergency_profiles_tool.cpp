// The emergency profile editing tool on two profiles (a border circle of radius 3 on the model's
// top, a line circle of radius 2 three above it) in a CAD 3D view looking down: the opening
// (spheres, distance colouring, the document's contacts resting), the hover highlight, a plain,
// a Shift (whole ring) and a Ctrl (neighbours by weight) drag by the pointer, one undo per drag,
// the shape sliders on every profile, and a reconstruction without profiles.  Then a walked
// implant site whose crown bottom sinks below its rim: a point dragged in under the rim is named
// when the step is left.
#include "../../../reconstruction/tests/BridgeFixture.h"
#include "CADViewHost.h"
#include "xComputeContact.h"
#include "xCrownBottom.h"
#include "xEditEmergencyProfilesWidget.h"
#include "xEmergencyProfile.h"
#include "xInputMode.h"
#include "xMarginLine.h"
#include "xMeshLabel.h"
#include "xReconstructionParam.h"
#include "xSplineConnect.h"
#include "xToolFactory.h"
#include "xToothInfo.h"
#include "xUndoManager.h"

#include <gtest/gtest.h>

#include <vtkDataArray.h>
#include <vtkMath.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSTLReader.h>
#include <vtkSphereSource.h>
#include <vtkStaticCleanPolyData.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using P3 = std::array<double, 3>;

// Puts 25 points on the circle. The i % 24 makes the last angle exactly 0 again, so the last point
// equals the first bit for bit and the curve is closed without a rounding gap. With radius 3 and
// cx -5, points 0 and 24 both lie at (-2, 0, z).
vtkSmartPointer<vtkPoints> Circle(double cx, double radius, double z) {
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  for (int i = 0; i <= 24; ++i) {
    const double t = 2 * vtkMath::Pi() * (i % 24) / 24;
    points->InsertNextPoint(cx + radius * std::cos(t), radius * std::sin(t), z);
  }
  return points;
}

// Looks the object up anew on each call through the global document. It gives null unless an
// xComputeContact is set there, which holds from the ProfilesScene constructor until its
// destructor, so call it only while a scene is alive.
xComputeContact* Contacts() {
  return dynamic_cast<xComputeContact*>(GetDocument()->GetComputeContact());
}

// Owns the fixture, the view and the parameter object a tool is opened with. The members are
// destroyed after the destructor's body has run, so the body can still use the runtime to let go
// of the tools. Tests build a fresh scene for each case, so that no edit or undo step carries
// over.
struct ProfilesScene {
  BridgeFixture f;
  CADViewHost host;
  xObject bag;

  explicit ProfilesScene(bool withProfiles = true) {
    // The mover is static state of the view widget and outlives this scene. An empty function
    // keeps the test from moving the real pointer, and the destructor resets it to null.
    xViewWidget::SetCursorMover([](const QPoint&) {});
    InstallToolFactory(f.runtime.mode.get());
    f.runtime.document->SetComputeContact(std::make_unique<xComputeContact>());
    const float up[3] = {0, 0, 1};
    if (withProfiles)
      for (int k = 0; k < 2; ++k) {
        // The bottoms are keyed 1 and 2, while Profile(k) counts from 0: Profile(0) belongs to
        // CrownBottoms[1], centred at x = -5, and Profile(1) to CrownBottoms[2], centred at x = 5.
        // The border lies at z = 2.5 and the line at z = 5.5.
        auto bottom = std::make_shared<xCrownBottom>();
        bottom->SetEmergencyProfile(std::make_shared<xEmergencyProfile>(Circle(k == 0 ? -5 : 5, 3, 2.5),
                                                                        Circle(k == 0 ? -5 : 5, 2, 5.5), up));
        f.r.CrownBottoms[k + 1] = bottom;
      }
    host.LookDown();
    // The tool finds its reconstruction through this property. The cast settles which address is
    // handed over: that of the xReconstruction base, not of the fixture's own derived type.
    bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&f.r)));
  }
  ~ProfilesScene() {
    // The tools go first, while the undo stack, the document and its contacts still exist. Then
    // the recorded steps are dropped, and the contacts are taken out of the document last.
    f.runtime.mode->ReleaseTools();
    f.runtime.undo->Clear();
    f.runtime.document->SetComputeContact(nullptr);
    xViewWidget::SetCursorMover(nullptr);
  }

  // Opens the tool as the program does, through the mode, then passes it one view event and
  // renders, so that the tests can pick on a drawn scene. It returns null when the mode made no
  // tool, which is why callers assert on the result. Closing the tool with SetTool(0, ...) ends
  // the use of the pointer; a second session needs a new Open().
  xEditEmergencyProfilesWidget* Open() {
    f.runtime.mode->SetTool(70, nullptr, &bag);
    auto* tool = dynamic_cast<xEditEmergencyProfilesWidget*>(f.runtime.mode->GetActiveWidget());
    if (tool) tool->OnViewEvent(host.view, 2);
    host.Render();
    return tool;
  }
  xEmergencyProfile& Profile(int k) const { return *f.r.GetEmergencyProfiles()[size_t(k)]; }
  // Returns the coordinates by value, so a point read before a drag keeps its old position while
  // the ring underneath changes.
  static P3 At(vtkPoints* points, vtkIdType i) {
    P3 p;
    points->GetPoint(i, p.data());
    return p;
  }
  // Projects the model point to a pixel and sends a move with no modifiers whose start equals its
  // position. The result tells whether the tool took the move, that is, whether a sphere lies
  // under the pointer.
  bool Hover(xWidget* tool, const P3& p) {
    const auto at = host.Pixel(p[0], p[1], p[2]);
    return tool->OnMouseMove(at[0], at[1], at[0], at[1], 0, host.view, nullptr);
  }
  // Hover, press, drag by (dx, dy) in steps, release.
  void Drag(xWidget* tool, const P3& from, double dx, double dy, int modifiers) {
    EXPECT_TRUE(Hover(tool, from)) << "hover";
    const auto start = host.Pixel(from[0], from[1], from[2]);
    EXPECT_TRUE(tool->OnLeftButtonDown(start[0], start[1], modifiers, host.view)) << "press";
    for (int step = 1; step <= 4; ++step) {
      const auto at = host.Pixel(from[0] + step * dx / 4, from[1] + step * dy / 4, from[2]);
      EXPECT_TRUE(tool->OnMouseMove(at[0], at[1], start[0], start[1], modifiers, host.view, nullptr));
    }
    // The release is sent at pixel (0, 0) on purpose far from the drag's end: the edit must come
    // from the moves alone, so a tool that applied the release position would fail the position
    // checks in the tests.
    EXPECT_FALSE(tool->OnLeftButtonUp(0, 0, modifiers, host.view));
    host.Render();
  }
};

double Distance(const P3& a, const P3& b) { return std::sqrt(vtkMath::Distance2BetweenPoints(a.data(), b.data())); }

std::vector<P3> Copy(vtkPoints* points) {
  std::vector<P3> out;
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) out.push_back(ProfilesScene::At(points, i));
  return out;
}

// The largest distance a surface point moved from a copy taken before (same points, same order).
double LargestMove(vtkPolyData* before, vtkPolyData* now) {
  double moved = 0;
  for (vtkIdType i = 0; i < before->GetNumberOfPoints(); ++i)
    moved = std::max(moved, Distance(ProfilesScene::At(before->GetPoints(), i), ProfilesScene::At(now->GetPoints(), i)));
  return moved;
}

}  // namespace

// Control points are numbered profile * 20 + ring * 10 + point, with two rings of ten on each
// profile. So index 30 is profile 1, ring 1, point 0, and index 13 is profile 0, ring 1, point 3.
TEST(EditEmergencyProfilesTool, OpensWithSpheresAndDistanceColouringAndHighlightsTheHoveredPoint) {
  ProfilesScene s;
  xEditEmergencyProfilesWidget* tool = s.Open();
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetTitle(), "Edit Emergency Profiles");
  ASSERT_EQ(tool->GetProfileCount(), 2);
  EXPECT_EQ(tool->GetPointsPerRing(), 10);
  EXPECT_EQ(tool->GetFurtherRingCount(), 1);
  ASSERT_EQ(tool->GetControlPoints()->GetNumberOfPoints(), 40) << "(h + 1) n per profile";
  EXPECT_EQ(Distance(ProfilesScene::At(tool->GetControlPoints()->GetPoints(), 30),
                     ProfilesScene::At(s.Profile(1).GetRing(1), 0)),
            0.0) << "profile by profile, ring by ring";
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(tool->GetProfileMesh(k)->GetMesh(), s.Profile(k).GetProfileMesh()) << "the surface is shared";
    EXPECT_NE(tool->GetProfileMesh(k)->GetMesh()->GetPointData()->GetArray("Distance"), nullptr);
  }
  EXPECT_TRUE(Contacts()->IsBlocked()) << "the document's contact colouring rests";

  // The array is fetched once and read again after later hovers, so the tool has to recolour in
  // place rather than attach a new array. Each point has three bytes, which puts the green value
  // of point 13 at 13 * 3 + 1 = 40.
  auto* colors = vtkUnsignedCharArray::SafeDownCast(tool->GetControlPoints()->GetPointData()->GetScalars());
  ASSERT_NE(colors, nullptr);
  const P3 target = ProfilesScene::At(s.Profile(0).GetRing(1), 3);
  EXPECT_TRUE(s.Hover(tool, target));
  ASSERT_EQ(tool->GetSelectedPoint(), 13);
  EXPECT_EQ(colors->GetValue(13 * 3 + 1), 255) << "green";
  EXPECT_EQ(colors->GetValue(13 * 3 + 0), 0);
  // The circles reach no further than y = 3, so at y = 10 the pointer is well clear of the
  // spheres. Leaving a sphere must clear the selection as well as the colour, or the next press
  // would drag a point that is no longer lit.
  EXPECT_FALSE(s.Hover(tool, {0, 10, 2.5})) << "nothing under the pointer";
  EXPECT_EQ(tool->GetSelectedPoint(), -1);
  EXPECT_EQ(colors->GetValue(13 * 3 + 0), 255) << "red again";
  const auto empty = s.host.Pixel(0, 10, 2.5);
  EXPECT_FALSE(tool->OnLeftButtonDown(empty[0], empty[1], 0, s.host.view)) << "a press on nothing is the view's";
  tool->OnLeftButtonUp(empty[0], empty[1], 0, s.host.view);

  s.f.runtime.mode->SetTool(0, nullptr, nullptr);
  EXPECT_FALSE(Contacts()->IsBlocked()) << "handed back at the close";
}

// Drags point 0 of the first profile's top ring, which is control point 10, and follows the same
// edit through the ring, its sphere, the surface and the undo stack.
TEST(EditEmergencyProfilesTool, APlainDragMovesOnePointAndOneUndoRestoresRingAndSurface) {
  ProfilesScene s;
  xEditEmergencyProfilesWidget* tool = s.Open();
  ASSERT_NE(tool, nullptr);
  vtkPoints* ring = s.Profile(0).GetRing(1);
  const std::vector<P3> before = Copy(ring);
  vtkNew<vtkPolyData> surface;
  // A deep copy is needed, since the profile's mesh is reshaped in place of the one the tool shows
  // and a plain pointer would only compare the surface with itself.
  surface->DeepCopy(s.Profile(0).GetProfileMesh());
  const int groups = s.f.runtime.undo->GetGroupCount();

  s.Drag(tool, before[0], 1.0, 0.0, 0);
  const std::vector<P3> after = Copy(ring);
  // Pixels are whole numbers, so the drag lands near 1.0 rather than on it; hence the wide
  // tolerance in x and y. The untouched points below are compared with exactly 0, because nothing
  // may rewrite them.
  EXPECT_NEAR(after[0][0] - before[0][0], 1.0, 0.1);
  EXPECT_NEAR(after[0][1] - before[0][1], 0.0, 0.1);
  EXPECT_NEAR(after[0][2], before[0][2], 1e-3) << "in the view plane";
  for (int i = 1; i < 10; ++i) EXPECT_EQ(Distance(after[size_t(i)], before[size_t(i)]), 0.0) << i;
  EXPECT_EQ(Distance(ProfilesScene::At(tool->GetControlPoints()->GetPoints(), 10), after[0]), 0.0)
      << "the sphere follows";
  EXPECT_GT(LargestMove(surface, s.Profile(0).GetProfileMesh()), 0.3) << "the surface follows";
  // The drag consists of four moves but may add just one group, so that a single undo takes the
  // whole gesture back.
  ASSERT_EQ(s.f.runtime.undo->GetGroupCount(), groups + 1);
  EXPECT_EQ(s.f.runtime.undo->GetUndoText(), "Emergency Profile");

  ASSERT_TRUE(s.f.runtime.undo->Undo());
  const std::vector<P3> restored = Copy(ring);
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(Distance(restored[size_t(i)], before[size_t(i)]), 0.0, 1e-6) << i;
  EXPECT_NEAR(Distance(ProfilesScene::At(tool->GetControlPoints()->GetPoints(), 10), before[0]), 0.0, 1e-6);
  for (vtkIdType i = 0; i < surface->GetNumberOfPoints(); i += 7)
    ASSERT_NEAR(Distance(ProfilesScene::At(surface->GetPoints(), i),
                         ProfilesScene::At(s.Profile(0).GetProfileMesh()->GetPoints(), i)),
                0.0, 1e-5);
  ASSERT_TRUE(s.f.runtime.undo->Redo());
  EXPECT_NEAR(Distance(Copy(ring)[0], after[0]), 0.0, 1e-6) << "redo swaps back";

  // A press and release without moving records the step; undoing it changes nothing.
  const std::vector<P3> still = Copy(ring);
  EXPECT_TRUE(s.Hover(tool, still[4]));
  const auto at = s.host.Pixel(still[4][0], still[4][1], still[4][2]);
  EXPECT_TRUE(tool->OnLeftButtonDown(at[0], at[1], 0, s.host.view));
  tool->OnLeftButtonUp(at[0], at[1], 0, s.host.view);
  // This undo must take back the empty step. If the press and release had recorded nothing, it
  // would undo the redone drag instead, and point 0 would jump back by about 1 and fail the loop
  // below.
  ASSERT_TRUE(s.f.runtime.undo->Undo());
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(Distance(Copy(ring)[size_t(i)], still[size_t(i)]), 0.0, 1e-6);
}

// Each point's move is divided by the dragged point's own move, so the weights can be checked
// closely even though whole pixels make the drag length inexact.
TEST(EditEmergencyProfilesTool, ShiftMovesTheRingRigidlyAndCtrlItsNeighboursByWeight) {
  struct Case {
    const char* name;
    int modifiers;
    std::array<double, 10> weights;  // by ring position, the dragged point at 2
  };
  const double w1 = 0.8007, w2 = 0.4111, w3 = 0.1353, w4 = 0.0286;
  const Case cases[] = {
      {"Shift", 1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"Ctrl", 3, {w2, w1, 1, w1, w2, w3, w4, 0, w4, w3}},
      {"Shift and Ctrl", 4, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProfilesScene s;
    xEditEmergencyProfilesWidget* tool = s.Open();
    ASSERT_NE(tool, nullptr);
    vtkPoints* ring = s.Profile(1).GetRing(1);
    vtkPoints* other = s.Profile(1).GetRing(0);
    const std::vector<P3> before = Copy(ring);
    const std::vector<P3> otherBefore = Copy(other);
    s.Drag(tool, before[2], 0.0, 1.0, c.modifiers);
    const std::vector<P3> after = Copy(ring);
    const double full = after[2][1] - before[2][1];
    // Proves that the drag took hold and also guards the division below against a move of zero.
    ASSERT_GT(full, 0.8);
    for (int i = 0; i < 10; ++i) {
      EXPECT_NEAR((after[size_t(i)][1] - before[size_t(i)][1]) / full, c.weights[size_t(i)], 2e-4) << i;
      // The drag runs along y, so x has to stay the same for points that move as well as for those
      // that don't.
      EXPECT_NEAR(after[size_t(i)][0], before[size_t(i)][0], 1e-3) << i;
    }
    // The other ring of the same profile is compared exactly: even a Shift drag, which moves a
    // whole ring, stops at the ring it started on.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Distance(Copy(other)[size_t(i)], otherBefore[size_t(i)]), 0.0) << "other ring";
  }
}

TEST(EditEmergencyProfilesTool, ShapeSlidersReshapeEveryProfileAndTheDocumentObjectsTakeTheSurfaces) {
  ProfilesScene s;
  // The first profile's document object, a copy of its surface as the reconstruction makes it.
  auto object = std::make_shared<xMeshLabel>("14", 62, 70, s.Profile(0).GetProfileMesh(), false);
  s.f.runtime.document->AddObject(object, false);
  // The id ties the profile to the object just added. This is how the close finds the object that
  // has to take the edited surface.
  s.Profile(0).SetCreatedId(70);
  xEditEmergencyProfilesWidget* tool = s.Open();
  ASSERT_NE(tool, nullptr);
  vtkNew<vtkPolyData> first, second;
  first->DeepCopy(s.Profile(0).GetProfileMesh());
  second->DeepCopy(s.Profile(1).GetProfileMesh());
  // Bottom is set before Top, so the second change must apply the pair (1.0, -0.5) and not Top
  // with a default Bottom. If it dropped the first slider's value, the -0.5 checks below would
  // fail.
  tool->GetParams()->SetBottomShape(-0.5f);
  tool->GetParams()->SetTopShape(1.0f);
  for (int k = 0; k < 2; ++k) {
    EXPECT_FLOAT_EQ(s.Profile(k).GetTopShape(), 1.0f);
    EXPECT_FLOAT_EQ(s.Profile(k).GetBottomShape(), -0.5f) << "the other slider's current value";
    // The names cross over: the connecting spline starts at the bottom curve, yet its start factor
    // comes from Top Shape, and its end factor at the top curve comes from Bottom Shape. Swapping
    // them to match the names would break this.
    EXPECT_FLOAT_EQ(s.Profile(k).GetSplineConnect()->GetStartShapeFactor(), 1.0f) << "Top Shape at the bottom curve";
    EXPECT_FLOAT_EQ(s.Profile(k).GetSplineConnect()->GetEndShapeFactor(), -0.5f) << "Bottom Shape at the top curve";
  }
  double moved[2] = {0, 0};
  for (vtkIdType i = 0; i < first->GetNumberOfPoints(); ++i) {
    moved[0] = std::max(moved[0], Distance(ProfilesScene::At(first->GetPoints(), i),
                                           ProfilesScene::At(s.Profile(0).GetProfileMesh()->GetPoints(), i)));
    moved[1] = std::max(moved[1], Distance(ProfilesScene::At(second->GetPoints(), i),
                                           ProfilesScene::At(s.Profile(1).GetProfileMesh()->GetPoints(), i)));
  }
  EXPECT_GT(moved[0], 0.05);
  EXPECT_GT(moved[1], 0.05);
  s.f.runtime.mode->SetTool(0, nullptr, nullptr);
  vtkPolyData* surface = s.Profile(0).GetProfileMesh();
  // The counts must agree before the loop, which compares the two meshes by index. Every 13th
  // point is enough to tell the edited surface from the old one.
  ASSERT_EQ(object->GetMesh()->GetNumberOfPoints(), surface->GetNumberOfPoints());
  for (vtkIdType i = 0; i < surface->GetNumberOfPoints(); i += 13)
    ASSERT_NEAR(Distance(ProfilesScene::At(object->GetMesh()->GetPoints(), i), ProfilesScene::At(surface->GetPoints(), i)),
                0.0, 1e-5)
        << "the document object shows the edited surface after the close";
}

// Shapes set in one session survive the next: the sliders start from them, and a drag (which
// applies the sliders' pair) keeps them on every profile.
TEST(EditEmergencyProfilesTool, ReopeningStartsTheSlidersFromTheStoredShapesAndADragKeepsThem) {
  ProfilesScene s;
  xEditEmergencyProfilesWidget* tool = s.Open();
  ASSERT_NE(tool, nullptr);
  tool->GetParams()->SetTopShape(1.0f);
  tool->GetParams()->SetBottomShape(-0.5f);
  s.f.runtime.mode->SetTool(0, nullptr, nullptr);
  // Drops the first session's steps, so the shapes found on reopening can come only from what the
  // profiles themselves store.
  s.f.runtime.undo->Clear();

  tool = s.Open();
  ASSERT_NE(tool, nullptr);
  EXPECT_FLOAT_EQ(tool->GetParams()->TopShape.GetValue(), 1.0f);
  EXPECT_FLOAT_EQ(tool->GetParams()->BottomShape.GetValue(), -0.5f);
  vtkNew<vtkPolyData> untouched;
  untouched->DeepCopy(s.Profile(0).GetProfileMesh());
  // The drag is on the second profile, while the copy is of the first. The drag applies the slider
  // pair, and as the pair is unchanged the first surface must stay identical, hence the comparison
  // with exactly 0 below.
  const P3 from = ProfilesScene::At(s.Profile(1).GetRing(1), 2);
  s.Drag(tool, from, 0.0, 1.0, 0);
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    EXPECT_FLOAT_EQ(s.Profile(k).GetTopShape(), 1.0f);
    EXPECT_FLOAT_EQ(s.Profile(k).GetBottomShape(), -0.5f);
    EXPECT_FLOAT_EQ(s.Profile(k).GetSplineConnect()->GetStartShapeFactor(), 1.0f);
    EXPECT_FLOAT_EQ(s.Profile(k).GetSplineConnect()->GetEndShapeFactor(), -0.5f);
  }
  for (vtkIdType i = 0; i < untouched->GetNumberOfPoints(); i += 7)
    ASSERT_EQ(Distance(ProfilesScene::At(untouched->GetPoints(), i),
                       ProfilesScene::At(s.Profile(0).GetProfileMesh()->GetPoints(), i)),
              0.0)
        << "opening and another profile's drag leave this surface as it was";
}

TEST(EditEmergencyProfilesTool, AShapeEditReshapesTheSurfaceTheCrownBottomIsBuiltWith) {
  ProfilesScene s;
  // The bottom of the first profile with its created mesh and the profile's document object, as
  // the reconstruction leaves them when the profiles are made.
  xCrownBottom& bottom = *s.f.r.CrownBottoms.at(1);
  vtkNew<vtkSphereSource> stump;
  // The sphere has the default radius of 0.5, so it spans z from 0.5 to 1.5 and stays below the
  // profile's lowest curve at 2.5. The two parts share no points, so joining them merges none
  // between them and the point counts simply add up.
  stump->SetCenter(-5, 0, 1);
  stump->Update();
  s.f.runtime.document->AddObject(std::make_shared<xMeshLabel>("14", 3, 71, stump->GetOutput(), false), false);
  bottom.CreatedId = 71;
  s.f.runtime.document->AddObject(std::make_shared<xMeshLabel>("14", 62, 72, s.Profile(0).GetProfileMesh(), false),
                                  false);
  s.Profile(0).SetCreatedId(72);
  vtkNew<vtkPolyData> before;
  bottom.BuildSurface(before);
  const vtkIdType stumpPoints = stump->GetOutput()->GetNumberOfPoints();
  ASSERT_EQ(before->GetNumberOfPoints(), stumpPoints + s.Profile(0).GetProfileMesh()->GetNumberOfPoints());

  xEditEmergencyProfilesWidget* tool = s.Open();
  ASSERT_NE(tool, nullptr);
  tool->GetParams()->SetTopShape(2.0f);
  // The tool is closed before the surface is built again: the close is what brings the edited
  // shape to the document's object.
  s.f.runtime.mode->SetTool(0, nullptr, nullptr);

  vtkNew<vtkPolyData> after;
  bottom.BuildSurface(after);
  vtkPolyData* surface = s.Profile(0).GetProfileMesh();
  ASSERT_EQ(after->GetNumberOfPoints(), before->GetNumberOfPoints());
  // The bottom's surface is cleaned when joined, so points are matched by position.
  auto Nearest = [](vtkPolyData* mesh, const P3& p) {
    double best = 1e300;
    for (vtkIdType k = 0; k < mesh->GetNumberOfPoints(); ++k)
      best = std::min(best, Distance(ProfilesScene::At(mesh->GetPoints(), k), p));
    return best;
  };
  double moved = 0;
  for (vtkIdType i = 0; i < surface->GetNumberOfPoints(); i += 3) {
    const P3 p = ProfilesScene::At(surface->GetPoints(), i);
    ASSERT_LT(Nearest(after, p), 1e-5) << "the bottom's surface holds the edited profile, point " << i;
    // The distance to the nearest old point is at most the distance that the point really moved,
    // so a result above 0.05 proves a change of shape and can't come from mere renumbering.
    moved = std::max(moved, Nearest(before, p));
  }
  EXPECT_GT(moved, 0.05) << "the bottom's surface took the new shape";
}

// Tells two kinds of empty apart: a reconstruction without profiles still opens a tool, which
// ignores the pointer, while a parameter object without the "Reconstruction" property opens none.
TEST(EditEmergencyProfilesTool, WithoutProfilesThereIsNothingToShowOrDrag) {
  ProfilesScene s(false);
  xEditEmergencyProfilesWidget* tool = s.Open();
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetProfileCount(), 0);
  EXPECT_EQ(tool->GetControlPoints()->GetNumberOfPoints(), 0);
  EXPECT_FALSE(s.Hover(tool, {0, 0, 0}));
  const auto at = s.host.Pixel(0, 0, 0);
  EXPECT_FALSE(tool->OnLeftButtonDown(at[0], at[1], 0, s.host.view));
  EXPECT_FALSE(tool->OnLeftButtonUp(at[0], at[1], 0, s.host.view));
  s.f.runtime.mode->SetTool(0, nullptr, nullptr);
  xObject empty;
  s.f.runtime.mode->SetTool(70, nullptr, &empty);
  EXPECT_EQ(s.f.runtime.mode->GetActiveWidget(), nullptr) << "no reconstruction: no tool";
}

// The same edits by mouse events on the view, as a user makes them: the interactor style hands
// the modifier keys over as the tool's codes, a press on a sphere is the tool's (the camera
// stays), and a drag beside every sphere lights, moves and records nothing.
TEST(EditEmergencyProfilesTool, MouseDragsOnTheViewReshapeTheProfileAndADragBesideThePointsChangesNothing) {
  struct Case {
    const char* name;
    Qt::KeyboardModifiers keys;
    std::array<double, 10> weights;  // by ring position, the dragged point at 2
  };
  const double w1 = 0.8007, w2 = 0.4111, w3 = 0.1353, w4 = 0.0286;
  const Case cases[] = {
      {"plain", Qt::NoModifier, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
      {"Shift", Qt::ShiftModifier, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"Ctrl", Qt::ControlModifier, {w2, w1, 1, w1, w2, w3, w4, 0, w4, w3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProfilesScene s;
    xEditEmergencyProfilesWidget* tool = s.Open();
    ASSERT_NE(tool, nullptr);
    vtkNew<vtkPolyData> surface;
    surface->DeepCopy(s.Profile(1).GetProfileMesh());
    vtkPoints* ring = s.Profile(1).GetRing(1);
    const std::vector<P3> before = Copy(ring);
    double camera[3];
    s.host.view->GetCamera()->GetPosition(camera);
    const int groups = s.f.runtime.undo->GetGroupCount();

    const P3& p = before[2];
    std::vector<std::array<int, 2>> path;
    for (int step = 1; step <= 4; ++step) path.push_back(s.host.Pixel(p[0], p[1] + step * 0.25, p[2]));
    // The path climbs in y by 0.25 a step up to 1.0, as in the direct drags, so the same weights
    // apply. Here the modifiers are Qt's, and the view's event handling has to translate them
    // before the tool sees them.
    s.host.DragPixels(s.host.Pixel(p[0], p[1], p[2]), path, c.keys);

    const std::vector<P3> after = Copy(ring);
    const double full = after[2][1] - before[2][1];
    ASSERT_GT(full, 0.8) << "the dragged point followed the pointer";
    for (int i = 0; i < 10; ++i)
      EXPECT_NEAR((after[size_t(i)][1] - before[size_t(i)][1]) / full, c.weights[size_t(i)], 2e-4) << i;
    EXPECT_GT(LargestMove(surface, s.Profile(1).GetProfileMesh()), 0.3) << "the surface follows";
    double still[3];
    s.host.view->GetCamera()->GetPosition(still);
    // The position is compared exactly. If the view had also handled the drag, the camera would
    // have moved and the pixels computed for the later steps would mean other points.
    EXPECT_EQ(vtkMath::Distance2BetweenPoints(camera, still), 0.0) << "the tool took the drag";
    ASSERT_EQ(s.f.runtime.undo->GetGroupCount(), groups + 1);
    ASSERT_TRUE(s.f.runtime.undo->Undo());
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(Distance(Copy(ring)[size_t(i)], before[size_t(i)]), 0.0, 1e-6) << i;

    // Beside every sphere (between the profiles).
    s.host.DragPixels(s.host.Pixel(0, -8, 4), {s.host.Pixel(1, -7, 4), s.host.Pixel(2, -6, 4)}, c.keys);
    // The count is still groups + 1 after the undo above, since an undone group stays counted for
    // redo. A new step from this drag would replace it and leave the same number, so the selection
    // and ring checks below are needed too.
    EXPECT_EQ(s.f.runtime.undo->GetGroupCount(), groups + 1) << "no step of the tool";
    EXPECT_EQ(tool->GetSelectedPoint(), -1) << "nothing lit beside the spheres";
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Distance(Copy(ring)[size_t(i)], before[size_t(i)]), 0.0) << i;
  }
}

namespace {

const std::string kSiteData = std::string(VL_SOURCE_DIR) + "/kelmocad/reconstruction/crownbridge/tests/data/";

// Tooth 36's walked implant site (its crown bottom sinks about 0.27 below its rim; the rim and the
// emergence line as drawn), moved so that its rim's centre lies at the origin, under the view.
struct SunkenSiteScene {
  ProfilesScene s{false};
  int toothId = -1;

  SunkenSiteScene() {
    vtkNew<vtkSTLReader> reader;
    reader->SetFileName((kSiteData + "bottom36_sunken.stl").c_str());
    vtkNew<vtkStaticCleanPolyData> clean;
    clean->SetInputConnection(reader->GetOutputPort());
    clean->Update();
    auto bottomMesh = vtkSmartPointer<vtkPolyData>::New();
    // The filter's output belongs to the filter, so the mesh is copied before its points are
    // shifted and before it is handed to the document.
    bottomMesh->DeepCopy(clean->GetOutput());

    std::ifstream in(kSiteData + "emergence_line_36.txt");
    std::vector<P3> rim, line;
    for (std::string text; std::getline(in, text);) {
      if (text.empty() || text[0] == '#') continue;
      std::istringstream row(text);
      P3 p;
      // The file holds both curves in one list: the first 143 points are the rim and the rest the
      // emergence line. Blank lines and those starting with # don't count towards the 143, so
      // adding or removing a rim point means changing this number.
      row >> p[0] >> p[1] >> p[2];
      (rim.size() < 143 ? rim : line).push_back(p);
    }
    // The centre is the plain mean of the rim points. The mesh and the emergence line are shifted
    // by this same vector and must stay so, or the line would no longer fit the bottom. The rim
    // serves only to find the centre.
    P3 centre{0, 0, 0};
    for (const P3& p : rim)
      for (int k = 0; k < 3; ++k) centre[size_t(k)] += p[size_t(k)] / double(rim.size());
    for (vtkIdType i = 0; i < bottomMesh->GetNumberOfPoints(); ++i) {
      double p[3];
      bottomMesh->GetPoint(i, p);
      bottomMesh->GetPoints()->SetPoint(i, p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]);
    }

    xReconstructionRecord::Teeth teeth;
    teeth.push_back(std::make_unique<xToothInfo>(QString("36"), "g", 0));
    s.f.r.AddTeeth(std::move(teeth));
    // The ownership of the tooth has moved into the record, so the pointer is taken from there.
    // Its id is the key of the crown bottom and is read from the tooth, as it need not equal the
    // number 36.
    xToothInfo* tooth = s.f.r.GetTeeth().front().get();
    toothId = tooth->GetId();
    xDocument* document = s.f.runtime.document.get();
    auto created = std::make_shared<xMeshLabel>("36", 3, document->NextObjectId(), bottomMesh, false);
    // A unit vector about 4 degrees off z, so the site stands almost upright under the camera and
    // a drag in the view plane runs nearly across the axis.
    const double axis[3] = {-0.0729824603, 0.0102073243, 0.997281015};
    created->SetUndercutDir(axis);
    document->AddObject(created, false);
    auto bottom = std::make_shared<xCrownBottom>(tooth);
    bottom->CreatedId = created->GetId();
    s.f.r.CrownBottoms[toothId] = bottom;
    for (const P3& p : line)
      tooth->GetMarginLine(1)->AddLinePoint(
          {float(p[0] - centre[0]), float(p[1] - centre[1]), float(p[2] - centre[2])});
  }
};

}  // namespace

// The detection keeps 36's profile off its sunken bottom; a point of the emergence line dragged
// in under the rim takes the profile through the bottom's wall.  The tool leaves the point where
// the user put it; leaving the step names the tooth.  Dragged back out to where it was, the
// profile is clear again and nothing is named.
TEST(EditEmergencyProfilesTool, APointDraggedUnderASunkenRimIsNamedWhenTheStepIsLeft) {
  struct Case {
    const char* what;
    std::vector<double> towardsAxis;  // the drags, in mm towards the rim's centre (negative: away)
    bool named;
  };
  const Case cases[] = {{"dragged in under the rim", {1.5}, true},
                        {"dragged in, then back out to where it was", {1.5, -1.5}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SunkenSiteScene site;
    ProfilesScene& s = site.s;
    ASSERT_TRUE(s.f.r.BuildEmergencyProfiles());
    EXPECT_TRUE(s.f.r.TeethWithProfileCrossingBottom().isEmpty()) << "as detected, clear of the bottom";
    xEditEmergencyProfilesWidget* tool = s.Open();
    ASSERT_NE(tool, nullptr);
    ASSERT_EQ(tool->GetProfileCount(), 1);

    // A point of the top ring (on the emergence line) that the pointer picks on its own.
    vtkPoints* top = s.Profile(0).GetRing(1);
    const int n = tool->GetPointsPerRing();
    int picked = -1;
    // Takes the first point whose hover selects exactly n + i, the number of point i in ring 1 of
    // the only profile. A point hidden behind another sphere would select that one instead and is
    // passed over.
    for (int i = 0; i < n && picked < 0; ++i)
      if (s.Hover(tool, ProfilesScene::At(top, i)) && tool->GetSelectedPoint() == n + i) picked = i;
    ASSERT_GE(picked, 0);
    const P3 start = ProfilesScene::At(top, picked);
    const double radius = std::hypot(start[0], start[1]);
    // Leaves room for the 1.5 drag: more than 0.5 remains, so the point can't cross the centre,
    // where the distance would grow again. It also keeps the divisions by radius away from zero.
    ASSERT_GT(radius, 2.0);
    double expected = radius;
    for (const double towards : c.towardsAxis) {
      const P3 from = ProfilesScene::At(top, picked);
      // The direction comes from the first position in both drags, so the second runs back along
      // the same line. With start (4, 0) and 1.5 the drag is (-1.5, 0) and the expected distance
      // 2.5; with -1.5 it is (1.5, 0) and the distance is 4 again.
      s.Drag(tool, from, -towards * start[0] / radius, -towards * start[1] / radius, 0);
      expected -= towards;
      EXPECT_NEAR(std::hypot(ProfilesScene::At(top, picked)[0], ProfilesScene::At(top, picked)[1]), expected, 0.15)
          << "the point went where it was dragged";
    }

    const QStringList named = s.f.r.TeethWithProfileCrossingBottom();
    EXPECT_EQ(named, c.named ? QStringList{"36"} : QStringList{});
    if (c.named) {
      ASSERT_TRUE(s.f.runtime.undo->Undo());
      EXPECT_TRUE(s.f.r.TeethWithProfileCrossingBottom().isEmpty()) << "undone, clear again";
      // The redo puts the crossing back; without it the tool would be left with a clear profile
      // and there would be no warning to check.
      ASSERT_TRUE(s.f.runtime.undo->Redo());
    }

    // Leaving the step: the profile objects are made, then the warning names the tooth.
    s.f.runtime.mode->SetTool(0, nullptr, nullptr);
    ASSERT_TRUE(s.f.r.CreateEmergencyProfiles());
    const std::vector<QString> messages = s.f.Messages();
    if (c.named) {
      // The messages are read once, at the end, so a size of 1 also shows that dragging, undo and
      // redo raised none of their own. The assert stops the test before messages[0] is read from
      // an empty list.
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_TRUE(messages[0].contains("tooth 36 runs through its crown bottom")) << messages[0].toStdString();
      EXPECT_TRUE(messages[0].contains("\"Edit Emergency Profile\""));
    } else {
      EXPECT_TRUE(messages.empty());
    }
  }
}
