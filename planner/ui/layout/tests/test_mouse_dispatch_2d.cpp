// The main window's dispatch of a 2D view's mouse on the real window and layouts: the order in
// which the 3D items, the 2D items and the view controls are offered a press, a move and a
// release (spies stand in as the collections' active items and record who was asked), the
// untaken left press of the orthogonal and registration layouts, the nerve switch on a press in
// the panorama of the nerve step, and the registration layout's mark of the view under the mouse.
#include "LayoutSwitchHost.h"

#include "T2DProvider.h"
#include "TControl3DCollection.h"
#include "TImageType.h"
#include "TItem2DCollection.h"
#include "TItem3DCollection.h"
#include "TCPRCurve.h"
#include "TNerve.h"
#include "TObject3D.h"
#include "TObjectType.h"
#include "TPresenter2D.h"
#include "TPresenterWindow.h"
#include "TWidget2D.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QMouseEvent>

#include <array>
#include <memory>
#include <string>

namespace {

using MouseDispatch2D = vltest::LayoutSwitchTest;

// Records each handler call as "<name>.<handler>" and takes what it is told to.
class Spy : public TObject3D {
 public:
  Spy(std::string name, std::string* log) : name_(std::move(name)), log_(log) {}
  bool takes = false;
  int MousePress(QMouseEvent*, TWidget2D*) override { return Note("press"); }
  int MouseMove(QMouseEvent*, TWidget2D*) override { return Note("move"); }
  int MouseUp(QMouseEvent*, TWidget2D*) override { return Note("up"); }
  int DefaultMousePress(QMouseEvent*, TWidget2D*) override { return Note("default"); }
  int DefaultMouseMove(QMouseEvent*, TWidget2D*) override { return Note("hover"); }

 private:
  int Note(const char* what) {
    *log_ += (log_->empty() ? "" : " ") + name_ + "." + what;
    return takes ? 1 : 0;
  }
  std::string name_;
  std::string* log_;
};

QMouseEvent Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  return QMouseEvent(type, QPointF(5, 5), button, held, modifiers);
}

// The axial view of the MPR layout, which carries the window's collections.
TWidget2D* AxialView(TLayoutManager* manager) {
  manager->SetLayoutType(_LAYOUT_MPR);
  TPresenterWindow* pane = manager->GetPresenterWindow(AXIAL, false);
  return pane ? pane->GetWidget2D() : nullptr;
}

// Press: the 3D items, the 2D items, the controls, each once, the first taker ends it; a left
// press nobody takes in layouts 10 and 19 stays untaken, elsewhere the controls' default decides.
TEST_F(MouseDispatch2D, PressGoesTo3DItemsThen2DItemsThenControls) {
  TWidget2D* view = AxialView(manager);
  ASSERT_NE(view, nullptr);
  std::string log;
  Spy items3D("3D", &log), items2D("2D", &log), controls("C", &log);
  struct Case {
    int layout;
    bool take3D, with2D, take2D, takeControl;
    Qt::MouseButton button;
    const char* asked;
    int result;
  } const cases[] = {
      {_LAYOUT_MPR, true, true, true, true, Qt::LeftButton, "3D.press", 1},
      {_LAYOUT_MPR, false, true, true, true, Qt::LeftButton, "3D.press 2D.press", 1},
      {_LAYOUT_MPR, false, false, false, true, Qt::LeftButton, "3D.press C.press", 1},
      {_LAYOUT_IMPLANT_ORTHO, false, false, false, false, Qt::LeftButton, "3D.press C.press", 0},
      {_WIZARD_STL_REGISTRATION, false, false, false, false, Qt::LeftButton, "3D.press C.press", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(log + " / case " + std::to_string(&c - cases));
    log.clear();
    manager->currentLayoutType = c.layout;
    items3D.takes = c.take3D;
    items2D.takes = c.take2D;
    controls.takes = c.takeControl;
    frmmainform->GetItem3DCollection()->SetActiveItem(&items3D);
    frmmainform->GetItem2DCollection()->SetActiveItem(c.with2D ? &items2D : nullptr);
    frmmainform->GetControl3DCollection()->SetActiveItem(&controls);
    QMouseEvent press = Mouse(QEvent::MouseButtonPress, c.button, c.button);
    EXPECT_EQ(frmmainform->ViewMousePress2D(&press, view), c.result);
    EXPECT_EQ(log, c.asked);
    frmmainform->GetItem3DCollection()->SetActiveItem(nullptr);
    frmmainform->GetItem2DCollection()->SetActiveItem(nullptr);
    frmmainform->GetControl3DCollection()->SetActiveItem(nullptr);
  }

  // In the registration layout a press with the right button still reaches the controls'
  // default handler: Control and the right button arm the contrast drag.
  manager->currentLayoutType = _WIZARD_STL_REGISTRATION;
  ASSERT_FALSE(frmmainform->IsContrastControlActive());
  QMouseEvent right = Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, Qt::ControlModifier);
  frmmainform->ViewMousePress2D(&right, view);
  EXPECT_TRUE(frmmainform->IsContrastControlActive());
  QMouseEvent up = Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, Qt::ControlModifier);
  frmmainform->ViewMouseRelease2D(&up, view);
  manager->currentLayoutType = _LAYOUT_MPR;
}

