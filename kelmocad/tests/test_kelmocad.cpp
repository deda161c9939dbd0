// The CAD module as the planner sees it: stopped it answers "not running" and keeps what the
// planner hands it; started in a CAD layout it builds the runtime, relays tool changes and tears
// everything down again when stopped.
#include "../scene/tests/VolumeLabelFields.h"
#include "GlobalSettings.h"
#include "TestSupport.h"
#include "TCADSectionalViewWidget.h"
#include "TObjectsTreeListWidget.h"
#include "xCADLog.h"
#include "xClippingPlanes.h"
#include "DataFolder.h"
#include "xCrossSectionsDatabase.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xGpuSupport.h"
#include "xInputMode.h"
#include "xKelmoCAD.h"
#include "xKelmoCADObserver.h"
#include "xLoadSaveProject.h"
#include "xMeshLabel.h"
#include "xObservable.h"
#include "xPropertyTable.h"
#include "xTeethLibraries.h"
#include "xTeethLibrary.h"
#include "xTrayMeshes.h"
#include "xUndoManager.h"
#include "x3DViewWidget.h"
#include "xVolumeLabel.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkCubeSource.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>

#include <gtest/gtest.h>

namespace {

struct ToolListener : IxKelmoCADToolChangeEvent {
  void OnCADToolChanged(IxKelmoCADToolChangeEvent*, int toolId) override {
    ++calls;
    lastTool = toolId;
  }
  void OnCADToolStateChanged(IxKelmoCADToolChangeEvent*) override {}
  int calls = 0;
  int lastTool = -1;
};

struct UndoListener : IxKelmoCADUndoChangeEvent {
  void OnCADUndoChanged(IxKelmoCADUndoChangeEvent*) override { ++calls; }
  int calls = 0;
};

struct ModuleListener : IxKelmoCADModulEvent {
  void OnCADModulStart() override { ++starts; }
  void OnCADModulEnd() override {
    ++ends;
    runtimeAtEnd = GetInputMode() != nullptr;
  }
  int starts = 0;
  int ends = 0;
  bool runtimeAtEnd = false;
};

// The process-wide runtime objects, all set or all null.
std::vector<const void*> RuntimeSlots() {
  xDocument* document = xKelmoCAD::Instance().GetDocument();
  return {GetDocumentState(),        GetInputMode(),      GetUndoManager(),   GetPropertyTable(),
          GetTeethDatabase(),        GetCrossSectionsDatabase(), GetClippingPlanes(), GetViewLayout(),
          document->GetObservable(), document->GetViewLayout()};
}

// The module with the application and the settings of the test's data folder.
class KelmoCADModule : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    GlobalSettingsOpen();
  }
  void TearDown() override { CloseGlobalSettings(); }
};

}  // namespace

TEST(KelmoCAD, ModeOfEveryLayoutType) {
  for (int type = -1; type <= 60; ++type) {
    SCOPED_TRACE(type);
    int expected = 0;
    if (type == 27 || type == 28 || type == 33 || type == 34) expected = 1;
    if (type >= 35 && type <= 52) expected = 3;
    if (type == 53) expected = 4;
    if (type == 54) expected = 5;
    EXPECT_EQ(xKelmoCAD::GetModeForLayout(type), expected);
    EXPECT_EQ(xKelmoCAD::StartsInLayout(type), expected != 0);
  }
}

TEST_F(KelmoCADModule, AnswersNotRunning) {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  EXPECT_EQ(&cad, &xKelmoCAD::Instance());
  EXPECT_FALSE(cad.IsCreated());
  EXPECT_EQ(cad.GetViewLayout(), nullptr);
  EXPECT_FALSE(cad.SetTool(31));
  EXPECT_EQ(cad.GetCurrentToolId(), 0);
  EXPECT_FALSE(cad.CanUndo());
  EXPECT_FALSE(cad.CanRedo());
  EXPECT_TRUE(cad.GetUndoText().isEmpty());
  EXPECT_TRUE(cad.GetRedoText().isEmpty());
  EXPECT_EQ(cad.GetMode(), 0);
  for (int kind : {25, 26, 27, 28}) EXPECT_FALSE(cad.HasObjectOfKind(kind));
  xToolParameterList parameters;
  EXPECT_FALSE(cad.AppendActiveToolParameters(parameters));
  EXPECT_FALSE(cad.RemoveToolChangeListener(static_cast<IxToolChangeEvent*>(nullptr)));
  EXPECT_FALSE(cad.ResetCamera());
  EXPECT_FALSE(cad.SetPropertyRange(3, 1, 0, 2, 0.5));
  for (const void* slot : RuntimeSlots()) EXPECT_EQ(slot, nullptr);
  cad.StopModule();
  EXPECT_FALSE(cad.IsCreated());
}

