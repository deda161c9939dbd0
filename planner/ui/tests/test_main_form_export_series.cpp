// The series export as a user reaches it in the planner window made by the real create entry:
// the Volume menu's "Export Series..." and the main toolbar's exportSeries open the panel on the
// axial view, the other views show its planes, Create writes the series into the chosen folder,
// and closing the panel drops the window's reference.

#include "DataFolder.h"
#include "PlannerHost.h"
#include "PlannerModule.h"
#include "TExportSeries.h"
#include "TImageType.h"
#include "TMainFormExportSeriesHost.h"
#include "TMainToolbar.h"
#include "TWidget2D.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace {

class MainFormExportSeries : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    ASSERT_EQ(host.Create(), 1);
    frmmainform->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frmmainform));
    QApplication::processEvents();
    vltest::ArrangeAllViews();
    TMainFormExportSeriesHost::OutputFolderChooser() = [this](const QString&) {
      ++questions;
      return dir.path();
    };
  }
  void TearDown() override {
    TMainFormExportSeriesHost::OutputFolderChooser() = nullptr;
    delete frmmainform;
  }

  TExportSeries* Panel() const {
    TMainFormExportSeriesHost* h = TMainFormExportSeriesHost::Of(frmmainform);
    return h ? h->Panel() : nullptr;
  }

  vltest::PlannerHost host = vltest::PatternPlannerHost();
  QTemporaryDir dir;
  int questions = 0;
  vltest::MessageRecorder messages;
};

TEST_F(MainFormExportSeries, TheVolumeMenuOpensThePanelAndCreateWritesTheSeries) {
  QAction* entry = frmmainform->GetVolumeMenuAction("Export Series...");
  ASSERT_NE(entry, nullptr);
  entry->trigger();
  QPointer<TExportSeries> panel = Panel();
  ASSERT_FALSE(panel.isNull());
  EXPECT_TRUE(panel->isVisible());
  ASSERT_NE(panel->ChosenView(), nullptr);
  EXPECT_EQ(panel->ChosenView()->GetImageType(), AXIAL);
  EXPECT_EQ(panel->Form().edtSpacing->text(), "0.5");
  panel->Form().edtSpacing->setText("1");
  // 15 mm at 1 mm.
  panel->ComputeRange();
  EXPECT_EQ(panel->ImageCount(), 15);
  panel->Form().createButton->click();
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(QDir(dir.path()).entryList({"Fusion*.dcm"}, QDir::Files).size(), 15);
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(Panel(), nullptr);  // the window's reference went with the close
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(panel.isNull());
}

TEST_F(MainFormExportSeries, TheToolbarSlotReplacesAnOpenPanelAndCancelClosesIt) {
  ASSERT_NE(frmmainform->mainToolbar, nullptr);
  frmmainform->mainToolbar->exportSeries();
  QPointer<TExportSeries> first = Panel();
  ASSERT_FALSE(first.isNull());
  frmmainform->mainToolbar->exportSeries();
  QPointer<TExportSeries> second = Panel();
  ASSERT_FALSE(second.isNull());
  EXPECT_NE(first.data(), second.data());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());
  second->Form().cancelButton->click();
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_EQ(questions, 0);
  EXPECT_TRUE(QDir(dir.path()).entryList({"*.dcm"}, QDir::Files).isEmpty());
}

}  // namespace
