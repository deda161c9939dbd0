// The slice provider base: grey window, bookmarks and their project keys, filter mode and slab
// thickness, image state keys.  The base class is concrete (its image operations do nothing), so
// these run without reslicing.

#include "CXml.h"
#include "T2DProvider.h"
#include "TestSupport.h"
#include "TRenderWindow.h"
#include "TViewServices.h"
#include "ViewTestVolume.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using vltest::ViewVolume;

const double kOrigin[3] = {12, 10, 9};
const double kZ[3] = {0, 0, 1};
const double kY[3] = {0, 1, 0};
const double kX[3] = {1, 0, 0};

// A base provider with the axial frame on the test volume (window 2000 at 500).
struct AxialBase {
  ViewVolume volume;
  T2DProvider provider{nullptr};
  AxialBase() { provider.SetFrame(kOrigin, kZ, kY, kX); }
};

// Counts the outline drops the thickness changes ask for.
class CountingServices : public TViewServices {
 public:
  CountingServices() { SetViewServices(this); }
  ~CountingServices() override { SetViewServices(nullptr); }
  CountingServices(const CountingServices&) = delete;
  CountingServices& operator=(const CountingServices&) = delete;
  void DropCachedSliceOutlines() override { ++drops; }
  int drops = 0;
};

TEST(T2DProviderWindow, SetAndChangeWindowTruncateTowardZero) {
  AxialBase f;
  EXPECT_EQ(f.provider.GetWindowLow(), 500 - 1000);  // from the volume's window
  EXPECT_EQ(f.provider.GetWindowHigh(), 500 + 1000);
  struct Case {
    const char* name;
    double width, level;    // SetWindow
    double dWidth, dLevel;  // then ChangeWindow (0, 0: none)
    int low, high;
  } cases[] = {
      {"101 at 0", 101, 0, 0, 0, -50, 50},
      {"100 at 10", 100, 10, 0, 0, -40, 60},
      {"widen and move", 100, 150, 10, 5, 95, 215},
      {"narrowed to nothing becomes width 1", 100, 150, -60, 0, 139, 140},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.provider.SetWindow(c.width, c.level);
    if (c.dWidth != 0 || c.dLevel != 0) f.provider.ChangeWindow(c.dWidth, c.dLevel);
    EXPECT_EQ(f.provider.GetWindowLow(), c.low);
    EXPECT_EQ(f.provider.GetWindowHigh(), c.high);
    double wl[2];
    f.provider.GetWindowWidthLevel(wl);
    EXPECT_EQ(wl[0], c.high - c.low);
    EXPECT_EQ(wl[1], (c.low + c.high) / 2);
  }
}

TEST(T2DProviderBookmarks, AddGoDeleteActOnTheFirstOfAnId) {
  AxialBase f;
  f.provider.SetWindow(3, 0.5);  // low -1, high 2
  ASSERT_EQ(f.provider.GetWindowLow(), -1);
  ASSERT_EQ(f.provider.GetWindowHigh(), 2);
  f.provider.AddBookmark(5);
  const TProviderBookmark& first = f.provider.GetBookmark(0);
  EXPECT_EQ(first.windowWidth, 3);
  EXPECT_EQ(first.windowLevel, 0);  // (-1 + 2) / 2 in integer division
  EXPECT_EQ(first.origin[2], 9);

  const double moved[3] = {1, 2, 3};
  f.provider.SetOrigin(moved);
  f.provider.SetWindow(400, 40);
  f.provider.AddBookmark(5);  // the same id again: both kept
  EXPECT_EQ(f.provider.GetBookmarkCount(), 2);
  EXPECT_EQ(f.provider.FindBookmark(5), 0);
  EXPECT_EQ(f.provider.FindBookmark(6), 2);

  f.provider.GoToBookmark(5);  // the first one
  EXPECT_EQ(f.provider.GetOrigin()[2], 9);
  // Width 3 at level 0 comes back as -1..1: the stored level lost the half.
  EXPECT_EQ(f.provider.GetWindowLow(), -1);
  EXPECT_EQ(f.provider.GetWindowHigh(), 1);
  f.provider.GoToBookmark(77);  // unknown: nothing
  EXPECT_EQ(f.provider.GetOrigin()[2], 9);

  f.provider.DeleteBookmark(5);
  ASSERT_EQ(f.provider.GetBookmarkCount(), 1);
  EXPECT_EQ(f.provider.GetBookmark(0).origin[2], 3);
  f.provider.DeleteBookmark(77);
  EXPECT_EQ(f.provider.GetBookmarkCount(), 1);
}

