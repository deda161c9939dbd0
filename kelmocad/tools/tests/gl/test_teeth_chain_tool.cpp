// Tool 7, "Chain Mode": opening it closes each chain up along Bullet's contact vectors (one undo
// step), hovering finds the handle near the ray (chain 0 first) or the tooth under the cursor,
// and a plain click on a handle locks or unlocks its tooth.
#include "TeethChainScene.h"

#include "xMeshCollisionWorld.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xTeethChain.h"
#include "xTeethChainWidget.h"
#include "xToolFactory.h"
#include "xUndoManager.h"
#include "xUndoStack.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <cmath>

namespace teeth_chain_tool {

TEST(TeethChainTool, OpeningClosesEveryChainUpInOneUndoStep) {
  ChainScene s;
  xObject none;
  EXPECT_FALSE(s.scene.runtime.mode->SetTool(7, nullptr, &none)) << "no chain: no tool";
  const int groups = s.scene.runtime.undo->GetGroupCount();
  ASSERT_TRUE(s.Open());
  EXPECT_EQ(s.tool->GetTitle(), "Teeth Chain");
  ASSERT_EQ(s.tool->GetToothCount(0), 4) << "the unknown id is skipped";
  ASSERT_EQ(s.tool->GetToothCount(1), 2);

  // Closed form: each sphere touches its predecessor pole to pole, 2 r apart; the penetrating
  // second sphere is pushed out, the later ones pulled in.  Float EPA on the vertex contact of
  // the pushed-out pair leaves it ~0.005 deep while Bullet's own queries see the pair touching
  // (the gap check below); the later pairs close to 0.001.
  for (int c = 0; c < 2; ++c)
    for (int k = 0; k < s.tool->GetToothCount(c); ++k) {
      EXPECT_NEAR(s.tool->GetCentre(c, k)[0], 2 * kRadius * k, 6e-3) << c << "/" << k;
      EXPECT_NEAR(Tx(s.teeth[c][size_t(k)]), s.tool->GetCentre(c, k)[0], 1e-5) << "the label moved with its centre";
      if (k >= 2) {
        EXPECT_NEAR(s.tool->GetCentre(c, k)[0] - s.tool->GetCentre(c, k - 1)[0], 2 * kRadius, 1.1e-3) << "gap pulled in";
      }
      EXPECT_NEAR(s.tool->GetReferenceCentre(c, k)[0], s.tool->GetCentre(c, k)[0], 1e-9);
      if (k == 0) continue;
      const auto v = s.tool->GetContactVector(c, k - 1, k);
      ASSERT_TRUE(v.has_value());
      EXPECT_LE(std::sqrt(v->at(0) * v->at(0) + v->at(1) * v->at(1) + v->at(2) * v->at(2)), 1e-3) << "gap closed";
    }
  // Each handle beside its tooth, 5 to the side, all unlocked.  The pushed-out pair's vertex
  // contact leaves the later teeth about 0.07 off the axis sideways (which way depends on the
  // tied pole vertex that supports), turning the spline's end tangent and the handles by as much.
  for (int k = 0; k < 4; ++k) {
    const auto h = s.tool->GetHandlePosition(0, k);
    EXPECT_NEAR(std::abs(h[1]), 5.0, 0.08) << k;
    EXPECT_NEAR(h[0], 2 * kRadius * k, 0.08);
    EXPECT_EQ(s.tool->GetHandleColor(0, k), kGreen);
  }
  EXPECT_TRUE(s.tool->GetTubeActor(0)->GetVisibility());
  EXPECT_FALSE(s.tool->GetTubeActor(0)->GetPickable());

  ASSERT_EQ(s.scene.runtime.undo->GetGroupCount(), groups + 2) << "the tool's marker and the compaction";
  EXPECT_EQ(s.scene.runtime.undo->GetGroup(groups + 1)->GetName(), "Teeth Chain Transform");
  ASSERT_TRUE(s.scene.runtime.undo->Undo());
  const double start[2][4] = {{0, 5, 20, 30}, {0, 10, 0, 0}};
  for (int c = 0; c < 2; ++c)
    for (int k = 0; k < s.tool->GetToothCount(c); ++k) {
      EXPECT_NEAR(Tx(s.teeth[c][size_t(k)]), start[c][k], 1e-6) << "undo restores the teeth";
      EXPECT_NEAR(s.tool->GetCentre(c, k)[0], start[c][k], 1e-4) << "and the tool's centres";
      EXPECT_NEAR(s.tool->GetHandlePosition(c, k)[0], start[c][k], 0.08) << "and its handles";
    }
  EXPECT_TRUE(s.tool->GetContactVector(0, 0, 1).has_value());
  ASSERT_TRUE(s.scene.runtime.undo->Redo());
  EXPECT_NEAR(Tx(s.teeth[0][3]), 6 * kRadius, 6e-3);
  const auto v = s.tool->GetContactVector(0, 2, 3);
  ASSERT_TRUE(v.has_value());
  EXPECT_LE(std::abs(v->at(0)), 1e-3) << "after redo the shapes follow the teeth";

  vtkSmartPointer<vtkActor> tube = s.tool->GetTubeActor(0);
  ASSERT_TRUE(s.scene.view->GetRenderer()->HasViewProp(tube));
  ASSERT_TRUE(s.scene.runtime.mode->SetTool(0));
  EXPECT_FALSE(s.scene.view->GetRenderer()->HasViewProp(tube)) << "the tool takes its tubes along";
}

TEST(TeethChainTool, HoverFindsHandlesChainZeroFirstElseTheTooth) {
  ChainScene s;
  ASSERT_TRUE(s.Open());
  EXPECT_TRUE(s.Move(s.HandlePixel(0, 2)));
  EXPECT_EQ(s.tool->GetHoveredHandle(), 2);
  EXPECT_EQ(s.tool->GetActiveChain(), 0);
  EXPECT_EQ(s.tool->GetHandleColor(0, 2), kHover);

  EXPECT_TRUE(s.Move(s.HandlePixel(1, 1)));
  EXPECT_EQ(s.tool->GetActiveChain(), 1);
  EXPECT_EQ(s.tool->GetHoveredHandle(), 1);
  EXPECT_EQ(s.tool->GetHandleColor(0, 2), kGreen) << "the old handle gets its lock colour back";
  EXPECT_EQ(s.tool->GetHandleColor(1, 1), kHover);

  // Over a tooth mesh, away from every handle: its own chain and index.
  const auto c1 = s.tool->GetCentre(1, 1);
  EXPECT_TRUE(s.Move(s.scene.Pixel(c1[0], c1[1], c1[2] + kRadius)));
  EXPECT_EQ(s.tool->GetHoveredHandle(), -1);
  EXPECT_EQ(s.tool->GetActiveChain(), 1);
  EXPECT_EQ(s.tool->GetPickedTooth(), 1);
  EXPECT_EQ(s.tool->GetHandleColor(1, 1), kGreen);
  const auto c0 = s.tool->GetCentre(0, 3);
  EXPECT_TRUE(s.Move(s.scene.Pixel(c0[0], c0[1], c0[2] + kRadius)));
  EXPECT_EQ(s.tool->GetActiveChain(), 0);
  EXPECT_EQ(s.tool->GetPickedTooth(), 3);

  EXPECT_FALSE(s.Move(s.scene.Pixel(60, -30))) << "nothing under the cursor";
  EXPECT_EQ(s.tool->GetActiveChain(), -1);
  EXPECT_EQ(s.tool->GetPickedTooth(), -1);

  // A chain whose teeth are all hidden shows no handles and none can be hovered.
  for (xMeshLabel* tooth : s.teeth[1]) tooth->SetVisible(false, true);
  ASSERT_TRUE(s.scene.runtime.mode->SetTool(0));
  ASSERT_TRUE(s.Open());
  EXPECT_FALSE(s.tool->GetGlyphActor(1)->GetVisibility());
  EXPECT_FALSE(s.tool->GetTubeActor(1)->GetVisibility());
  s.Move(s.HandlePixel(1, 0));
  EXPECT_EQ(s.tool->GetHoveredHandle(), -1);
}

TEST(TeethChainTool, APlainClickOnAHandleTogglesItsLock) {
  ChainScene s;
  ASSERT_TRUE(s.Open());
  const int groups = s.scene.runtime.undo->GetGroupCount();
  const auto at = s.HandlePixel(0, 1);
  ASSERT_TRUE(s.Move(at));
  EXPECT_TRUE(s.tool->OnLeftButtonDown(at[0], at[1], 0, s.scene.view)) << "the press is taken: the camera stays";
  EXPECT_FALSE(s.tool->OnLeftButtonUp(at[0], at[1], 0, s.scene.view));
  EXPECT_TRUE(s.tool->IsLocked(0, 1));
  EXPECT_EQ(s.tool->GetHandleColor(0, 1), kRed);
  s.Move(s.scene.Pixel(60, -30));
  EXPECT_EQ(s.tool->GetHandleColor(0, 1), kRed) << "hover leaves a locked handle red";
  s.Move(at);
  EXPECT_EQ(s.tool->GetHandleColor(0, 1), kHover);
  s.tool->OnLeftButtonDown(at[0], at[1], 0, s.scene.view);
  s.tool->OnLeftButtonUp(at[0], at[1], 0, s.scene.view);
  EXPECT_FALSE(s.tool->IsLocked(0, 1));
  EXPECT_EQ(s.tool->GetHandleColor(0, 1), kGreen);
  EXPECT_EQ(s.scene.runtime.undo->GetGroupCount(), groups) << "locks are not undo steps";

  // A press beside every handle and tooth, and one with a modifier, leave the locks alone.
  const auto empty = s.scene.Pixel(60, -30);
  s.Move(empty);
  EXPECT_FALSE(s.tool->OnLeftButtonDown(empty[0], empty[1], 0, s.scene.view));
  s.tool->OnLeftButtonUp(empty[0], empty[1], 0, s.scene.view);
  s.Move(at);
  EXPECT_FALSE(s.tool->OnLeftButtonDown(at[0], at[1], 1, s.scene.view)) << "a Shift press on an unlocked chain passes";
  s.tool->OnLeftButtonUp(at[0], at[1], 1, s.scene.view);
  for (int k = 0; k < 4; ++k) EXPECT_FALSE(s.tool->IsLocked(0, k));
}


// Shift-drag the free end of chain 0 toward its locked last tooth: the teeth between re-lay
// with their spacing, bends of at most 80 degrees and every pair in contact; the release commits
// new references; one undo takes the drag back.
TEST(TeethChainTool, AShiftDragReLaysTheTeethUpToTheLock) {
  ChainScene s;
  ASSERT_TRUE(s.Open());
  const auto lock = s.HandlePixel(0, 3);
  s.Move(lock);
  s.tool->OnLeftButtonDown(lock[0], lock[1], 0, s.scene.view);
  s.tool->OnLeftButtonUp(lock[0], lock[1], 0, s.scene.view);
  ASSERT_TRUE(s.tool->IsLocked(0, 3));
  const auto anchor = s.tool->GetCentre(0, 3);
  const double anchorTx = Tx(s.teeth[0][3]);
  std::array<double, 3> before[4];
  for (int k = 0; k < 4; ++k) before[k] = s.tool->GetCentre(0, k);

  // A Shift press on the locked tooth passes.
  const auto onLocked = s.scene.Pixel(anchor[0], anchor[1], kRadius);
  s.Move(onLocked);
  ASSERT_EQ(s.tool->GetPickedTooth(), 3);
  EXPECT_FALSE(s.tool->OnLeftButtonDown(onLocked[0], onLocked[1], 1, s.scene.view));
  s.tool->OnLeftButtonUp(onLocked[0], onLocked[1], 0, s.scene.view);

  const int groups = s.scene.runtime.undo->GetGroupCount();
  const auto start = s.scene.Pixel(before[0][0], before[0][1], kRadius);
  const auto end = s.scene.Pixel(before[0][0] + 2, before[0][1] + 4, kRadius);
  s.Move(start);
  ASSERT_EQ(s.tool->GetPickedTooth(), 0);
  ASSERT_TRUE(s.tool->OnLeftButtonDown(start[0], start[1], 1, s.scene.view));
  EXPECT_EQ(s.scene.runtime.undo->GetGroupCount(), groups + 1) << "the drag's undo step opens at its start";
  EXPECT_TRUE(s.Move(end, 1));
  s.tool->OnLeftButtonUp(end[0], end[1], 1, s.scene.view);

  const auto w0 = s.scene.World(start[0], start[1]), w1 = s.scene.World(end[0], end[1]);
  const std::array<double, 3> target{before[0][0] + w1[0] - w0[0], before[0][1] + w1[1] - w0[1], before[0][2]};
  EXPECT_LT(Norm(s.tool->GetCentre(0, 0), target), 0.01) << "the dragged tooth reaches the target";
  EXPECT_LT(Norm(s.tool->GetCentre(0, 3), anchor), 1e-6) << "the lock stays";
  EXPECT_NEAR(Tx(s.teeth[0][3]), anchorTx, 1e-9);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(Norm(s.tool->GetCentre(0, k + 1), s.tool->GetCentre(0, k)), 2 * kRadius, 0.1) << "spacing " << k;
    const auto v = s.tool->GetContactVector(0, k + 1, k);
    ASSERT_TRUE(v.has_value());
    EXPECT_LE(Norm(*v, {0, 0, 0}), 1e-3) << "in contact " << k;
    EXPECT_LT(Norm(s.tool->GetReferenceCentre(0, k), s.tool->GetCentre(0, k)), 1e-9) << "committed";
    // The tooth's label carries its centre.
    double c[3] = {0, 0, 0};
    s.teeth[0][size_t(k)]->GetTransform()->TransformPoint(c, c);
    EXPECT_LT(Norm({c[0], c[1], c[2]}, s.tool->GetCentre(0, k)), 1e-4);
  }
  for (int k = 0; k < 2; ++k) {
    const auto a = s.tool->GetCentre(0, k), b = s.tool->GetCentre(0, k + 1), c = s.tool->GetCentre(0, k + 2);
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, w[3] = {c[0] - b[0], c[1] - b[1], c[2] - b[2]};
    EXPECT_LE(vtkMath::DegreesFromRadians(vtkMath::AngleBetweenVectors(u, w)), 80.0 + 1e-6);
  }
  EXPECT_GT(std::max(Norm(s.tool->GetCentre(0, 1), before[1]), Norm(s.tool->GetCentre(0, 2), before[2])), 1.0)
      << "the middle teeth re-laid";

