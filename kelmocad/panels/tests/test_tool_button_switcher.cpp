// The reflection-bound tool button and check box on a parameter object of their own: they follow
// the object's state, value and visibility signals (the button also its enable signal) without
// writing back, a hidden control shows once its getter says visible, missing getters give their
// defaults, and the button's action runs on a click but not when the pointer is dragged off the
// pressed button.
#include "TActiveToolWidget.h"
#include "TToolButton.h"
#include "TToolSwitcher.h"
#include "TestSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// One action "Cut" and one switch "Snap", both hidden until told otherwise.
class ProbeParams : public QObject {
  Q_OBJECT

 public:
  bool state = false;
  bool actionTurnsOn = true;
  bool visible = false;
  bool enabled = true;
  bool snap = false;
  QString snapLabel = QStringLiteral("Snap");
  int invoked = 0;
  int written = 0;

  void SetVisible(bool on) {
    visible = on;
    emit NotifyCutVisibleChanged();
    emit NotifySnapVisibleChanged();
  }
  void SetEnabled(bool on) {
    enabled = on;
    emit NotifyCutEnableChanged();
  }
  // A change made by the tool itself.
  void ChangeSnap(bool on) {
    if (snap == on) return;
    snap = on;
    emit NotifySnapChanged();
  }

 signals:
  void NotifyCutStateChanged();
  void NotifyCutVisibleChanged();
  void NotifyCutEnableChanged();
  void NotifySnapChanged();
  void NotifySnapVisibleChanged();
  void NotifySnapEnableChanged();

 public:
  Q_INVOKABLE void InvokeCut() {
    ++invoked;
    if (!actionTurnsOn) return;
    state = !state;
    emit NotifyCutStateChanged();
  }
  Q_INVOKABLE QString GetInvokeCutLabel() const { return QStringLiteral("Cut"); }
  Q_INVOKABLE bool GetCutState() const { return state; }
  Q_INVOKABLE bool GetCutVisible() const { return visible; }
  Q_INVOKABLE bool GetCutEnable() const { return enabled; }
  Q_INVOKABLE bool GetSnapValue() const { return snap; }
  Q_INVOKABLE void SetSnap(bool on) {
    ++written;
    ChangeSnap(on);
  }
  Q_INVOKABLE QString GetSnapLabel() const { return snapLabel; }
  Q_INVOKABLE bool GetSnapVisible() const { return visible; }
  Q_INVOKABLE bool GetSnapEnable() const { return true; }
};

class ToolControls : public ::testing::Test {
 protected:
  // The controls are made before the host is shown, as the active tool panel makes them.
  void Show() {
    host.resize(300, 200);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  }
  TParameterMethodList Actions() const { return TActiveToolWidget::ActionMethods(params.metaObject(), "Cut"); }
  TParameterMethodList Switch() const { return TActiveToolWidget::ValueMethods(params.metaObject(), "Snap", "bool"); }

  // The application comes before the first widget.
  bool started = (vltest::App(), true);
  QWidget host;
  ProbeParams params;
};

void Send(QWidget* target, QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons) {
  QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

TEST_F(ToolControls, ButtonFollowsStateShowsWhenVisibleAndIgnoresADragOff) {
  ASSERT_EQ(Actions().size(), 8);
  auto* button = new TToolButton(&params, "Cut", Actions(), &host);
  button->setGeometry(10, 10, 100, 32);
  Show();
  EXPECT_EQ(button->text(), "Cut");
  EXPECT_TRUE(button->isCheckable());
  EXPECT_TRUE(button->isHidden()) << "Get<X>Visible answered false";
  params.SetVisible(true);
  EXPECT_FALSE(button->isHidden());
  EXPECT_TRUE(button->isVisible());

  // A click runs the action once; the state signal checks the button, nothing is echoed.
  QSignalSpy stateSpy(&params, &ProbeParams::NotifyCutStateChanged);
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(50, 16));
  EXPECT_EQ(params.invoked, 1);
  EXPECT_EQ(stateSpy.count(), 1);
  EXPECT_TRUE(button->isChecked());
  // The tool's own change moves the button.
  params.state = false;
  emit params.NotifyCutStateChanged();
  EXPECT_FALSE(button->isChecked());
  EXPECT_EQ(params.invoked, 1);

  // Pressed, then dragged off and released outside: Qt reports released(), not clicked().
  QSignalSpy released(button, &QAbstractButton::released);
  Send(button, QEvent::MouseButtonPress, QPoint(50, 16), Qt::LeftButton);
  Send(button, QEvent::MouseMove, QPoint(250, 150), Qt::LeftButton);
  Send(button, QEvent::MouseButtonRelease, QPoint(250, 150), Qt::NoButton);
  EXPECT_EQ(released.count(), 1);
  EXPECT_EQ(params.invoked, 1) << "a drag-off must not run the action";
  EXPECT_FALSE(button->isChecked());

  // An action that leaves the state: the button stays unchecked though Qt toggled it.
  params.actionTurnsOn = false;
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(50, 16));
  EXPECT_EQ(params.invoked, 2);
  EXPECT_FALSE(button->isChecked());
}

// The button is enabled exactly while its action is, from the start and on every enable signal; a
// list without the action's enable entries leaves it enabled.
TEST_F(ToolControls, ButtonFollowsTheActionsEnableFlag) {
  params.visible = true;
  params.enabled = false;
  auto* button = new TToolButton(&params, "Cut", Actions(), &host);
  button->setGeometry(10, 10, 100, 32);
  Show();
  EXPECT_FALSE(button->isEnabled()) << "built while the action is disabled";
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(50, 16));
  EXPECT_EQ(params.invoked, 0) << "a disabled button runs nothing";
  params.SetEnabled(true);
  EXPECT_TRUE(button->isEnabled());
  params.SetEnabled(false);
  EXPECT_FALSE(button->isEnabled());

  TParameterMethodList withoutEnable = Actions();
  withoutEnable.resize(6);
  auto* plain = new TToolButton(&params, "Cut", withoutEnable, &host);
  EXPECT_TRUE(plain->isEnabled());
  params.SetEnabled(false);
  EXPECT_TRUE(plain->isEnabled());
}

