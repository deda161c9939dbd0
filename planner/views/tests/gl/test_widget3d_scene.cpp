// The 3D view's scene operations under a real X server, with stand-in services for the planner:
// registration markers, the enlarged screenshot, the scout display, the guards on picked objects,
// the leader line and the volume's mirrors and turns through the slots.
#include "../RenderWindowTestVolume.h"
#include "PlannerGlobals.h"
#include "TPresenter3D.h"
#include "TImplantVTK.h"
#include "TRawData.h"
#include "TViewAnnotation.h"
#include "TViewServices.h"
#include "TWidget3D.h"
#include "TestSupport.h"
#include "x3DEngine.h"
#include "xvtkOutputWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <vtkActor.h>
#include <vtkActor2DCollection.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPlaneCollection.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kSize = 16;
constexpr int kWidgetSize = 120;

class FakeMarker : public TViewMarker {
 public:
  void SetPosition(const double point[3]) override {
    for (int i = 0; i < 3; ++i) position[i] = point[i];
  }
  void SetColor(const QColor&) override {}
  void SetLabelColor(const QColor&) override {}
  void SetRadius(double value) override { radius = value; }
  void SetText(const QString&) override {}
  void SetVisible(int value) override { visible = value; }
  int GetVisible() const override { return visible; }

  bool deleted = false;
  int visible = 0;
  double radius = 0.0;
  double position[3] = {0, 0, 0};
};

// The planner's side as far as the view asks for it; records what it was told.
class FakeServices : public TViewServices {
 public:
  std::unique_ptr<TViewMarker> CreateRegistrationMarker(TRenderWindow*, const double* position,
                                                        const QString&, const QColor&,
                                                        double radius) override {
    auto marker = std::make_unique<FakeMarker>();
    if (position) marker->SetPosition(position);
    marker->radius = radius;
    markers.push_back(marker.get());
    return marker;
  }
  bool IsViewMarkerDeleted(const TViewMarker* marker) override {
    return static_cast<const FakeMarker*>(marker)->deleted;
  }
  void ApplyScoutMode(TRenderWindow*, int mode) override { appliedScouts.push_back(mode); }
  void SetScoutButtons(int mode) override { buttons = mode; }
  void RefreshVolumeViews(int flag) override { refreshes.push_back(flag); }
  QObject* ObjectGuard(TObject3D* object) override {
    for (auto& entry : objects) {
      if (entry.first == object) return entry.second;
    }
    return nullptr;
  }
  bool IsSelectableIn3D(TObject3D* object) override { return object == selectable; }
  void SelectSceneObject(TObject3D* object, int add) override { selected.push_back({object, add}); }
  bool IsEnabledImplant(TObject3D* object) override { return object == selectable; }
  int GetImplantHandles(TObject3D*, double first[3], double second[3], QString& label,
                        QColor& colour) override {
    for (int i = 0; i < 3; ++i) {
      first[i] = 4.0 + i;
      second[i] = 10.0 + i;
    }
    label = "12.5\u00B0";
    colour = Qt::red;
    return 2;
  }
  std::unique_ptr<TViewMarker> CreateViewMarker(TRenderWindow*, const double*, const QString&,
                                                const QColor&, double) override {
    return std::make_unique<FakeMarker>();
  }

  std::vector<FakeMarker*> markers;
  std::vector<int> appliedScouts;
  int buttons = -1;
  std::vector<int> refreshes;
  std::vector<std::pair<TObject3D*, QObject*>> objects;
  TObject3D* selectable = nullptr;
  std::vector<std::pair<TObject3D*, int>> selected;
};

// A voxel value that tells every voxel apart.
short IndexValue(int i, int j, int k) { return short(i + 20 * j + 400 * k); }

class Widget3DSceneTest : public ::testing::Test {
 protected:
  Widget3DSceneTest() {
    vltest::App();
    xvtkOutputWindow::Install();
    SetViewServices(&services);
    volume = std::make_unique<vltest::RenderWindowVolume>(kSize, IndexValue);
    engine = std::make_unique<x3DEngine>(volume->Get());
    x3DEngineGlobal = engine.get();
    widget = std::make_unique<TWidget3D>();
    widget->resize(kWidgetSize, kWidgetSize);
    widget->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
    widget->GetPresenter()->RenderHighQuality(true);
  }
  ~Widget3DSceneTest() override {
    widget.reset();
    x3DEngineGlobal = nullptr;
    SetViewServices(nullptr);
  }

  FakeServices services;
  std::unique_ptr<vltest::RenderWindowVolume> volume;
  std::unique_ptr<x3DEngine> engine;
  std::unique_ptr<TWidget3D> widget;
};

}  // namespace

