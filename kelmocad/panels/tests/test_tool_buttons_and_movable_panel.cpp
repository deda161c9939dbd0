// Tool button groups (a click starts the entry's tool with its argument or leaves the running
// one, the check marks follow the input mode) and the movable panel (its height, the drag by the
// border clamped to the parent, no drag from inside the content frame).
#include "../../core/tests/CADRuntimeFixture.h"

#include "TMovableWidget.h"
#include "TestSupport.h"
#include "IxToolFactory.h"
#include "xToolButtons.h"
#include "xWidget.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLayout>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

struct ArgumentFactory : IxToolFactory {
  bool BuildTool(int, xObject* argument, std::unique_ptr<xWidget>& widget) override {
    lastArgument = argument;
    if (argument) argument->SetProperty("Seen", argument->GetProperty("Seen").toInt() + 1);
    widget = std::make_unique<xWidget>();
    return true;
  }
  xObject* lastArgument = nullptr;
};

TEST(ToolButtonGroup, ClicksSwitchWithTheArgumentAndChecksFollow) {
  vltest::App();
  CADRuntimeFixture runtime;
  auto owned = std::make_unique<ArgumentFactory>();
  ArgumentFactory* factory = owned.get();
  runtime.mode->SetToolFactory(std::move(owned));
  QWidget panel;
  auto* first = new QPushButton(&panel);
  auto* second = new QPushButton(&panel);
  auto* other = new QPushButton(&panel);
  for (QPushButton* b : {first, second, other}) b->setCheckable(true);
  auto a = std::make_shared<xToolButton>(first, 16, std::make_unique<xObject>());
  auto b = std::make_shared<xToolButton>(second, 16, std::make_unique<xObject>());
  auto c = std::make_shared<xToolButton>(other, 18, nullptr);
  xToolButtons group({a, b, c});
  first->click();
  EXPECT_EQ(runtime.mode->GetToolId(), 16);
  EXPECT_EQ(factory->lastArgument, a->argument.get());
  EXPECT_TRUE(first->isChecked() && second->isChecked() && !other->isChecked());
  // The same id under another argument leaves the tool.
  second->click();
  EXPECT_EQ(runtime.mode->GetToolId(), 0);
  EXPECT_FALSE(first->isChecked() || second->isChecked());
  // The argument is the same object on every click and keeps what the tools wrote.
  first->click();
  EXPECT_EQ(a->argument->GetProperty("Seen").toInt(), 2);
  other->click();
  EXPECT_EQ(runtime.mode->GetToolId(), 18);
  EXPECT_TRUE(other->isChecked() && !first->isChecked());
  *GetDocumentSlot() = nullptr;
  first->click();
  EXPECT_EQ(runtime.mode->GetToolId(), 18) << "no document, no switch";
  *GetDocumentSlot() = runtime.document.get();
}

TEST(ToolButtonGroup, MadeBeforeTheModuleItNeverFollows) {
  vltest::App();
  QPushButton button;
  button.setCheckable(true);
  xToolButtons group({std::make_shared<xToolButton>(&button, 16, nullptr)});
  CADRuntimeFixture runtime;
  runtime.mode->SetToolFactory(std::make_unique<ArgumentFactory>());
  runtime.mode->SetTool(16);
  EXPECT_FALSE(button.isChecked());
}

void Mouse(QWidget* target, QEvent::Type type, QPoint local, QPoint global, Qt::MouseButtons held) {
  QMouseEvent event(type, local, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(target, &event);
}

TEST(MovablePanel, HeightDragClampAndNoDragFromTheContent) {
  vltest::App();
  QWidget parent;
  parent.resize(600, 400);
  auto* panel = new TMovableWidget(&parent);
  panel->setGeometry(300, 100, 200, 150);
  parent.show();
  panel->show();
  panel->SetContentHeight(100);
  EXPECT_EQ(panel->height(), 110);
  EXPECT_EQ(panel->x(), 300);
  EXPECT_TRUE(panel->GetContentFrame()->property("frameTransparent").toBool());
  panel->GetContentFrame()->setFixedSize(190, 100);  // what the panel's content asks for
  panel->layout()->activate();
  EXPECT_EQ(panel->GetContentFrame()->geometry().topLeft(), QPoint(5, 5));
  // On the border band (2 pixels in from the left edge), press and drag 150 to the right: the
  // panel stops at the parent's right edge.
  const QPoint band(2, 50);
  Mouse(panel, QEvent::MouseMove, band, QPoint(1000, 1000), Qt::NoButton);
  ASSERT_TRUE(panel->IsOnBorder());
  EXPECT_EQ(panel->cursor().shape(), Qt::SizeAllCursor);
  Mouse(panel, QEvent::MouseButtonPress, band, QPoint(1000, 1000), Qt::LeftButton);
  Mouse(panel, QEvent::MouseMove, band, QPoint(1150, 1000), Qt::LeftButton);
  EXPECT_EQ(panel->x(), 400);
  EXPECT_EQ(panel->geometry().right() + 1, 600);
  Mouse(panel, QEvent::MouseMove, band, QPoint(150, 1000 - 500), Qt::LeftButton);
  EXPECT_EQ(panel->x(), 0);
  EXPECT_EQ(panel->y(), 0);
  // Entering the content frame leaves the border: a drag then moves nothing.
  QEvent enter(QEvent::Enter);
  QCoreApplication::sendEvent(panel->GetContentFrame(), &enter);
  EXPECT_FALSE(panel->IsOnBorder());
  Mouse(panel, QEvent::MouseButtonPress, QPoint(50, 50), QPoint(500, 500), Qt::LeftButton);
  Mouse(panel, QEvent::MouseMove, QPoint(50, 50), QPoint(560, 560), Qt::LeftButton);
  EXPECT_EQ(panel->pos(), QPoint(0, 0));
}

}  // namespace
