// The nerve canal: its radius and warning tube, drawing it with the mouse (the advance of the
// coordinate-system control, right-click removal, insertion on the line), the side band of the
// nerve-editing layout, its project keys, picks on the spline and the warning reset.

#include "GlobalSettings.h"
#include "Item2DTestSupport.h"
#include "TBitmap.h"
#include "TCurveVTK.h"
#include "TItem3DCollection.h"
#include "TKochanekSpline.h"
#include "TNerve.h"

#include <QSettings>

#include <cmath>
#include <limits>

namespace {

using scenetest::MeasurePane;
using scenetest::SpacedVolume;
using scenetest::WithApp;

// Services double that logs what a nerve asks of the planner: undo brackets, advances of the
// coordinate system and layout switches. The tests set its flags to steer the nerve and read its
// lists afterwards. One instance lasts for a whole test, so entries pile up over several nerves
// unless a test clears them.
class NerveServices : public scenetest::FakePlannerServices {
 public:
  int StartUndoOperation(TUndoObject*, const QString& text, int) override {
    undoTexts << text;
    // Returns the running count as the bracket's index, so the first bracket is 1, the second 2.
    return ++opened;
  }
  int EndUndoOperation(int index, int) override {
    closed.push_back(index);
    return 1;
  }
  bool IsAutoAdvanceOn() override { return autoAdvance; }
  bool IsNerveSideShadingOn() override { return shading; }
  void CenterCoordinateSystemOn(TObject3D* object) override {
    // The step is read during the call, so the list holds the value the nerve had when it asked
    // for centring. An object that is not a nerve is logged as -1, which cannot be mistaken for a
    // step of 0.
    auto* nerve = dynamic_cast<TNerve*>(object);
    advances.push_back(nerve ? nerve->GetAdvanceStep() : -1);
  }
  // The number goes into a base class member. Tests also write that member directly to put the
  // planner into a layout.
  void SetLayoutType(int type) override { layoutType = type; }
  TItem3DCollection* GetItem3DCollection() override { return collection; }

  // Null unless a test sets it, so most tests here run a nerve that belongs to no collection.
  TItem3DCollection* collection = nullptr;
  bool autoAdvance = true;
  bool shading = true;
  QStringList undoTexts;
  int opened = 0;
  std::vector<int> closed;
  std::vector<int> advances;
};

// Gives tests access to the inherited point storage, so a curve can be set up without mouse events
// or undo steps.
class TestNerve : public TNerve {
 public:
  // Slots are allocated until the index exists: Put(2) on an empty nerve allocates three and fills
  // the last. Spline and tubes are not rebuilt here, so callers follow their Put calls with
  // RebuildTubes.
  void Put(int index, const std::array<double, 3>& p) {
    while (pointCount <= index) AllocatePoint();
    points[static_cast<size_t>(index)] = p;
  }
  // The qualified call bypasses the nerve's own SaveToXML and writes the curve's keys without
  // RADIUS. The project key test relies on this to build stores with a missing or unusable radius.
  void SaveCurveKeysOnly(CXml* store, const QString& prefix) { TCurve3D::SaveToXML(store, prefix); }
};

// Settings open for the test and the groups it touches removed afterwards.
class OpenSettings {
 public:
  OpenSettings() { GlobalSettingsOpen(); }
  ~OpenSettings() {
    // The groups are removed before the close, because the removal goes through the open settings.
    // Left behind, a stored radius or warning distance could reach later tests.
    GlobalSettings()->remove("Nerve");
    GlobalSettings()->remove("Implant");
    CloseGlobalSettings();
  }
  // A copy would remove the groups and close the settings a second time.
  OpenSettings(const OpenSettings&) = delete;
  OpenSettings& operator=(const OpenSettings&) = delete;
};

// Sends hand-made mouse events straight to a nerve over an axial pane centred on voxel (10, 10,
// 6). Positions are given as voxels, turned into model units by the volume and into pixels by the
// pane.
class NerveTest : public ::testing::Test {
 protected:
  // The pane is built from the volume, so the volume has to stay declared above it: members are
  // constructed in declaration order, whatever this list says.
  NerveTest() : pane(volume.Get(), AXIAL, volume.Model({10, 10, 6})) {}

