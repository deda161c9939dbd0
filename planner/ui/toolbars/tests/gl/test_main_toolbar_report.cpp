// The main toolbar's "Implant Report" entry inside a planner window: the report data pass writes
// implantReport.xml into the planner's data folder with the planned implant's record, and the
// log says the PDF report itself is not there yet.

#include "../../../layout/tests/LayoutSwitchHost.h"

#include "CXml.h"
#include "DataFolder.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TMainToolbar.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>

namespace {

using MainToolbarReport = vltest::LayoutSwitchTest;

TEST_F(MainToolbarReport, ImplantReportEntryWritesTheDataFile) {
  TMainToolbar* bar = frmmainform->mainToolbar;
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  ASSERT_NE(items, nullptr);
  TImplant* implant = items->CreateImplant(0, false);
  ASSERT_NE(implant, nullptr);
  implant->SetGenericMesh(4, 10);
  const double at[3] = {10, 10, 10};
  const double up[3] = {0, 0, 1};
  implant->PlaceAlong(at, up);
  implant->SetName("46");

  const QString path = frmmainform->PlannerDataFolder() + "implantReport.xml";
  QFile::remove(path);
  QAction* entry = nullptr;
  for (QAction* action : bar->ReportsMenu()->actions())
    if (action->text() == "Implant Report") entry = action;
  ASSERT_NE(entry, nullptr);
  entry->trigger();

  CXml store;
  ASSERT_EQ(store.LoadFromFile(path), 0) << path.toStdString();
  int count = 0;
  store.GetIntData("IMPLANT_COUNT", count);
  EXPECT_EQ(count, 1);
  QString number;
  store.GetStringData("IMPLANT_0::NUMBER", number);
  EXPECT_EQ(number, "46");
  QFile log(AppDataFolder() + "log.txt");
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(log.readAll().contains("the PDF implant report is not available yet"));
}

}  // namespace