// The module's document runs the device check it installed while it is constructed: here,
// without CUDA, the log holds the count error and the CPU paths' line, and the flag is false.
TEST_F(KelmoCADModule, EveryCADStartWritesTheDeviceCheckToItsLog) {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_NE(cad.GetDocument(), nullptr);
  ASSERT_NE(GetGpuSupport(), nullptr);
  EXPECT_FALSE(GetGpuSupport()->IsAvailable());
  ASSERT_NE(GetCADLog(), nullptr);
  QFile log(QString::fromStdString(GetCADLog()->GetPath()));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(log.readAll());
  const int check = text.indexOf("] CUDA::Validate::cudaGetDeviceCount::Error\n");
  EXPECT_GE(check, 0) << text.toStdString();
  EXPECT_GT(text.indexOf("xGpuSupport::CPU paths run (no GPU)"), check);
  EXPECT_EQ(text.count("CUDA::Validate::"), 1) << "the only line of the check here";
}

// A start in a reconstruction layout builds every runtime object with the panels, once; a tool
// switch reaches the planner's listeners as a tool change followed by an undo change; the stop
// tells the module's listeners while the runtime still exists and leaves every slot null.
TEST_F(KelmoCADModule, StartAndStopInAReconstructionLayout) {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ModuleListener module;
  ToolListener tools;
  UndoListener undo;
  cad.xKelmoCADModulEventSource::AddListener(&module);
  cad.AddToolChangeListener(&tools);
  cad.AddUndoChangeListener(&undo);

  xViewLayout* layout = cad.StartModule(nullptr, nullptr, 40);
  ASSERT_NE(layout, nullptr);
  EXPECT_TRUE(cad.IsCreated());
  EXPECT_EQ(cad.GetViewLayout(), layout);
  for (const void* slot : RuntimeSlots()) EXPECT_NE(slot, nullptr);
  EXPECT_NE(GetInputMode()->GetPickWidget(), nullptr);
  EXPECT_EQ(cad.GetMode(), 3);
  EXPECT_EQ(cad.GetDocument()->GetModeName(), "CAD_RECONSTRUCTION");
  EXPECT_EQ(cad.GetDocument()->GetActiveJaw(), 0);
  EXPECT_NE(cad.GetObjectsTreePanel(), nullptr);
  EXPECT_NE(cad.GetSectionalViewPanel(), nullptr);
  EXPECT_EQ(module.starts, 1);
  EXPECT_EQ(cad.StartModule(nullptr, nullptr, 40), layout);
  EXPECT_EQ(module.starts, 1);
  EXPECT_EQ(GetTeethDatabase()->GetFolder(), QCoreApplication::applicationDirPath() + "/../Resources/database/");
  // The library the build lays out beside bin/ is there for Add New Reconstruction to offer.
  const xTeethLibrary* standard = GetTeethDatabase()->GetLibrary(QStringLiteral("{5d6a0c3e-7b1f-4e2a-9c84-2f1e6b0a7d31}"));
  ASSERT_NE(standard, nullptr);
  EXPECT_EQ(standard->GetName(), QStringLiteral("Standard"));
  EXPECT_EQ(GetCrossSectionsDatabase()->GetFolder(), QDir::cleanPath(AppDataFolder() + "database/cross_sections"));
  EXPECT_TRUE(cad.SetPropertyRange(25, 1.5, 0.5, 3.0, 0.25));
  EXPECT_FLOAT_EQ(GetPropertyTable()->FindRange(25)->GetValue(), 1.5f);
  EXPECT_FLOAT_EQ(GetPropertyTable()->FindRange(25)->GetMax(), 3.0f);
  EXPECT_FALSE(cad.SetPropertyRange(26, 1, 0, 2, 1));

  // Tool 57 stays active without a widget.
  EXPECT_TRUE(cad.SetTool(57));
  EXPECT_EQ(cad.GetCurrentToolId(), 57);
  EXPECT_EQ(tools.lastTool, 57);
  EXPECT_EQ(tools.calls, 1);
  EXPECT_EQ(undo.calls, 1);
  // The undo history's change reaches the planner through the notifier's observer.
  emit cad.GetDocument()->GetObservable()->NotifyUndoChange();
  EXPECT_EQ(undo.calls, 2);
  xToolParameterList parameters;
  EXPECT_TRUE(cad.AppendActiveToolParameters(parameters));
  EXPECT_TRUE(parameters.empty());
  EXPECT_FALSE(cad.CanRedo());

  // The window centre: given directly without a rectangle, else the rectangle's centre in the
  // render window's normalised coordinates.
  vtkCamera* camera = GetDocument3DView()->GetRenderer()->GetActiveCamera();
  cad.SetViewWindowCenter(0.25, -0.5, 0, 0, 0, 0);
  double centre[2];
  camera->GetWindowCenter(centre);
  EXPECT_DOUBLE_EQ(centre[0], 0.25);
  EXPECT_DOUBLE_EQ(centre[1], -0.5);
  const int* size = GetDocument3DView()->GetRenderWindow()->GetSize();
  ASSERT_GT(size[0], 3);
  cad.SetViewWindowCenter(0, 0, 0, 0, size[0] / 2, size[1]);
  camera->GetWindowCenter(centre);
  EXPECT_NEAR(centre[0], -2.0 * ((size[0] / 2) / 2.0 / size[0] - 0.5), 1e-12);  // about 0.5
  EXPECT_NEAR(centre[1], 0.0, 1e-12);

  QPointer<TObjectsTreeListWidget> tree = cad.GetObjectsTreePanel();
  cad.StopModule();
  EXPECT_FALSE(cad.IsCreated());
  EXPECT_EQ(module.ends, 1);
  EXPECT_TRUE(module.runtimeAtEnd);
  EXPECT_EQ(tools.lastTool, 0);  // tool 0 before the end
  for (const void* slot : RuntimeSlots()) EXPECT_EQ(slot, nullptr);
  EXPECT_TRUE(tree.isNull());
  EXPECT_EQ(cad.GetObjectsTreePanel(), nullptr);
  EXPECT_EQ(cad.GetMode(), 0);
  cad.StopModule();
  EXPECT_EQ(module.ends, 1);

  // A guide layout starts in mode 1 without panels.
  cad.StartModule(nullptr, nullptr, 27);
  EXPECT_EQ(cad.GetMode(), 1);
  EXPECT_EQ(cad.GetObjectsTreePanel(), nullptr);
  cad.StopModule();

  cad.xKelmoCADModulEventSource::RemoveListener(&module);
  cad.RemoveToolChangeListener(&tools);
  cad.RemoveUndoChangeListener(&undo);
}

