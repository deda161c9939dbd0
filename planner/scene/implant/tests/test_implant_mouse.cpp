// The implant under the mouse of a real 2D view: the first press on an unselected implant only
// selects it and brings the cursor cross to it, the next drags it in one undo step; the right
// button is left to the menu; either rotate handle turns it about the base of its prosthetic
// axis; hovering unfolds the navigation buttons; their arrows nudge by the step (CTRL: 0.1 mm),
// their size buttons walk the same-manufacturer sizes of one diameter (a library sibling as its
// restored plain copy); the slider sets the angle;
// CTRL drags a surface object's pivot alone; the info box is dragged.

#include "../../../../stllibrary/tests/StlLibraryFiles.h"
#include "ImplantMath.h"
#include "ImplantTestSupport.h"
#include "TControl3DCollection.h"
#include "TCoordinateSystem.h"
#include "TImageType.h"
#include "TImplantLibraryAccess.h"
#include "TInfoBox.h"
#include "TItem3DCollection.h"
#include "TItemNaviButtons.h"
#include "TNaviButtons.h"
#include "TObjectType.h"
#include "TWidget2D.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

using implanttest::Vec;

// The main window of these tests: the view controls (a cursor cross) and the preview panel.
class MouseServices : public scenetest::FakePlannerServices {
 public:
  // Not owned, and null until the fixture's constructor has filled its own collection and stores
  // the address here.
  TControl3DCollection* controls = nullptr;
  TControl3DCollection* GetViewControls() override { return controls; }
  // What one call of the preview panel was asked to show. The image, the implant pointer and the
  // last int are dropped, as no test here looks at them.
  struct Preview {
    QString text, title, sizeName;
    QStringList siblings;
  };
  std::vector<Preview> previews;
  int highQualityTimerStops = 0;
  void Stop3DViewHighQualityTimer() override { ++highQualityTimerStops; }
  // Records the call in place of showing a panel and answers true. The braces follow the field
  // order of Preview, so sizeName comes before siblings although the parameters have them the
  // other way round.
  bool ShowImplantPreviewPanel(const QImage&, const QString& text, const QString& title, const QStringList& siblings,
                               TImplant*, const QString& sizeName, int) override {
    previews.push_back({text, title, sizeName, siblings});
    return true;
  }
};

// The tests reach the implant in two ways: Send hands it mouse events directly, and the navigation
// buttons are clicked or their slot is called. The effects are then read from the implant, from
// the cursor cross and from what services recorded (undo starts and ends, status texts, previews).
class ImplantMouseTest : public ::testing::Test {
 protected:
  // Puts one cursor cross into both views and hands out the controls last, so GetViewControls()
  // answers null until the cross has its views and is enabled. The cross is created by type and
  // fetched back from the collection, which is why it is a plain pointer here.
  ImplantMouseTest() : axial(volume.Get(), AXIAL), coronal(volume.Get(), CORONAL) {
    services.windows[AXIAL] = axial.window.get();
    services.windows[CORONAL] = coronal.window.get();
    controls.AddObject(_CURSOR_CROSS, 0);
    cross = qobject_cast<TCoordinateSystem*>(controls.GetControl(_CURSOR_CROSS));
    cross->AddView(axial.window.get());
    cross->AddView(coronal.window.get());
    cross->SetEnabled(1);
    services.controls = &controls;
  }

  // The length is in model units of half a millimetre, so the default 16 gives an implant of 8 mm
  // and 20 one of 10 mm. The up vector is fixed to +x, so the axis must not run along x; the tests
  // here pass +z.
  static std::unique_ptr<TImplant> Place(const Vec& origin, const Vec& axis, double length = 16) {
    auto implant = std::make_unique<TImplant>();
    implant->SetName("Implant");
    const double up[3] = {1, 0, 0};
    implant->SetImplantOrientation(origin.data(), axis.data(), up, length);
    return implant;
  }

  // Calls the implant's own handler, past the widget and the collection, and returns the handler's
  // answer. For a move, button means the button held during it: the default left button makes it a
  // drag, Qt::NoButton makes it a hover.
  static int Send(TImplant& implant, QEvent::Type type, TWidget2D* view, QPointF at,
                  Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Follows Qt's rules for the held buttons: a release no longer counts the released button,
    // while a press and a drag count theirs. A drag with the left button thus has buttons() left
    // and button() none, and a hover has none in both.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                  : type == QEvent::MouseMove && button == Qt::NoButton ? Qt::NoButton
                                                                                         : Qt::MouseButtons(button);
    QMouseEvent event(type, at, type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers);
    if (type == QEvent::MouseButtonPress) return implant.MousePress(&event, view);
    if (type == QEvent::MouseMove) return implant.MouseMove(&event, view);
    return implant.MouseUp(&event, view);
  }