TEST_F(Widget3DSceneTest, MarkersStopAtSixteenAndSkipDeletedOnes) {
  for (int n = 0; n < TWidget3D::kMaxMarkers; ++n) {
    const double point[3] = {double(n), 0.0, 0.0};
    ASSERT_TRUE(widget->AddMarker(point)) << n;
  }
  const double extra[3] = {99, 0, 0};
  EXPECT_FALSE(widget->AddMarker(extra));
  ASSERT_EQ(services.markers.size(), size_t(TWidget3D::kMaxMarkers));
  EXPECT_EQ(widget->MarkerCount(), TWidget3D::kMaxMarkers);

  // Undo marked two markers deleted: the count and the numbering pass over them.
  services.markers[0]->deleted = true;
  services.markers[2]->deleted = true;
  EXPECT_EQ(widget->MarkerCount(), TWidget3D::kMaxMarkers - 2);
  EXPECT_EQ(widget->GetMarker(0), services.markers[1]);
  EXPECT_EQ(widget->GetMarker(1), services.markers[3]);
  EXPECT_EQ(widget->GetMarker(TWidget3D::kMaxMarkers - 3), services.markers.back());
  EXPECT_EQ(widget->GetMarker(TWidget3D::kMaxMarkers - 2), nullptr);
  EXPECT_EQ(widget->GetMarker(-1), nullptr);
  // The limit counts the live markers: two more fit in, as the registration's press expects.
  for (double x : {100.0, 101.0}) {
    const double point[3] = {x, 0.0, 0.0};
    EXPECT_TRUE(widget->AddMarker(point)) << x;
  }
  EXPECT_FALSE(widget->AddMarker(extra));
  EXPECT_EQ(widget->MarkerCount(), TWidget3D::kMaxMarkers);
  EXPECT_EQ(widget->GetMarker(TWidget3D::kMaxMarkers - 1), services.markers.back());

  widget->SetMarkerRadius(2.5);
  EXPECT_DOUBLE_EQ(services.markers[5]->radius, 2.5);
  widget->RemoveLastMarker();
  EXPECT_EQ(widget->MarkerCount(), TWidget3D::kMaxMarkers - 1);
  widget->ClearMarkers();
  EXPECT_EQ(widget->MarkerCount(), 0);
  EXPECT_EQ(widget->GetMarker(0), nullptr);
}

TEST_F(Widget3DSceneTest, ScreenshotIsSixTimesTheViewAndAFailedWriteIsReported) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath("shot.png");
  int size[2];
  widget->GetPresenter()->GetWindowSize(size);
  vltest::MessageRecorder messages;
  ASSERT_TRUE(widget->SaveScreenshot(path));
  EXPECT_TRUE(messages.Messages().empty());
  QImage shot(path);
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(shot.width(), TWidget3D::kScreenshotMagnification * size[0]);
  EXPECT_EQ(shot.height(), TWidget3D::kScreenshotMagnification * size[1]);

  // A folder that does not exist and an empty name: false, and the user is told.
  for (const QString& bad : {folder.filePath("missing/shot.png"), QString()}) {
    SCOPED_TRACE(bad.toStdString());
    vltest::MessageRecorder failed;
    EXPECT_FALSE(widget->SaveScreenshot(bad));
    EXPECT_EQ(failed.Messages().size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(bad));
  }
  // A name taken by a folder: refused, the folder stays and no partial file is left behind.
  const QString taken = folder.filePath("taken");
  ASSERT_TRUE(QDir(folder.path()).mkdir("taken"));
  vltest::MessageRecorder refused;
  EXPECT_FALSE(widget->SaveScreenshot(taken));
  EXPECT_EQ(refused.Messages().size(), 1u);
  EXPECT_TRUE(QFileInfo(taken).isDir());
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"shot.png"});
}

TEST_F(Widget3DSceneTest, ScoutModeReachesTheWindowAndTheButtons) {
  for (int mode : {1, 2, 0}) {
    SCOPED_TRACE(mode);
    const QSize before = widget->size();
    widget->SetScoutMode(mode);
    EXPECT_EQ(services.appliedScouts.back(), mode);
    EXPECT_EQ(services.buttons, mode);
    EXPECT_EQ(widget->size(), before);
  }
}