  int Press(TNerve& nerve, QPoint at, Qt::MouseButton button,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(at), button, button, modifiers);
    return nerve.MousePress(&event, pane.widget);
  }
  int Release(TNerve& nerve, QPoint at, Qt::MouseButton button,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // On a release the button is named as the cause but no longer counts as held, hence NoButton
    // for the buttons still down.
    QMouseEvent event(QEvent::MouseButtonRelease, QPointF(at), button, Qt::NoButton, modifiers);
    return nerve.MouseUp(&event, pane.widget);
  }
  // Expects the nerve to take both halves of the click. A press that should be turned down has to
  // go through Press instead.
  void Click(TNerve& nerve, QPoint at, Qt::MouseButton button,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    EXPECT_EQ(Press(nerve, at, button, modifiers), 1);
    EXPECT_EQ(Release(nerve, at, button, modifiers), 1);
  }
  // Every undo step opened was closed, once.
  void ExpectBracketsClosed() const {
    // Compares the number of closes with the number of opens; the names of the steps are printed
    // if they differ.
    EXPECT_EQ(static_cast<int>(services.closed.size()), services.opened)
        << services.undoTexts.join(", ").toStdString();
  }

  // Declared first so that it exists before the pane's widget and outlives it: Qt widgets need an
  // application object.
  WithApp app;
  // Smallest spacing 0.2 mm: one model unit is 0.2 mm; slices lie 1.5 units apart.
  SpacedVolume volume{{0.2, 0.2, 0.3}};
  NerveServices services;
  MeasurePane pane;
};

TEST_F(NerveTest, NewNerveStartsAtRadiusFiveAndStoresIt) {
  OpenSettings settings;
  // Written before the nerve exists, to show that the constructor does not pick up the stored 9
  // but overwrites it with its own 5.
  WriteSettingDouble("Nerve", "Radius", 9.0);
  TNerve nerve;
  EXPECT_EQ(nerve.GetType(), _NERVE);
  EXPECT_EQ(nerve.GetColor(), QColor(246, 170, 51));
  EXPECT_DOUBLE_EQ(nerve.GetRadius(), 5.0);
  EXPECT_DOUBLE_EQ(nerve.GetSliceTolerance(), 5.0);
  EXPECT_DOUBLE_EQ(ReadSettingDouble("Nerve", "Radius", 0), 5.0);
  nerve.SetRadius(7.5);
  EXPECT_DOUBLE_EQ(ReadSettingDouble("Nerve", "Radius", 0), 7.5);
  EXPECT_DOUBLE_EQ(nerve.GetTube()->GetRadius(), 7.5);
}

TEST_F(NerveTest, DiameterInMillimetresSetsRadiusAndWarningTube) {
  // Created after the fixture's volume, and its spacing is the one that counts below: 3 mm across
  // is a radius of 1.5 mm, and 1.5 / 0.3 = 5 units. With the fixture's 0.2 mm it would be 7.5.
  SpacedVolume coarse({0.3, 0.4, 0.5});  // smallest spacing 0.3 mm
  TNerve nerve;
  nerve.SetDiameterMm(3.0);
  EXPECT_NEAR(nerve.GetRadius(), 5.0, 1e-12);
  EXPECT_NEAR(nerve.GetTube()->GetRadius(), 5.0, 1e-12);
  // The warning distance is 2 mm here, added outside the nerve's radius: 5 + 2 / 0.3 = 11.67
  // units.
  EXPECT_NEAR(nerve.GetWarningTube()->GetRadius(), 5.0 + 2.0 / 0.3, 1e-12);
  EXPECT_EQ(nerve.GetWarningTube()->IsVisible(), 0);
  EXPECT_EQ(nerve.IsModified(), 1);

  // Unusable sizes are refused: the nerve keeps its tubes.
  for (const double bad : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(bad);
    nerve.SetDiameterMm(bad);
    EXPECT_NEAR(nerve.GetRadius(), 5.0, 1e-12);
    EXPECT_NEAR(nerve.GetWarningTube()->GetRadius(), 5.0 + 2.0 / 0.3, 1e-12);
  }
}

