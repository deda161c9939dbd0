// The volume templates the installation ships: a fresh data folder takes them at the planner's
// first start, they read as sensible CBCT presets, and a project saved there opens again without
// a warning.

#include "../../tests/PlannerHost.h"

#include "CXml.h"
#include "TProjectFileSet.h"
#include "TVolumeTemplate.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}


// A template as the 3D view reads it; its points rise in intensity across the CT range.
void ExpectSensibleTemplate(const QString& path) {
  SCOPED_TRACE(path.toStdString());
  CXml store;
  ASSERT_EQ(store.LoadFromFile(path), 0);
  TVolumeTemplate volumeTemplate;
  QString error;
  ASSERT_TRUE(volumeTemplate.Read(store, &error)) << error.toStdString();
  const auto& points = volumeTemplate.points;
  ASSERT_GE(points.size(), 4u);  // a window: two ends and at least two inner points
  EXPECT_EQ(points.front().intensity, -1024);
  EXPECT_EQ(points.back().intensity, 3071);
  EXPECT_EQ(points.front().alpha, 0.0);  // air stays clear
  for (size_t i = 1; i < points.size(); ++i) EXPECT_LT(points[i - 1].intensity, points[i].intensity) << i;
}

}  // namespace

TEST(ShippedTemplates, AFreshDataFolderTakesThemAndItsProjectsReopenQuietly) {
  vltest::App();
  const QString shipped = TProjectFileSet::ShippedTemplateFolder();
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(QFileInfo::exists(shipped + "Wizard_Template_" + QString::number(i) + ".3dv")) << "written by the build";
  QTemporaryDir fresh;
  ASSERT_TRUE(fresh.isValid());
  vltest::DataFolderOverride folder(fresh.path());
  vltest::MessageRecorder boxes;
  vltest::PlannerHost host = vltest::RampPlannerHost();
  ASSERT_EQ(host.Create(), 1);
  frmmainform->show();  // the first show puts the templates in place
  QApplication::processEvents();
  const QString data = frmmainform->PlannerDataFolder();
  ASSERT_TRUE(data.startsWith(fresh.path()));

  for (int i = 0; i < 4; ++i) {
    const QString name = "Wizard_Template_" + QString::number(i) + ".3dv";
    EXPECT_EQ(ReadAll(data + "3D_Templates/" + name), ReadAll(shipped + name)) << name.toStdString();
  }
  for (const QString& name : TProjectFileSet::DentalTemplateNames())
    ExpectSensibleTemplate(TProjectFileSet::DentalTemplatePath(data, name));
  EXPECT_EQ(ReadAll(TProjectFileSet::DentalTemplatePath(data, "Default")),
            ReadAll(data + "3D_Templates/Wizard_Template_0.3dv"));

  // A template the user changed is never replaced by the shipped one.
  QFile own(data + "3D_Templates/Wizard_Template_2.3dv");
  ASSERT_TRUE(own.open(QIODevice::WriteOnly));
  own.write("mine");
  own.close();
  EXPECT_EQ(TProjectFileSet::SeedWizardTemplates(data, shipped), 0);
  EXPECT_EQ(ReadAll(own.fileName()), QByteArray("mine"));
  ASSERT_TRUE(QFile::remove(own.fileName()));
  EXPECT_EQ(TProjectFileSet::SeedWizardTemplates(data, shipped), 1);

  // Saved and opened again: the templates travel with the project, nothing warns.
  frmmainform->projectsFolder = fresh.path() + "/Projects/";
  ASSERT_EQ(frmmainform->WriteProjectFiles("plan"), 1);
  delete frmmainform;
  ASSERT_EQ(host.Create(), 1);
  frmmainform->show();
  QApplication::processEvents();
  EXPECT_EQ(frmmainform->LoadProjectFile(fresh.path() + "/Projects/plan.pr"), 1);
  for (const vl::MessageRequest& message : boxes.Messages())
    ADD_FAILURE() << message.title.toStdString() << ": " << message.text.toStdString();
  delete frmmainform;
}