// A second document made and dropped while the module exists (a scratch document) leaves the
// module's own: a start builds the runtime around the module's document again, and the CAD log
// the module's document made survives the other one.
TEST_F(KelmoCADModule, AnotherDocumentMadeAndDroppedLeavesTheModulesRuntime) {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  xCADLog* log = GetCADLog();
  ASSERT_NE(log, nullptr);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    { xDocument scratch; }
    EXPECT_EQ(GetDocument(), nullptr) << "the scratch document held the slot last";
    EXPECT_EQ(GetCADLog(), log);
    ASSERT_NE(cad.StartModule(nullptr, nullptr, 40), nullptr);
    EXPECT_EQ(GetDocument(), cad.GetDocument());
    ASSERT_NE(GetDocument3DView(), nullptr);
    EXPECT_NE(GetDocument3DView()->GetRenderer(), nullptr);
    cad.StopModule();
  }
}

// A busy cursor the runtime pushed is popped when the module stops, even when its restore never
// came (the notifier that would carry it is gone).
TEST_F(KelmoCADModule, StopRestoresTheCursor) {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_EQ(QApplication::overrideCursor(), nullptr);
  cad.StartModule(nullptr, nullptr, 35);
  emit cad.GetDocument()->GetObservable()->NotifySetOverrideCursor(Qt::WaitCursor);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  cad.StopModule();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // An unmatched restore leaves the planner's own cursor alone.
  QApplication::setOverrideCursor(Qt::CrossCursor);
  xKelmoCADObserver::Instance().OnRestoreOverrideCursor();
  EXPECT_NE(QApplication::overrideCursor(), nullptr);
  QApplication::restoreOverrideCursor();
}

