// The tooth-naming step in the planner window: the panel's chart names the implant being named
// (name, tooth position and flag), shows named implants' teeth occupied in either numbering, and a
// click on an occupied tooth frees that tooth's own implant, not the selected one.

#include "GlobalSettings.h"
#include "MessageSink.h"
#include "PlannerHost.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TVLButton.h"
#include "TVLMaxillaMandible.h"
#include "TVLSelectToothWidget.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"
#include "xMarker.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <cstdlib>

namespace {

class ToothNaming : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    previousSink = vl::SetMessageSink([](const vl::MessageRequest&) { return 0x00000400; });
    host = std::make_unique<vltest::PlannerHost>(vltest::RampPlannerHost());
    ASSERT_EQ(host->Create(), 1);
    frmmainform->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frmmainform));
    manager = frmmainform->tLayoutManager;
    ASSERT_NE(manager, nullptr);
    items = frmmainform->GetItem3DCollection();
    chart = manager->maxillaMandible.get();
    WriteSettingInt("MainSettings", "UseUSToothMap", 0);
  }
  void TearDown() override {
    WriteSettingInt("MainSettings", "UseUSToothMap", 0);
    delete frmmainform;
    vl::SetMessageSink(previousSink);
  }

  TImplant* Place(double x) {
    const double at[3] = {x, 20, 12};
    return items->AddImplantAtPoint(at, nullptr);
  }
  void ShowStep() {
    manager->currentLayoutType = _WIZARD_TOOTH_NUMBERS;
    manager->ArrangeWindows();
    QApplication::processEvents();
  }
  // The user names `implant` through the chart: it becomes the one being named, then the tooth.
  void Name(TImplant* implant, const QString& chartLabel) {
    frmmainform->updateToothNaming(implant, 1);
    chart->FindTooth(chartLabel)->click();
  }

  std::unique_ptr<vltest::PlannerHost> host;
  vl::MessageSink previousSink;
  TLayoutManager* manager = nullptr;
  TItem3DCollection* items = nullptr;
  TVLMaxillaMandible* chart = nullptr;
};

TEST_F(ToothNaming, ChartNamesInTheNumberingInUseAndShowsTheToothTaken) {
  const struct {
    int us;
    const char* chartLabel;
    const char* name;
  } cases[] = {{0, "36", "36"}, {1, "36", "19"}, {1, "11", "8"}, {0, "48", "48"}};
  for (const auto& c : cases) {
    WriteSettingInt("MainSettings", "UseUSToothMap", c.us);
    TImplant* implant = Place(20);
    ASSERT_NE(implant, nullptr);
    ShowStep();
    Name(implant, c.chartLabel);
    EXPECT_EQ(implant->GetName(), c.name) << c.chartLabel;
    // The tooth-position dialog reads the tooth position: the tooth is taken there too.
    EXPECT_EQ(implant->GetToothPosition(), c.name) << c.chartLabel;
    EXPECT_TRUE(implant->IsNamed());
    EXPECT_TRUE(chart->IsOccupied(c.chartLabel)) << c.chartLabel;
    // The implant's label in the 3D view shows the tooth just taken.
    ASSERT_NE(implant->GetToothMarker(), nullptr) << c.chartLabel;
    EXPECT_EQ(implant->GetToothMarker()->GetText(), c.name) << c.chartLabel;
    implant->MarkDeleted();
  }
}

TEST_F(ToothNaming, OccupiedToothClickFreesItsOwnImplantAndNextFollows) {
  WriteSettingInt("MainSettings", "UseUSToothMap", 1);
  TImplant* first = Place(15);
  TImplant* second = Place(25);
  ASSERT_TRUE(first && second);
  ShowStep();
  QAbstractButton* next = frmmainform->ui->nextVLBtn;
  EXPECT_FALSE(next->isEnabled());
  Name(first, "11");
  Name(second, "36");
  EXPECT_TRUE(next->isEnabled()) << "every implant has its tooth";
  EXPECT_EQ(first->GetName(), "8");
  EXPECT_EQ(second->GetName(), "19");

  // The second implant is the selected one; the user clicks the first one's tooth.
  first->SetSelected(0);
  second->SetSelected(1);
  chart->FindTooth("11")->click();
  EXPECT_FALSE(first->IsNamed());
  EXPECT_TRUE(first->GetName().isEmpty());
  EXPECT_TRUE(first->GetToothPosition().isEmpty());
  EXPECT_EQ(second->GetName(), "19") << "the selected implant keeps its tooth";
  EXPECT_TRUE(second->IsNamed());
  EXPECT_FALSE(chart->IsOccupied("11"));
  EXPECT_TRUE(chart->IsOccupied("36"));
  EXPECT_FALSE(next->isEnabled());
  // The implant freed lost its number label: it is the current one, named by the next tooth.
  EXPECT_EQ(manager->namingImplant, first);
  EXPECT_TRUE(first->IsSelected());

  // The panel's delete button takes the selected implant's tooth.
  frmmainform->SelectSceneObject(second, 0);
  manager->selectToothWidget->Form().deleteToothBtn->click();
  EXPECT_FALSE(second->IsNamed());
  EXPECT_TRUE(second->GetToothPosition().isEmpty());
  EXPECT_FALSE(chart->IsOccupied("36"));
}

TEST_F(ToothNaming, PanelShowsTheChartWithTeeth11And36Occupied) {
  TImplant* first = Place(15);
  TImplant* second = Place(25);
  ASSERT_TRUE(first && second);
  ShowStep();
  Name(first, "11");
  Name(second, "36");
  TVLSelectToothWidget* panel = manager->selectToothWidget;
  ASSERT_TRUE(panel->isVisible());
  const auto& form = panel->Form();
  EXPECT_EQ(form.label->text(), "Mode: Tooth assignment");
  EXPECT_EQ(form.label_2->text(), "Select tooth number for implant");
  EXPECT_EQ(form.vlSelectToothMouse->text(), "...");
  EXPECT_FALSE(form.deleteToothBtn->isVisible());
  EXPECT_TRUE(form.selectImplantLbl->isVisible());
  EXPECT_TRUE(chart->GetButtonGroup()->exclusive());

  const QImage shot = panel->grab().toImage();
  const QColor orange("#ff8c3c");
  // Orange frame pixels of a tooth, read from the panel's own picture.
  const auto orangeIn = [&](const QString& label) {
    QAbstractButton* tooth = chart->FindTooth(label);
    const QRect r(tooth->mapTo(panel, QPoint(0, 0)), tooth->size());
    int count = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) {
        const QColor c = shot.pixelColor(x, y);
        if (std::abs(c.red() - orange.red()) < 40 && std::abs(c.green() - orange.green()) < 40 &&
            std::abs(c.blue() - orange.blue()) < 40)
          ++count;
      }
    return count;
  };
  for (const char* label : {"11", "36"}) {
    EXPECT_TRUE(chart->IsOccupied(label)) << label;
    EXPECT_TRUE(chart->FindTooth(label)->isChecked()) << label;
    EXPECT_GT(orangeIn(label), 2 * 20) << label << ": an orange frame";
  }
  for (const char* label : {"21", "46", "18"}) {
    EXPECT_FALSE(chart->IsOccupied(label)) << label;
    EXPECT_EQ(orangeIn(label), 0) << label;
  }
  // The orange rule under the instruction line.
  const QRect rule(form.label_5->mapTo(panel, QPoint(0, 0)), form.label_5->size());
  EXPECT_EQ(shot.pixelColor(rule.center()).name(), orange.name());
}

}  // namespace
