// The 3D item base: collision colour, the 500-point limit, point setting through a view, view
// registration, the edge export for the report and the navigation-button calls.

#include "GlobalSettings.h"
#include "Item2DTestSupport.h"
#include "TItem3D.h"
#include "TNaviButtonsControl.h"

#include <QSettings>

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

namespace {

using scenetest::MeasurePane;
using scenetest::SpacedVolume;
using scenetest::WithApp;

// Exercises TItem3D directly, without a collection, using a spaced volume and fake planner
// services. Tests that need a view build their own MeasurePane over the volume, and the view test
// fills the services' window table itself. The application object is the first member, so it is
// built before the volume and services and destroyed after them.
class Item3DTest : public ::testing::Test {
 protected:
  WithApp app;
  SpacedVolume volume{{0.2, 0.2, 0.3}};
  scenetest::FakePlannerServices services;
};

TEST_F(Item3DTest, CollisionColourComesFromTheSettingsWithItsDefault) {
  {
    // Made while the implant colour keys are not yet written, so it shows the default; the second
    // item is a new one, made after the writes.
    TItem3D item;
    EXPECT_EQ(item.GetCollisionColor(), QColor(253, 0, 0, 255));
    EXPECT_EQ(item.GetWarning(), 0);
  }
  GlobalSettingsOpen();
  WriteSettingInt("Implant", "Collision_Color_red", 10);
  WriteSettingInt("Implant", "Collision_Color_green", 20);
  WriteSettingInt("Implant", "Collision_Color_blue", 30);
  {
    TItem3D item;
    EXPECT_EQ(item.GetCollisionColor(), QColor(10, 20, 30, 255));
  }
  // The settings outlast this test's items, so the group is removed before closing; otherwise a
  // later run of the default check could read 10, 20, 30.
  GlobalSettings()->remove("Implant");
  CloseGlobalSettings();
}

TEST_F(Item3DTest, HoldsAtMostFiveHundredPoints) {
  TItem3D item;
  // Stops one short of the limit, so that the 500th point, still accepted, and the 501st, refused,
  // are each checked on their own.
  for (int i = 0; i < 499; ++i) ASSERT_TRUE(item.AllocatePoint()) << i;
  EXPECT_TRUE(item.AllocatePoint());
  EXPECT_EQ(item.GetPointCount(), 500);
  EXPECT_FALSE(item.AllocatePoint());
  EXPECT_EQ(item.GetPointCount(), 500);
}

TEST_F(Item3DTest, SetPointTakesTheWorldPointUnderTheMouse) {
  MeasurePane pane(volume.Get(), AXIAL, volume.Model({10, 10, 6}));
  TItem3D item;
  ASSERT_TRUE(item.AllocatePoint());
  ASSERT_TRUE(item.AllocatePoint());
  // The target has model z 6, the same as the pane's origin, so it lies in the displayed slice and
  // its pixel can lead back to it.
  const std::array<double, 3> target = volume.Model({14, 12, 6});
  const QPoint pixel = pane.At(target);
  const double pos[2] = {double(pixel.x()), double(pixel.y())};

  item.SetPoint(pos, pane.widget, -1);  // the last point
  scenetest::ExpectPoint(scenetest::Point(&item, 1), target);
  // The point that was not addressed keeps its starting value, which shows that -1 changed only
  // the last one.
  scenetest::ExpectPoint(scenetest::Point(&item, 0), {0, 0, 0});
  EXPECT_EQ(item.IsModified(), 1);

  // Outside the points, or without a view: nothing changes.
  item.SetModified(0);
  item.SetPoint(pos, pane.widget, 5);
  item.SetPoint(pos, nullptr, 0);
  scenetest::ExpectPoint(scenetest::Point(&item, 0), {0, 0, 0});
  EXPECT_EQ(item.IsModified(), 0);
}

TEST_F(Item3DTest, ConnectsToTheFourSliceWindowsOnce) {
  TPresenterWindow axial, coronal, sagittal, panoramic, other;
  // The cross-section window is offered as well but must not appear in the item's views.
  services.windows = {{AXIAL, &axial}, {CORONAL, &coronal}, {SAGITTAL, &sagittal},
                      {CPR, &panoramic}, {CROSS_SECTION, &other}};
  TItem3D item;
  item.ConnectToViews();
  item.ConnectToViews();
  EXPECT_EQ(item.GetViews(),
            (std::vector<TPresenterWindow*>{&axial, &coronal, &sagittal, &panoramic}));

  // After reconnecting, the coronal window must be gone from the views, so ConnectToViews has to
  // replace the earlier list and not just add to it.
  services.windows.erase(CORONAL);  // a missing window is left out
  item.ConnectToViews();
  EXPECT_EQ(item.GetViews(), (std::vector<TPresenterWindow*>{&axial, &sagittal, &panoramic}));
}

TEST_F(Item3DTest, SavesEdgesInImageCoordinates) {
  MeasurePane pane(volume.Get(), AXIAL, volume.Model({10, 10, 6}));
  TPresenter2D* presenter = pane.widget->GetPresenter();
  TItem3D item;

  vtkNew<vtkPolyData> empty;
  CXml emptyStore;
  item.SaveEdgesToXML(empty, presenter, &emptyStore, "EDGE_");
  // Starts at a value the store cannot hold here, so reading 0 proves that the count is written
  // even when there are no edges.
  int count = -1;
  EXPECT_EQ(emptyStore.GetIntData(QString("EDGE_COUNT"), count), 0);
  EXPECT_EQ(count, 0);
  double unused[2];
  EXPECT_NE(emptyStore.GetDoubleArrayData(QString("EDGE_0::P1"), unused, 2), 0);

  // Two segments; a one-point cell in between is no edge.
  vtkNew<vtkPoints> points;
  const double a[3] = {8, 9, 18}, b[3] = {12, 14, 18}, c[3] = {20, 5, 18};
  points->InsertNextPoint(a);
  points->InsertNextPoint(b);
  points->InsertNextPoint(c);
  vtkNew<vtkCellArray> cells;
  // The cells hold point indexes: {0, 1} is a to b and {1, 2} is b to c. The lone cell must not
  // use up a number, so the third cell becomes EDGE_1 and the count is 2.
  const vtkIdType first[2] = {0, 1}, lone[1] = {2}, second[2] = {1, 2};
  cells->InsertNextCell(2, first);
  cells->InsertNextCell(1, lone);
  cells->InsertNextCell(2, second);
  vtkNew<vtkPolyData> lines;
  lines->SetPoints(points);
  lines->SetLines(cells);

  CXml store;
  item.SaveEdgesToXML(lines, presenter, &store, "EDGE_");
  ASSERT_EQ(store.GetIntData(QString("EDGE_COUNT"), count), 0);
  EXPECT_EQ(count, 2);
  const double* expected[2][2] = {{b, a}, {c, b}};  // P1 is the second point of the cell
  for (int i = 0; i < 2; ++i) {
    for (int end = 0; end < 2; ++end) {
      SCOPED_TRACE(testing::Message() << "edge " << i << " end " << end);
      // NaN fails every EXPECT_NEAR, so a coordinate that was never filled in cannot pass by
      // accident.
      double image[2], stored[2] = {NAN, NAN};
      // The expected value comes from the same presenter that was given to the export, so the test
      // holds no fixed pixel numbers.
      presenter->GetProvider()->WorldToImage(expected[i][end], image);
      const QString key = "EDGE_" + QString::number(i) + (end == 0 ? "::P1" : "::P2");
      ASSERT_EQ(store.GetDoubleArrayData(key, stored, 2), 0);
      EXPECT_NEAR(stored[0], image[0], 1e-9);
      EXPECT_NEAR(stored[1], image[1], 1e-9);
    }
  }
}

// Stands in for real buttons and keeps the last values received; -1 means no call arrived. The
// destructor counts through a pointer to the test's own variable, which can still be read once the
// object is gone.
class RecordingButtons : public TNaviButtonsControl {
 public:
  explicit RecordingButtons(int* destroyed) : destroyed(destroyed) {}
  ~RecordingButtons() override { ++*destroyed; }
  void SetOption(int value) override { option = value; }
  void SetStep(double value) override { step = value; }
  int option = -1;
  double step = -1;
  int* destroyed;
};

TEST_F(Item3DTest, NavigationCallsReachOnlyExistingButtons) {
  int destroyed = 0;
  {
    TItem3D item;
    item.SetNaviButtonsOption(3);  // no buttons: nothing happens
    item.ResetNaviStep();
    auto buttons = std::make_unique<RecordingButtons>(&destroyed);
    // Ownership moves to the item on the next line, so this plain pointer is the only way to look
    // at the buttons, and it is valid only while the item lives.
    RecordingButtons* seen = buttons.get();
    item.SetNaviButtons(std::move(buttons));
    item.SetNaviButtonsOption(3);
    item.ResetNaviStep();
    EXPECT_EQ(seen->option, 3);
    // ResetNaviStep takes no argument; the buttons must receive 0.02 as the step.
    EXPECT_DOUBLE_EQ(seen->step, 0.02);
    EXPECT_EQ(item.GetOpacityPercent(), 0);
  }
  // Read after the item's scope ends: 0 would mean a leak, and 2 a double deletion.
  EXPECT_EQ(destroyed, 1);  // owned by the item
}

}  // namespace