  ASSERT_EQ(s.scene.runtime.undo->GetGroupCount(), groups + 1);
  ASSERT_TRUE(s.scene.runtime.undo->Undo());
  for (int k = 0; k < 4; ++k) {
    EXPECT_LT(Norm(s.tool->GetCentre(0, k), before[k]), 1e-4) << "undo " << k;
    EXPECT_NEAR(Tx(s.teeth[0][size_t(k)]), before[k][0], 1e-4);
  }
  ASSERT_TRUE(s.scene.runtime.undo->Redo());
  EXPECT_LT(Norm(s.tool->GetCentre(0, 0), target), 0.01) << "redo";
  EXPECT_NEAR(Tx(s.teeth[0][0]), target[0], 0.01);
}

// The drag kinds by the locks around the dragged tooth: toward the previous lock with an open
// end (Ctrl keeps the reference orientation, Shift turns with the segment), between two locks
// (both stay), toward the next lock with the teeth beyond following rigidly, and the opposing
// tooth following with "Move opposing tooth".
TEST(TeethChainTool, DragKindsByTheLocksAroundTheTooth) {
  struct Case {
    std::vector<int> locks;
    int tooth, modifiers;
    double dx, dy;
    bool opposing;
  };
  const Case cases[] = {{{0}, 3, 3, -2, 3, false},
                        {{0}, 3, 1, -2, 3, false},
                        {{0, 3}, 1, 1, 1, 2, false},
                        {{3}, 1, 1, 1, 2, false},
                        {{0}, 1, 1, 5.638 - 6, -2.052, true}};
  for (const Case& which : cases) {
    SCOPED_TRACE(int(&which - cases));
    ChainScene s;
    ASSERT_TRUE(s.Open());
    for (int k : which.locks) {
      const auto at = s.HandlePixel(0, k);
      s.Move(at);
      s.tool->OnLeftButtonDown(at[0], at[1], 0, s.scene.view);
      s.tool->OnLeftButtonUp(at[0], at[1], 0, s.scene.view);
      ASSERT_TRUE(s.tool->IsLocked(0, k));
    }
    s.tool->GetParams()->SetMoveOpposingTooth(which.opposing);
    std::array<double, 3> before[4];
    for (int k = 0; k < 4; ++k) before[k] = s.tool->GetCentre(0, k);
    const auto opposingBefore = s.tool->GetCentre(1, 1);
    const auto& c = before[which.tooth];
    const auto start = s.scene.Pixel(c[0], c[1], kRadius), end = s.scene.Pixel(c[0] + which.dx, c[1] + which.dy, kRadius);
    s.Move(start);
    ASSERT_EQ(s.tool->GetPickedTooth(), which.tooth);
    ASSERT_TRUE(s.tool->OnLeftButtonDown(start[0], start[1], which.modifiers, s.scene.view));
    ASSERT_TRUE(s.Move(end, which.modifiers));
    s.tool->OnLeftButtonUp(end[0], end[1], which.modifiers, s.scene.view);

    const auto w0 = s.scene.World(start[0], start[1]), w1 = s.scene.World(end[0], end[1]);
    const std::array<double, 3> target{c[0] + w1[0] - w0[0], c[1] + w1[1] - w0[1], c[2]};
    // Between two locks the compacted chain is stretched tight: the tooth stays short of the
    // target, re-laid last toward the next lock with its spacing there.
    if (which.locks.size() == 2) {
      EXPECT_GT(Norm(s.tool->GetCentre(0, which.tooth), target), 0.5);
      EXPECT_NEAR(Norm(s.tool->GetCentre(0, 2), s.tool->GetCentre(0, 1)), 2 * kRadius, 0.1);
    } else {
      EXPECT_LT(Norm(s.tool->GetCentre(0, which.tooth), target), 0.15) << "reached, up to the pixel grid";
    }
    for (int k : which.locks) EXPECT_LT(Norm(s.tool->GetCentre(0, k), before[k]), 1e-6) << "lock " << k;
    // Each re-laid tooth touches its neighbour on the side of the last call's lock.
    const bool towardNext = which.locks.back() > which.tooth;
    for (int k = towardNext ? which.tooth : 1; k <= (towardNext ? 2 : which.tooth); ++k) {
      const auto v = towardNext ? s.tool->GetContactVector(0, k + 1, k) : s.tool->GetContactVector(0, k - 1, k);
      ASSERT_TRUE(v.has_value());
      EXPECT_LE(Norm(*v, {0, 0, 0}), 1e-3) << "pair " << k;
    }
    vtkMatrix4x4* m = s.teeth[0][size_t(which.tooth)]->GetTransform()->GetMatrix();
    double turned = 0;
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 3; ++k) turned = std::max(turned, std::abs(m->GetElement(r, k) - (r == k ? 1 : 0)));
    if (which.modifiers == 3) {
      EXPECT_LT(turned, 1e-9) << "Ctrl keeps the reference orientation";
    }
    if (which.tooth == 3 && which.modifiers == 1) {
      EXPECT_GT(turned, 0.05) << "Shift turns with the segment";
    }
    if (which.locks.size() == 1 && which.locks[0] == 3) {
      // Tooth 0 keeps its place relative to the dragged tooth 1.
      const std::array<double, 3> was = {before[0][0] - before[1][0], before[0][1] - before[1][1], before[0][2] - before[1][2]};
      const auto c0 = s.tool->GetCentre(0, 0), c1 = s.tool->GetCentre(0, 1);
      double now[3] = {was[0], was[1], was[2]};
      vtkNew<vtkTransform> turn;
      turn->SetMatrix(m);
      turn->TransformVector(now, now);
      EXPECT_LT(Norm({c0[0] - c1[0], c0[1] - c1[1], c0[2] - c1[2]}, {now[0], now[1], now[2]}), 1e-3) << "open end rigid";
    }
    const double opposingMove = Norm(s.tool->GetCentre(1, 1), opposingBefore);
    if (which.opposing)
      EXPECT_GT(opposingMove, 0.5) << "the opposing tooth follows";
    else
      EXPECT_EQ(opposingMove, 0.0);
  }
}