TEST_F(Widget3DSceneTest, PickedObjectsAreForgottenWhenTheyGo) {
  auto guard = std::make_unique<QObject>();
  // The view treats objects as opaque pointers; the stand-in hands out the guard for this one.
  auto* object = reinterpret_cast<TObject3D*>(guard.get());
  services.objects.push_back({object, guard.get()});
  services.selectable = object;

  widget->SelectObjectIn3D(object, 1);
  ASSERT_EQ(services.selected.size(), 1u);
  EXPECT_EQ(services.selected[0].second, 1);
  EXPECT_EQ(widget->GetPickedObject(), object);
  EXPECT_EQ(widget->GetSelectedImplant(), object);
  EXPECT_EQ(widget->GetHandleLabel(), QString("12.5\u00B0"));
  EXPECT_EQ(widget->GetHandleLabelColour(), QColor(Qt::red));
  EXPECT_TRUE(widget->GetPresenter()->HasMarkerPair());
  double first[3], second[3];
  ASSERT_TRUE(widget->GetImplantHandles(first, second));
  EXPECT_DOUBLE_EQ(second[2], 12.0);
  // A tool mode hides the handles: none can be grabbed then.
  widget->SetToolMode(0);
  EXPECT_FALSE(widget->GetImplantHandles(first, second));
  widget->ShowImplantHandles(object);
  EXPECT_TRUE(widget->GetImplantHandles(first, second));

  guard.reset();
  EXPECT_EQ(widget->GetPickedObject(), nullptr);
  EXPECT_EQ(widget->GetSelectedImplant(), nullptr);
  EXPECT_FALSE(widget->GetImplantHandles(first, second));

  // An object the view may not select is picked but neither selected nor given handles.
  QObject other;
  auto* plain = reinterpret_cast<TObject3D*>(&other);
  services.objects.push_back({plain, &other});
  widget->SelectObjectIn3D(plain, 0);
  EXPECT_EQ(services.selected.size(), 1u);
  EXPECT_EQ(widget->GetPickedObject(), plain);
  EXPECT_FALSE(widget->GetPresenter()->HasMarkerPair());
}

TEST_F(Widget3DSceneTest, LeaderLineComesAndGoes) {
  vtkRenderer* renderer = widget->GetPresenter()->GetRenderer();
  const int before = renderer->GetActors2D()->GetNumberOfItems();
  const double from[2] = {0.5, 0.5}, to[2] = {0.8, 0.6};
  widget->ShowLeaderLine(from, to);
  widget->ShowLeaderLine(to, from);
  EXPECT_TRUE(widget->HasLeaderLine());
  EXPECT_EQ(renderer->GetActors2D()->GetNumberOfItems(), before + 1);
  widget->RemoveLeaderLine();
  EXPECT_FALSE(widget->HasLeaderLine());
  EXPECT_EQ(renderer->GetActors2D()->GetNumberOfItems(), before);
}

// A sleeve annotation stand-in: one actor, and a count of the live annotations.
class CountedAnnotation : public TViewAnnotation {
 public:
  explicit CountedAnnotation(int& alive) : alive(alive) { ++alive; }
  ~CountedAnnotation() override { --alive; }
  void AddToRenderer(vtkRenderer* renderer) override { renderer->AddActor(actor); }
  void RemoveFromRenderer(vtkRenderer* renderer) override { renderer->RemoveActor(actor); }
  vtkNew<vtkActor> actor;

 private:
  int& alive;
};

// The view holds one sleeve annotation: a new one replaces the shown one, DeleteSleeveAnnotation
// takes it out of the scene and deletes it, and the view's end deletes the last one.
TEST_F(Widget3DSceneTest, SleeveAnnotationIsHeldOneAtATimeAndDeleted) {
  vtkRenderer* renderer = widget->GetPresenter()->GetRenderer();
  int alive = 0;
  auto first = std::make_unique<CountedAnnotation>(alive);
  vtkActor* firstActor = first->actor;
  widget->SetSleeveAnnotation(std::move(first));
  EXPECT_TRUE(renderer->HasViewProp(firstActor));
  auto second = std::make_unique<CountedAnnotation>(alive);
  vtkActor* secondActor = second->actor;
  widget->SetSleeveAnnotation(std::move(second));
  EXPECT_EQ(alive, 1);
  EXPECT_TRUE(renderer->HasViewProp(secondActor));
  EXPECT_TRUE(widget->GetPresenter()->IsRenderPending());

  widget->DeleteSleeveAnnotation();
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(widget->GetSleeveAnnotation(), nullptr);
  EXPECT_FALSE(renderer->HasViewProp(secondActor));
  widget->DeleteSleeveAnnotation();  // nothing left: nothing happens

  widget->SetSleeveAnnotation(std::make_unique<CountedAnnotation>(alive));
  widget->ReleasePresenter();
  EXPECT_EQ(alive, 0);
  // Without presenter a new annotation has nowhere to show.
  widget->SetSleeveAnnotation(std::make_unique<CountedAnnotation>(alive));
  EXPECT_EQ(alive, 0);
}