// Release: the controls first; when they do not take it, both item collections get it.  Move:
// the 3D items, the controls, the 2D items, the controls' hover; nothing while layouts switch;
// the arrow cursor when nobody took it and Alt is not held.
TEST_F(MouseDispatch2D, ReleaseReachesBothItemCollectionsAndMovesKeepTheirOrder) {
  TWidget2D* view = AxialView(manager);
  ASSERT_NE(view, nullptr);
  std::string log;
  Spy items3D("3D", &log), items2D("2D", &log), controls("C", &log);
  const auto arm = [&](bool controlTakes) {
    log.clear();
    controls.takes = controlTakes;
    frmmainform->GetItem3DCollection()->SetActiveItem(&items3D);
    frmmainform->GetItem2DCollection()->SetActiveItem(&items2D);
    frmmainform->GetControl3DCollection()->SetActiveItem(&controls);
  };
  const auto disarm = [&] {
    frmmainform->GetItem3DCollection()->SetActiveItem(nullptr);
    frmmainform->GetItem2DCollection()->SetActiveItem(nullptr);
    frmmainform->GetControl3DCollection()->SetActiveItem(nullptr);
  };

  struct ReleaseCase {
    bool controlTakes;
    const char* asked;
    int result;
  } const releases[] = {{true, "C.up", 1}, {false, "C.up 3D.up 2D.up", 0}};
  for (const ReleaseCase& c : releases) {
    SCOPED_TRACE(c.asked);
    arm(c.controlTakes);
    QMouseEvent up = Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(frmmainform->ViewMouseRelease2D(&up, view), c.result);
    EXPECT_EQ(log, c.asked);
    disarm();
  }

  struct MoveCase {
    bool switching;
    Qt::KeyboardModifiers modifiers;
    const char* asked;
    Qt::CursorShape cursor;
  } const moves[] = {{false, Qt::NoModifier, "3D.move C.move 2D.move C.hover", Qt::ArrowCursor},
                     {false, Qt::AltModifier, "3D.move C.move 2D.move C.hover", Qt::CrossCursor},
                     {true, Qt::NoModifier, "", Qt::CrossCursor}};
  for (const MoveCase& c : moves) {
    SCOPED_TRACE(c.asked);
    arm(false);
    view->setCursor(Qt::CrossCursor);
    manager->switchingLayout = c.switching;
    QMouseEvent move = Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, c.modifiers);
    EXPECT_EQ(frmmainform->ViewMouseMove2D(&move, view), 0);
    manager->switchingLayout = false;
    EXPECT_EQ(log, c.asked);
    EXPECT_EQ(view->cursor().shape(), c.cursor);
    disarm();
  }
}