// The settings callbacks read and write "<section>_<key>" in the group of the current mode; a
// missing entry is first written from the tool defaults (or the caller's default).  The ask
// callback is a Yes/No question through the message sink, or a telling with OK whose icon
// follows its title.
TEST_F(KelmoCADModule, SettingsCallbacksUseTheModeGroup) {
  xDocument* document = xKelmoCAD::Instance().GetDocument();
  const int oldMode = document->GetMode();
  document->SetMode(1);
  const QString group = "CAD_SURGICAL_GUIDE";
  GlobalSettings()->remove(group);
  document->GetToolDefaults().GetTable()["CAD_SURGICAL_GUIDE_Mesh_Fill_ToolSize"] = 4.5;
  document->GetToolDefaults().GetTable()["CAD_SURGICAL_GUIDE_Mesh_Fill_Name"] = QStringList{"a", "b"};

  EXPECT_FLOAT_EQ(document->defaultFloat("Mesh_Fill", "ToolSize", 2.0f), 4.5f);
  EXPECT_FLOAT_EQ(document->defaultFloat("Mesh_Fill", "Other", 2.0f), 2.0f);
  EXPECT_FALSE(SettingExists(group, "Mesh_Fill_ToolSize"));
  EXPECT_FLOAT_EQ(document->readFloat("Mesh_Fill", "ToolSize", 2.0f), 4.5f);
  EXPECT_TRUE(SettingExists(group, "Mesh_Fill_ToolSize"));
  EXPECT_DOUBLE_EQ(ReadSettingDouble(group, "Mesh_Fill_ToolSize", 0.0), 4.5);
  document->writeFloat("Mesh_Fill", "ToolSize", 3.25f);
  EXPECT_FLOAT_EQ(document->readFloat("Mesh_Fill", "ToolSize", 2.0f), 3.25f);
  EXPECT_EQ(document->readInt("Mesh_Fill", "Count", 7), 7);
  EXPECT_EQ(ReadSettingInt(group, "Mesh_Fill_Count", 0), 7);
  // A value of another type that does not convert reads as 0.
  EXPECT_FLOAT_EQ(document->defaultFloat("Mesh_Fill", "Name", 2.0f), 0.0f);
  document->writeString("Mesh_Fill", "Label", "x");
  EXPECT_EQ(document->readString("Mesh_Fill", "Label", "y"), "x");

  // The question box: Yes and No, no default button, the answer handed back.
  vltest::MessageRecorder messages(QMessageBox::Yes);
  EXPECT_EQ(document->ask("Replace the crown?", "Crown", true), QMessageBox::Yes);
  ASSERT_EQ(messages.Messages().size(), 1u);
  const vl::MessageRequest& asked = messages.Messages().front();
  EXPECT_EQ(asked.kind, vl::MessageKind::Question);
  EXPECT_EQ(asked.title, "Crown");
  EXPECT_EQ(asked.text, "Replace the crown?");
  EXPECT_EQ(asked.buttons, int(QMessageBox::Yes | QMessageBox::No));
  EXPECT_EQ(asked.defaultButton, 0);

  // A message only tells, with OK; one titled "Error" (the refusals of the cross-section dialogs,
  // the imports) carries the critical icon, any other the information icon.
  const struct {
    const char* title;
    vl::MessageKind kind;
  } tellings[] = {{"Error", vl::MessageKind::Critical}, {"Import From File", vl::MessageKind::Information}};
  for (const auto& telling : tellings) {
    messages.Clear();
    document->ask("Invalid name!", QObject::tr(telling.title), false);
    ASSERT_EQ(messages.Messages().size(), 1u) << telling.title;
    EXPECT_EQ(messages.Messages().front().kind, telling.kind) << telling.title;
    EXPECT_EQ(messages.Messages().front().title, telling.title);
    EXPECT_EQ(messages.Messages().front().text, "Invalid name!");
    EXPECT_EQ(messages.Messages().front().buttons, 0) << telling.title;
  }

  GlobalSettings()->remove(group);
  document->GetToolDefaults().GetTable().clear();
  document->SetMode(oldMode);
}

