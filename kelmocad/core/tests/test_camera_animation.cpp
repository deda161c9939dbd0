// The camera animation and its player: the orientation quaternions and their interpolation
// against VTK's own slerp, the eased path, the 51 fixed ticks that end exactly on the target, the
// views locked while an animation runs, an orientation preset handed to the animator, and a tool
// switch that puts a turning camera on its end.
#include "CADRuntimeFixture.h"

#include "TestSupport.h"
#include "xAnimator.h"
#include "xCameraAnimation.h"

#include <gtest/gtest.h>

#include <vtkCamera.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkQuaternion.h>

#include <cmath>
#include <memory>

namespace {

xCameraTarget TargetOf(const double position[3], const double direction[3], const double up[3], double distance,
                       double scale) {
  xCameraTarget t;
  for (int i = 0; i < 3; ++i) {
    t.position[i] = position[i];
    t.direction[i] = direction[i];
    t.viewUp[i] = up[i];
  }
  t.distance = distance;
  t.parallelScale = scale;
  return t;
}

// Counts its steps; finishes itself after `steps`.
struct CountingAnimation : xAnimation {
  explicit CountingAnimation(int steps_, int* finished_) : steps(steps_), finished(finished_) {}
  void Start() override { started = true; }
  void Finish() override { ++*finished; }
  bool Step(float) override { return --steps > 0; }
  int steps;
  int* finished;
  bool started = false;
};

}  // namespace

TEST(CameraAnimation, OrientationAndSlerpAgainstVtk) {
  // The orientation maps x to the view-up and z to the direction.
  const double dir[3] = {0, 1, 0}, up[3] = {0, 0, 1};
  const auto q = xCameraAnimation::OrientationOf(dir, up);
  double m[3][3];
  const double quat[4] = {q[0], q[1], q[2], q[3]};
  vtkMath::QuaternionToMatrix3x3(quat, m);
  for (int r = 0; r < 3; ++r) {
    EXPECT_NEAR(m[r][0], up[r], 1e-12);
    EXPECT_NEAR(m[r][2], dir[r], 1e-12);
  }

  // Pairs: a general one, one over 90 degrees apart in 4D (the shorter arc), and a nearly equal one.
  const double dirs[][6] = {{0, 1, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 1}, {0, 0, -1, 0, 1, 0},
                            {0, 0, 1, 0, -1, 0}, {0, 1, 1e-9, 0, 0, 1}};
  const int pairs[][2] = {{0, 1}, {2, 3}, {0, 4}, {1, 2}};
  for (const auto& pair : pairs) {
    double d0[3] = {dirs[pair[0]][0], dirs[pair[0]][1], dirs[pair[0]][2]};
    double d1[3] = {dirs[pair[1]][0], dirs[pair[1]][1], dirs[pair[1]][2]};
    vtkMath::Normalize(d0);
    vtkMath::Normalize(d1);
    const auto a = xCameraAnimation::OrientationOf(d0, dirs[pair[0]] + 3);
    const auto b = xCameraAnimation::OrientationOf(d1, dirs[pair[1]] + 3);
    const vtkQuaterniond va(a[0], a[1], a[2], a[3]), vb(b[0], b[1], b[2], b[3]);
    for (double s : {0.0, 0.1, 0.37, 0.5, 0.9, 1.0}) {
      const auto ours = xCameraAnimation::Slerp(a, b, s);
      vtkQuaterniond theirs = va.Slerp(s, vb);
      theirs.Normalize();
      for (int i = 0; i < 4; ++i) EXPECT_NEAR(ours[size_t(i)], theirs[i], 1e-9) << pair[0] << pair[1] << " s " << s;
    }
  }
}