  // Screen position of the implant's hotspot in that view. The check is an EXPECT because an
  // ASSERT cannot be used in a function that returns a value; the zeros keep the result defined if
  // the lookup fails.
  static QPointF Hotspot(TImplant& implant, TWidget2D* view) {
    double h[2] = {0, 0};
    EXPECT_TRUE(implant.GetHotspotScreenPosition(h, view));
    return {h[0], h[1]};
  }

  // Counts the undo steps opened with this text; the comparison adds 1 for a match and 0
  // otherwise. Whether the steps were closed is a separate question, answered by
  // services.undoEnds.
  int UndoText(const QString& text) const {
    int n = 0;
    for (const auto& start : services.undoStarts) n += start.second == text;
    return n;
  }

  // The order of these members matters: they are built from top to bottom and destroyed in
  // reverse. The panes need the volume in the constructor's initialiser list, and the controls,
  // which hold the cross that knows both windows, go before the panes do.
  scenetest::WithApp app;
  scenetest::TestVolume volume;
  MouseServices services;
  vltest::MessageRecorder messages;
  implanttest::OpenSettings settings;
  scenetest::ViewPane axial, coronal;
  TControl3DCollection controls;
  TCoordinateSystem* cross = nullptr;
};

// The same point is pressed twice. The first press is spent on selecting, so a user who clicks an
// implant to look at it cannot shift it by accident; the second starts the drag.
TEST_F(ImplantMouseTest, FirstPressSelectsAndCentresTheCrossThenTheNextPressDragsTheImplant) {
  auto implant = Place({20, 16, 4}, {0, 0, 1});
  const Vec before = implanttest::Origin(*implant);
  const QPointF h = Hotspot(*implant, axial.widget);

  // The right button on the hotspot is the menu's: nothing starts, nothing is selected.
  EXPECT_EQ(Send(*implant, QEvent::MouseButtonPress, axial.widget, h, Qt::RightButton), 0);
  EXPECT_EQ(implant->GetInteractionState(), 0);
  EXPECT_EQ(implant->IsSelected(), 0);

  // The answer 1 says the press was used, although no interaction state is set and no undo step is
  // opened.
  EXPECT_EQ(Send(*implant, QEvent::MouseButtonPress, axial.widget, h), 1);
  EXPECT_EQ(implant->IsSelected(), 1);
  EXPECT_EQ(implant->GetInteractionState(), 0);
  EXPECT_TRUE(services.undoStarts.empty());
  double centre[3];
  cross->GetCentre(centre);
  // The distance is taken in x and y, the plane of the axial view; the depth of the cross is not
  // checked.
  EXPECT_NEAR(std::hypot(centre[0] - before[0], centre[1] - before[1]), 0, 1e-6);
  // The mouse moves 12 pixels with the button still down after the selecting press. As that press
  // started no interaction, the implant must stay where it was.
  Send(*implant, QEvent::MouseMove, axial.widget, h + QPointF(12, 0));
  Send(*implant, QEvent::MouseButtonRelease, axial.widget, h + QPointF(12, 0));
  implanttest::ExpectNear(implanttest::Origin(*implant), before);

  // Selected, the press starts a move: one step "Move Object" over the whole drag.
  EXPECT_EQ(Send(*implant, QEvent::MouseButtonPress, axial.widget, h), 1);
  EXPECT_EQ(implant->GetInteractionState(), TImplant::kStateMove);
  Send(*implant, QEvent::MouseMove, axial.widget, h + QPointF(6, 0));
  // The expected place is the press point's world position carried to the last mouse point, (12,
  // -8) from the start. Adding up the offsets of both moves would give (18, -8) instead. The z
  // coordinate must not change, because the drag runs in the axial plane.
  Send(*implant, QEvent::MouseMove, axial.widget, h + QPointF(12, -8));
  double from[3], to[3];
  axial.widget->ScreenToWorld(h.x(), h.y(), from);
  axial.widget->ScreenToWorld(h.x() + 12, h.y() - 8, to);
  implanttest::ExpectNear(implanttest::Origin(*implant), {before[0] + to[0] - from[0], before[1] + to[1] - from[1], before[2]},
                          1e-6);
  EXPECT_TRUE(services.status.contains("Move Object"));
  // One stop for each of the two moves of the real drag. The move after the selecting press and
  // the two presses must not add to the count.
  EXPECT_EQ(services.highQualityTimerStops, 2) << "no full-quality 3D render while the drag goes on";
  // The release answers 0 even though it ends the drag, so the end has to be read from the
  // interaction state and the undo records.
  EXPECT_EQ(Send(*implant, QEvent::MouseButtonRelease, axial.widget, h + QPointF(12, -8)), 0);
  EXPECT_EQ(implant->GetInteractionState(), 0);
  EXPECT_EQ(UndoText("Move Object"), 1);
  EXPECT_EQ(services.undoEnds.size(), 1u);
  // The release brings the cross to the implant's new place.
  cross->GetCentre(centre);
  const Vec after = implanttest::Origin(*implant);
  EXPECT_NEAR(std::hypot(centre[0] - after[0], centre[1] - after[1]), 0, 1e-6);
}