// The shipped tray meshes are closed meshes that the tray slots take; empty bytes leave an empty
// mesh and only 0 and 1 name a mesh.
TEST(KelmoCAD, TrayMeshesFromTheShippedFiles) {
  for (int which : {0, 1}) {
    SCOPED_TRACE(which);
    QFile file(QString(VL_SOURCE_RESOURCES) + (which == 0 ? "/tray_model.stl" : "/tray_retention.stl"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(xDocument::SetTrayMesh(file.readAll(), which));
    EXPECT_EQ(GetTrayMesh(which)->GetNumberOfPolys(), which == 0 ? 780 : 96);
    ASSERT_TRUE(xDocument::SetTrayMesh(QByteArray(), which));
    EXPECT_EQ(GetTrayMesh(which)->GetNumberOfPolys(), 0);
  }
  EXPECT_FALSE(xDocument::SetTrayMesh(QByteArray("solid"), 2));
  EXPECT_EQ(GetTrayMesh(2), nullptr);
}

TEST_F(KelmoCADModule, KeepsListenersOnceAndTheProjectPath) {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ToolListener tools;
  UndoListener undo;
  cad.AddToolChangeListener(&tools);
  cad.AddToolChangeListener(&tools);
  cad.AddUndoChangeListener(&undo);
  cad.NotifyToolChanged(35);
  cad.NotifyUndoChanged();
  EXPECT_EQ(tools.calls, 1);
  EXPECT_EQ(tools.lastTool, 35);
  EXPECT_EQ(undo.calls, 1);
  cad.RemoveToolChangeListener(&tools);
  cad.RemoveUndoChangeListener(&undo);
  cad.RemoveUndoChangeListener(&undo);
  cad.NotifyToolChanged(0);
  cad.NotifyUndoChanged();
  EXPECT_EQ(tools.calls, 1);
  EXPECT_EQ(undo.calls, 1);

  cad.SetProjectPath("/data/projects", "case");
  EXPECT_EQ(cad.GetProjectFolder(), "/data/projects");
  EXPECT_EQ(cad.GetProjectName(), "case");
  // A folder that can not be made (its parent is a file): the save says so, the path is kept.
  QTemporaryFile file;
  ASSERT_TRUE(file.open());
  const QString unwritable = file.fileName() + "/other";
  EXPECT_FALSE(cad.SaveProject(unwritable, "case2"));
  EXPECT_FALSE(QFileInfo::exists(unwritable));
  EXPECT_EQ(cad.GetProjectFolder(), unwritable);
  EXPECT_EQ(cad.GetProjectName(), "case2");
  cad.ClearProjectPath();
  EXPECT_TRUE(cad.GetProjectFolder().isEmpty());
}

// The mirror calls of the planner's implant meshes reach a module that does not run: nothing
// changes, whatever they are given.
TEST_F(KelmoCADModule, MirrorCallsOfAModuleThatDoesNotRun) {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  cad.ForwardMeshVisibility(nullptr, true, nullptr);
  cad.ForwardMeshOpacity(nullptr, 0.5, nullptr);
  cad.OnObjectsChanged(2, 1);
  cad.OnObjectPropertyChanged(2, nullptr, nullptr);
  EXPECT_FALSE(cad.IsCreated());
  EXPECT_EQ(cad.GetViewLayout(), nullptr);
}

// A volume label keeps its grid with volume and mask of the grid's size; a grid that is not
// positive or does not fit is refused and the label stays as it was.
TEST(KelmoCAD, VolumeLabelGrid) {
  xVolumeLabel label;
  const int dims[3] = {3, 4, 5};
  const double spacing[3] = {0.2, 0.2, 0.3}, origin[3] = {1, 2, 3};
  ASSERT_TRUE(label.SetGrid(dims, spacing, origin));
  EXPECT_EQ(label.GetVoxelCount(), 60);
  EXPECT_EQ(label.GetVolumeMask()->GetNumberOfPoints(), 60);
  struct Bad {
    int dims[3];
    double spacing[3];
  };
  for (const Bad& bad : {Bad{{0, 4, 5}, {1, 1, 1}}, Bad{{3, -4, 5}, {1, 1, 1}}, Bad{{3, 4, 5}, {1, 0, 1}},
                         Bad{{2000000000, 2000000000, 2000000000}, {1, 1, 1}}}) {
    EXPECT_FALSE(label.SetGrid(bad.dims, bad.spacing, origin));
    int kept[3];
    label.GetDimensions(kept);
    EXPECT_EQ(kept[2], 5);
    EXPECT_EQ(label.GetVoxelCount(), 60);
  }
}

// The planner's save and the module's next start meet in the project pair: a mesh saved while the
// module runs in a reconstruction layout comes back when the module is entered again; without a
// project folder nothing is written.
TEST_F(KelmoCADModule, SavedProjectReturnsOnTheNextStart) {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  QTemporaryDir dir;
  ASSERT_NE(cad.StartModule(nullptr, nullptr, 40), nullptr);
  xDocument* document = cad.GetDocument();
  vtkNew<vtkCubeSource> cube;
  cube->Update();
  document->AddObject(std::make_shared<xMeshLabel>("Crown", 4, document->NextObjectId(), cube->GetOutput(), false),
                      false);
  EXPECT_FALSE(cad.SaveProject(QString(), QString()));
  ASSERT_TRUE(cad.SaveProject(dir.path(), "case"));
  EXPECT_FALSE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
  cad.StopModule();
  EXPECT_TRUE(document->GetObjects().empty());

  ASSERT_NE(cad.StartModule(nullptr, nullptr, 40), nullptr);
  ASSERT_TRUE(cad.LoadStoredProject());
  ASSERT_EQ(document->GetObjects().size(), 1u);
  auto* label = dynamic_cast<xMeshLabel*>(document->GetObjects().front().get());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetName(), "Crown");
  EXPECT_EQ(label->GetMesh()->GetNumberOfPoints(), cube->GetOutput()->GetNumberOfPoints());
  cad.StopModule();
  cad.SetProjectPath(QString(), QString());
}

// Entering the module reads the project's CAD file when there is one.  A project with none has
// nothing to report; a file that is there but cannot be read is logged.
TEST_F(KelmoCADModule, AProjectWithoutACADFileLogsNothingOnEntry) {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  QTemporaryDir dir;
  ASSERT_NE(cad.StartModule(nullptr, nullptr, 40), nullptr);
  ASSERT_NE(GetCADLog(), nullptr);
  const auto problems = [] {
    QFile log(QString::fromStdString(GetCADLog()->GetPath()));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()).count("Opening the CAD project: can not read")
                                         : -1;
  };
  const int before = problems();
  ASSERT_GE(before, 0);
  cad.SetProjectPath(dir.path(), "plain");
  EXPECT_FALSE(cad.LoadStoredProject());
  EXPECT_EQ(problems(), before);
  // A folder where the file should be: it exists, and it cannot be read.
  const QString extension = xLoadSaveProject::ProjectExtension(cad.GetDocument()->GetMode());
  ASSERT_TRUE(QDir(dir.path()).mkdir("unreadable" + extension));
  cad.SetProjectPath(dir.path(), "unreadable");
  EXPECT_FALSE(cad.LoadStoredProject());
  EXPECT_EQ(problems(), before + 1);
  cad.StopModule();
  cad.ClearProjectPath();
}