TEST(T2DProviderBookmarks, ABookmarkWithoutAFrameIsNotShown) {
  ViewVolume volume;
  T2DProvider provider(nullptr);  // zero frame
  provider.AddBookmark(1);
  provider.SetFrame(kOrigin, kZ, kY, kX);
  provider.GoToBookmark(1);
  EXPECT_EQ(provider.GetFrameNormal()[2], 1);
  EXPECT_EQ(provider.GetFrameXAxis()[0], 1);
}

TEST(T2DProviderBookmarks, SaveAndLoadUnderTheProviderKeys) {
  AxialBase f;
  f.provider.SetWindow(3, 0.5);
  f.provider.AddBookmark(11);
  f.provider.SetWindow(1000, 250);
  f.provider.AddBookmark(12);
  CXml store;
  f.provider.SaveBookmarks(store, "PRESENTER::");
  int count = -1, id = -1;
  double thickness = -1, widthLevel[2] = {0, 0};
  EXPECT_EQ(store.GetIntData(QString("PRESENTER::PROVIDER::BOOKMARKS_COUNT"), count), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(store.GetIntData(QString("PRESENTER::PROVIDER::BOOKMARK_1::STATEID"), id), 0);
  EXPECT_EQ(id, 12);
  EXPECT_EQ(store.GetDoubleData(QString("PRESENTER::PROVIDER::BOOKMARK_1::MIP_THICKENSS"), thickness), 0);
  EXPECT_EQ(thickness, 0.2);  // the smallest spacing
  EXPECT_EQ(
      store.GetDoubleArrayData(QString("PRESENTER::PROVIDER::BOOKMARK_0::WINDOW_LEVEL_WIDTH"), widthLevel, 2),
      0);
  EXPECT_EQ(widthLevel[0], 3);
  EXPECT_EQ(widthLevel[1], 0);

  // Loading appends: twice from the same store doubles the list.
  T2DProvider loaded(nullptr);
  loaded.LoadBookmarks(store, "PRESENTER::");
  loaded.LoadBookmarks(store, "PRESENTER::");
  ASSERT_EQ(loaded.GetBookmarkCount(), 4);
  EXPECT_EQ(loaded.GetBookmark(3).stateId, 12);
  EXPECT_EQ(loaded.GetBookmark(3).windowWidth, 1000);
  EXPECT_EQ(loaded.GetBookmark(2).xAxis[0], 1);

  // Nothing saved: a zero count is written and nothing is loaded.
  T2DProvider empty(nullptr);
  CXml none;
  empty.SaveBookmarks(none, "");
  EXPECT_EQ(none.GetIntData(QString("PROVIDER::BOOKMARKS_COUNT"), count), 0);
  EXPECT_EQ(count, 0);
}

TEST(T2DProviderBookmarks, DamagedRecordsAreSkippedAndKeepAWindow) {
  ViewVolume volume;
  CXml store;
  store.SetIntData(QString("PROVIDER::BOOKMARKS_COUNT"), 4);
  // 0: only an id (every other field 0).
  store.SetIntData(QString("PROVIDER::BOOKMARK_0::STATEID"), 1);
  // 1: parallel X and Y axes.
  store.SetIntData(QString("PROVIDER::BOOKMARK_1::STATEID"), 2);
  store.SetDoubleArrayData(QString("PROVIDER::BOOKMARK_1::Z_AXIS"), kZ, 3);
  store.SetDoubleArrayData(QString("PROVIDER::BOOKMARK_1::Y_AXIS"), kX, 3);
  store.SetDoubleArrayData(QString("PROVIDER::BOOKMARK_1::X_AXIS"), kX, 3);
  // 2: a good frame but no window.
  store.SetIntData(QString("PROVIDER::BOOKMARK_2::STATEID"), 3);
  store.SetDoubleArrayData(QString("PROVIDER::BOOKMARK_2::Z_AXIS"), kZ, 3);
  store.SetDoubleArrayData(QString("PROVIDER::BOOKMARK_2::Y_AXIS"), kY, 3);
  store.SetDoubleArrayData(QString("PROVIDER::BOOKMARK_2::X_AXIS"), kX, 3);
  // 3: missing altogether (the count says more than there is).
  T2DProvider provider(nullptr);
  provider.LoadBookmarks(store, "");
  ASSERT_EQ(provider.GetBookmarkCount(), 1);
  EXPECT_EQ(provider.GetBookmark(0).stateId, 3);
  EXPECT_EQ(provider.GetBookmark(0).windowWidth, 1);
  provider.GoToBookmark(3);
  EXPECT_EQ(provider.GetWindowWidth(), 1);
  EXPECT_EQ(provider.GetFrameYAxis()[1], 1);
}

// A count far beyond the records present (a damaged or hostile project) ends at the first record
// with none of its keys: the loop must not run two billion times, and a record after the gap is
// not taken as part of the list.
TEST(T2DProviderBookmarks, ACountBeyondTheRecordsStopsAtTheFirstMissingRecord) {
  ViewVolume volume;
  CXml store;
  store.SetIntData(QString("PROVIDER::BOOKMARKS_COUNT"), 2000000000);
  for (int i : {0, 1, 3}) {
    const QString key = QString("PROVIDER::BOOKMARK_%1::").arg(i);
    store.SetIntData(key + "STATEID", 10 + i);
    store.SetDoubleArrayData(key + "Z_AXIS", kZ, 3);
    store.SetDoubleArrayData(key + "Y_AXIS", kY, 3);
    store.SetDoubleArrayData(key + "X_AXIS", kX, 3);
  }
  T2DProvider provider(nullptr);
  provider.LoadBookmarks(store, "");
  ASSERT_EQ(provider.GetBookmarkCount(), 2);
  EXPECT_EQ(provider.GetBookmark(0).stateId, 10);
  EXPECT_EQ(provider.GetBookmark(1).stateId, 11);
  EXPECT_EQ(provider.FindBookmark(13), 2);  // record 3, after the gap, is not read
}

TEST(T2DProviderFilter, ThicknessAndModeFollowTheSlabRules) {
  // Axial: one step along z is 1.5 model units (0.3 mm), so a slab needs 3 units; the volume is
  // 18 units deep.
  struct Case {
    const char* name;
    int startMode;
    double startThickness;
    double thickness;  // SetThickness
    int mode;          // expected
    double expected;
  } cases[] = {
      {"thin on MPR stays MPR, thickness kept", FILTER_MPR, 0, 2, FILTER_MPR, 0.2},
      {"thick on MPR becomes RAY", FILTER_MPR, 0, 10, FILTER_RAY, 10},
      {"thin on MIP becomes MPR, thickness kept", FILTER_MIP, 6, 2.9, FILTER_MPR, 6},
      {"thick on MIP stays MIP", FILTER_MIP, 6, 8, FILTER_MIP, 8},
      {"thick on MIN stays MIN", FILTER_MIN, 4, 12, FILTER_MIN, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AxialBase f;
    CountingServices services;
    if (c.startMode != FILTER_MPR) f.provider.SetFilterMode(c.startMode, c.startThickness);
    ASSERT_EQ(f.provider.GetFilterMode(), c.startMode);
    services.drops = 0;
    f.provider.SetThickness(c.thickness);
    EXPECT_EQ(f.provider.GetFilterMode(), c.mode);
    EXPECT_DOUBLE_EQ(f.provider.GetThickness(), c.expected);
    EXPECT_GE(services.drops, 1);
    // The frame survives every switch.
    EXPECT_EQ(f.provider.GetFrameNormal()[2], 1);
    EXPECT_EQ(f.provider.GetOrigin()[2], 9);
  }
  // A slab thinner than two steps asked for directly is a plain slice.
  AxialBase f;
  f.provider.SetFilterMode(FILTER_MIP, 2);
  EXPECT_EQ(f.provider.GetFilterMode(), FILTER_MPR);
  // Scout: a slab through the whole depth along the reference normal.
  f.provider.StoreReferenceFrame();
  f.provider.SetFilterMode(FILTER_SCT, 0);
  EXPECT_EQ(f.provider.GetFilterMode(), FILTER_SCT);
  EXPECT_DOUBLE_EQ(f.provider.GetThickness(), 18);
  EXPECT_TRUE(f.provider.IsSlabFilter());
  f.provider.StoreFilterMode(FILTER_CAPMIP);
  EXPECT_FALSE(f.provider.IsSlabFilter());
  // Step and range along the normal in millimetres; the slice step in model units.
  double stepRange[2];
  f.provider.GetStepAndRange(stepRange);
  EXPECT_DOUBLE_EQ(stepRange[0], 0.3);
  EXPECT_DOUBLE_EQ(stepRange[1], 3.6);
  f.provider.ClearFilterMode();
  EXPECT_DOUBLE_EQ(f.provider.GetSliceStep(), 1.5);
}

TEST(T2DProviderState, SaveStateWritesTheImageRecordKeys) {
  AxialBase f;
  f.provider.StoreFilterMode(FILTER_TMP3);
  f.provider.SetDistanceFromStart(12.5);
  CXml store;
  f.provider.SaveState(store, "IMG::");
  QString filter;
  double level = 0, width = 0, distance = 0, spacing[3] = {0, 0, 0}, normal[3] = {0, 0, 0};
  ASSERT_EQ(store.GetStringData(QString("IMG::FILTER_TYPE"), filter), 0);
  EXPECT_EQ(filter, "TMP3");
  EXPECT_EQ(store.GetDoubleData(QString("IMG::WINDOW_LEVEL"), level), 0);
  EXPECT_EQ(level, 500);
  EXPECT_EQ(store.GetDoubleData(QString("IMG::WINDOW_WIDTH"), width), 0);
  EXPECT_EQ(width, 2000);
  EXPECT_EQ(store.GetDoubleData(QString("IMG::DISTANCE_FROM_START"), distance), 0);
  EXPECT_EQ(distance, 12.5);
  EXPECT_EQ(store.GetDoubleArrayData(QString("IMG::PIXEL_SIZE"), spacing, 3), 0);
  EXPECT_EQ(spacing[2], 0.3);
  EXPECT_EQ(store.GetDoubleArrayData(QString("IMG::Z_AXIS"), normal, 3), 0);
  EXPECT_EQ(normal[2], 1);
  double thickness = 0;
  EXPECT_EQ(store.GetDoubleData(QString("IMG::MIP_THICKENSS"), thickness), 0);

  // LoadState reads the frame, both origins and the size back; other fields stay.
  T2DProvider loaded(nullptr);
  loaded.SetWindow(10, 10);
  loaded.LoadState(store, "IMG::");
  EXPECT_EQ(loaded.GetFrameNormal()[2], 1);
  EXPECT_EQ(loaded.GetOrigin()[1], 10);
  EXPECT_EQ(loaded.GetWindowWidth(), 10);
  EXPECT_EQ(loaded.GetFilterMode(), FILTER_MPR);

  // Every mode has its name.
  const char* names[] = {"MPR", "MIP", "RAY", "MIN", "SCT", "CAP", "CAPMIP", "TMP1", "TMP2", "TMP3", "TMP4"};
  for (int mode = 0; mode <= FILTER_TMP4; ++mode) EXPECT_EQ(GetFilterModeName(mode), names[mode]);
  EXPECT_TRUE(GetFilterModeName(11).isEmpty());
}

TEST(T2DProviderState, BaseConversionsWithoutA3DViewLeaveTheOutput) {
  AxialBase f;
  double image[2] = {7, 8};
  const double world[3] = {1, 2, 3};
  f.provider.WorldToImage(world, image);
  EXPECT_EQ(image[0], 7);
  double back[3] = {4, 5, 6};
  f.provider.ImageToWorld(image, back);
  EXPECT_EQ(back[0], 4);
  // No image: every position is outside.
  const double zero[2] = {0, 0};
  EXPECT_EQ(f.provider.GetPixelValue(zero), f.provider.GetVolumeMaximum() + 1);
}

// A picture of the 3D view: image points are the 3D view's display points.
class ThreeDView : public TViewServices {
 public:
  explicit ThreeDView(TRenderWindow* window) : window(window) { SetViewServices(this); }
  ~ThreeDView() override { SetViewServices(nullptr); }
  ThreeDView(const ThreeDView&) = delete;
  ThreeDView& operator=(const ThreeDView&) = delete;
  TRenderWindow* GetRenderWindow() override { return window; }

 private:
  TRenderWindow* window;
};

TEST(T2DProviderState, BaseConversionsGoThroughThe3DView) {
  vltest::App();
  AxialBase f;
  TRenderWindow window;
  window.SetWindowSize(200, 100);
  ThreeDView services(&window);
  const double points[][3] = {{12, 10, 9}, {0, 0, 0}, {20, 3, 15}};
  for (const auto& p : points) {
    double image[2], display[3], world[3], again[2];
    f.provider.WorldToImage(p, image);
    window.WorldPointToDisplay(p, display);
    EXPECT_DOUBLE_EQ(image[0], display[0]);
    EXPECT_DOUBLE_EQ(image[1], display[1]);
    // Back to the world at the display's near plane: the same display point again.
    f.provider.ImageToWorld(image, world);
    f.provider.WorldToImage(world, again);
    EXPECT_NEAR(again[0], image[0], 1e-6);
    EXPECT_NEAR(again[1], image[1], 1e-6);
  }
}

}  // namespace
