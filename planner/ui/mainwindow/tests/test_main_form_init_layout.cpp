// The main window's layouts: made once at the first show, whichever comes first (the first-show
// texts or the window shown), with the volume in the slices and the first layout selected.
#include "../../tests/PlannerHost.h"

#include "TLayoutManager.h"
#include "TestSupport.h"
#include "Ui_TfrmMainFormClass.h"

#include <gtest/gtest.h>

#include <QApplication>

TEST(MainFormInitLayout, TheFirstShowMakesTheLayoutsOnce) {
  vltest::App();
  vltest::PlannerHost host = vltest::RampPlannerHost();
  ASSERT_EQ(host.Create(), 1);
  EXPECT_EQ(frmmainform->tLayoutManager, nullptr) << "no layouts before the first show";
  EXPECT_EQ(frmmainform->GetSliceView(AXIAL), nullptr);
  EXPECT_EQ(frmmainform->GetLayoutType(), 0);

  frmmainform->ShowForTheFirstTime();
  TLayoutManager* manager = frmmainform->tLayoutManager;
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->presenterWindows.size(), 5u);
  ASSERT_TRUE(vltest::ShowPlanner(1000, 800));
  EXPECT_EQ(frmmainform->tLayoutManager, manager) << "showing the window makes no second manager";
  EXPECT_EQ(manager->presenterWindows.size(), 5u);

  // The volume loaded before the layouts shows in every slice view.
  const std::vector<TWidget2D*> views = frmmainform->SliceViews();
  ASSERT_EQ(views.size(), 3u);
  for (TWidget2D* view : views) EXPECT_TRUE(view->HasImage()) << view->GetImageType();
  // The first layout is the default one, the volume step of the dental wizard: it shows the 3D
  // panel and the side panel; the other panels wait hidden.
  EXPECT_EQ(manager->currentLayoutType, _WIZARD_DENTAL_VOLUME);
  EXPECT_FALSE(manager->switchingLayout);
  const Ui_TfrmMainFormClass& ui = *frmmainform->ui;
  for (QWidget* panel : ui.LayoutPanels())
    EXPECT_EQ(panel->isHidden(), panel != ui.vl3DPnl && panel != ui.pnlVLWizardToolbar) << panel->objectName().toStdString();
  delete frmmainform;
}

TEST(MainFormInitLayout, TheFirstLayoutFollowsTheStartFlags) {
  const struct {
    int flags;
    int layout;
    bool sideTrip;
  } cases[] = {{0, _WIZARD_DENTAL_VOLUME, false}, {0x20, _WIZARD_GENERATE_SURFACE, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    vltest::App();
    vltest::PlannerHost host = vltest::RampPlannerHost();
    ASSERT_EQ(host.Create(), 1);
    frmmainform->SetCreateText(AppDataFolder(), c.flags);
    EXPECT_EQ(frmmainform->InitLayout(), 1);
    TLayoutManager* manager = frmmainform->tLayoutManager;
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->currentLayoutType, c.layout);
    EXPECT_EQ(manager->sideTripActive, c.sideTrip);
    if (c.sideTrip) {
      EXPECT_EQ(manager->returnLayoutType, _LAYOUT_NONE) << "the surface run came from no layout";
    }
    delete frmmainform;
  }
}

namespace {

QStringList* stylesheetFaults = nullptr;
QtMessageHandler previousHandler = nullptr;

void CollectStylesheetFaults(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (stylesheetFaults && message.contains(QLatin1String("Could not parse stylesheet"))) *stylesheetFaults << message;
  if (previousHandler) previousHandler(type, context, message);
}

}  // namespace

// Every style sheet of the whole main window goes through Qt's parser once the window is built,
// shown and polished: none may be refused.
TEST(MainFormInitLayout, EveryStyleSheetOfTheWindowParses) {
  vltest::App();
  QStringList faults;
  stylesheetFaults = &faults;
  previousHandler = qInstallMessageHandler(CollectStylesheetFaults);
  {
    vltest::PlannerHost host = vltest::RampPlannerHost();
    ASSERT_EQ(host.Create(), 1);
    ASSERT_TRUE(vltest::ShowPlanner(1000, 800));
    for (QWidget* widget : frmmainform->findChildren<QWidget*>()) {
      widget->ensurePolished();
      // Hidden widgets are polished on show; a style sheet of theirs is parsed on polish.
      if (!widget->styleSheet().isEmpty()) widget->setStyleSheet(widget->styleSheet());
    }
    QApplication::processEvents();
    const QStringList windowFaults = faults;
    // The handler hears the parser: a broken sheet on a probe of the same window is reported.
    auto* probe = new QWidget(frmmainform->ui->pnlParent);
    probe->setStyleSheet(QStringLiteral("QWidget { color: "));
    probe->ensurePolished();
    EXPECT_GT(faults.size(), windowFaults.size());
    faults = windowFaults;
    delete frmmainform;
  }
  qInstallMessageHandler(previousHandler);
  stylesheetFaults = nullptr;
  EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}