TEST_F(NerveTest, WarningTubeFollowsTheWarningDistanceSetting) {
  OpenSettings settings;
  // Set before the tubes are rebuilt. 1 mm is 1 / 0.2 = 5 units, so the warning tube's radius
  // becomes 5 + 5 = 10.
  WriteSettingDouble("Implant", "Nerve_Warning_Distance", 1.0);
  TestNerve nerve;
  nerve.Put(0, {4, 10, 9});
  nerve.Put(1, {16, 10, 9});
  nerve.RebuildTubes();
  EXPECT_NEAR(nerve.GetWarningTube()->GetRadius(), 5.0 + 1.0 / 0.2, 1e-12);
  EXPECT_TRUE(nerve.GetTube()->HasTube());
  EXPECT_TRUE(nerve.GetWarningTube()->HasTube());
  EXPECT_EQ(nerve.GetWarningTube()->IsVisible(), 0);
  // The tube's curve is a flat list with x, y and z for each spline sample, hence the factor 3.
  EXPECT_EQ(nerve.GetTube()->GetCurvePoints().size(),
            3u * static_cast<size_t>(nerve.GetSpline().GetSampleCount()));
  // The two points lie 12 units apart along x, so the curve between them should be close to a
  // straight line of that length.
  EXPECT_NEAR(nerve.GetLength(), 12.0, 0.5);
}

