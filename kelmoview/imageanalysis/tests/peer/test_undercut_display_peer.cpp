// The undercut display on a real mesh with an overhang (libcgal-demo's mushroom, 10 mm across,
// its cap over the stem) judged by VTK's OBB tree: every point the display calls hidden or
// reachable is what a ray cast by vtkOBBTree from that point along the arrow finds, for the mesh
// in place and for one whose actor moves and turns it.

#include "xArchivedMeshes.h"
#include "xUndercut.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkDataArray.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkOBBTree.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>

#include <QTemporaryDir>

#include <cmath>

TEST(UndercutDisplayPeer, MushroomShadingIsWhatObbTreeRaysFind) {
  QTemporaryDir dir;
  vtkSmartPointer<vtkPolyData> mushroom = vltest::ReadArchivedOffScaled(dir, "mushroom.off", 10.0);
  if (!mushroom) GTEST_SKIP() << "libcgal-demo's data archive is not installed";
  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputData(mushroom);
  normals->SplittingOff();
  normals->ConsistencyOn();
  normals->AutoOrientNormalsOn();
  normals->Update();
  vtkPolyData* surface = normals->GetOutput();
  vtkNew<vtkOBBTree> tree;
  tree->SetDataSet(surface);
  tree->BuildLocator();

  for (const bool moved : {false, true}) {
    SCOPED_TRACE(moved ? "moved and turned" : "in place");
    vtkNew<vtkActor> actor;
    if (moved) {
      actor->SetPosition(3, -7, -4);
      actor->RotateY(20);
    }
    vtkNew<xUndercut> undercut;
    undercut->SetBoneType(-1);
    undercut->SetActor(actor);
    undercut->SetInput(normals);
    vtkDataArray* shadow = surface->GetPointData()->GetArray("Shadow");
    ASSERT_NE(shadow, nullptr);

    // The arrow points up in the world: in the mesh's own frame that is the actor's inverse turn.
    double d[4] = {0, 0, 1, 0}, own[4];
    vtkNew<vtkMatrix4x4> inverse;
    vtkMatrix4x4::Invert(actor->GetMatrix(), inverse);
    inverse->MultiplyPoint(d, own);
    const double length = std::sqrt(own[0] * own[0] + own[1] * own[1] + own[2] * own[2]);
    for (int i = 0; i < 3; ++i) own[i] /= length;

    vtkDataArray* n = surface->GetPointData()->GetNormals();
    int hidden = 0, reachable = 0, disagree = 0;
    for (vtkIdType i = 0; i < surface->GetNumberOfPoints(); ++i) {
      double p[3], m[3];
      surface->GetPoint(i, p);
      n->GetTuple(i, m);
      bool expectHidden = m[0] * own[0] + m[1] * own[1] + m[2] * own[2] < 0;
      if (!expectHidden) {
        double s[3], e[3];
        for (int a = 0; a < 3; ++a) {
          s[a] = p[a] + 0.1 * own[a];
          e[a] = s[a] + 100.0 * own[a];
        }
        vtkNew<vtkPoints> hits;
        expectHidden = tree->IntersectWithLine(s, e, hits, nullptr) != 0 && hits->GetNumberOfPoints() > 0;
      }
      const bool shownHidden = shadow->GetTuple1(i) == 25;
      (shownHidden ? hidden : reachable)++;
      if (shownHidden != expectHidden) ++disagree;
    }
    // Both kinds occur, and rays grazing an edge are all that may tell the two searches apart.
    EXPECT_GT(hidden, 100);
    EXPECT_GT(reachable, 100);
    EXPECT_LE(disagree, surface->GetNumberOfPoints() / 500) << disagree << " of " << surface->GetNumberOfPoints();
  }
}