// "Keep opposing arch in occlusion": chain 1 above chain 0 moves along z until it is one step
// of 0.01 clear of chain 0, from a gap and from a penetration; beside it (no common footprint)
// nothing moves.
TEST(TeethChainTool, KeepOcclusionLeavesTheUpperChainOneStepClear) {
  struct Case {
    double y, z;
    bool moves;
  };
  for (const Case& which : {Case{0, 6.8, true}, Case{0, 5.6, true}, Case{30, 6.8, false}}) {
    CADViewScene scene;
    InstallToolFactory(scene.runtime.mode.get());
    xTeethChain chain;
    std::vector<xMeshLabel*> teeth[2];
    int id = 80;
    for (int c = 0; c < 2; ++c)
      for (int k = 0; k < 2; ++k, ++id) {
        vtkSmartPointer<vtkPolyData> mesh = SphereAlongX(2 * kRadius * k, c ? which.y : 0.0);
        if (c == 1) {
          vtkNew<vtkTransform> up;
          up->Translate(0, 0, which.z);
          vtkNew<vtkTransformPolyDataFilter> lift;
          lift->SetInputData(mesh);
          lift->SetTransform(up);
          lift->Update();
          mesh = lift->GetOutput();
        }
        auto label = std::make_shared<xMeshLabel>(QStringLiteral("Tooth"), 2, id, mesh, false);
        scene.runtime.document->AddObject(label, false);
        teeth[c].push_back(label.get());
        chain.AddId(id, c);
      }
    scene.Frame(40);
    xObject params;
    params.SetProperty("TeethChain", vl::cad::AddressParam(&chain));
    ASSERT_TRUE(scene.runtime.mode->SetTool(7, nullptr, &params));
    auto* tool = dynamic_cast<xTeethChainWidget*>(scene.runtime.mode->GetActiveWidget());
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(tool->GetParams()->GetKeepOcclusionVisible());
    EXPECT_EQ(tool->ChainsOverlap(), which.moves);
    const auto lifted = [&](xMeshLabel* tooth) {
      double c[3] = {0, 0, 0};
      tooth->GetTransform()->TransformPoint(c, c);
      return c[2];
    };
    const double before = lifted(teeth[1][0]);
    tool->GetParams()->SetKeepOcclusion(true);
    const double after = lifted(teeth[1][0]);
    EXPECT_NEAR(lifted(teeth[1][1]) - after, 0, 1e-9) << "the chain moves as one";
    EXPECT_NEAR(lifted(teeth[0][0]), 0, 1e-9) << "chain 0 stays";
    if (!which.moves) {
      EXPECT_EQ(after, before);
      continue;
    }
    EXPECT_NEAR(std::remainder(after - before, 0.01), 0, 1e-4) << "whole steps of 0.01";
    EXPECT_GT(std::abs(after - before), 0.2);
    EXPECT_EQ(after < before, which.z > 2 * kRadius) << "down from a gap, up out of a penetration";
    EXPECT_NEAR(tool->GetCentre(1, 0)[2], after, 1e-4) << "the centres follow";
    EXPECT_NEAR(tool->GetReferenceCentre(1, 0)[2], after, 1e-4) << "and are committed";
    // Judged by a collision world of the teeth themselves: clear now, touching one step lower.
    const auto touching = [&] {
      xMeshCollisionWorld world({teeth[0][0], teeth[0][1], teeth[1][0], teeth[1][1]});
      for (const auto& pair : world.GetCollidingPairs())
        if (pair.first < 2 && pair.second >= 2) return true;
      return false;
    };
    EXPECT_FALSE(touching()) << which.z;
    for (xMeshLabel* tooth : teeth[1]) {
      vtkNew<vtkMatrix4x4> lower;
      lower->DeepCopy(tooth->GetTransform()->GetMatrix());
      lower->SetElement(2, 3, lower->GetElement(2, 3) - 0.01);
      tooth->SetTransform(lower);
    }
    EXPECT_TRUE(touching()) << which.z;
  }
}

