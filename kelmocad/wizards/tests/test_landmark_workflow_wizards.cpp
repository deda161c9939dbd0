// The mock-up, denture and digital waxup wizards over their records: Start shows "Blockout",
// Next reaches "Teeth Landmark", whose panel starts the landmark tool (77) on the record; Next is
// refused there with the step's message until the tool has placed every landmark, then goes on
// to "Teeth Placement"; Back returns to the landmarks.  Without a model on the teeth's jaw the
// landmark step's tool is refused with its message and the wizard stays.  On every page of the
// three the tooth chart "teethLandmarkWidget" stands whole above the step panel, disabled and
// empty.
#include "BlockoutSurfaces.h"
#include "TCrownBridgeMockupWizard.h"
#include "TDentureWizard.h"
#include "TDigitalWaxupWizard.h"
#include "TSelectTeethWidget.h"
#include "WizardPageFixture.h"
#include "xCrownBridgeMockupReconstruction.h"
#include "xDentureReconstruction.h"
#include "xDigitalWaxupReconstruction.h"
#include "x3DPointsRepresentation.h"
#include "xInputMode.h"
#include "xTeethLandmarkWidget.h"
#include "xToolFactory.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>

#include <memory>
#include <string>

namespace {

template <class Wizard, class Record>
struct LandmarkWizard : WizardPageFixture<Wizard> {
  LandmarkWizard(int kind, bool withModel) {
    InstallToolFactory(this->runtime.mode.get());
    auto owned = std::make_unique<Record>();
    owned->SetKind(kind);
    if (withModel) owned->AddObjectId(this->AddMesh(0, "model"));
    xReconstructionRecord::Teeth teeth;
    teeth.push_back(std::make_unique<xToothInfo>(3, 4, "", 0));
    teeth.push_back(std::make_unique<xToothInfo>(3, 6, "", 0));
    owned->AddTeeth(std::move(teeth));
    owned->AssignJawToImportedObjects();
    record = owned.get();
    this->runtime.document->GetReconstructions().push_back(std::move(owned));
    this->runtime.document->GetReconstructionSelection() = {record};
    this->window.show();
  }
  ~LandmarkWizard() { this->runtime.mode->SetTool(0); }
  int Tool() const { return this->runtime.mode->GetToolId(); }
  Record* record = nullptr;
};

template <class Wizard, class Record>
void WalkThroughTheLandmarks(int kind, int page) {
  LandmarkWizard<Wizard, Record> f(kind, true);
  int next = -1;
  ASSERT_TRUE(f.wizard->Start(next));
  EXPECT_EQ(next, page);
  f.wizard->show();
  EXPECT_EQ(f.infoTitle->text(), "Blockout");
  blockout_steps::BuildBlockoutSurfaces(*f.record);
  ASSERT_TRUE(f.wizard->Next(next, 0));
  EXPECT_EQ(f.record->GetWizardStep(), 1);
  EXPECT_EQ(f.infoTitle->text(), "Teeth Landmark");
  ASSERT_NE(f.wizard->GetStepPanel(), nullptr);
  EXPECT_EQ(f.Tool(), 77) << "the landmark panel starts the landmark tool";
  auto* tool = dynamic_cast<xTeethLandmarkWidget*>(f.runtime.mode->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  ASSERT_EQ(tool->GetTeeth().size(), 2u);
  EXPECT_EQ(tool->GetTeeth()[0]->GetFDIName(), "36") << "in arch order";
  EXPECT_EQ(tool->GetTeeth()[1]->GetFDIName(), "34");

  // Refused until every landmark is placed.
  EXPECT_FALSE(f.wizard->Next(next, 0));
  EXPECT_EQ(f.record->GetWizardStep(), 1);
  ASSERT_FALSE(f.messages.Messages().empty());
  EXPECT_EQ(f.messages.Messages().back().text, "Teeth's landmarks have to be defined first.");

  // The tool's points are the records' landmarks.
  for (int i = 0; i < 2; ++i) {
    const float p[3] = {float(i), 0.f, 1.f};
    tool->GetRepresentation()->AddPoint(p, 0);
  }
  EXPECT_TRUE(f.record->AreLandmarksDefined());
  ASSERT_TRUE(f.wizard->Next(next, 0));
  EXPECT_EQ(f.record->GetWizardStep(), 2);
  EXPECT_EQ(f.infoTitle->text(), "Teeth Placement");
  ASSERT_TRUE(f.wizard->Back(next));
  EXPECT_EQ(f.record->GetWizardStep(), 1);
  EXPECT_EQ(f.Tool(), 77);
}

// The chart on the shown page: visible, not usable, nothing ticked, between the page's heading
// and the step panel, inside the page, with every row and every box's number whole.
void ExpectTheChartWholeAndDisabled(TCADWizard& wizard, const std::string& page) {
  SCOPED_TRACE(page);
  QCoreApplication::processEvents();
  wizard.layout()->activate();
  auto* chart = wizard.findChild<TSelectTeethWidget*>(QStringLiteral("teethLandmarkWidget"));
  ASSERT_NE(chart, nullptr);
  EXPECT_TRUE(chart->isVisible());
  EXPECT_FALSE(chart->isEnabled());
  const QRect area(chart->mapTo(&wizard, QPoint(0, 0)), chart->size());
  EXPECT_TRUE(wizard.rect().contains(area)) << "the chart " << area.width() << "x" << area.height() << " at "
                                           << area.x() << "," << area.y();
  EXPECT_GE(chart->height(), chart->minimumSizeHint().height()) << "every row of the chart shows";
  auto* scroll = wizard.findChild<QScrollArea*>(QStringLiteral("scrItems"));
  ASSERT_NE(scroll, nullptr);
  EXPECT_LE(area.bottom(), scroll->geometry().top()) << "above the step panel";
  // The chart leaves the step panel less height, so it may scroll: beside the bar the panel keeps
  // the width it has without one (its buttons fit their captions to that width).
  if (scroll->verticalScrollBar()->isVisible()) {
    const int inner = scroll->widget()->width() - scroll->widget()->layout()->contentsMargins().right();
    EXPECT_GE(inner, scroll->width() - 10) << "the panel loses width to the bar";
  }
  if (QLabel* heading = wizard.GetTitleLabel(); heading && heading->isVisible()) {
    EXPECT_GE(area.top(), heading->mapTo(&wizard, QPoint(0, heading->height())).y()) << "under the heading";
  }
  for (int quadrant = 1; quadrant <= 4; ++quadrant)
    for (int tooth = 1; tooth <= 8; ++tooth) {
      QCheckBox* box = chart->GetToothBox(10 * quadrant + tooth);
      ASSERT_NE(box, nullptr);
      EXPECT_TRUE(box->isVisible() && !box->isEnabled() && !box->isChecked()) << box->text().toStdString();
      EXPECT_TRUE(chart->rect().contains(box->geometry())) << box->text().toStdString();
      // The number shows whole in the room its box leaves beside the indicator.
      QStyleOptionButton option;
      option.initFrom(box);
      option.text = box->text();
      const QRect label = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
      EXPECT_GE(label.width(), box->fontMetrics().horizontalAdvance(box->text())) << box->text().toStdString() << " is cut";
    }
}

// In a side column of the program's size: the "Blockout" page and the "Teeth Landmark" page.
template <class Wizard, class Record>
void TheChartStandsAboveEachPage(int kind, const std::string& name) {
  LandmarkWizard<Wizard, Record> f(kind, true);
  f.wizard->setGeometry(0, 0, 220, 700);
  int next = -1;
  ASSERT_TRUE(f.wizard->Start(next));
  f.wizard->show();
  ASSERT_EQ(f.infoTitle->text(), "Blockout");
  ASSERT_NE(f.wizard->GetStepPanel(), nullptr);
  ExpectTheChartWholeAndDisabled(*f.wizard, name + " Blockout");
  f.ShowAt(*f.record, 1);
  ASSERT_EQ(f.infoTitle->text(), "Teeth Landmark");
  ASSERT_NE(f.wizard->GetStepPanel(), nullptr);
  ExpectTheChartWholeAndDisabled(*f.wizard, name + " Teeth Landmark");
}

}  // namespace

TEST(LandmarkWorkflowWizards, TheDisabledToothChartStandsWholeAboveTheStepPanel) {
  TheChartStandsAboveEachPage<TCrownBridgeMockupWizard, xCrownBridgeMockupReconstruction>(11, "mock-up");
  TheChartStandsAboveEachPage<TDentureWizard, xDentureReconstruction>(14, "denture");
  TheChartStandsAboveEachPage<TDigitalWaxupWizard, xDigitalWaxupReconstruction>(15, "digital waxup");
}

TEST(LandmarkWorkflowWizards, TheLandmarkStepStartsTheToolAndHoldsUntilTheLandmarksArePlaced) {
  WalkThroughTheLandmarks<TCrownBridgeMockupWizard, xCrownBridgeMockupReconstruction>(11, 45);
  WalkThroughTheLandmarks<TDentureWizard, xDentureReconstruction>(14, 47);
  WalkThroughTheLandmarks<TDigitalWaxupWizard, xDigitalWaxupReconstruction>(15, 48);
}

TEST(LandmarkWorkflowWizards, WithoutTheJawModelTheToolIsRefusedWithAMessage) {
  LandmarkWizard<TDentureWizard, xDentureReconstruction> f(14, false);
  f.record->SetWizardStep(1);
  int next = -1;
  ASSERT_TRUE(f.wizard->Start(next));
  f.wizard->show();
  EXPECT_EQ(f.infoTitle->text(), "Teeth Landmark");
  EXPECT_EQ(f.Tool(), 0);
  ASSERT_FALSE(f.messages.Messages().empty());
  EXPECT_EQ(f.messages.Messages().front().text, "The teeth's landmarks need the model of their jaw!");
  EXPECT_FALSE(f.wizard->Next(next, 0));
  EXPECT_EQ(f.record->GetWizardStep(), 1);
}