// Uses the coronal view because the implant's axis along z lies in that plane; in the axial view
// it would point at the viewer and a turn on screen could not tilt it. Each handle gets a new
// implant and empty undo records.
TEST_F(ImplantMouseTest, EitherRotateHandleTurnsTheImplantAboutItsProstheticBase) {
  for (int handle : {1, 2}) {
    SCOPED_TRACE(handle);
    services.undoStarts.clear();
    services.undoEnds.clear();
    auto implant = Place({20, 10, 10}, {0, 0, 1}, 10);
    // The qualified call runs TObject3D's own SetSelected and no override. The implant has to be
    // selected beforehand, or the first press would be spent on selecting it.
    implant->TObject3D::SetSelected(1);
    double a[3], b[3], s[2];
    ASSERT_TRUE(implant->GetRotateHandlePoints(a, b, 1));
    coronal.widget->WorldToScreen(handle == 1 ? a : b, s);
    const QPointF at(s[0], s[1]);
    // The hit test answers with the number of the handle, 1 or 2, which is the loop's value.
    EXPECT_EQ(implant->FindPoint(s, coronal.widget), handle);
    double pivot[3], end[3];
    // The pivot is read before the press, so that it can be compared with the base after the turn.
    implant->GetProstheticAxisPoints(pivot, end, 1);
    EXPECT_EQ(Send(*implant, QEvent::MouseButtonPress, coronal.widget, at), 1);
    EXPECT_EQ(implant->GetInteractionState(), TImplant::kStateRotate);
    // While the drag lasts, the selector names the end of the prosthetic axis used as pivot, here
    // the same 1 that was passed to GetProstheticAxisPoints. The release sets it back to -1.
    EXPECT_EQ(implant->GetRotationOriginSelector(), 1);
    EXPECT_EQ(UndoText("Rotate Object"), 1);
    // A quarter turn about the pivot on screen.
    double c[2];
    coronal.widget->WorldToScreen(pivot, c);
    const QPointF centre(c[0], c[1]);
    const QPointF r = at - centre;
    // Takes the offset (x, y) from the pivot to (-y, x), a quarter turn at the same distance. A
    // handle 30 pixels above the pivot, at (0, -30), would go to (30, 0), right of it.
    Send(*implant, QEvent::MouseMove, coronal.widget, centre + QPointF(-r.y(), r.x()));
    const Vec axis = implanttest::Axis(*implant);
    // The axis is a unit vector that started at z = 1, and an exact quarter turn gives z = 0. The
    // limit of 0.2 allows about 11.5 degrees of deviation.
    EXPECT_LT(std::fabs(axis[2]), 0.2) << "the axis lies down";
    double moved[3];
    implant->GetProstheticAxisPoints(moved, end, 1);
    implanttest::ExpectNear({moved[0], moved[1], moved[2]}, {pivot[0], pivot[1], pivot[2]}, 1e-6);
    // The release is sent at the handle's old place. The turn has been checked by then; what
    // counts here is that the step closes and the selector is cleared.
    EXPECT_EQ(Send(*implant, QEvent::MouseButtonRelease, coronal.widget, at), 0);
    EXPECT_EQ(services.undoEnds.size(), 1u);
    EXPECT_EQ(implant->GetRotationOriginSelector(), -1);
  }
}

