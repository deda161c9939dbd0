// A planning object reaches the implant library the planner window's main toolbar keeps: the
// plain working copy of a stored library file comes through the planner services.

#include "DataFolder.h"
#include "MessageSink.h"
#include "PlannerHost.h"
#include "ResourcePaths.h"
#include "TImplant.h"
#include "TPlannerServices.h"
#include "TSTLWidget.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

TEST(PlannerImplantLibrary, PlanningObjectsGetPlainCopiesThroughTheServices) {
  vltest::App();
  vltest::MessageRecorder messages;
  vltest::PlannerHost host(vltest::RampPlannerHost());
  ASSERT_EQ(host.Create(), 1);
  const QString folder = TSTLWidget::LibraryRootFolder() + "/stldb/Zähne/implant";
  ASSERT_TRUE(QDir().mkpath(folder));
  QFile::remove(folder + "/pin.stl");
  ASSERT_TRUE(QFile::copy(ResourceFolder() + "fixation_pin.stl", folder + "/pin.stl"));
  TImplant implant;
  implant.SetManufacturerName("Zähne");
  QString plain;
  PlannerServices().RestoreImplantSTLCopy("pin.stl", &plain, &implant);
  EXPECT_TRUE(messages.Messages().empty());
  QFile copy(plain);
  QFile stored(folder + "/pin.stl");
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll(), stored.readAll());
  delete frmmainform;
}

}  // namespace
