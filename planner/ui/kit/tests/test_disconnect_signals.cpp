// Rewiring a styled widget: its own signals lose their receivers, its `destroyed` keeps them, so
// the application's style sheet forgets the widget once it is deleted.

#include "DisconnectSignals.h"
#include "TestSupport.h"

#include <QApplication>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(DisconnectOwnSignals, CutsTheWidgetsSignalsAndKeepsDestroyed) {
  vltest::App();
  const QString before = qApp->styleSheet();
  qApp->setStyleSheet("QPushButton { color: white; background: black; }");
  int clicks = 0;
  int toggles = 0;
  bool gone = false;
  {
    QWidget host;
    auto* button = new QPushButton("Rewired", &host);
    button->setCheckable(true);
    host.show();
    button->ensurePolished();
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    QObject::connect(button, &QPushButton::toggled, &host, [&toggles] { ++toggles; });
    QObject::connect(button, &QObject::destroyed, [&gone] { gone = true; });

    vl::kit::DisconnectOwnSignals(button);
    vl::kit::DisconnectOwnSignals(nullptr);
    button->click();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(toggles, 0);
    EXPECT_TRUE(button->isChecked());
    // A connection made afterwards works as usual.
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    button->click();
    EXPECT_EQ(clicks, 1);
  }
  EXPECT_TRUE(gone);
  // The style sheet's caches let go of the deleted button: changing the application's sheet
  // polishes only living widgets (with the destroyed signal cut, this read freed memory).
  qApp->setStyleSheet("QPushButton { color: black; background: white; }");
  QPushButton probe("probe");
  probe.ensurePolished();
  qApp->setStyleSheet(before);
}

}  // namespace