// IsShown() follows the mouse at once, whereas the button widgets are checked after another
// DrawSender, which brings them in line with it. The test therefore draws after the hover and
// again after the mouse has left.
TEST_F(ImplantMouseTest, HoverUnfoldsTheButtonsAroundTheHotspotAndFoldsThemAway) {
  auto implant = Place({20, 16, 4}, {0, 0, 1});
  implant->SetSelected(1);
  auto* control = dynamic_cast<TItemNaviButtons*>(implant->GetNaviButtons());
  ASSERT_NE(control, nullptr);
  implant->DrawSender(axial.widget);
  const QPointF h = Hotspot(*implant, axial.widget);
  // A move with no button held. The answer 1 tells the caller that the mouse is over something of
  // this implant.
  EXPECT_EQ(Send(*implant, QEvent::MouseMove, axial.widget, h, Qt::NoButton), 1);
  EXPECT_TRUE(control->IsShown());
  EXPECT_EQ(control->GetView(), axial.widget);
  implant->DrawSender(axial.widget);
  QAbstractButton* bigger = control->GetButtons()->GetButton(TNaviButtons::kBigger);
  ASSERT_NE(bigger, nullptr);
  EXPECT_TRUE(bigger->isVisible());
  // The mouse on its way to a button stays with them.
  EXPECT_EQ(Send(*implant, QEvent::MouseMove, axial.widget, bigger->geometry().center(), Qt::NoButton), 1);
  EXPECT_TRUE(control->IsShown());
  // Far away they fold; the view shows none of them.
  EXPECT_EQ(Send(*implant, QEvent::MouseMove, axial.widget, QPointF(3, 3), Qt::NoButton), 0);
  EXPECT_FALSE(control->IsShown());
  implant->DrawSender(axial.widget);
  EXPECT_FALSE(bigger->isVisible());
  // An unselected implant unfolds nothing: no buttons at all.
  implant->SetSelected(0);
  // Without a selection the implant offers no control at all, so the pointer fetched above is not
  // used after this point.
  EXPECT_EQ(implant->GetNaviButtons(), nullptr);
  // The hotspot is still hit, hence the answer 1, even with nothing to unfold.
  EXPECT_EQ(Send(*implant, QEvent::MouseMove, axial.widget, h, Qt::NoButton), 1);
}

TEST_F(ImplantMouseTest, ArrowsNudgeAlongTheViewAxesByTheStepOrATenthWithControl) {
  auto implant = Place({20, 16, 4}, {0, 0, 1});
  implant->SetSelected(1);
  auto* control = dynamic_cast<TItemNaviButtons*>(implant->GetNaviButtons());
  ASSERT_NE(control, nullptr);
  // Builds the buttons directly, so they can be clicked without a draw and a hover first.
  control->GetButtons()->Build();
  // A view that calls itself panoramic (a plane provider labelled so): its arrows run reversed.
  scenetest::ViewPane panoramic(volume.Get(), CPR);
  struct Case {
    int code;
    Qt::KeyboardModifiers modifiers;
    double alongX, alongY;  // millimetres along the view's own axes
    bool panorama;
  };
  // The offsets show the sign rule: down is plus along the view's y axis and right is plus along
  // its x axis, both turned round in the panoramic view. With 2 model units to a millimetre, 0.02
  // mm moves the origin by 0.04 units, and 0.1 mm with CTRL by 0.2.
  const Case cases[] = {{TNaviButtons::kDown, Qt::NoModifier, 0, 0.02, false},
                        {TNaviButtons::kUp, Qt::NoModifier, 0, -0.02, false},
                        {TNaviButtons::kLeft, Qt::NoModifier, -0.02, 0, false},
                        {TNaviButtons::kRight, Qt::NoModifier, 0.02, 0, false},
                        {TNaviButtons::kDown, Qt::ControlModifier, 0, 0.1, false},
                        {TNaviButtons::kRight, Qt::ControlModifier, 0.1, 0, false},
                        {TNaviButtons::kDown, Qt::NoModifier, 0, -0.02, true},
                        {TNaviButtons::kRight, Qt::NoModifier, -0.02, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " ctrl " << (c.modifiers != Qt::NoModifier) << " panorama "
                                    << c.panorama);
    TWidget2D* view = c.panorama ? panoramic.widget : axial.widget;
    // The control takes the directions from the view it is set to, so this must come before the
    // click.
    control->SetView(view);
    double x[3], y[3];
    view->GetXAxis(x);
    view->GetYAxis(y);
    services.undoStarts.clear();
    services.undoEnds.clear();
    services.previews.clear();
    // Read anew for each case, because the implant stays where the previous click left it.
    const Vec before = implanttest::Origin(*implant);
    // Goes through real mouse events, since QAbstractButton::click() has no way to carry the CTRL
    // key.
    QTest::mouseClick(control->GetButtons()->GetButton(c.code), Qt::LeftButton, c.modifiers);
    const double dx = implantmath::MmToModel(c.alongX), dy = implantmath::MmToModel(c.alongY);
    Vec expected{};
    for (int i = 0; i < 3; ++i) expected[i] = before[i] + dx * x[i] + dy * y[i];
    implanttest::ExpectNear(implanttest::Origin(*implant), expected, 1e-9);
    ASSERT_EQ(services.undoStarts.size(), 1u);
    EXPECT_EQ(services.undoStarts[0].second, QString("Move Object"));
    EXPECT_EQ(services.undoEnds.size(), 1u);
    EXPECT_TRUE(services.previews.empty()) << "arrows never open the preview";
  }
}

