// The common object import: names and colours by kind, the file kept as the next start folder,
// and no object when no file is chosen.
#include "GlobalSettings.h"
#include "PlannerHost.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <vtkActor.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkSTLWriter.h>
#include <vtkSphereSource.h>

#include <memory>

namespace {

// Table-driven and called on the class, so no window is needed. Type 29 takes its name from the
// path, type 30 gives a fixed name even for a path containing "UpperJaw", and type 33 hands back
// the name passed in.
TEST(ObjectImportNames, ModelsAreNamedByTheirFileProsthesesByTheirKind) {
  const struct {
    const char* name;
    int type;
    const char* path;
    const char* expected;
  } cases[] = {{"scan", 29, "/data/Patient_UpperJaw_2.stl", "UpperJaw"},
               {"scan", 29, "/data/LowerJaw.obj", "LowerJaw"},
               {"scan", 29, "/data/upperjaw.stl", "Cast Model"},  // the file names are case-sensitive
               {"scan", 29, "/data/x.stl", "Cast Model"},
               {"scan", 30, "/data/UpperJaw.stl", "Prosthesis"},
               {"Surface_Generation", 33, "/data/UpperJaw.stl", "Surface_Generation"}};
  // The path is printed on failure to tell which row broke, as the loop carries on.
  for (const auto& c : cases)
    EXPECT_EQ(TfrmMainForm::ImportedObjectName(c.name, c.type, c.path), c.expected) << c.path;
}

TEST(ObjectImport, AModelFileBecomesAColouredModelAndItsFolderIsKept) {
  vltest::App();
  vltest::PlannerHost host = vltest::RampPlannerHost();
  ASSERT_EQ(host.Create(), 1);
  ASSERT_TRUE(vltest::ShowPlanner(800, 600));
  // Declared before both imports, so the empty check at the end covers the two of them.
  vltest::MessageRecorder messages;
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString file = folder.filePath("Patient_UpperJaw_2.stl");
  vtkNew<vtkSphereSource> sphere;
  vtkNew<vtkSTLWriter> writer;
  // Connected by port, so Write() runs the sphere source itself and no Update() is needed.
  writer->SetInputConnection(sphere->GetOutputPort());
  writer->SetFileName(file.toLocal8Bit().constData());
  writer->Write();
  // Stored colours would outlast earlier runs and could decide the colour expected below.
  for (const char* key : {"Implant/Model_Color_red", "Implant/Model_Color_green", "Implant/Model_Color_blue"})
    GlobalSettings()->remove(key);

  TImplant* model = frmmainform->ImportObjectFile("scan", 29, 33, file, 1);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->GetName(), "UpperJaw");
  EXPECT_EQ(model->GetType(), 29);
  EXPECT_EQ(model->GetSubType(), 33);
  // rgb() leaves out alpha and colour spec, which QColor's own comparison would include.
  EXPECT_EQ(model->GetColor().rgb(), QColor(255, 170, 127).rgb());
  // The whole file path is stored, not just its folder.
  EXPECT_EQ(ReadSettingString("Implant", "ObjectsPath", QString()), file);
  // The registration starts at the file's placement: the inverse undoes the actor's matrix and
  // the registration is the identity.
  vtkMatrix4x4* placement = model->GetImplantMesh()->GetActor()->GetMatrix();
  ASSERT_NE(model->GetRegistrationMatrix(), nullptr);
  ASSERT_NE(model->GetRegistrationMatrixInverse(), nullptr);
  vtkNew<vtkMatrix4x4> product;
  vtkMatrix4x4::Multiply4x4(placement, model->GetRegistrationMatrixInverse(), product);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      EXPECT_NEAR(product->GetElement(r, c), r == c ? 1.0 : 0.0, 1e-9) << r << c;
      EXPECT_NEAR(model->GetRegistrationMatrix()->GetElement(r, c), r == c ? 1.0 : 0.0, 1e-9) << r << c;
    }

  // Nothing chosen: no object.
  auto& chooser = TfrmMainForm::ScanFileChooser();
  // A copy, because chooser refers to the shared function that the next line overwrites.
  const auto saved = chooser;
  chooser = [] { return QStringList(); };
  // EXPECT, not ASSERT: after a failure the shared chooser must still be restored.
  EXPECT_EQ(frmmainform->ImportObjectFile("scan", 30, 33, QString(), 1), nullptr);
  chooser = saved;
  EXPECT_TRUE(messages.Messages().empty());
  // No fixture deletes the window here; host is still alive at this point.
  delete frmmainform;
}

}  // namespace