TEST_F(ToolControls, SwitcherFollowsWithoutEchoAndWritesUserChanges) {
  ASSERT_EQ(Switch().size(), 8);
  params.snap = true;
  params.visible = true;
  auto* box = new TToolSwitcher(&params, "Snap", Switch(), &host);
  Show();
  EXPECT_EQ(box->text(), "Snap");
  EXPECT_TRUE(box->isChecked()) << "the initial value is shown";
  EXPECT_EQ(params.written, 0) << "and not written back";
  EXPECT_TRUE(box->isVisible());

  // The tool changes the value: the box follows, the setter is not called.
  QSignalSpy changed(&params, &ProbeParams::NotifySnapChanged);
  params.ChangeSnap(false);
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(params.written, 0);
  EXPECT_EQ(changed.count(), 1);

  // The user's click writes once; the parameter's own signal ends the round trip.
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
  EXPECT_TRUE(box->isChecked());
  EXPECT_TRUE(params.snap);
  EXPECT_EQ(params.written, 1);
  EXPECT_EQ(changed.count(), 2);
  // A partial check counts as true.
  box->setTristate(true);
  box->setCheckState(Qt::Unchecked);
  box->setCheckState(Qt::PartiallyChecked);
  EXPECT_TRUE(params.snap);

  params.SetVisible(false);
  EXPECT_TRUE(box->isHidden());
  params.SetVisible(true);
  EXPECT_TRUE(box->isVisible());
}

// A label wider than the narrow panel wraps between words, every line within the box, and the
// column gives the lines their height; the box's text stays the whole label, and a box wide
// enough shows it on one line.  Only a single word wider than the box is elided, whole in the
// tool tip.
TEST_F(ToolControls, SwitcherWrapsALabelWiderThanItself) {
  params.visible = true;
  params.snapLabel = QStringLiteral("Generate Tooth Reduction Coping");
  auto* box = new TToolSwitcher(&params, "Snap", Switch(), &host);
  EXPECT_LT(box->minimumSizeHint().width(), 120) << "a layout may squeeze it";
  Show();
  box->resize(120, box->sizeHint().height());
  EXPECT_EQ(box->text(), params.snapLabel);
  const QStringList lines = box->ShownText().split('\n');
  ASSERT_GE(lines.size(), 2) << box->ShownText().toStdString();
  EXPECT_EQ(lines.join(' '), params.snapLabel) << "every word shown, none cut";
  for (const QString& line : lines) EXPECT_LT(box->fontMetrics().horizontalAdvance(line), 120) << line.toStdString();
  EXPECT_TRUE(box->toolTip().isEmpty());
  EXPECT_GE(box->minimumHeight(), lines.size() * box->fontMetrics().lineSpacing()) << "room for the lines";
  box->resize(box->sizeHint().width() + 20, box->sizeHint().height());
  EXPECT_EQ(box->ShownText(), params.snapLabel);
  EXPECT_TRUE(box->toolTip().isEmpty());

  // In a panel's column narrower than the label the layout fits the box to the column and gives
  // it the height of its lines.
  QWidget narrow;
  auto* column = new QVBoxLayout(&narrow);
  column->setContentsMargins(0, 0, 0, 0);
  auto* squeezed = new TToolSwitcher(&params, "Snap", Switch(), &narrow);
  column->addWidget(squeezed);
  column->addStretch();
  narrow.setFixedWidth(150);
  narrow.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&narrow));
  QApplication::processEvents();
  EXPECT_LE(squeezed->geometry().right(), 149);
  const int shownLines = int(squeezed->ShownText().split('\n').size());
  EXPECT_GE(shownLines, 2);
  EXPECT_GE(squeezed->height(), shownLines * squeezed->fontMetrics().lineSpacing());
  EXPECT_TRUE(squeezed->toolTip().isEmpty()) << squeezed->ShownText().toStdString();

  // One word wider than the box cannot wrap: it is elided and the tip carries the label.
  params.snapLabel = QStringLiteral("Retentionsflaechenberechnung");
  auto* word = new TToolSwitcher(&params, "Snap", Switch(), &host);
  word->show();
  word->resize(80, word->sizeHint().height());
  EXPECT_TRUE(word->ShownText().endsWith(QChar(0x2026))) << word->ShownText().toStdString();
  EXPECT_EQ(word->toolTip(), params.snapLabel);
}

// A list that lacks the getters: empty text, unchecked, hidden; clicks call nothing that is missing.
TEST_F(ToolControls, MissingGettersGiveTheirDefaults) {
  params.visible = true;
  params.state = true;
  params.snap = true;
  auto* button = new TToolButton(&params, "Cut", {}, &host);
  EXPECT_TRUE(button->text().isEmpty());
  EXPECT_FALSE(button->isChecked());
  EXPECT_TRUE(button->isHidden());
  TParameterMethodList wrongNames = Switch();
  for (TParameterMethod& m : wrongNames) m.methodName += QStringLiteral("Gone");
  auto* box = new TToolSwitcher(&params, "Snap", wrongNames, &host);
  Show();
  EXPECT_TRUE(box->text().isEmpty());
  EXPECT_FALSE(box->isChecked());
  EXPECT_TRUE(box->isHidden());
  box->setChecked(true);
  EXPECT_EQ(params.written, 0);
}

}  // namespace

#include "test_tool_button_switcher.moc"
