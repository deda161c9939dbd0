// The bar-on-abutments "Bar Construction" panel on a kind-16 record with three abutments: the
// first show embeds the bar construction panel (tool 66 on the bar part) with the abutments as
// half-transparent context; "Abutment" swaps in the abutments panel (tool 75) with the bar as
// context and "Bar" brings the bar panel back; a release of the checked button rebuilds the same
// kind; hidden, the buttons are not heard, and each show listens once.  Without a bar or without
// a record nothing breaks.

#include "BarAbutmentSites.h"
#include "TAbutmentBarConstructionWidget.h"
#include "TBarConstructionWidget.h"
#include "TCrownBridgeParametricAbutmentsWidget.h"
#include "TestSupport.h"
#include "x3DMeshRepresentation.h"
#include "xInputMode.h"
#include "xToolFactory.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFrame>

#include <vtkActor.h>
#include <vtkProperty.h>

namespace {

struct BarPanel {
  BarPanel() { InstallToolFactory(sites.runtime.mode.get()); }
  ~BarPanel() {
    panel.reset();
    sites.runtime.mode->ReleaseTools();
  }
  xInputMode& Mode() const { return *sites.runtime.mode; }
  QAbstractButton* Button(const char* name) const { return panel->findChild<QAbstractButton*>(QString::fromLatin1(name)); }
  // The opacities of the representations the running tool shows.
  std::vector<double> Shown() const {
    std::vector<double> opacities;
    for (const auto& object : Mode().GetToolObjects())
      if (auto* shown = dynamic_cast<x3DMeshRepresentation*>(object.get()))
        opacities.push_back(shown->GetActor()->GetProperty()->GetOpacity());
    return opacities;
  }
  // Counts the embedded panels deleted from now on.
  void CountGone() {
    if (QWidget* embedded = panel->GetModePanel())
      QObject::connect(embedded, &QObject::destroyed, [this] { ++gone; });
  }

  struct Application {
    Application() { vltest::App(); }
  } application;
  barsites::Sites sites;
  std::unique_ptr<TAbutmentBarConstructionWidget> panel;
  int gone = 0;
};

}  // namespace

TEST(AbutmentBarConstructionPanel, TheModesSwapThePanelsAndTheContext) {
  BarPanel f;
  f.sites.record.EnsureBar(true);
  f.panel = std::make_unique<TAbutmentBarConstructionWidget>(&f.sites.record);
  EXPECT_EQ(f.panel->objectName(), "AbutmentBarConstructionWidget");
  QAbstractButton* bar = f.Button("btnBar");
  QAbstractButton* abutment = f.Button("btnAbutment");
  ASSERT_TRUE(bar && abutment);
  EXPECT_EQ(bar->text(), "Bar");
  EXPECT_EQ(abutment->text(), "Abutment");
  EXPECT_TRUE(bar->isChecked());
  EXPECT_FALSE(abutment->isChecked());
  auto* frame = f.panel->findChild<QFrame*>(QStringLiteral("frmActiveMode"));
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->property("bottomBorder").toBool());
  EXPECT_EQ(f.panel->GetModePanel(), nullptr) << "nothing embedded before the first show";

  f.panel->show();
  auto* barPanel = qobject_cast<TBarConstructionWidget*>(f.panel->GetModePanel());
  ASSERT_NE(barPanel, nullptr);
  EXPECT_EQ(barPanel->GetBarPart(), static_cast<xIBarReconstruction*>(&f.sites.record));
  EXPECT_TRUE(barPanel->isVisible());
  EXPECT_EQ(f.Mode().GetToolId(), 66);
  EXPECT_EQ(f.Shown(), std::vector<double>(3, 0.5)) << "the three abutments, half transparent";

  abutment->click();
  EXPECT_TRUE(abutment->isChecked());
  EXPECT_FALSE(bar->isChecked());
  ASSERT_NE(qobject_cast<TCrownBridgeParametricAbutmentsWidget*>(f.panel->GetModePanel()), nullptr);
  EXPECT_EQ(f.panel->findChildren<TBarConstructionWidget*>().size(), 0) << "the bar panel went";
  EXPECT_EQ(f.Mode().GetToolId(), 75);
  EXPECT_EQ(f.Shown(), std::vector<double>(1, 0.5)) << "the bar";

  bar->click();
  ASSERT_NE(qobject_cast<TBarConstructionWidget*>(f.panel->GetModePanel()), nullptr);
  EXPECT_EQ(f.panel->findChildren<TCrownBridgeParametricAbutmentsWidget*>().size(), 0);
  EXPECT_EQ(f.Mode().GetToolId(), 66);
  EXPECT_EQ(f.Shown().size(), 3u);

  // The checked button released again: a new panel of the same kind; the tool and what it shows stay.
  xWidget* tool = f.Mode().GetActiveWidget();
  f.CountGone();
  bar->click();
  EXPECT_EQ(f.gone, 1);
  ASSERT_NE(qobject_cast<TBarConstructionWidget*>(f.panel->GetModePanel()), nullptr);
  EXPECT_EQ(f.Mode().GetActiveWidget(), tool);
  EXPECT_EQ(f.Shown().size(), 3u);
}

TEST(AbutmentBarConstructionPanel, OnlyAShownPanelHearsTheButtonsAndOnceAShow) {
  BarPanel f;
  f.sites.record.EnsureBar(true);
  f.panel = std::make_unique<TAbutmentBarConstructionWidget>(&f.sites.record);
  for (int round = 0; round < 3; ++round) {
    f.panel->show();
    f.panel->hide();
  }
  f.panel->show();
  f.CountGone();
  f.Button("btnBar")->click();
  EXPECT_EQ(f.gone, 1) << "one rebuild a release, however often the panel was shown";

  // Hidden, a click changes the checked mode but builds nothing; the next show builds it.
  f.panel->hide();
  f.gone = 0;
  f.CountGone();
  f.Button("btnAbutment")->click();
  EXPECT_EQ(f.gone, 0);
  ASSERT_NE(qobject_cast<TBarConstructionWidget*>(f.panel->GetModePanel()), nullptr);
  f.panel->show();
  EXPECT_EQ(f.gone, 1);
  EXPECT_NE(qobject_cast<TCrownBridgeParametricAbutmentsWidget*>(f.panel->GetModePanel()), nullptr);
  EXPECT_EQ(f.Mode().GetToolId(), 75);
}

// No bar: Abutment mode shows no context (the bar panel's tool has no bar to show); no record:
// both modes build their panels on nothing.
TEST(AbutmentBarConstructionPanel, NoBarOrNoRecordBreakNothing) {
  {
    BarPanel f;
    f.panel = std::make_unique<TAbutmentBarConstructionWidget>(&f.sites.record);
    f.panel->show();
    EXPECT_EQ(f.Shown().size(), 3u) << "the abutments all the same";
    f.Button("btnAbutment")->click();
    EXPECT_EQ(f.Mode().GetToolId(), 75);
    EXPECT_TRUE(f.Shown().empty()) << "no bar to show";
  }
  BarPanel f;
  f.panel = std::make_unique<TAbutmentBarConstructionWidget>(nullptr);
  f.panel->show();
  auto* barPanel = qobject_cast<TBarConstructionWidget*>(f.panel->GetModePanel());
  ASSERT_NE(barPanel, nullptr);
  EXPECT_EQ(barPanel->GetBarPart(), nullptr);
  f.Button("btnAbutment")->click();
  EXPECT_NE(qobject_cast<TCrownBridgeParametricAbutmentsWidget*>(f.panel->GetModePanel()), nullptr);
  EXPECT_TRUE(f.Shown().empty());
}