// A volume label saved as the planner saves the CAD project comes back with every field of the
// visual object and of the label.
TEST_F(KelmoCADModule, VolumeLabelReturnsWithEveryField) {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  QTemporaryDir dir;
  ASSERT_NE(cad.StartModule(nullptr, nullptr, 40), nullptr);
  xDocument* document = cad.GetDocument();
  const auto written = volumefields::LabelWithEveryField(document->NextObjectId());
  const auto plain = volumefields::PlainLabel(0);
  document->AddObject(written, false);
  ASSERT_TRUE(cad.SaveProject(dir.path(), "case"));
  cad.StopModule();

  ASSERT_NE(cad.StartModule(nullptr, nullptr, 40), nullptr);
  ASSERT_TRUE(cad.LoadStoredProject());
  ASSERT_EQ(document->GetObjects().size(), 1u);
  auto* read = dynamic_cast<xVolumeLabel*>(document->GetObjects().front().get());
  ASSERT_NE(read, nullptr);
  for (const volumefields::Field& field : volumefields::Fields()) {
    SCOPED_TRACE(field.key);
    ASSERT_NE(field.Of(*written), field.Of(*plain));
    EXPECT_EQ(field.Of(*read), field.Of(*written));
  }
  cad.StopModule();
  cad.SetProjectPath(QString(), QString());
}