// Each slot changes the voxels as its TRawData operation does, and the planner refreshes its
// views once per change.
TEST_F(Widget3DSceneTest, FlipAndTurnSlotsChangeTheVolume) {
  TRawData* data = volume->Get();
  const int last = kSize - 1;
  struct Case {
    const char* name;
    void (TWidget3D::*slot)(bool);
    std::function<short(int, int, int)> expected;  // value at (i, j, k) after the slot
  };
  const Case cases[] = {
      {"FlipX", &TWidget3D::FlipX, [&](int i, int j, int k) { return IndexValue(i, last - j, k); }},
      {"FlipY", &TWidget3D::FlipY, [&](int i, int j, int k) { return IndexValue(last - i, j, k); }},
      {"FlipZ", &TWidget3D::FlipZ, [&](int i, int j, int k) { return IndexValue(i, j, last - k); }},
      // Z0: x' = dimY - 1 - y, y' = x, so the value at (i, j) came from (j, last - i).
      {"RotateZ", &TWidget3D::RotateZ, [&](int i, int j, int k) { return IndexValue(j, last - i, k); }},
      {"RotateZC", &TWidget3D::RotateZC, [&](int i, int j, int k) { return IndexValue(last - j, i, k); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<short> original(data->GetVoxelBuffer(),
                                      data->GetVoxelBuffer() + data->GetVoxelCount());
    const size_t refreshes = services.refreshes.size();
    (widget.get()->*c.slot)(true);
    EXPECT_EQ(services.refreshes.size(), refreshes + 1);
    EXPECT_EQ(services.refreshes.back(), 0);
    for (int k = 0; k < kSize; ++k)
      for (int j = 0; j < kSize; ++j)
        for (int i = 0; i < kSize; ++i) ASSERT_EQ(data->GetVoxel(i, j, k), c.expected(i, j, k));
    // Put back for the next case: mirrors undo themselves, turns go back the other way.
    std::copy(original.begin(), original.end(), data->GetVoxelBuffer());
  }
  // Four turns about each axis bring the volume back.
  const std::vector<short> original(data->GetVoxelBuffer(),
                                    data->GetVoxelBuffer() + data->GetVoxelCount());
  for (auto slot : {&TWidget3D::RotateX, &TWidget3D::RotateYC}) {
    for (int turn = 0; turn < 4; ++turn) (widget.get()->*slot)(true);
    EXPECT_TRUE(std::equal(original.begin(), original.end(), data->GetVoxelBuffer()));
  }
  // Once a first copy exists, the original voxels come back after any edit.
  ASSERT_GE(data->SaveUndoState(0), 0);
  widget->FlipZ(true);
  ASSERT_FALSE(std::equal(original.begin(), original.end(), data->GetVoxelBuffer()));
  const size_t refreshes = services.refreshes.size();
  widget->LoadOriginalDicomData(true);
  EXPECT_TRUE(std::equal(original.begin(), original.end(), data->GetVoxelBuffer()));
  EXPECT_EQ(services.refreshes.size(), refreshes + 1);
}

// A surface view shows its meshes as wireframes and cuts them at the focal plane; the volume
// view leaves its meshes to the planner and only keeps the clipping state.
TEST_F(Widget3DSceneTest, SurfaceViewMeshesFollowWireframeAndClipping) {
  TWidget3D surface(nullptr, Qt::WindowFlags(), 6);
  surface.resize(kWidgetSize, kWidgetSize);
  surface.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface));
  TImplantVTK mesh(surface.GetPresenter()->GetRenderer());
  mesh.BuildGeneric(4.0, 10.0);
  surface.AddSurfaceObject(&mesh);
  surface.GetPresenter()->ResetCamera();

  surface.SetWireframeMode(true);
  EXPECT_EQ(mesh.GetActor()->GetProperty()->GetRepresentation(), VTK_WIREFRAME);
  surface.SetWireframeMode(false);
  EXPECT_EQ(mesh.GetActor()->GetProperty()->GetRepresentation(), VTK_SURFACE);

  surface.SetClippingMode(true);
  EXPECT_TRUE(surface.GetClippingMode());
  vtkPlaneCollection* planes = mesh.GetMapper()->GetClippingPlanes();
  ASSERT_NE(planes, nullptr);
  ASSERT_EQ(planes->GetNumberOfItems(), 1);
  double normal[3], focal[3], planeNormal[3], planeOrigin[3];
  surface.GetPresenter()->GetViewPlaneNormal(normal);
  surface.GetPresenter()->GetCameraFocalPoint(focal);
  planes->GetItem(0)->GetNormal(planeNormal);
  planes->GetItem(0)->GetOrigin(planeOrigin);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(planeNormal[i], -normal[i], 1e-9);
    EXPECT_NEAR(planeOrigin[i], focal[i], 1e-9);
  }
  surface.SetClippingMode(false);
  EXPECT_EQ(mesh.GetMapper()->GetClippingPlanes()->GetNumberOfItems(), 0);

  widget->SetClippingMode(true);
  EXPECT_TRUE(widget->GetClippingMode());
}