TEST_F(NerveTest, AddedPointAdvancesTheCoordinateSystemUnlessShiftOrAdvanceOff) {
  struct Case {
    const char* name;
    bool autoAdvance;
    Qt::KeyboardModifiers modifiers;
    int advance;
  };
  // 3 mm at 0.2 mm per model unit.
  const Case cases[] = {{"advance", true, Qt::NoModifier, 15},
                        {"shift held", true, Qt::ShiftModifier, 0},
                        {"advance off", false, Qt::NoModifier, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services.autoAdvance = c.autoAdvance;
    // The services are shared by the three cases while the nerve is new in each, so the list is
    // emptied to count this case's calls alone.
    services.advances.clear();
    TNerve nerve;
    nerve.SetStepDistance(3);
    nerve.StartDrawing();
    Click(nerve, pane.At(volume.Model({8, 10, 6})), Qt::LeftButton, c.modifiers);
    ASSERT_EQ(nerve.GetPointCount(), 1);
    EXPECT_EQ(nerve.GetAdvanceStep(), c.advance);
    // Shift or a switched-off advance does not suppress the call: the service is still asked once,
    // with a step of 0.
    ASSERT_EQ(services.advances.size(), 1u);
    EXPECT_EQ(services.advances[0], c.advance);
    EXPECT_EQ(nerve.GetActivePoint(), 0);
    EXPECT_EQ(nerve.GetInteractionMode(), TObject3D::kModeDrawing);
  }
  // One click in each of the three cases; the texts are not cleared between them.
  EXPECT_EQ(services.undoTexts.count("Add Nerve Point"), 3);
  ExpectBracketsClosed();
}

TEST_F(NerveTest, RightClickWhileDrawingRemovesTheLastPoint) {
  TNerve nerve;
  nerve.StartDrawing();
  // On an empty nerve the click is taken and changes nothing.
  Click(nerve, pane.At(volume.Model({8, 10, 6})), Qt::RightButton);
  EXPECT_EQ(nerve.GetPointCount(), 0);
  // A click that removes nothing must not leave an empty undo step behind.
  EXPECT_EQ(services.opened, 0);

  const auto a = volume.Model({6, 10, 6});
  const auto b = volume.Model({14, 10, 6});
  Click(nerve, pane.At(a), Qt::LeftButton);
  Click(nerve, pane.At(b), Qt::LeftButton);
  ASSERT_EQ(nerve.GetPointCount(), 2);
  EXPECT_GT(nerve.GetSpline().GetSampleCount(), 1);

  // The click lies away from both points, which shows that the last point goes whatever is under
  // the cursor.
  Click(nerve, pane.At(volume.Model({20, 12, 6})), Qt::RightButton);
  ASSERT_EQ(nerve.GetPointCount(), 1);
  for (int c = 0; c < 3; ++c) EXPECT_DOUBLE_EQ(nerve.GetPointData(0)[c], a[size_t(c)]);
  EXPECT_EQ(nerve.GetSpline().GetSampleCount(), 0);  // one point makes no spline
  // Removing a point does not end the drawing; the next left click can add another.
  EXPECT_EQ(nerve.GetInteractionMode(), TObject3D::kModeDrawing);
  EXPECT_EQ(services.undoTexts.last(), "Remove Nerve Point");
  ExpectBracketsClosed();
}

TEST_F(NerveTest, PressOnTheLineInsertsAPointBetweenItsNeighbours) {
  TestNerve nerve;
  nerve.Put(0, volume.Model({4, 10, 6}));
  nerve.Put(1, volume.Model({16, 10, 6}));
  nerve.RebuildTubes();
  const QPoint middle = pane.At(volume.Model({10, 10, 6}));
  EXPECT_EQ(Press(nerve, middle, Qt::LeftButton), 1);
  // The press only enters the insert mode; the point count is checked after the release.
  EXPECT_EQ(nerve.GetInteractionMode(), TCurve3D::kModeInsertOnLine);
  EXPECT_EQ(Release(nerve, middle, Qt::LeftButton), 1);
  ASSERT_EQ(nerve.GetPointCount(), 3);
  EXPECT_NEAR(nerve.GetPointData(1)[0], volume.Model({10, 10, 6})[0], 2.0);
  // The new point takes index 1 and becomes active, and the former second point moves to index 2.
  EXPECT_EQ(nerve.GetActivePoint(), 1);
  EXPECT_EQ(nerve.GetInteractionMode(), TObject3D::kModeIdle);
  EXPECT_EQ(services.undoTexts.last(), "Insert Nerve Point");
  ExpectBracketsClosed();

  // Away from the nerve the press is not taken outside drawing.
  EXPECT_EQ(Press(nerve, pane.At(volume.Model({10, 20, 6})), Qt::LeftButton), 0);
}

TEST_F(NerveTest, PickOnTheSplineAnswersPointCountPlusSample) {
  TestNerve nerve;
  nerve.Put(0, volume.Model({4, 10, 6}));
  nerve.Put(1, volume.Model({10, 10, 6}));
  nerve.Put(2, volume.Model({16, 12, 6}));
  nerve.RebuildTubes();
  // With three control points, answers 0 to 2 mean a point and 3 to 3 + samples - 1 mean a spline
  // sample.
  const int samples = nerve.GetSpline().GetSampleCount();
  ASSERT_GT(samples, 2);

  // Halfway between the first two points, well away from both (12 pixels).
  const QPoint between = pane.At(volume.Model({7, 10, 6}));
  const double pos[2] = {double(between.x()), double(between.y())};
  const int hit = nerve.FindPoint(pos, pane.widget);
  ASSERT_GE(hit, 3);
  ASSERT_LT(hit, 3 + samples);
  double screen[2];
  // Subtracting the point count gives the sample's index: an answer of 10 would be sample 7. Its
  // screen position must lie within the pick distance on both axes.
  pane.widget->WorldToScreen(nerve.GetSpline().GetSamplePoints()[hit - 3].data(), screen);
  EXPECT_LT(std::abs(screen[0] - pos[0]), TObject3D::kPickDistance);
  EXPECT_LT(std::abs(screen[1] - pos[1]), TObject3D::kPickDistance);

  // A control point answers its index; far away, disabled or hidden nothing.
  const QPoint second = pane.At(volume.Model({10, 10, 6}));
  const double onPoint[2] = {double(second.x()), double(second.y())};
  EXPECT_EQ(nerve.FindPoint(onPoint, pane.widget), 1);
  const QPoint away = pane.At(volume.Model({10, 20, 6}));
  const double off[2] = {double(away.x()), double(away.y())};
  EXPECT_EQ(nerve.FindPoint(off, pane.widget), TObject3D::kNoHit);
  nerve.SetVisible(0);
  EXPECT_EQ(nerve.FindPoint(pos, pane.widget), TObject3D::kNoHit);
  EXPECT_EQ(nerve.IsTubeVisible(), 0);
  // Shown again first, so that the next miss can come only from disabling the nerve.
  nerve.SetVisible(1);
  nerve.SetEnabled(0);
  EXPECT_EQ(nerve.FindPoint(pos, pane.widget), TObject3D::kNoHit);
}

TEST_F(NerveTest, EditingLayoutShadesTheNervesSideOfThePanoramicView) {
  MeasurePane panoramic(volume.Get(), CPR, volume.Model({10, 10, 6}));
  TWidget2D* view = panoramic.widget;
  const double middleColumn[2] = {double(view->GetProvider()->GetWidth() / 2), 0};
  double middle[2];
  // The bands meet at the middle column of the panoramic image, so its screen position is computed
  // here instead of taking half the widget's width.
  view->GetPresenter()->ImageToScreen(middleColumn, middle);
  const int c = static_cast<int>(middle[0]);
  // Keeps the probe pixels at c / 2 and c + 5 inside the view and clear of the dividing column.
  ASSERT_GT(c, 10);
  ASSERT_LT(c, view->width() - 10);
  services.layoutType = TNerve::kLayoutNerveEditing;

  struct Case {
    int subType;
    QRect band;
  };
  // The left band runs from the view's edge to c. The right one starts at c and is half the view
  // wide, not whatever remains. A nerve with neither side gets an empty band.
  const Case cases[] = {{TNerve::kSubTypeLeft, QRect(0, 0, c, view->height())},
                        {TNerve::kSubTypeRight, QRect(c, 0, view->width() / 2, view->height())},
                        {0, QRect()}};
  const QColor background(128, 128, 128);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.subType);
    TNerve nerve;
    nerve.SetSubType(k.subType);
    EXPECT_EQ(nerve.GetSideBand(view), k.band);
    // Refilled for each case, or the previous nerve's shading would still be in the bitmap. A
    // probe that differs from this grey counts as shaded.
    view->GetBitmap()->FillRect(0, 0, view->width(), view->height(), background);
    nerve.Draw(view);
    const QImage image = view->GetBitmap()->toImage().convertToFormat(QImage::Format_ARGB32);
    const int y = view->height() / 2;
    const bool leftShaded = image.pixelColor(c / 2, y) != background;
    const bool rightShaded = image.pixelColor(c + 5, y) != background;
    EXPECT_EQ(leftShaded, k.subType == TNerve::kSubTypeLeft);
    EXPECT_EQ(rightShaded, k.subType == TNerve::kSubTypeRight);
  }

  // Outside the editing layout, with the option off, or in a plane view: no band.
  TNerve left;
  left.SetSubType(TNerve::kSubTypeLeft);
  // The conditions are broken one at a time and shading is restored in between, so each empty band
  // has a single cause.
  services.shading = false;
  EXPECT_TRUE(left.GetSideBand(view).isEmpty());
  services.shading = true;
  EXPECT_TRUE(left.GetSideBand(pane.widget).isEmpty());
  services.layoutType = 0;
  EXPECT_TRUE(left.GetSideBand(view).isEmpty());
}

