// The 2D pane: its grid geometry, the cross-section grid and its colours, the view operations that
// reach every widget, bookmarks and state, the cross-section strip and the image export.

#include "CXml.h"
#include "MessageSink.h"
#include "T2DProvider.h"
#include "TCrossSectionSeries.h"
#include "TCurveSource.h"
#include "TImageType.h"
#include "TPresenter2D.h"
#include "TPresenterWindow2D.h"
#include "TViewServices.h"
#include "TWidget2D.h"
#include "TestSupport.h"
#include "ViewTestVolume.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using vltest::ViewVolume;

// A pane of the size, built for the type on the test volume.
std::unique_ptr<TPresenterWindow2D> MakePane(int width, int height, int type = AXIAL, bool side = false) {
  vltest::App();
  auto pane = std::make_unique<TPresenterWindow2D>();
  pane->resize(width, height);
  pane->SetSideToolbarEnabled(side);
  // ASSERT_TRUE cannot be used in a function that returns a value, so a failed build is reported
  // and the pane is still returned. The caller must have a ViewVolume alive by now, since the pane
  // is built on the global volume.
  EXPECT_TRUE(pane->InitPane(type, xRawDataGlobal));
  return pane;
}

// Gives null when the index has no widget or the widget is of another class, so a test that
// dereferences the result directly relies on the grid having that cell.
TWidget2D* View(const TPresenterWindow2D& pane, int i) { return qobject_cast<TWidget2D*>(pane.GetWidget(i)); }

// The layouts in which each view shows its own colour, so the frame colours can be read back.
class ColouredLayout : public TViewServices {
 public:
  // Registers itself for its own lifetime. Declare it before the pane, so that the pane is
  // destroyed while the services are still there.
  ColouredLayout() { SetViewServices(this); }
  ~ColouredLayout() override { SetViewServices(nullptr); }
  int GetLayoutType() override { return 10; }
};

TEST(TPresenterWindow2D, InitPaneBuildsOneViewOfTheTypeAndRefusesTheOthers) {
  vltest::App();
  ViewVolume volume;
  struct Case {
    int type;
    bool built;
    QColor colour;
  };
  const std::vector<Case> cases = {{AXIAL, true, Qt::yellow},  {CORONAL, true, Qt::blue},
                                   {SAGITTAL, true, Qt::red},  {CPR, true, Qt::white},
                                   {IMAGE_3D, false, Qt::red}, {CROSS_SECTION, false, Qt::red},
                                   {STL_SURFACE, false, Qt::red}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    TPresenterWindow2D pane;
    pane.resize(200, 150);
    EXPECT_EQ(pane.InitPane(c.type, volume.Get()), c.built);
    EXPECT_EQ(pane.GetPaneColour(), c.colour);
    // A refused type leaves the pane empty with the colour red. Sagittal is red too, so the colour
    // alone does not tell a refusal from a built pane.
    if (!c.built) {
      EXPECT_EQ(pane.GetCentralWidget(), nullptr);
      continue;
    }
    ASSERT_NE(View(pane, 0), nullptr);
    EXPECT_EQ(View(pane, 0)->GetImageType(), c.type);
    EXPECT_EQ(pane.GetImageType(), c.type);
    EXPECT_EQ(pane.GetGridText(), "1x1");
    // The second call must change nothing; the check of the pane type below would show a switch to
    // sagittal in the other rows.
    EXPECT_FALSE(pane.InitPane(SAGITTAL, volume.Get())) << "a pane is built once";
    EXPECT_EQ(pane.GetPaneImageType(), c.type);
  }
}