TEST(CameraAnimation, FiftyOneTicksEndOnTheTarget) {
  vtkNew<vtkCamera> camera;
  camera->SetPosition(0, -100, 0);
  camera->SetFocalPoint(0, 0, 0);
  camera->SetViewUp(0, 0, 1);
  camera->SetParallelScale(20);
  // Target: looking down -z from above, twice as far, another scale.
  const double position[3] = {5, 5, 200}, direction[3] = {0, 0, -1}, up[3] = {0, 1, 0};
  xCameraAnimation animation(camera, TargetOf(position, direction, up, 200, 40));
  animation.Start();
  int ticks = 0;
  double previousScale = 20;
  bool running = true;
  while (running && ticks < 100) {
    running = animation.Step(xAnimator::kInterval * 0.001f);
    ++ticks;
    EXPECT_GE(camera->GetParallelScale(), previousScale - 1e-12) << "eased, never back";
    previousScale = camera->GetParallelScale();
    if (ticks == 25) {
      // Half-way in time is s = 0.5 of the ease curve... slightly before: 25 ticks are 0.25 s.
      const double t = 25 * 0.01f / 0.5;
      EXPECT_NEAR(camera->GetParallelScale(), 20 + 20 * t * t * (3 - 2 * t), 1e-4);
      double d[3];
      camera->GetDirectionOfProjection(d);
      EXPECT_NEAR(vtkMath::Norm(d), 1.0, 1e-9);
    }
  }
  EXPECT_EQ(ticks, 51);
  EXPECT_GE(animation.GetElapsed(), 0.5f);
  double p[3], f[3], u[3];
  camera->GetPosition(p);
  camera->GetFocalPoint(f);
  camera->GetViewUp(u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(p[i], position[i], 1e-9);
    EXPECT_NEAR(f[i], position[i] + 200 * direction[i], 1e-9);
    EXPECT_NEAR(u[i], up[i], 1e-9);
  }
  EXPECT_NEAR(camera->GetParallelScale(), 40, 1e-12);

  // A target equal to the camera still takes 51 ticks and stays put.
  camera->GetPosition(p);
  double dop[3];
  camera->GetDirectionOfProjection(dop);
  xCameraAnimation still(camera, TargetOf(p, dop, u, camera->GetDistance(), 40));
  still.Start();
  ticks = 0;
  while (still.Step(0.01f)) ++ticks;
  EXPECT_EQ(ticks + 1, 51);
  camera->GetPosition(f);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(f[i], p[i], 1e-9);
}

TEST(Animator, TicksFinishAndStop) {
  vltest::App();
  CADRuntimeFixture runtime;
  xAnimator animator;
  int finished = 0;
  auto shortOne = std::make_unique<CountingAnimation>(2, &finished);
  auto* shortRaw = shortOne.get();
  animator.Add(std::move(shortOne));
  animator.Add(std::make_unique<CountingAnimation>(4, &finished));
  EXPECT_TRUE(shortRaw->started);
  EXPECT_TRUE(animator.IsRunning());
  animator.Tick();
  EXPECT_EQ(animator.GetCount(), 2u);
  animator.Tick();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(animator.GetCount(), 1u);
  EXPECT_TRUE(animator.IsRunning());
  animator.Tick();
  animator.Tick();
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(animator.GetCount(), 0u);
  EXPECT_FALSE(animator.IsRunning()) << "not restarted after the last";

  // The timer drives it on its own: a camera animation finishes within its 51 ticks.
  vtkNew<vtkCamera> camera;
  const double position[3] = {0, 0, 10}, direction[3] = {0, 0, -1}, up[3] = {0, 1, 0};
  animator.Add(std::make_unique<xCameraAnimation>(camera, TargetOf(position, direction, up, 10, 3)));
  EXPECT_TRUE(vltest::ProcessUntil([&] { return animator.GetCount() == 0; }));
  EXPECT_NEAR(camera->GetParallelScale(), 3, 1e-12);
}

// A tool switch while the camera still turns to a preset: the camera is on the preset's target
// before the next tool starts and stays there, the player is empty and its timer stopped.
TEST(Animator, AToolSwitchPutsATurningCameraOnItsTarget) {
  vltest::App();
  CADRuntimeFixture runtime;
  xAnimator animator;
  xAnimator* const previous = *GetAnimatorSlot();
  *GetAnimatorSlot() = &animator;
  vtkNew<vtkCamera> camera;
  camera->SetPosition(0, -100, 0);
  camera->SetFocalPoint(0, 0, 0);
  camera->SetViewUp(0, 0, 1);
  const double position[3] = {0, 0, 100}, direction[3] = {0, 0, -1}, up[3] = {0, 1, 0};
  animator.Add(std::make_unique<xCameraAnimation>(camera, TargetOf(position, direction, up, 100, 7)));
  for (int i = 0; i < 5; ++i) animator.Tick();
  ASSERT_EQ(animator.GetCount(), 1u) << "still turning";

  runtime.mode->SetTool(26);
  EXPECT_EQ(animator.GetCount(), 0u);
  EXPECT_FALSE(animator.IsRunning());
  double p[3], u[3];
  camera->GetPosition(p);
  camera->GetViewUp(u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(p[i], position[i], 1e-9);
    EXPECT_NEAR(u[i], up[i], 1e-9);
  }
  EXPECT_NEAR(camera->GetParallelScale(), 7, 1e-12);
  // Nothing is left to move it afterwards.
  vltest::ProcessUntil([] { return false; }, 100);
  camera->GetPosition(p);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], position[i], 1e-9);
  runtime.mode->SetTool(0);
  *GetAnimatorSlot() = previous;
}