TEST_F(NerveTest, ProjectKeysKeepPointsAndRadius) {
  TestNerve nerve;
  nerve.SetName("Nerve");
  nerve.Put(0, volume.Model({4, 10, 6}));
  nerve.Put(1, volume.Model({10, 10, 6}));
  nerve.Put(2, volume.Model({16, 12, 6}));
  // Differs from the default of 5, so a load that ignored the key would show.
  nerve.SetRadius(7);
  nerve.RebuildTubes();
  nerve.SetVisible(0);
  CXml store;
  nerve.SaveToXML(&store, "OBJECT_0::");
  double stored = 0;
  // GetDoubleData answers 0 when it finds the value.
  ASSERT_EQ(store.GetDoubleData("OBJECT_0::RADIUS", stored), 0);
  EXPECT_DOUBLE_EQ(stored, 7);

  TNerve loaded;
  // Loading into a nerve that is being drawn must end the drawing and leave it unmodified, as
  // checked below.
  loaded.StartDrawing();
  loaded.LoadFromXML(&store, "OBJECT_0::");
  EXPECT_DOUBLE_EQ(loaded.GetRadius(), 7);
  EXPECT_DOUBLE_EQ(loaded.GetTube()->GetRadius(), 7);
  ASSERT_EQ(loaded.GetPointCount(), 3);
  for (int i = 0; i < 3; ++i) {
    for (int c = 0; c < 3; ++c) {
      EXPECT_DOUBLE_EQ(loaded.GetPointData(i)[c], nerve.GetPointData(i)[c]);
    }
  }
  EXPECT_EQ(loaded.GetSpline().GetSampleCount(), nerve.GetSpline().GetSampleCount());
  EXPECT_NEAR(loaded.GetLength(), nerve.GetLength(), 1e-9);
  EXPECT_EQ(loaded.IsDrawing(), 0);
  EXPECT_EQ(loaded.IsModified(), 0);
  EXPECT_EQ(loaded.IsVisible(), 0);
  EXPECT_EQ(loaded.IsTubeVisible(), 0);  // a hidden nerve's tube stays hidden in the 3D view

  // Without a usable RADIUS the nerve keeps the radius it has.
  struct Case {
    const char* name;
    const char* value;  // null: no key
  };
  for (const Case& k : {Case{"missing", nullptr}, Case{"negative", "-3"}, Case{"nan", "nan"},
                        Case{"text", "wide"}}) {
    SCOPED_TRACE(k.name);
    CXml curveOnly;
    nerve.SaveCurveKeysOnly(&curveOnly, "OBJECT_0::");
    if (k.value) curveOnly.SetStringData("OBJECT_0::RADIUS", k.value);
    TNerve other;
    other.LoadFromXML(&curveOnly, "OBJECT_0::");
    EXPECT_DOUBLE_EQ(other.GetRadius(), TNerve::kDefaultRadius);
    EXPECT_DOUBLE_EQ(other.GetTube()->GetRadius(), TNerve::kDefaultRadius);
    // A refused radius does not stop the load: the three points still arrive.
    EXPECT_EQ(other.GetPointCount(), 3);
  }
}