TEST(TPresenterWindow2D, GridCellsLeaveAOnePixelGap) {
  ViewVolume volume;
  // One view beside the side toolbar.
  auto single = MakePane(800, 600, AXIAL, true);
  // The toolbar takes 26 pixels on the left, which leaves 800 - 26 = 774 for the view.
  EXPECT_EQ(View(*single, 0)->geometry(), QRect(26, 0, 774, 600));

  struct Case {
    int width, height, columns, rows;
    std::vector<QRect> cells;
  };
  const std::vector<Case> cases = {
      // The gap is on the left of every widget after the first, also at the start of a row.
      {301, 200, 3, 2,
       {QRect(0, 0, 100, 100), QRect(101, 0, 99, 100), QRect(201, 0, 99, 100), QRect(1, 100, 99, 100),
        QRect(101, 100, 99, 100), QRect(201, 100, 99, 100)}},
      // A single column of three rows: the gap is above.
      {300, 301, 1, 3, {QRect(0, 0, 300, 100), QRect(0, 101, 300, 99), QRect(0, 201, 300, 99)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.columns << "x" << c.rows);
    auto pane = MakePane(c.width, c.height);
    // The cell step is a whole number: 301 / 3 = 100, with one pixel left over at the right. The
    // first cell is 100 wide; the second starts at 101 and is 99 wide, so pixel 100 is the gap.
    pane->CreateCrossSection(c.columns, c.rows);
    EXPECT_EQ(pane->GetGridText(), QString("%1x%2").arg(c.columns).arg(c.rows));
    ASSERT_EQ(pane->GetWidgetCount(), int(c.cells.size()));
    for (size_t i = 0; i < c.cells.size(); ++i) EXPECT_EQ(View(*pane, int(i))->geometry(), c.cells[i]) << i;
  }
}

TEST(TPresenterWindow2D, CrossSectionGridColoursItsMiddleViewAndFindsItsWidgets) {
  ViewVolume volume;
  ColouredLayout layout;
  auto pane = MakePane(300, 500, CORONAL);
  pane->CreateCrossSection(1, 5);
  ASSERT_EQ(pane->GetWidgetCount(), 5);
  EXPECT_TRUE(pane->HasSeveralWidgets());
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    TWidget2D* view = View(*pane, i);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetImageType(), CORONAL);
    // The middle of five views is 5 / 2 = 2. It carries the pane's blue, and so does view 0; the
    // views 1, 3 and 4 are grey.
    if (i == 0 || i == 2) {
      EXPECT_EQ(view->GetFrameColour(), QColor(Qt::blue));
    }
    else EXPECT_EQ(view->GetFrameColour(), QColor(Qt::lightGray));
    EXPECT_EQ(pane->IndexOfWidget(view), i);
  }
  EXPECT_EQ(pane->GetCentralWidget(), View(*pane, 2));
  EXPECT_TRUE(pane->IsCentralWidget(View(*pane, 2)));
  QWidget stranger;
  // A widget that is not in the grid gives -1 rather than an index that could be used.
  EXPECT_EQ(pane->IndexOfWidget(&stranger), -1);

  // Clearing keeps widget 0 alone, in the pane colour, and forgets the strip's curve.
  QSignalSpy cleared(pane.get(), &TPresenterWindow2D::crossSectionsCleared);
  pane->ClearCrossSections();
  EXPECT_EQ(pane->GetWidgetCount(), 1);
  EXPECT_EQ(pane->GetGridText(), "1x1");
  EXPECT_EQ(pane->GetWidget(1), nullptr);
  EXPECT_EQ(pane->GetCentralWidget(), View(*pane, 0));
  // The remaining view gets the whole pane back, where it had a fifth of the height before.
  EXPECT_EQ(View(*pane, 0)->geometry(), QRect(0, 0, 300, 500));
  EXPECT_EQ(cleared.count(), 1);
}

TEST(TPresenterWindow2D, RefusedGridsKeepTheOldOne) {
  ViewVolume volume;
  auto pane = MakePane(301, 200);
  pane->CreateCrossSection(3, 2);
  // The limit is 30 widgets: 6 x 6 is 36, and 31 is one too many in either direction. Zero and
  // negative sizes are refused as well. The last pair has a product of 10,000,000,000, which does
  // not fit a 32-bit int, so the limit must hold without relying on that product.
  const std::vector<std::pair<int, int>> refused = {{6, 6}, {31, 1}, {1, 31}, {0, 3}, {3, -2}, {100000, 100000}};
  for (const auto& [columns, rows] : refused) {
    SCOPED_TRACE(testing::Message() << columns << "x" << rows);
    pane->CreateCrossSection(columns, rows);
    EXPECT_EQ(pane->GetGridText(), "3x2");
    EXPECT_EQ(pane->GetWidgetCount(), 6);
    EXPECT_EQ(pane->GetWidget(6), nullptr);
    // View 3 opens the second row of the 3 x 2 grid; its unchanged place shows that the old layout
    // was not touched either.
    EXPECT_EQ(View(*pane, 3)->geometry(), QRect(1, 100, 99, 100));
  }
  // The largest grid is taken, and a smaller one afterwards drops the widgets it no longer has.
  pane->CreateCrossSection(6, 5);
  // 6 * 5 = 30 is exactly the limit.
  EXPECT_EQ(pane->GetWidgetCount(), 30);
  EXPECT_NE(pane->GetWidget(29), nullptr);
  pane->CreateCrossSection(2, 1);
  EXPECT_EQ(pane->GetWidgetCount(), 2);
  EXPECT_EQ(pane->GetWidget(2), nullptr);
}

