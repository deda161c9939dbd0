// The finish page shows the implants alone; leaving it gives the planner's other objects the
// visibility they had before, so that the CAD module entered from there and a project saved in
// it and opened again show the user's objects as the user left them.
#include "LayoutSwitchHost.h"
#include "AddReconstructionSteps.h"
#include "ScanBoxMesh.h"

#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TLayoutType.h"
#include "TObjectType.h"
#include "TProjectDialogs.h"
#include "TfrmMainForm.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <vtkNew.h>
#include <vtkSTLWriter.h>
#include <vtkSphereSource.h>

#include <map>
#include <string>

namespace {

using FinishPageVisibility = vltest::LayoutSwitchTest;

// The visibility of the planner's imported objects by name.
std::map<std::string, int> Visibility() {
  std::map<std::string, int> shown;
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  for (int i = 0; i < items->GetCount(); ++i) {
    TObject3D* item = items->GetItem(i);
    if (!item->IsDeleted() && item->GetSubType() == _MESH_OBJECT) shown[item->GetName().toStdString()] = item->IsVisible();
  }
  return shown;
}

TEST_F(FinishPageVisibility, TheUsersObjectsComeBackThroughTheCADModuleAndASavedProject) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString file = folder.filePath("scan.stl");
  vtkNew<vtkSphereSource> sphere;
  vtkNew<vtkSTLWriter> writer;
  writer->SetInputConnection(sphere->GetOutputPort());
  writer->SetFileName(file.toLocal8Bit().constData());
  writer->Write();
  TImplant* cast = frmmainform->ImportObjectFile("scan", 29, 33, file, 1);
  TImplant* other = frmmainform->ImportObjectFile("scan", 30, 33, file, 1);
  ASSERT_NE(cast, nullptr);
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(cast->GetName(), "Cast Model");
  other->SetName("Hidden Scan");
  other->SetVisible(0);  // the user's own choice, which no page undoes
  manager->SetLayoutType(_LAYOUT_IMPLANT_SLIDES);
  ASSERT_EQ(cast->IsVisible(), 1);

  manager->SetLayoutType(_WIZARD_FINISH);
  EXPECT_EQ(cast->IsVisible(), 0) << "the finish page shows the implants alone";

  // Extras -> CAD from the finish page, through the crown-and-bridge set-up into its first step.
  manager->SetLayoutType(_CAD_PROJECT_SETUP);
  EXPECT_EQ(Visibility(), (std::map<std::string, int>{{"Cast Model", 1}, {"Hidden Scan", 0}}))
      << "what the finish page hid is shown again when it is left";
  manager->SetLayoutType(_CAD_RECONSTRUCTION_SETUP);
  xDocument* document = GetDocument();
  ASSERT_NE(document, nullptr);
  document->AddObject(std::make_shared<xMeshLabel>("upper scan", 0, document->NextObjectId(), vltest::ScanBox(), false),
                      false);
  ASSERT_NE(vltest::AddReconstructionThroughDialog(frmmainform, 0, 0, {11}), nullptr);
  manager->WizardNext();
  ASSERT_EQ(manager->currentLayoutType, _CAD_CROWN_BRIDGE);

  // Saved while the module runs, opened again in a new window.
  frmmainform->projectsFolder = folder.path() + "/Projects/";
  const TProjectDialogs previous = SetProjectDialogs({[](QWidget*, const QString&, bool* ok) {
                                                        *ok = true;
                                                        return QStringLiteral("bridge");
                                                      },
                                                      [](QWidget*, const QString&) { return QString(); }});
  vltest::MessageRecorder boxes;
  const int saved = frmmainform->SaveProjectFile();
  SetProjectDialogs(previous);
  ASSERT_EQ(saved, 1);
  delete frmmainform;
  ASSERT_EQ(host.Create(), 1);
  ASSERT_EQ(frmmainform->LoadProjectFile(folder.path() + "/Projects/bridge.pr"), 1);
  EXPECT_EQ(Visibility(), (std::map<std::string, int>{{"Cast Model", 1}, {"Hidden Scan", 0}}));
}

}  // namespace