TEST_F(NerveTest, UndoBringsBackThePointsAndTheTube) {
  TestNerve nerve;
  nerve.Put(0, volume.Model({4, 10, 6}));
  nerve.Put(1, volume.Model({16, 10, 6}));
  nerve.RebuildTubes();
  const int slot = nerve.SaveUndoState(0);
  const int samplesBefore = nerve.GetSpline().GetSampleCount();
  nerve.Put(2, volume.Model({16, 20, 6}));
  nerve.RebuildTubes();
  // Without a different sample count here, the comparison after the undo would prove nothing.
  ASSERT_NE(nerve.GetSpline().GetSampleCount(), samplesBefore);
  EXPECT_EQ(nerve.RestoreUndoState(slot), 1);
  EXPECT_EQ(nerve.GetPointCount(), 2);
  EXPECT_EQ(nerve.GetSpline().GetSampleCount(), samplesBefore);
  EXPECT_EQ(nerve.GetTube()->GetCurvePoints().size(), 3u * static_cast<size_t>(samplesBefore));
  // A slot number equal to the ring's size is refused with 0.
  EXPECT_EQ(nerve.RestoreUndoState(TObject3D::kUndoRingSize), 0);
}

TEST_F(NerveTest, ResetWarningClearsTheMarksAndTheWarningColour) {
  TNerve nerve;
  nerve.SetModified(0);
  EXPECT_EQ(nerve.ResetWarning(), 0);
  nerve.SetCollisionFlag(1);
  nerve.SetColor(QColor(253, 0, 0));
  // Cleared after the setup, so that a modified flag at the end could only come from ResetWarning.
  nerve.SetModified(0);
  EXPECT_EQ(nerve.ResetWarning(), 1);
  EXPECT_EQ(nerve.GetCollisionFlag(), 0);
  EXPECT_EQ(nerve.GetColor(), QColor(246, 170, 51, 255));
  const QColor tube = nerve.GetTube()->GetColor();  // channels truncated from doubles
  EXPECT_NEAR(tube.red(), 246, 1);
  EXPECT_NEAR(tube.green(), 170, 1);
  EXPECT_NEAR(tube.blue(), 51, 1);
  EXPECT_EQ(nerve.IsModified(), 0);  // a recount is no edit
  // The warned mark alone, without a collision flag, is enough for an answer of 1; the call after
  // that finds nothing left and answers 0.
  nerve.SetWarnedMark(1);
  EXPECT_EQ(nerve.ResetWarning(), 1);
  EXPECT_EQ(nerve.GetWarnedMark(), 0);
  EXPECT_EQ(nerve.ResetWarning(), 0);
}