TEST(TPresenterWindow2D, ZoomStepScalesEveryView) {
  ViewVolume volume;
  auto pane = MakePane(300, 100);
  pane->CreateCrossSection(3, 1);
  std::vector<double> before;
  // The start zoom is kept for each view, because the check is on the ratio and not on a fixed
  // value.
  for (TWidget2D* view : pane->GridWidgets()) before.push_back(view->GetPresenter()->GetZoom());
  ASSERT_EQ(before.size(), 3u);
  pane->ZoomStep(true);
  pane->ZoomStep(true);
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_NEAR(pane->GridWidgets()[i]->GetPresenter()->GetZoom(), before[i] * 1.04 * 1.04, 1e-9) << i;
  // A step back multiplies by 0.96 and is not the inverse of a step forward: 1.04 * 0.96 = 0.9984.
  // After two steps in and one out the zoom is about 1.0383 times the start.
  pane->ZoomStep(false);
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_NEAR(pane->GridWidgets()[i]->GetPresenter()->GetZoom(), before[i] * 1.04 * 1.04 * 0.96, 1e-9) << i;
}

TEST(TPresenterWindow2D, PropagateImageTypeGivesTheGridThePaneType) {
  ViewVolume volume;
  auto pane = MakePane(300, 100);
  pane->CreateCrossSection(3, 1);
  // Changes one view behind the pane's back; the pane's own type is still axial and must win.
  View(*pane, 2)->SetImageType(SAGITTAL);
  pane->PropagateImageType();
  for (TWidget2D* view : pane->GridWidgets()) EXPECT_EQ(view->GetImageType(), AXIAL);
}

TEST(TPresenterWindow2D, BookmarksSurviveSaveAndLoadInOrder) {
  ViewVolume volume;
  auto pane = MakePane(300, 100);
  pane->CreateCrossSection(3, 1);
  // A bookmark records the grid of the moment: 7 is taken at 3 x 1, and 9 after the clearing at 1
  // x 1.
  pane->AddBookmark(7);
  pane->ClearCrossSections();
  pane->AddBookmark(9);
  pane->AddBookmark(4);
  pane->DeleteBookmark(4);  // gone from the pane and from the view
  ASSERT_EQ(pane->GetBookmarks().size(), 2u);
  EXPECT_TRUE(pane->GetBookmarks()[0]->hasPoint);

  CXml store;
  pane->SaveState(&store, "VIEW_0::");
  int count = 0;
  ASSERT_EQ(store.GetIntData(QString("VIEW_0::PRESENTER_WINDOW::BOOKMARKS_COUNT"), count), 0);
  EXPECT_EQ(count, 2);

  auto loaded = MakePane(300, 100);
  loaded->LoadState(&store, "VIEW_0::");
  ASSERT_EQ(loaded->GetBookmarks().size(), 2u);
  // The id, columns and rows of each record. Bookmark 4 was deleted before saving and must not
  // come back.
  const int expected[2][3] = {{7, 3, 1}, {9, 1, 1}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const TPaneBookmark& record = *loaded->GetBookmarks()[size_t(i)];
    EXPECT_EQ(record.id, expected[i][0]);
    EXPECT_EQ(record.columns, expected[i][1]);
    EXPECT_EQ(record.rows, expected[i][2]);
    EXPECT_FALSE(record.hasPoint) << "the origin is not stored";
  }
  // Loading fills the view's presenter as well as the pane's own list, so the two stay in step.
  EXPECT_EQ(View(*loaded, 0)->GetPresenter()->GetBookmarkCount(), 2);

  // Going to a bookmark rebuilds its grid; an unknown id changes nothing.
  loaded->GoToBookmark(7);
  EXPECT_EQ(loaded->GetGridText(), "3x1");
  loaded->GoToBookmark(12345);
  EXPECT_EQ(loaded->GetGridText(), "3x1");
  loaded->GoToBookmark(9);
  EXPECT_EQ(loaded->GetGridText(), "1x1");

  // A damaged count reads the records that are there and stops.
  store.SetIntData(QString("VIEW_0::PRESENTER_WINDOW::BOOKMARKS_COUNT"), 2000000000);
  auto damaged = MakePane(300, 100);
  damaged->LoadState(&store, "VIEW_0::");
  EXPECT_EQ(damaged->GetBookmarks().size(), 2u);
}

