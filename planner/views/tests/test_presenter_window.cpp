// The 2D pane: current and middle widgets, image type, render fan-out.

#include "CXml.h"
#include "TMPRProvider.h"
#include "TPresenter2D.h"
#include "TPresenterWindow.h"
#include "TWidget2D.h"
#include "TestSupport.h"
#include "ViewTestVolume.h"

#include <gtest/gtest.h>

#include <QTest>

#include <memory>

namespace {

// Exercises a TPresenterWindow on a test volume: which widget answers for the pane, which calls
// reach the whole row, and what goes through a CXml store. This helper makes a presenter with a
// plane provider of the given type, and AddWidget2D takes it over and returns the widget built on
// it. Widgets are addressed by the order in which they were added. The bookmark test needs no
// pane, because saving and loading are static functions.
std::unique_ptr<TPresenter2D> Presenter(int type) {
  return std::make_unique<TPresenter2D>(std::make_unique<TMPRProvider>(nullptr, type));
}

TEST(TPresenterWindow, CurrentWidgetFallsBackToTheMiddleOne) {
  vltest::App();
  vltest::ViewVolume volume;
  TPresenterWindow pane;
  EXPECT_EQ(pane.GetWidget2D(), nullptr);
  EXPECT_EQ(pane.GetImageType(), 0);
  TWidget2D* first = pane.AddWidget2D(Presenter(CROSS_SECTION));
  TWidget2D* middle = pane.AddWidget2D(Presenter(CORONAL));
  TWidget2D* last = pane.AddWidget2D(Presenter(SAGITTAL));
  EXPECT_EQ(first->parent(), &pane);

  EXPECT_EQ(pane.GetWidget2D(), middle);
  // GetWidget2D falls back to the middle of the row, index 1 of 3, while GetActiveWidget2D reports
  // none until an index is set.
  EXPECT_EQ(pane.GetActiveWidget2D(), nullptr);
  EXPECT_EQ(pane.GetImageType(), CORONAL);
  pane.SetCurrentIndex(2);
  EXPECT_EQ(pane.GetWidget2D(), last);
  EXPECT_EQ(pane.GetActiveWidget2D(), last);
  EXPECT_EQ(pane.GetImageType(), SAGITTAL);
  pane.SetCurrentIndex(7);  // outside the row: none
  EXPECT_EQ(pane.GetCurrentIndex(), -1);
  EXPECT_EQ(pane.GetWidget2D(), middle);
  EXPECT_EQ(pane.GetWidget2DAt(-1), nullptr);
}

TEST(TPresenterWindow, RenderAndResolutionReachEveryWidget) {
  vltest::App();
  vltest::ViewVolume volume;
  TPresenterWindow pane;
  pane.resize(300, 100);
  for (int type : {AXIAL, CORONAL}) pane.AddWidget2D(Presenter(type));
  pane.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
  pane.SetLowResolution(true);
  for (int i = 0; i < pane.GetWidget2DCount(); ++i)
    EXPECT_TRUE(pane.GetWidget2DAt(i)->GetPresenter()->IsLowResolution());
  pane.RenderFullQuality();
  pane.Render(0, nullptr, 0);
  pane.UpdateWidgets();
  for (int i = 0; i < pane.GetWidget2DCount(); ++i) {
    EXPECT_TRUE(pane.GetWidget2DAt(i)->HasImage());
    EXPECT_GT(pane.GetWidget2DAt(i)->width(), 0);
  }
}

TEST(TPresenterWindow, PaneBookmarkKeysRoundTripWithoutThePoint) {
  CXml store;
  TPaneBookmark saved;
  saved.id = 12;
  saved.columns = 5;
  saved.rows = 2;
  saved.point[0] = 3.5;
  // Set so that the load below can show the point and its flag are not stored.
  saved.hasPoint = true;
  TPresenterWindow::SavePaneBookmark(&store, "B::", saved);
  int value = 0;
  ASSERT_EQ(store.GetIntData(QString("B::COLUMNS"), value), 0);
  EXPECT_EQ(value, 5);

  TPaneBookmark loaded;
  // A leftover value that loading has to clear to 0.
  loaded.point[0] = 9;
  EXPECT_TRUE(TPresenterWindow::LoadPaneBookmark(&store, "B::", loaded));
  EXPECT_EQ(loaded.id, 12);
  EXPECT_EQ(loaded.columns, 5);
  EXPECT_EQ(loaded.rows, 2);
  EXPECT_EQ(loaded.point[0], 0.0);
  EXPECT_FALSE(loaded.hasPoint);

  TPaneBookmark missing;
  EXPECT_FALSE(TPresenterWindow::LoadPaneBookmark(&store, "OTHER::", missing));
  EXPECT_FALSE(TPresenterWindow::LoadPaneBookmark(nullptr, "B::", missing));
  // Both failed loads leave the record at its default of one column.
  EXPECT_EQ(missing.columns, 1);
}

TEST(TPresenterWindow, ReportImagesGoToTheReportStoreOnly) {
  vltest::App();
  vltest::ViewVolume volume;
  TPresenterWindow pane;
  pane.resize(300, 100);
  for (int type : {AXIAL, CORONAL, SAGITTAL}) pane.AddWidget2D(Presenter(type));
  // Must come before SetReportStore, as it covers the pane that has no store yet.
  pane.SaveReportImages(QString());  // no store: nothing, no crash
  pane.ParkCubeIndicator();          // no 3D view: nothing
  CXml store;
  pane.SetReportStore(&store);
  pane.SaveReportImages(QString());
  pane.SaveReportImages(QString());
  int count = 0;
  ASSERT_EQ(store.GetIntData(QString("IMAGES::IMAGE_COUNT"), count), 0);
  // One image for each call, not one for each of the three widgets, and the second call continues
  // the numbering of the first.
  EXPECT_EQ(count, 2);
  EXPECT_EQ(pane.GetGridText(), "3x1");
}

}  // namespace