TEST_F(ImplantMouseTest, SizeButtonsWalkTheSizesOfOneDiameterAndAlwaysCloseTheirStep) {
  QTemporaryDir folder;
  for (const char* name : {"a.stl", "b.stl", "c.stl"}) {
    // All three cylinders get the same 2.05, c.stl too, although its size says 4.8. The meshes
    // therefore cannot tell the diameters apart; the walk has to take them from the size names.
    implanttest::WriteCylinderSTL(folder.filePath(name), 2.05, QString(name) == "b.stl" ? 11.5 : 10);
  }
  // Each entry is "size|file", in the order the buttons walk. The file names come without a
  // folder, and the result is compared by file name alone.
  const QStringList siblings = {"4.1 x 10|a.stl", "4.1 x 11.5|b.stl", "4.8 x 10|c.stl"};
  struct Case {
    const char* name;
    int code;
    const char* expectedName;
    const char* expectedFile;
    bool preview;
  };
  // From "4.1 x 11.5" the next entry is "4.8 x 10"; the leading number differs, so name and file
  // stay and no preview opens. At either end of the list nothing changes either, but the preview
  // does open. A size missing from the list goes to the last entry on "smaller" and stays as it is
  // on "bigger".
  const Case cases[] = {
      {"4.1 x 10", TNaviButtons::kBigger, "4.1 x 11.5", "b.stl", true},
      {"4.1 x 11.5", TNaviButtons::kSmaller, "4.1 x 10", "a.stl", true},
      {"4.1 x 11.5", TNaviButtons::kBigger, "4.1 x 11.5", "b.stl", false},  // 4.8 is another diameter
      {"4.8 x 10", TNaviButtons::kBigger, "4.8 x 10", "c.stl", true},       // the last size
      {"4.1 x 10", TNaviButtons::kSmaller, "4.1 x 10", "a.stl", true},      // the first size
      {"3.5 x 8", TNaviButtons::kSmaller, "4.8 x 10", "c.stl", true},       // unknown: the last entry
      {"3.5 x 8", TNaviButtons::kBigger, "3.5 x 8", "b.stl", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " code " << c.code);
    auto implant = Place({20, 16, 4}, {0, 0, 1});
    // "4.1 x 10" starts from a.stl and "4.8 x 10" from c.stl. All others start from b.stl, the
    // unknown "3.5 x 8" included, which is why its "bigger" case still expects b.stl.
    const QString start = QString(c.name).startsWith("4.1 x 10") ? "a.stl" : QString(c.name).startsWith("4.8") ? "c.stl" : "b.stl";
    ASSERT_EQ(implant->SetSTLFileName(folder.filePath(start)), 1);
    // The place in the list is found by this name and not by the loaded file: with b.stl loaded,
    // "smaller" leads to a.stl from "4.1 x 11.5" but to c.stl from "3.5 x 8".
    implant->SetOriginalName(c.name);
    implant->SetSameManufacturerImplants(siblings);
    implant->SetSelected(1);
    auto* control = dynamic_cast<TItemNaviButtons*>(implant->GetNaviButtons());
    control->GetButtons()->Build();
    services.undoStarts.clear();
    services.undoEnds.clear();
    services.previews.clear();
    control->GetButtons()->GetButton(c.code)->click();
    EXPECT_EQ(implant->GetOriginalName(), QString(c.expectedName));
    EXPECT_EQ(QFileInfo(implant->GetSTLFileName()).fileName(), QString(c.expectedFile));
    // Holds for the cases without a new size as well: the click opens its step before it is known
    // whether anything changes.
    ASSERT_EQ(services.undoStarts.size(), 1u);
    EXPECT_EQ(services.undoStarts[0].second, QString("Scale Object"));
    EXPECT_EQ(services.undoEnds.size(), 1u) << "the step the click opened is closed";
    EXPECT_EQ(services.previews.size(), c.preview ? 1u : 0u);
  }
}

