// The planner window's 3D view under a real X server: a marker's label sits at its point's screen
// position after any render, also after the camera moved behind the view's back (nothing but the
// render's start places it); the scans are held to the view's thin slab.

#include "Planner3DViewTest.h"
#include "PlannerViewMarker.h"
#include "TObject3D.h"
#include "TObjectType.h"
#include "TPolyObjectVTK.h"
#include "TRenderWindow.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <vtkCamera.h>
#include <vtkCoordinate.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPlaneCollection.h>
#include <vtkPolyDataMapper.h>
#include <vtkSphereSource.h>
#include <vtkRenderer.h>
#include <vtkTextActor.h>

#include <cmath>
#include <vector>

namespace {

class ScreenLabels3D : public vltest::Planner3DViewTest {
 protected:
  void SetUp() override {
    OpenPlanner(host, 900, 700);
    if (HasFatalFailure()) return;
    LookDownZ(20, 20, 20, 30);
  }
  void TearDown() override { delete frmmainform; }

  vltest::PlannerHost host = vltest::PlannerHost(40, 40, 40, 0.5, [](int, int, int) { return -1000; });
};

TEST_F(ScreenLabels3D, MarkerLabelFollowsTheCameraAtEachRender) {
  const double point[3] = {20, 30, 20};
  ASSERT_TRUE(view->AddMarker(point, QStringLiteral("A")));
  auto* marker = dynamic_cast<PlannerViewMarker*>(view->GetMarker(view->MarkerCount() - 1));
  ASSERT_NE(marker, nullptr);
  vtkTextActor* label = marker->Get()->GetLabel();
  ASSERT_NE(label, nullptr);
  presenter->Render();
  const double* placed = label->GetPositionCoordinate()->GetValue();
  const double before[2] = {placed[0], placed[1]};

  // The camera moves without the view knowing; the next render places the label anew.
  vtkCamera* camera = presenter->GetRenderer()->GetActiveCamera();
  camera->SetFocalPoint(10, 14, 20);
  camera->SetPosition(10, 14, 400);
  presenter->Render();
  double display[3];
  presenter->WorldPointToDisplay(point, display);
  const double* after = label->GetPositionCoordinate()->GetValue();
  EXPECT_GT(std::fabs(after[0] - before[0]) + std::fabs(after[1] - before[1]), 20.0) << "the label moved";
  EXPECT_NEAR(after[0], display[0], 1.5);
  EXPECT_NEAR(after[1], display[1], 1.5);
}

// The clipping planes a scan's mapper holds.
std::vector<vtkPlane*> PlanesOf(TPolyObjectVTK* mesh) {
  std::vector<vtkPlane*> planes;
  vtkPlaneCollection* all = mesh->GetMapper()->GetClippingPlanes();
  for (int i = 0; all && i < all->GetNumberOfItems(); ++i) planes.push_back(all->GetItem(i));
  return planes;
}

// Placing the 3D window's thin slab clips each visible scan to it, the far side 0.4 mm deeper;
// a hidden scan keeps its clipping, another clipping plane on the mapper stays, and removing the
// slab shows the scan whole.
TEST_F(ScreenLabels3D, VisibleScansAreClippedToTheThinSlab) {
  vtkNew<vtkSphereSource> body;
  body->SetRadius(6);
  body->SetCenter(10, 10, 6);
  body->Update();
  TPolyObjectVTK* scan =
      frmmainform->AddPolyDataObject(body->GetOutput(), "scan", QColor(200, 200, 200), nullptr, QString(), true);
  ASSERT_NE(scan, nullptr);
  TObject3D* scanItem = frmmainform->GetItem3DCollection()->FindItemByName("scan");
  scanItem->SetType(_MESH_OBJECT);
  scanItem->SetSubType(_MESH_OBJECT);
  vtkNew<vtkSphereSource> sphere;
  sphere->Update();
  TPolyObjectVTK* hidden =
      frmmainform->AddPolyDataObject(sphere->GetOutput(), "hidden", QColor(200, 200, 200), nullptr, QString(), true);
  ASSERT_NE(hidden, nullptr);
  TObject3D* hiddenItem = frmmainform->GetItem3DCollection()->FindItemByName("hidden");
  hiddenItem->SetSubType(_MESH_OBJECT);
  hiddenItem->SetVisible(0);
  vtkNew<vtkPlane> other;
  scan->GetMapper()->AddClippingPlane(other);

  TRenderWindow* window = frmmainform->GetRenderWindow();
  ASSERT_NE(window, nullptr);
  const double centre[3] = {10, 10, 6}, normal[3] = {0, 0, 2}, up[3] = {0, 1, 0};
  window->SetThinSlab(true, centre, normal, up, 4.0);
  ASSERT_TRUE(window->HasThinSlab());
  double n[3], front[3], back[3];
  window->GetSlabPlanes(n, front, back);
  const double depth = frmmainform->MmToModel(0.4);
  ASSERT_GT(depth, 0);

  EXPECT_TRUE(scan->HasSlabClipping());
  std::vector<vtkPlane*> planes = PlanesOf(scan);
  ASSERT_EQ(planes.size(), 3u);
  EXPECT_EQ(planes[0], other.Get());
  // Which points each plane keeps: a point inside the slab, one just past the moved near side,
  // one beyond the far side.
  const double axis = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  const auto along = [&](const double base[3], double offset, double out[3]) {
    for (int i = 0; i < 3; ++i) out[i] = base[i] + offset * n[i] / axis;
  };
  double inside[3], nearOut[3], nearIn[3], farOut[3];
  along(front, -0.5, inside);
  along(front, depth + 0.05, nearOut);
  along(front, depth - 0.05, nearIn);
  along(back, -0.05, farOut);
  const auto kept = [&planes](const double p[3]) {
    for (size_t i = 1; i < planes.size(); ++i)
      if (planes[i]->EvaluateFunction(const_cast<double*>(p)) < 0) return false;
    return true;
  };
  EXPECT_TRUE(kept(inside));
  EXPECT_TRUE(kept(nearIn));
  EXPECT_FALSE(kept(nearOut));
  EXPECT_FALSE(kept(farOut));
  EXPECT_FALSE(hidden->HasSlabClipping()) << "a hidden scan is left as it was";

  window->SetThinSlab(false, nullptr, nullptr, nullptr, 0);
  EXPECT_FALSE(scan->HasSlabClipping());
  planes = PlanesOf(scan);
  ASSERT_EQ(planes.size(), 1u);
  EXPECT_EQ(planes[0], other.Get());

  // Clipped while shown, hidden when the slab goes: it keeps its clipping.
  hiddenItem->SetVisible(1);
  window->SetThinSlab(true, centre, normal, up, 4.0);
  ASSERT_TRUE(hidden->HasSlabClipping());
  hiddenItem->SetVisible(0);
  window->SetThinSlab(false, nullptr, nullptr, nullptr, 0);
  EXPECT_TRUE(hidden->HasSlabClipping());
  EXPECT_FALSE(scan->HasSlabClipping());
}

}  // namespace