TEST(TeethChainTool, OneToothAndNoTeeth) {
  CADViewScene scene;
  InstallToolFactory(scene.runtime.mode.get());
  xTeethChain chain;
  auto label = std::make_shared<xMeshLabel>(QStringLiteral("Tooth"), 2, 70, SphereAlongX(12, 4), false);
  scene.runtime.document->AddObject(label, false);
  chain.AddId(70, 1);
  scene.Frame(40);
  xObject params;
  params.SetProperty("TeethChain", vl::cad::AddressParam(&chain));
  const int groups = scene.runtime.undo->GetGroupCount();
  ASSERT_TRUE(scene.runtime.mode->SetTool(7, nullptr, &params));
  auto* tool = dynamic_cast<xTeethChainWidget*>(scene.runtime.mode->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetToothCount(0), 0);
  ASSERT_EQ(tool->GetToothCount(1), 1);
  const auto h = tool->GetHandlePosition(1, 0);
  EXPECT_NEAR(std::hypot(h[0] - 12, h[1] - 4), 5.0, 1e-6) << "beside its tooth, not at the origin";
  EXPECT_FALSE(tool->GetTubeActor(1)->GetVisibility()) << "no spline through one point";
  EXPECT_TRUE(tool->GetGlyphActor(1)->GetVisibility());
  EXPECT_FALSE(tool->GetParams()->GetKeepOcclusionVisible());
  EXPECT_EQ(scene.runtime.undo->GetGroupCount(), groups + 1) << "nothing moved: no step beside the marker";
  tool->OnViewEvent(scene.view, 2);
  scene.Render();
}

}  // namespace teeth_chain_tool