TEST_F(ImplantMouseTest, ASizeStepToALibrarySiblingLoadsItsRestoredPlainCopy) {
  // The dialog hands the line over as "size|stored path"; the stored file is a zlib stream, as
  // downloaded, which no mesh reader takes as it is.
  QTemporaryDir folder;
  implanttest::WriteCylinderSTL(folder.filePath("a.stl"), 2.05, 10);
  implanttest::WriteCylinderSTL(folder.filePath("b.stl"), 2.05, 11.5);
  const QString stored = TImplantLibraryAccess::LibraryFolder() + "Alpha Implants/implant/b.stl";
  ASSERT_TRUE(QDir().mkpath(QFileInfo(stored).path()));
  QFile plain(folder.filePath("b.stl")), packed(stored);
  ASSERT_TRUE(plain.open(QIODevice::ReadOnly) && packed.open(QIODevice::WriteOnly));
  packed.write(vltest::StlLibraryFiles::Deflate(plain.readAll()));
  // Closing writes out what is still buffered, so the implant finds the complete file when the
  // button is clicked.
  packed.close();
  auto implant = Place({20, 16, 4}, {0, 0, 1});
  ASSERT_EQ(implant->SetSTLFileName(folder.filePath("a.stl")), 1);
  implant->SetOriginalName("4.1 x 10");
  implant->SetSameManufacturerImplants({"4.1 x 10|" + folder.filePath("a.stl"), "4.1 x 11.5|" + stored});
  implant->SetSelected(1);
  auto* control = dynamic_cast<TItemNaviButtons*>(implant->GetNaviButtons());
  control->GetButtons()->Build();
  control->GetButtons()->GetButton(TNaviButtons::kBigger)->click();
  EXPECT_EQ(implant->GetOriginalName(), QString("4.1 x 11.5"));
  // The implant keeps the path of the restored copy, the stored file's name with "dec" added, and
  // not the path given in the list.
  EXPECT_EQ(implant->GetSTLFileName(), TImplantLibraryAccess::RestoredCopyFolder() + "b.stldec");
  // The length went from 10 to 11.5 mm, which shows that the mesh itself was replaced and not just
  // the name.
  EXPECT_NEAR(implant->GetImplantLength(), 11.5, 1e-6);
  // The stored file lies in the library folder, which the temporary folder's own clean-up does not
  // cover.
  QFile::remove(stored);
}

// Covers both ways a parametric implant changes its length: by half a millimetre as long as it has
// no list of sizes, and by the list once it has one. The platform point is read once at the start
// and must hold through all the clicks.
TEST_F(ImplantMouseTest, SizeButtonsChangeAParametricLengthByHalfAMillimetreKeepingThePlatform) {
  auto implant = Place({20, 16, 4}, {0, 0, 1}, 20);
  implant->SetSelected(1);
  auto* control = dynamic_cast<TItemNaviButtons*>(implant->GetNaviButtons());
  control->GetButtons()->Build();
  double platform[3], after[3];
  implant->GetPlatformPoint(platform);
  const double length = implant->GetImplantLength();
  control->GetButtons()->GetButton(TNaviButtons::kBigger)->click();
  EXPECT_NEAR(implant->GetImplantLength(), length + 0.5, 1e-9);
  control->GetButtons()->GetButton(TNaviButtons::kSmaller)->click();
  control->GetButtons()->GetButton(TNaviButtons::kSmaller)->click();
  // Starting from 10 mm, one click up and two down run 10.5, 10, 9.5.
  EXPECT_NEAR(implant->GetImplantLength(), length - 0.5, 1e-9);
  implant->GetPlatformPoint(after);
  implanttest::ExpectNear({after[0], after[1], after[2]}, {platform[0], platform[1], platform[2]}, 1e-9);
  EXPECT_EQ(services.undoEnds.size(), 3u);
  ASSERT_FALSE(services.previews.empty());
  EXPECT_TRUE(services.previews.back().text.endsWith("\n"));

  // A size of the parametric catalogue (sizes without files) steps to the next length of its
  // diameter, and not to another diameter.
  implant->SetOriginalName("4.1 x 10mm");
  // Entries without "|" carry no file. The implant is 9.5 mm long at this point but is named "4.1
  // x 10mm", so the step to 11.5 below shows that the name sets the starting place and not the
  // present length.
  implant->SetSameManufacturerImplants({"4.1 x 10mm", "4.1 x 11.5mm", "4.8 x 8mm"});
  control->GetButtons()->GetButton(TNaviButtons::kBigger)->click();
  EXPECT_EQ(implant->GetOriginalName(), QString("4.1 x 11.5mm"));
  EXPECT_NEAR(implant->GetImplantLength(), 11.5, 1e-9);
  // The next entry has another diameter, so the click changes nothing. It does not fall back to
  // the half-millimetre step either, which would give 12 mm.
  control->GetButtons()->GetButton(TNaviButtons::kBigger)->click();
  EXPECT_EQ(implant->GetOriginalName(), QString("4.1 x 11.5mm"));
  EXPECT_NEAR(implant->GetImplantLength(), 11.5, 1e-9);
  implant->GetPlatformPoint(after);
  implanttest::ExpectNear({after[0], after[1], after[2]}, {platform[0], platform[1], platform[2]}, 1e-9);
}

