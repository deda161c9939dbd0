// The parameters-only tool: one (title, object) pair for the panel, none without an object; it
// deletes its object with itself; button presses are recorded, never consumed.
#include "TestSupport.h"
#include "xDentureBaseParams.h"
#include "xParamsWidget.h"

#include <gtest/gtest.h>

#include <QPointer>

// Checks the tool that only lends a parameter object to the panel: what it lists, that the object
// goes when the widget goes, and how it answers input. The events are called directly with null
// pointers for the view, and each must return false so that the view still handles it.
TEST(ParamsWidget, ListsItsOneObjectAndOwnsIt) {
  vltest::App();
  // A QPointer becomes null when its object is deleted, so it can still be asked after the widget
  // has gone.
  QPointer<QObject> params = new xDentureBaseParams();
  {
    xParamsWidget widget(QStringLiteral("Denture Base"), params);
    const xWidget::ParameterList list = widget.GetParameterObjects();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].first, "Denture Base");
    EXPECT_EQ(list[0].second, params.data());
    EXPECT_EQ(widget.GetTitle(), "Denture Base");
  }
  EXPECT_TRUE(params.isNull()) << "deleted with the widget";

  const xParamsWidget empty(QStringLiteral("Denture Base"), nullptr);
  EXPECT_TRUE(empty.GetParameterObjects().empty());
}

TEST(ParamsWidget, ButtonsRecordedNotConsumed) {
  vltest::App();
  xParamsWidget widget(QStringLiteral("Title"), nullptr);
  EXPECT_FALSE(widget.OnLeftButtonDown(1, 2, 0, nullptr));
  // The press is remembered although the call returned false; the release clears it.
  EXPECT_TRUE(widget.IsLeftPressed());
  EXPECT_FALSE(widget.OnLeftButtonUp(1, 2, 0, nullptr));
  EXPECT_FALSE(widget.IsLeftPressed());
  EXPECT_FALSE(widget.OnRightButtonDown(1, 2, 0, nullptr));
  EXPECT_TRUE(widget.IsRightPressed());
  EXPECT_FALSE(widget.OnMiddleButtonDown(1, 2, 0, nullptr));
  EXPECT_TRUE(widget.IsMiddlePressed());
  EXPECT_FALSE(widget.OnMouseMove(1, 2, 0, 0, 0, nullptr, nullptr));
  EXPECT_FALSE(widget.OnMouseWheel(1, 0, nullptr));
  EXPECT_FALSE(widget.OnKeyPress("a", 0, nullptr));
}