TEST_F(NerveTest, EditNerveActionSwitchesToTheEditingLayout) {
  TNerve nerve;
  // Has to exist before the menu opens: it supplies the chosen action and keeps the texts that
  // were offered. No collection is set here, so the action must also work for a nerve on its own.
  scenetest::MenuAnswer answer("editnerve");
  QMouseEvent right(QEvent::MouseButtonPress, QPointF(10, 10), Qt::RightButton, Qt::RightButton,
                    Qt::NoModifier);
  nerve.ContextMenuEvent(&right, pane.widget);
  EXPECT_TRUE(answer.offered.contains("Edit Nerve"));
  EXPECT_EQ(services.layoutType, TNerve::kLayoutNerveEditing);
}

TEST_F(NerveTest, WorksWithTheCollectionItBelongsTo) {
  TItem3DCollection collection;
  services.collection = &collection;
  auto* nerve = dynamic_cast<TNerve*>(collection.AddObject(_NERVE, TNerve::kSubTypeLeft));
  ASSERT_NE(nerve, nullptr);

  // An added point keeps the collection drawing nerves.
  collection.SetMode(0);
  // There is no StartDrawing call: AddObject has to hand back a nerve that is already being drawn,
  // or this click on empty space would be turned down.
  Click(*nerve, pane.At(volume.Model({8, 10, 6})), Qt::LeftButton);
  EXPECT_EQ(collection.GetMode(), TItem3DCollection::kModeNerve);

  // Showing the nerve recounts the warnings: a warning of an earlier recount goes.
  nerve->SetCollisionFlag(1);
  nerve->SetVisible(1);
  EXPECT_EQ(nerve->GetCollisionFlag(), 0);

  // "Edit Nerve" puts a finished nerve back into editing as the collection's active item.
  nerve->FinishDrawing();
  // Cleared so that the active item found below can only have been set by the menu action.
  collection.SetActiveItem(nullptr);
  scenetest::MenuAnswer answer("editnerve");
  QMouseEvent right(QEvent::MouseButtonPress, QPointF(10, 10), Qt::RightButton, Qt::RightButton,
                    Qt::NoModifier);
  nerve->ContextMenuEvent(&right, pane.widget);
  EXPECT_EQ(services.layoutType, TNerve::kLayoutNerveEditing);
  EXPECT_EQ(collection.GetActiveItem(), nerve);
  EXPECT_EQ(nerve->IsEnabled(), 1);
  EXPECT_EQ(nerve->IsDrawing(), 1);
  // The services belong to the fixture and outlive this local collection, so the pointer is
  // dropped before the collection is destroyed.
  services.collection = nullptr;
}

}  // namespace