TEST_F(ImplantMouseTest, SliderSetsTheAngleAbsolutelyInOneStep) {
  auto implant = Place({20, 16, 4}, {0, 0, 1});
  implant->SetSelected(1);
  auto* control = dynamic_cast<TItemNaviButtons*>(implant->GetNaviButtons());
  control->GetButtons()->Build();
  // The second round sends the same 45 again. An angle added to the present one would end at 90;
  // an absolute one stays at 45, and the round still opens and closes a step of its own.
  for (int round = 0; round < 2; ++round) {
    services.undoStarts.clear();
    services.undoEnds.clear();
    implant->naviRotationMoved(45);
    EXPECT_NEAR(implant->GetRotation(), 45, 1e-9) << "round " << round;
    ASSERT_EQ(services.undoStarts.size(), 1u);
    EXPECT_EQ(services.undoStarts[0].second, QString("Rotate Object"));
    EXPECT_EQ(services.undoEnds.size(), 1u);
  }
}

TEST_F(ImplantMouseTest, ControlDragsASurfaceObjectsPivotAlone) {
  auto object = Place({20, 16, 4}, {0, 0, 1});
  object->SetSubType(_MESH_OBJECT);
  // The sub-type and the implant type are set together, the same pair the menu tests give their
  // surface objects.
  object->SetImplantType(1);
  object->TObject3D::SetSelected(1);
  const Vec origin = implanttest::Origin(*object);
  double c[2];
  ASSERT_TRUE(object->GetPivotScreenPosition(c, axial.widget));
  const QPointF at(c[0], c[1]);
  // CTRL at the press is what picks the pivot in place of the whole object.
  EXPECT_EQ(Send(*object, QEvent::MouseButtonPress, axial.widget, at, Qt::LeftButton, Qt::ControlModifier), 1);
  EXPECT_EQ(object->GetInteractionState(), TImplant::kStateMovePivot);
  Send(*object, QEvent::MouseMove, axial.widget, at + QPointF(10, 4), Qt::LeftButton, Qt::ControlModifier);
  double moved[2];
  object->GetPivotScreenPosition(moved, axial.widget);
  EXPECT_NEAR(moved[0], c[0] + 10, 1e-6);
  EXPECT_NEAR(moved[1], c[1] + 4, 1e-6);
  // The pivot has followed the mouse by 10 and 4 pixels, while the object's own origin has not
  // moved.
  implanttest::ExpectNear(implanttest::Origin(*object), origin);
  // Sent without CTRL, so the drag must end properly even if the key is let go before the button.
  Send(*object, QEvent::MouseButtonRelease, axial.widget, at + QPointF(10, 4));
  EXPECT_EQ(object->GetInteractionState(), 0);
  EXPECT_EQ(UndoText("Move Object"), 1);
  EXPECT_EQ(services.undoEnds.size(), 1u);
}