TEST(TPresenterWindow2D, SliderWrapsIntoPlusMinus90) {
  // Each result differs from its input by a multiple of 180, because a line turned by half a
  // circle is the same line: 135 - 180 = -45, and 270 - 360 = -90.
  const int cases[][2] = {{135, -45}, {-135, 45}, {180, 0}, {0, 0}, {45, 45}, {-45, -45}, {270, -90}};
  for (const auto& c : cases) EXPECT_EQ(TPresenterWindow2D::WrapSliderAngle(c[0]), c[1]) << c[0];

  vltest::App();
  TPresenterWindow2D pane;
  QSignalSpy value(&pane, &TPresenterWindow2D::implantLayoutSliderValue);
  QSignalSpy changed(&pane, &TPresenterWindow2D::implantLayoutSliderChanged);
  pane.resetImplantLayoutSlider(135);
  ASSERT_EQ(value.count(), 1);
  // The signal carries the wrapped angle, not the 135 passed in.
  EXPECT_EQ(value.takeFirst().at(0).toInt(), -45);
  EXPECT_EQ(changed.count(), 0);
  // 180 wraps to 0 and brings the changed signal, which 135 did not.
  pane.resetImplantLayoutSlider(180);
  EXPECT_EQ(changed.count(), 1);
}

TEST(TPresenterWindow2D, ExportImageWritesThePictureOrSaysWhyNot) {
  ViewVolume volume;
  auto pane = MakePane(200, 150);
  pane->show();
  // The pane has to be on screen with its final size before the views are rendered and exported.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
  pane->UpdateViews(0, nullptr);
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  vltest::MessageRecorder boxes;

  const QString file = folder.filePath("view.png");
  ASSERT_TRUE(pane->ExportImage(file));
  QImage written(file);
  ASSERT_FALSE(written.isNull());
  EXPECT_EQ(written.size(), QSize(200, 150));
  int lit = 0;
  // Counts the pixels brighter than 20 of 255. The picture has 200 * 150 = 30000 pixels, so the
  // limit of 1000 rules out a picture that is black or nearly so.
  for (int y = 0; y < written.height(); ++y)
    for (int x = 0; x < written.width(); ++x) lit += qGray(written.pixel(x, y)) > 20;
  EXPECT_GT(lit, 1000) << "the slice is in the picture";
  EXPECT_TRUE(boxes.Messages().empty());

  // Two ways to fail, a folder that does not exist and an empty name. Each must give exactly one
  // message, and the name can be looked for only where there is one.
  for (const QString& bad : {folder.filePath("missing/folder/view.png"), QString()}) {
    SCOPED_TRACE(bad.toStdString());
    // Cleared for each name, so that the count below belongs to this export alone.
    boxes.Clear();
    EXPECT_FALSE(pane->ExportImage(bad));
    ASSERT_EQ(boxes.Messages().size(), 1u);
    if (!bad.isEmpty()) {
      EXPECT_TRUE(boxes.Messages()[0].text.contains(bad));
    }
  }
  // The failed export must not create the missing folders either.
  EXPECT_FALSE(QFile::exists(folder.filePath("missing/folder/view.png")));
}