// The registration layout marks the view the mouse entered and clears the others; elsewhere no
// view is marked.
TEST_F(MouseDispatch2D, EnteringAViewMarksItOnlyInTheRegistrationLayout) {
  TWidget2D* axial = AxialView(manager);
  TPresenterWindow* coronalPane = manager->GetPresenterWindow(CORONAL, false);
  ASSERT_NE(axial, nullptr);
  ASSERT_NE(coronalPane, nullptr);
  TWidget2D* coronal = coronalPane->GetWidget2D();
  ASSERT_NE(coronal, nullptr);
  struct Case {
    int layout;
    TWidget2D* entered;
    bool axialHot, coronalHot;
  } const cases[] = {{_WIZARD_STL_REGISTRATION, axial, true, false},
                     {_WIZARD_STL_REGISTRATION, coronal, false, true},
                     {_LAYOUT_MPR, axial, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    manager->currentLayoutType = c.layout;
    frmmainform->ViewEnter2D(c.entered);
    EXPECT_EQ(axial->IsHot(), c.axialHot);
    EXPECT_EQ(coronal->IsHot(), c.coronalHot);
  }
  // The enter event of the view itself leads there.
  manager->currentLayoutType = _WIZARD_STL_REGISTRATION;
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(axial, &enter);
  EXPECT_TRUE(axial->IsHot());
  EXPECT_FALSE(coronal->IsHot());
  manager->currentLayoutType = _LAYOUT_MPR;
}

// The nerve step: with only the right nerve button checked, a press right of the panorama's
// middle drops the right nerve of one point and starts the left nerve with the slider's
// diameter; with the auto-move button off the press goes straight to the collections.
TEST_F(MouseDispatch2D, PressRightOfThePanoramaMiddleStartsTheLeftNerve) {
  Ui_TfrmMainFormClass& ui = *frmmainform->ui;
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  TCPRCurve* curve = items->CreateCPRCurve("Mandible_CPR");
  ASSERT_NE(curve, nullptr);
  const std::array<int, 3> x{6, 20, 34}, y{30, 8, 30}, z{12, 12, 12};
  curve->SetPointsFromVoxels(x.data(), y.data(), z.data(), 3);
  items->SetCurrentCPR(curve);
  manager->SetLayoutType(_WIZARD_DENTAL_NERVE);
  ASSERT_EQ(manager->currentLayoutType, _WIZARD_DENTAL_NERVE);
  TPresenterWindow* panorama = manager->GetPresenterWindow(CPR, false);
  ASSERT_NE(panorama, nullptr);
  TWidget2D* view = panorama->GetWidget2D();
  ASSERT_NE(view, nullptr);
  const double middle[2] = {view->GetProvider()->GetWidth() / 2.0, 0};
  double screen[2];
  view->GetPresenter()->ImageToScreen(middle, screen);
  const auto pressAt = [&](double px) {
    const QPointF at(px, view->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    const int taken = frmmainform->ViewMousePress2D(&press, view);
    QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    frmmainform->ViewMouseRelease2D(&release, view);
    return taken;
  };

  ASSERT_TRUE(ui.btnRightNerve->isChecked());
  ASSERT_FALSE(ui.btnLeftNerve->isChecked());
  TObject3D* right = items->FindItemOfKind(_NERVE, _RIGHT_NERVE);
  ASSERT_NE(right, nullptr);
  // Auto-move off: the press right of the middle is the right nerve's first point.
  ui.btnAutoMoveToNextNerve->setChecked(false);
  EXPECT_EQ(pressAt(screen[0] + 20), 1);
  EXPECT_TRUE(ui.btnRightNerve->isChecked());
  ASSERT_EQ(items->FindItemOfKind(_NERVE, _RIGHT_NERVE), right);
  ASSERT_EQ(right->GetPointCount(), 1);
  EXPECT_EQ(items->FindItemOfKind(_NERVE, _LEFT_NERVE), nullptr);

  // Auto-move on, a diameter of 4 mm on the slider: the one-point right nerve goes.
  frmmainform->SetNerveDiameter(4.0);
  ui.btnAutoMoveToNextNerve->setChecked(true);
  EXPECT_EQ(pressAt(screen[0] + 20), 1);
  EXPECT_TRUE(ui.btnLeftNerve->isChecked());
  EXPECT_FALSE(ui.btnRightNerve->isChecked());
  EXPECT_EQ(items->FindItemOfKind(_NERVE, _RIGHT_NERVE), nullptr);
  auto* left = dynamic_cast<TNerve*>(items->FindItemOfKind(_NERVE, _LEFT_NERVE));
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(items->GetActiveItem(), left);
  const double radius = left->GetRadius();
  left->SetDiameterMm(2.0);
  EXPECT_DOUBLE_EQ(radius, 2 * left->GetRadius());
}

}  // namespace