TEST_F(ImplantMouseTest, TheInfoBoxIsDraggedWithItsAnchor) {
  auto implant = Place({20, 16, 4}, {0, 0, 1});
  implant->SetInfoVisible(1);
  // The box is drawn once first, so that its edges in this view can be read below.
  implant->DrawSender(axial.widget);
  TInfoBox* box = implant->GetInfoBox();
  ASSERT_NE(box, nullptr);
  // The corner away from the anchor (the hotspot, in this view).
  const QPointF inside(box->GetRight() - 2, box->GetBottom() - 2);
  const double p[2] = {inside.x(), inside.y()};
  // An ASSERT, because the rest of the test makes sense only if this point hits the box.
  ASSERT_EQ(implant->FindPoint(p, axial.widget), TObject3D::kInfoBoxHit);
  EXPECT_EQ(Send(*implant, QEvent::MouseMove, axial.widget, inside, Qt::NoButton), 1);
  EXPECT_EQ(services.status.last(), QString("Move Implant Info"));
  const int left = box->GetLeft(), top = box->GetTop();
  // The implant is not selected here, yet the press starts the drag at once; the selecting first
  // press applies to the implant's body, not to its box.
  EXPECT_EQ(Send(*implant, QEvent::MouseButtonPress, axial.widget, inside), 1);
  EXPECT_EQ(implant->GetInteractionState(), TImplant::kStateMoveInfo);
  Send(*implant, QEvent::MouseMove, axial.widget, inside + QPointF(10, 5));
  // The box's edges are read again after a draw, which applies the new place.
  implant->DrawSender(axial.widget);
  EXPECT_EQ(box->GetLeft(), left + 10);
  EXPECT_EQ(box->GetTop(), top + 5);
  Send(*implant, QEvent::MouseButtonRelease, axial.widget, inside + QPointF(10, 5));
  EXPECT_EQ(implant->GetInteractionState(), 0);
  // Moving the box changes nothing in the plan, so it opens no undo step.
  EXPECT_TRUE(services.undoStarts.empty());
}

// What the view's client does with the mouse: the 3D item collection's dispatch, which finds
// the implant by its hit test, hands it the hover, the press, the drag and the release.
TEST_F(ImplantMouseTest, TheCollectionsDispatchHoversPressesAndDragsTheImplant) {
  // Makes the base class's AppendItem callable from the test, so that an implant placed here can
  // be handed to the collection.
  struct AppendingCollection : TItem3DCollection {
    TObject3D* Append(std::unique_ptr<TObject3D> item) { return AppendItem(std::move(item)); }
  } collection;
  services.item3DCollection = &collection;
  // The collection owns the implant from here on, and the raw pointer is valid as long as the
  // collection lives.
  auto* implant = static_cast<TImplant*>(collection.Append(Place({20, 16, 4}, {0, 0, 1})));
  implant->AddView(axial.window.get());
  implant->SetSelected(1);
  implant->DrawSender(axial.widget);
  const QPointF h = Hotspot(*implant, axial.widget);
  // Unlike Send, the caller passes the held buttons itself, and the result says whether the
  // collection found an item for the event.
  const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons held) {
    QMouseEvent event(type, at, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    // Cleared before each event, so that a mark left by the previous one cannot make this one look
    // handled.
    services.mouseHandled = 0;
    if (type == QEvent::MouseButtonPress) return collection.ItemMousePress(&event, axial.widget, 0) != nullptr;
    if (type == QEvent::MouseMove) return collection.ItemMouseMove(&event, axial.widget) != nullptr;
    return collection.ItemMouseUp(&event, axial.widget, 0) != nullptr;
  };
  EXPECT_TRUE(send(QEvent::MouseMove, h, Qt::NoButton));
  EXPECT_TRUE(implant->GetNaviButtons()->IsShown());
  const Vec before = implanttest::Origin(*implant);
  // The implant was selected above, so this first press already starts the move.
  EXPECT_TRUE(send(QEvent::MouseButtonPress, h, Qt::LeftButton));
  EXPECT_EQ(implant->GetInteractionState(), TImplant::kStateMove);
  EXPECT_TRUE(send(QEvent::MouseMove, h + QPointF(8, 0), Qt::LeftButton));
  EXPECT_FALSE(implant->GetNaviButtons()->IsShown()) << "a drag folds the buttons";
  send(QEvent::MouseButtonRelease, h + QPointF(8, 0), Qt::NoButton);
  EXPECT_EQ(implant->GetInteractionState(), 0);
  // The axial view's x axis points to the right on screen, so a drag of 8 pixels to the right must
  // raise x.
  EXPECT_GT(implanttest::Origin(*implant)[0], before[0]);
  EXPECT_EQ(UndoText("Move Object"), 1);
  EXPECT_EQ(services.undoEnds.size(), 1u);
  // The collection is local and is destroyed at the end of this test, before the fixture's
  // services, which must not keep its address.
  services.item3DCollection = nullptr;
}

}  // namespace