TEST(TPresenterWindow2D, SectionsFollowTheCurveUntilThePlaneIsSetByHand) {
  ViewVolume volume;
  auto pane = MakePane(300, 100, CORONAL);
  pane->CreateCrossSection(3, 1);
  pane->SetSpacing(1.0);  // 0.2 mm voxels: 5 model units, 5 curve samples
  EXPECT_DOUBLE_EQ(pane->GetStrip()->GetSpacing(), 1.0);

  std::vector<double> points;
  // 24 samples on a line along x, one model unit apart, so a distance of 5 units is also 5
  // samples.
  for (int i = 0; i < 24; ++i) points.insert(points.end(), {double(i), 10.0, 9.0});
  TCurveSource curve;
  curve.SetSimpleSpline(24, points.data(), nullptr);
  pane->SetStripCurve(&curve);
  const double middle[3] = {12, 10, 9};
  pane->SetCurrentPoint(middle);
  pane->PlaceCrossSections(0.0, 0.0, middle, nullptr, 0, true);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    double origin[3], normal[3];
    View(*pane, i)->GetOrigin(origin);
    View(*pane, i)->GetNormal(normal);
    // The origins are at x = 7, 12 and 17, all inside the curve, which runs from 0 to 23.
    EXPECT_NEAR(origin[0], 12 + (i - 1) * 5.0, 1e-9);
    EXPECT_NEAR(origin[1], 10.0, 1e-9);
    // The curve runs along x and so must the normal; either sign is accepted.
    EXPECT_NEAR(std::fabs(normal[0]), 1.0, 1e-9) << "across the curve";
  }

  // A plane set by hand ends the following: the sections stand along the new normal.
  double origin[3];
  // View 1 is the middle one, so its origin is the point from which the strip spreads to both
  // sides.
  View(*pane, 1)->GetOrigin(origin);
  const double x[3] = {1, 0, 0}, y[3] = {0, 0, -1}, n[3] = {0, 1, 0};
  pane->SetPlane(origin, x, y, n);
  EXPECT_FALSE(pane->GetStrip()->IsFollowingCurve());
  // Places the sections again with the new plane. The normal is now y, so they stand at y = 5, 10
  // and 15 instead of being spread along x.
  pane->PlaceSections();
  for (int i = 0; i < 3; ++i) {
    double placed[3];
    View(*pane, i)->GetOrigin(placed);
    EXPECT_NEAR(placed[1], origin[1] + (i - 1) * 5.0, 1e-9) << i;
  }
}

TEST(TCrossSectionSeries, SectionsLieSpacingsApartAlongTheLineOrTheCurve) {
  TCrossSectionSeries strip;
  EXPECT_EQ(strip.GetCount(), 1);
  EXPECT_DOUBLE_EQ(strip.GetSpacing(), 30.0);
  strip.SetCount(0);  // refused
  EXPECT_EQ(strip.GetCount(), 1);
  strip.SetCount(5);
  // A refused spacing returns false; the valid one below has to be accepted afterwards.
  EXPECT_FALSE(strip.SetSpacing(-1));
  ASSERT_TRUE(strip.SetSpacing(2.0));
  strip.SetModelUnitsPerMm(5.0);  // 0.2 mm voxels: 2 mm are 10 model units
  const double origin[3] = {10, 20, 30}, y[3] = {0, 0, -1}, x[3] = {1, 0, 0}, n[3] = {0, 1, 0};
  strip.SetFrame(origin, y, x, n);
  TStripSection section;
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(strip.GetSection(i, nullptr, section));
    // Section 2 of 5 lies on the origin and the others on both sides of it along the normal: y =
    // 0, 10, 20, 30 and 40.
    EXPECT_DOUBLE_EQ(section.origin[1], 20 + (i - 2) * 10.0) << i;
    EXPECT_DOUBLE_EQ(section.normal[1], 1.0);
    EXPECT_DOUBLE_EQ(section.yAxis[2], -1.0);
  }

  // Along a straight curve of 101 samples on x: the sections follow its samples and frames, and
  // the copy outlives the curve handed in.
  {
    std::vector<double> points;
    for (int i = 0; i <= 100; ++i) points.insert(points.end(), {double(i), 50.0, 30.0});
    // Destroyed at the end of this block, before any section is asked for, so a strip that had
    // kept just the pointer would read a dead object.
    TCurveSource curve;
    curve.SetSimpleSpline(101, points.data(), nullptr);
    strip.SetCurve(&curve);
  }
  ASSERT_TRUE(strip.IsFollowingCurve());
  const double middle[3] = {50, 50, 30};
  strip.SetOrigin(middle);
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(strip.GetSection(i, nullptr, section));
    // One sample is one unit, so 10 units are 10 samples: the sections stand at x = 30, 40, 50, 60
    // and 70.
    EXPECT_NEAR(section.origin[0], 50 + (i - 2) * 10.0, 1e-9) << i;
    EXPECT_NEAR(std::fabs(section.normal[0]), 1.0, 1e-9) << "the section is across the curve";
  }
  // Beyond the curve's ends the sections stay on its last samples.
  strip.SetSpacing(100.0);
  ASSERT_TRUE(strip.GetSection(4, nullptr, section));
  // The spacing of 100 mm is 500 model units, so section 4 would lie at 50 + 2 * 500 = 1050. The
  // curve ends at 100, and the section is held there.
  EXPECT_NEAR(section.origin[0], 100.0, 1e-9);
  strip.SetCurve(nullptr);  // stops following, keeps the copy
  EXPECT_FALSE(strip.IsFollowingCurve());
  EXPECT_TRUE(strip.HasCurve());
}

}  // namespace
