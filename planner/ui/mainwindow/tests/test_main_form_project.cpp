// The main window's project commands on a real planner window: save, reopen, overwrite question,
// refusals, the hand-over to the browser and the reader's bad input; the top bar's label after
// the planner's save and after the CAD module opened its own project.

#include "../../tests/PlannerHost.h"

#include "CXml.h"
#include "GlobalSettings.h"
#include "ImplantMath.h"
#include "TCPRCurve.h"
#include "TCPRShapeFile.h"
#include "PlannerGlobals.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TMainToolbar.h"
#include "TProjectDialogs.h"
#include "TProjectFileSet.h"
#include "TProjectSetupWizard.h"
#include "TRawData.h"
#include "TReportData.h"
#include "TPresenterWindow.h"
#include "TStackExportDialog.h"
#include "TButton.h"
#include "TWidget2D.h"
#include "TVLButton.h"
#include "TVLMainToolbar.h"
#include "TVLViewerToolbar.h"
#include "TestSupport.h"
#include "xDocument.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"

#include <QDateTime>
#include <QFileInfo>

#include <vtkCubeSource.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTriangleFilter.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkKdTreePointLocator.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_sent;
int RecordSend(const char* path) {
  g_sent.emplace_back(path);
  return 1;
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A closed tetrahedron as an ASCII STL file, `size` millimetres along each axis.
void WriteTetrahedronSTL(const QString& path, double size) {
  const double p[4][3] = {{0, 0, 0}, {size, 0, 0}, {0, size, 0}, {0, 0, size}};
  const int faces[4][3] = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
  QByteArray text = "solid t\n";
  for (const auto& face : faces) {
    text += "facet normal 0 0 0\nouter loop\n";
    for (int corner : face) {
      text += QString("vertex %1 %2 %3\n").arg(p[corner][0]).arg(p[corner][1]).arg(p[corner][2]).toUtf8();
    }
    text += "endloop\nendfacet\n";
  }
  text += "endsolid t\n";
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

// The leaves of a store below `node`, path -> value bytes; the source path an embedded file
// record notes (FileName) is left out, it names the file the object used at the time.
void CollectLeaves(const CXml* node, const std::string& path, std::map<std::string, std::string>& out) {
  for (const CXml* child = node->FirstChild(); child; child = child->NextSibling()) {
    const std::string childPath = path.empty() ? child->Name() : path + "::" + child->Name();
    if (child->HasValue() && child->Name() != "FileName") {
      out[childPath] = std::string(child->Value(), child->Length());
    }
    CollectLeaves(child, childPath, out);
  }
}

// Equal bytes, or lists of the same numbers up to the round-off of re-deriving directions.
bool SameValue(const std::string& a, const std::string& b) {
  if (a == b) return true;
  const QStringList x = QString::fromStdString(a).split(' ', Qt::SkipEmptyParts);
  const QStringList y = QString::fromStdString(b).split(' ', Qt::SkipEmptyParts);
  if (x.isEmpty() || x.size() != y.size()) return false;
  for (int i = 0; i < x.size(); ++i) {
    bool okX = false, okY = false;
    const double u = x[i].toDouble(&okX), v = y[i].toDouble(&okY);
    if (!okX || !okY || std::fabs(u - v) > 1e-12 * std::max(1.0, std::fabs(v))) return false;
  }
  return true;
}

// The corners of every polygon of the mesh, in the world (the actor's placement applied).
std::vector<std::array<double, 3>> WorldCorners(TPolyObjectVTK* mesh) {
  std::vector<std::array<double, 3>> corners;
  vtkPolyData* poly = mesh->GetPolyData();
  vtkMatrix4x4* placement = mesh->GetActor()->GetMatrix();
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < poly->GetNumberOfCells(); ++c) {
    poly->GetCellPoints(c, ids);
    for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) {
      double p[4] = {0, 0, 0, 1}, w[4];
      poly->GetPoint(ids->GetId(k), p);
      placement->MultiplyPoint(p, w);
      corners.push_back({w[0], w[1], w[2]});
    }
  }
  return corners;
}

class MainFormProject : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    ASSERT_TRUE(dir_.isValid());
    data_ = frmData();
    // The fake templates must not outlive the test: other tests' 3D views read this folder.
    ownTemplates_ = !QDir(data_ + "3D_Templates").exists();
    for (const QString& name : TProjectFileSet::DentalTemplateNames()) {
      const QString path = TProjectFileSet::DentalTemplatePath(data_, name);
      QDir().mkpath(QFileInfo(path).absolutePath());
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(name.toUtf8() + " template");
    }
    QFile::remove(data_ + "patientinfo.xml");
    ASSERT_EQ(host_.Create(), 1);
    frmmainform->projectsFolder = dir_.path() + "/Projects/";
    previous_ = SetProjectDialogs({[this](QWidget*, const QString& proposed, bool* ok) {
                                     proposedNames_ << proposed;
                                     *ok = !typedName_.isNull();
                                     return typedName_;
                                   },
                                   [this](QWidget*, const QString& start) {
                                     folderStarts_ << start;
                                     return chosenFolder_;
                                   }});
    g_sent.clear();
    xSetSendProjectCallback(&RecordSend);
  }
  void TearDown() override {
    xSetSendProjectCallback(nullptr);
    SetProjectDialogs(previous_);
    delete frmmainform;
    if (ownTemplates_) QDir(data_ + "3D_Templates").removeRecursively();
  }
  static QString frmData() {
    QString folder = AppDataFolder();
    return folder.endsWith('/') ? folder : folder + "/";
  }

  TImplant* AddImplant(const QString& name) {
    TImplant* implant = frmmainform->GetItem3DCollection()->CreateImplant(0, false);
    implant->SetName(name);
    frmmainform->GetItem3DCollection()->SetModified(1);
    return implant;
  }
  // The implants, by name.
  QStringList ItemNames() const {
    QStringList names;
    TItem3DCollection* items = frmmainform->GetItem3DCollection();
    for (int i = 0; i < items->GetCount(); ++i) {
      TObject3D* item = items->GetItem(i);
      if (!item->IsDeleted() && item->GetType() == _IMPLANT) names << item->GetName();
    }
    return names;
  }
  QString Project(const QString& name, const char* ext) const { return dir_.path() + "/Projects/" + name + ext; }

  QTemporaryDir dir_;
  QString data_;
  bool ownTemplates_ = false;
  vltest::PlannerHost host_ = vltest::RampPlannerHost();
  TProjectDialogs previous_;
  QString typedName_ = "plan";
  QString chosenFolder_;
  QStringList proposedNames_;
  QStringList folderStarts_;
};

TEST_F(MainFormProject, SaveWritesTheFileSetAndReopensItsItems) {
  AddImplant("Implant 36");
  AddImplant("Implant 46");
  typedName_ = "a/b:c";
  vltest::MessageRecorder boxes;
  ASSERT_EQ(frmmainform->SaveProjectFile(), 1);
  // Only the notice of where the project went.
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].title, "Save Project");
  EXPECT_EQ(proposedNames_, QStringList{"project1"});
  EXPECT_EQ(frmmainform->projectFileName, "a_b_c");
  EXPECT_FALSE(frmmainform->IsProjectModified());
  EXPECT_EQ(frmmainform->LastSavedProject(), Project("a_b_c", ".pr"));

  // The voxels as they are in memory, little-endian, x fastest.
  const TRawData* raw = frmmainform->RawData();
  EXPECT_EQ(ReadAll(Project("a_b_c", ".prinfo")),
            QByteArray(reinterpret_cast<const char*>(raw->GetVoxelBuffer()), raw->GetVoxelCount() * 2));
  CXml store;
  ASSERT_EQ(store.LoadFromFile(Project("a_b_c", ".pr")), 0);
  int dim = 0;
  EXPECT_EQ(store.GetIntData("DIM_0", dim), 0);
  EXPECT_EQ(dim, 40);
  EXPECT_TRUE(store.HasTag("PROJECT_SCREENSHOT"));
  EXPECT_TRUE(store.HasTag("Default::FileStream"));
  EXPECT_FALSE(store.HasTag("COLLECTION_3D"));  // the items live in the .stlinfo file
  CXml items;
  ASSERT_EQ(items.LoadFromFile(Project("a_b_c", ".stlinfo")), 0);
  EXPECT_TRUE(items.HasTag("COLLECTION_3D::OBJECTS_COUNT"));
  QSettings info(data_ + "patientinfo.xml", QSettings::IniFormat);
  EXPECT_EQ(info.value("LAST_MODIFIED").toString(), QDate::currentDate().toString("MM/dd/yyyy"));

  // The same name is proposed next time; a second save asks before it overwrites.
  boxes.Clear();
  boxes.SetAnswer(QMessageBox::Yes);
  typedName_ = "a_b_c";
  ASSERT_EQ(frmmainform->SaveProjectFile(), 1);
  EXPECT_EQ(proposedNames_.last(), "a_b_c");
  ASSERT_EQ(boxes.Messages().size(), 2u);
  EXPECT_EQ(boxes.Messages()[0].text, "Do you want to overwrite old Project file?");

  // A new window on the same volume reads the items back; the templates come from the project.
  delete frmmainform;
  QFile::remove(TProjectFileSet::DentalTemplatePath(data_, "Teeth"));
  ASSERT_EQ(host_.Create(), 1);
  EXPECT_EQ(frmmainform->LoadProjectFile(Project("a_b_c", ".pr")), 1);
  EXPECT_EQ(ItemNames(), (QStringList{"Implant 36", "Implant 46"}));
  EXPECT_EQ(ReadAll(TProjectFileSet::DentalTemplatePath(data_, "Teeth")), QByteArray("Teeth template"));
}

// The browser opens a project knowing only its path: the patient comes from the project, the
// next save proposes the project's own name, and a save under a new name says where it went and
// renames the project in the top bar and in patientinfo.xml.
TEST_F(MainFormProject, AProjectOpenedFromTheBrowserKeepsItsPatientAndItsName) {
  frmmainform->SetPatientTexts("PATIENT_NAME=Doe^Jane\nPATIENT_ID=P7");
  frmmainform->RawData()->SetText(TRawData::kDicomText, "PATIENT_NAME=Doe^Jane\nPATIENT_ID=P7");
  AddImplant("Implant 36");
  typedName_ = "nc2plan";
  vltest::MessageRecorder boxes;
  ASSERT_EQ(frmmainform->SaveProjectFile(), 1);
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].title, "Save Project");
  EXPECT_TRUE(boxes.Messages()[0].text.contains(QDir::toNativeSeparators(Project("nc2plan", ".pr"))))
      << boxes.Messages()[0].text.toStdString();
  delete frmmainform;

  // The browser's hand-over: the label of the project row it opened.
  QSettings(data_ + "patientinfo.xml", QSettings::IniFormat).setValue("TOOLBAR_PROJECT_LABEL", "Doe Jane - nc2plan");
  ASSERT_EQ(host_.Create(), 1);
  const std::u16string folder = (dir_.path() + "/Projects/").toStdU16String();
  const std::u16string path = Project("nc2plan", ".pr").toStdU16String();
  ASSERT_EQ(xShowForTheFirstTime(u"", u"", folder.c_str(), u"PATIENT_NAME=\nPATIENT_ID=\n\n\n\n\n\n\n\n\nIS_COMMAND_LINE=1",
                                 path.c_str()),
            1);
  EXPECT_EQ(frmmainform->windowTitle(), "3D View  -  \"Doe^Jane\"");
  EXPECT_EQ(frmmainform->PatientName(), "Doe^Jane");
  QString reportName;
  ASSERT_NE(tReportData, nullptr);
  tReportData->store.GetStringData("INFO::PATIENT_NAME", reportName);
  EXPECT_EQ(reportName, "Doe^Jane");
  EXPECT_EQ(tReportData->patientInfoFlag, 1) << "the host's command-line flag stays";
  EXPECT_EQ(frmmainform->projectFileName, "nc2plan");

  boxes.Clear();
  typedName_ = "renamed";
  ASSERT_EQ(frmmainform->SaveProjectFile(), 1);
  EXPECT_EQ(proposedNames_.last(), "nc2plan");
  EXPECT_TRUE(QFile::exists(Project("renamed", ".pr")));
  ASSERT_NE(frmmainform->viewerToolbar, nullptr);
  EXPECT_EQ(frmmainform->viewerToolbar->GetProjectLabel(), "Doe Jane - renamed");
  QSettings info(data_ + "patientinfo.xml", QSettings::IniFormat);
  EXPECT_EQ(info.value("PROJECT_NAME").toString(), "renamed");
  EXPECT_EQ(info.value("TOOLBAR_PROJECT_LABEL").toString(), "Doe Jane - renamed");
  ASSERT_FALSE(boxes.Messages().empty());
  EXPECT_TRUE(boxes.Messages().back().text.contains("renamed.pr"));
}

TEST(ProjectLabel, TheSavedNameReplacesTheOldOneAfterThePatient) {
  const struct {
    const char *label, *oldName, *newName, *expected;
  } cases[] = {
      {"Doe Jane - plan", "plan", "plan2", "Doe Jane - plan2"},
      {"Doe Jane", "", "plan", "Doe Jane - plan"},
      {"", "", "plan", "plan"},
      {"plan", "plan", "next", "next"},
      {"Doe - a - b", "b", "c", "Doe - a - c"},
      {"plan", "", "plan", "plan"},
      {"Doe Jane - plan", "", "plan", "Doe Jane - plan"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TfrmMainForm::ProjectLabelAfterSave(c.label, c.oldName, c.newName), c.expected) << c.label;
  }
}

// The CAD module's "Open Project" and "Save Project" inside the planner name the project opened
// or written in the top bar after the patient, as the planner's own save does, each in place of
// the one before; a save or open that fails leaves the label; the planner's next save then names
// its project in place of the module's.
TEST_F(MainFormProject, TheCadModulesOpenedOrSavedProjectIsNamedInTheTopBar) {
  vltest::MessageRecorder boxes;  // the module's notice of the project that does not open
  TVLViewerToolbar* bar = frmmainform->viewerToolbar;
  ASSERT_NE(bar, nullptr);
  frmmainform->projectFileName = "walk90";
  bar->SetProjectLabel("Doe Jane - walk90");
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_NE(cad.GetPlannerScene(), nullptr) << "the window installs its bridge";
  ASSERT_NE(cad.StartModule(nullptr, frmmainform, 35), nullptr);
  vtkNew<vtkCubeSource> cube;
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(cube->GetOutputPort());
  triangles->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(triangles->GetOutput());
  cad.GetDocument()->AddObject(std::make_shared<xMeshLabel>("Cube", 0, cad.GetDocument()->NextObjectId(), mesh, false),
                               false);
  {
    TProjectSetupWizard page(frmmainform);
    QString answer;
    page.SetProjectFileChooser([&answer](QWidget*, bool, const QString&) { return answer; });
    const struct {
      const char *file, *label;
    } saves[] = {{"smith.final.vnpr", "Doe Jane - smith.final"}, {"jones.vnpr", "Doe Jane - jones"}};
    for (const auto& save : saves) {
      answer = dir_.filePath(save.file);
      page.GetSaveProjectButton()->click();
      EXPECT_EQ(bar->GetProjectLabel(), save.label) << "saved under a new name";
      EXPECT_EQ(QDir(cad.GetProjectFolder()), QDir(dir_.path())) << "the module's later saves go there";
      EXPECT_EQ(cad.GetProjectName() + ".vnpr", save.file);
    }
    // A save that can not be written (a file stands where its folder would be) names nothing.
    {
      QFile taken(dir_.filePath("taken"));
      ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    }
    answer = dir_.filePath("taken/brown.vnpr");
    page.GetSaveProjectButton()->click();
    EXPECT_EQ(bar->GetProjectLabel(), "Doe Jane - jones");
    EXPECT_EQ(cad.GetProjectName(), "jones") << "a failed save keeps the project the work belongs to";
    const struct {
      const char *file, *label;
    } opens[] = {{"smith.final.vnpr", "Doe Jane - smith.final"}, {"jones.vnpr", "Doe Jane - jones"}};
    for (const auto& open : opens) {
      answer = dir_.filePath(open.file);
      page.GetOpenProjectButton()->click();
      EXPECT_EQ(bar->GetProjectLabel(), open.label);
      EXPECT_EQ(TVLMainToolbar::StoredProjectLabel(QString()), open.label) << "what the report reads";
      EXPECT_EQ(cad.GetProjectName() + ".vnpr", open.file) << "the module's later saves go to the opened project";
    }
    // The module's own save (the close question's Yes) writes the opened project, not the one
    // stored before it.
    const QFileInfo smithBefore(dir_.filePath("smith.final.vnpr"));
    const QDateTime smithWritten = smithBefore.lastModified();
    ASSERT_TRUE(QFile::remove(dir_.filePath("jones.vnpr")));
    ASSERT_TRUE(cad.SaveStoredProject());
    EXPECT_TRUE(QFileInfo::exists(dir_.filePath("jones.vnpr")));
    EXPECT_EQ(QFileInfo(dir_.filePath("smith.final.vnpr")).lastModified(), smithWritten);
    // A project that does not open leaves the label as it was.
    ASSERT_TRUE(QFile::remove(dir_.filePath("smith.final.vnbd")));
    answer = dir_.filePath("smith.final.vnpr");
    page.GetOpenProjectButton()->click();
    EXPECT_EQ(bar->GetProjectLabel(), "Doe Jane - jones");
    EXPECT_EQ(cad.GetProjectName(), "jones") << "a failed open keeps the project the work belongs to";
  }
  cad.StopModule();

  EXPECT_EQ(boxes.Messages().size(), 2u) << "the failed save and the failed open say so";

  typedName_ = "plan2";
  ASSERT_EQ(frmmainform->SaveProjectFile(), 1);
  EXPECT_EQ(bar->GetProjectLabel(), "Doe Jane - plan2");
}

TEST_F(MainFormProject, SaveIsRefusedOrAbandonedWithoutTouchingAnything) {
  AddImplant("Implant");
  ASSERT_TRUE(vltest::ShowPlanner(1200, 800));  // the first show makes the layout manager
  ASSERT_NE(frmmainform->tLayoutManager, nullptr);
  const int shown = frmmainform->tLayoutManager->currentLayoutType;
  vltest::MessageRecorder boxes;
  for (int layout : {27, 28, 33, 34}) {
    frmmainform->tLayoutManager->currentLayoutType = layout;
    EXPECT_EQ(frmmainform->SaveProjectFile(), 0) << layout;
  }
  ASSERT_EQ(boxes.Messages().size(), 4u);
  EXPECT_EQ(boxes.Messages()[0].title, "Warning");
  EXPECT_EQ(boxes.Messages()[0].text, "Please Finish the current task before saving Project file.");
  EXPECT_TRUE(proposedNames_.isEmpty());
  frmmainform->tLayoutManager->currentLayoutType = shown;

  // Cancelled or empty names.
  typedName_ = QString();
  EXPECT_EQ(frmmainform->SaveProjectFile(), 0);
  typedName_ = "";
  EXPECT_EQ(frmmainform->SaveProjectFile(), 0);
  EXPECT_FALSE(QDir(dir_.path() + "/Projects").exists());
  EXPECT_TRUE(frmmainform->IsProjectModified());
}

TEST_F(MainFormProject, DeclinedOverwriteAndUnwritableFilesKeepTheOldProject) {
  AddImplant("Implant");
  ASSERT_EQ(frmmainform->SaveProjectFile(), 1);
  const QStringList files = {Project("plan", ".pr"), Project("plan", ".prinfo"), Project("plan", ".stlinfo")};
  std::vector<QByteArray> before;
  for (const QString& f : files) before.push_back(ReadAll(f));
  QFile::remove(data_ + "patientinfo.xml");
  AddImplant("Second");

  struct Case {
    const char* name;
    int answer;
    QString readOnly;  // a file of the old project made read-only
    size_t messages;
  };
  const Case cases[] = {
      {"the user keeps the old project", QMessageBox::No, QString(), 1},
      {"the store cannot be replaced", QMessageBox::Yes, files[0], 2},
      {"the voxel file cannot be replaced", QMessageBox::Yes, files[1], 2},
      {"the item file cannot be replaced", QMessageBox::Yes, files[2], 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vltest::MessageRecorder boxes(c.answer);
    if (!c.readOnly.isEmpty()) QFile::setPermissions(c.readOnly, QFileDevice::ReadOwner);
    EXPECT_EQ(frmmainform->SaveProjectFile(), 0);
    if (!c.readOnly.isEmpty()) QFile::setPermissions(c.readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_EQ(boxes.Messages().size(), c.messages);
    if (c.messages == 2) {
      EXPECT_EQ(boxes.Messages()[1].title, "Error!");
      EXPECT_TRUE(boxes.Messages()[1].text.contains(c.readOnly)) << boxes.Messages()[1].text.toStdString();
    }
    EXPECT_TRUE(frmmainform->IsProjectModified());
    EXPECT_FALSE(QFile::exists(data_ + "patientinfo.xml"));
    for (int i = 0; i < files.size(); ++i) EXPECT_EQ(ReadAll(files[i]), before[size_t(i)]) << files[i].toStdString();
    EXPECT_EQ(QDir(dir_.path() + "/Projects").entryList(QDir::Files).size(), 3);
  }
}

TEST_F(MainFormProject, RegistrationExportWritesAReducedProjectWithoutAsking) {
  AddImplant("Implant");
  typedName_ = "scan_reg_x";
  vltest::MessageRecorder boxes(QMessageBox::No);
  ASSERT_EQ(frmmainform->SaveProjectFile(), 1);
  ASSERT_EQ(frmmainform->SaveProjectFile(), 1);  // existing files: still no question
  EXPECT_TRUE(boxes.Messages().empty());
  EXPECT_TRUE(QFile::exists(Project("scan_reg_x", ".prinfo")));
  EXPECT_FALSE(QFile::exists(Project("scan_reg_x", ".stlinfo")));
  CXml store;
  ASSERT_EQ(store.LoadFromFile(Project("scan_reg_x", ".pr")), 0);
  EXPECT_TRUE(store.HasTag("DIM_2"));
  EXPECT_FALSE(store.HasTag("X-Ray"));
  EXPECT_FALSE(store.HasTag("COLLECTION_3D"));
}

TEST_F(MainFormProject, WithoutVolumeTheFolderIsAskedFromTheDesktop) {
  const int oldMode = VolumeMode;
  VolumeMode = kVolumeModeNoVolume;
  chosenFolder_ = QString();
  EXPECT_EQ(frmmainform->SaveProjectFile(), 0);  // folder dialog cancelled
  ASSERT_EQ(folderStarts_.size(), 1);
  EXPECT_TRUE(folderStarts_[0].endsWith("/")) << folderStarts_[0].toStdString();
  EXPECT_EQ(folderStarts_[0], QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + "/");
  chosenFolder_ = dir_.path() + "/chosen";
  QDir().mkpath(chosenFolder_);
  EXPECT_EQ(frmmainform->SaveProjectFile(), 1);
  VolumeMode = oldMode;
  EXPECT_EQ(frmmainform->projectsFolder, chosenFolder_ + "/");
  EXPECT_TRUE(QFile::exists(chosenFolder_ + "/plan.pr"));
}

TEST_F(MainFormProject, HandOverSendsAnExistingProjectAsUtf8) {
  frmmainform->projectsFolder = dir_.path() + "/Ωmega Zähne/";
  // Never saved: there is nothing to hand over.
  EXPECT_EQ(frmmainform->sendProjectToDentist(), 0);
  EXPECT_TRUE(g_sent.empty());

  ASSERT_EQ(frmmainform->SaveProjectFile(), 1);
  EXPECT_EQ(frmmainform->sendProjectToDentist(), 1);
  ASSERT_EQ(g_sent.size(), 1u);
  EXPECT_EQ(QString::fromUtf8(g_sent[0].c_str()), dir_.path() + "/Ωmega Zähne/plan.pr");

  // With changes: Cancel hands nothing over, No hands the saved project over unsaved, Yes saves.
  AddImplant("Changed");
  struct Case {
    int answer;
    int result;
    size_t sent;
    bool modifiedAfter;
  };
  const Case cases[] = {{QMessageBox::Cancel, 0, 1, true}, {QMessageBox::No, 1, 2, true}, {QMessageBox::Yes, 1, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    vltest::MessageRecorder boxes(c.answer);
    EXPECT_EQ(frmmainform->sendProjectToDentist(), c.result);
    ASSERT_FALSE(boxes.Messages().empty());
    EXPECT_EQ(boxes.Messages()[0].title, "Save Project?");
    EXPECT_EQ(g_sent.size(), c.sent);
    EXPECT_EQ(frmmainform->IsProjectModified(), c.modifiedAfter);
  }
}

TEST_F(MainFormProject, PanoramicShapeTemplatesLoadAndSave) {
  ASSERT_TRUE(vltest::ShowPlannerWithAllViews(1200, 800));
  vltest::MessageRecorder boxes;
  frmmainform->LoadCPRShapeData(QString());  // no name: nothing at all
  EXPECT_TRUE(boxes.Messages().empty());
  frmmainform->LoadCPRShapeData(dir_.path() + "/none.xml");
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].text, "No templates found. Please contact support for help.");
  EXPECT_EQ(frmmainform->GetItem3DCollection()->GetCurrentCPR(), nullptr);

  // Saving without a curve writes no template that could never be loaded.
  boxes.Clear();
  frmmainform->saveCPRasMandibleTemplateSlot();
  EXPECT_FALSE(QFile::exists(data_ + "3D_Templates/Mandible.xml"));
  ASSERT_EQ(boxes.Messages().size(), 1u);

  TCPRShapeFile arch;
  arch.width = 30;
  arch.height = 20;
  arch.scale = 1.0;
  arch.type = 1;
  arch.origin = std::array<double, 2>{20, 20};
  arch.points = {{0.1, 0.9}, {0.3, 0.3}, {0.5, 0.1}, {0.7, 0.3}, {0.9, 0.9}};
  const QString path = dir_.path() + "/arch.xml";
  QString error;
  ASSERT_TRUE(arch.Write(path, &error)) << error.toStdString();
  boxes.Clear();
  frmmainform->LoadCPRShapeData(path);
  EXPECT_TRUE(boxes.Messages().empty());
  TCPRCurve* curve = frmmainform->GetItem3DCollection()->GetCurrentCPR();
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->GetName(), path);
  EXPECT_EQ(curve->GetPointCount(), 5);

  frmmainform->saveCPRasMaxillaTemplateSlot();
  TCPRShapeFile back;
  ASSERT_TRUE(back.Read(data_ + "3D_Templates/Maxilla.xml", &error)) << error.toStdString();
  EXPECT_EQ(back.points.size(), 5u);
}

// Implants of several kinds come back from the reopened project: saved again they give the same
// keys, and the extracted mesh files equal their sources.  A project whose embedded mesh is gone
// still opens, without that implant.
TEST_F(MainFormProject, ImplantsComeBackWithTheirKeysAndEmbeddedFiles) {
  const QString mesh = dir_.path() + "/library implant.stl";
  const QString abutment = dir_.path() + "/abut.stl";
  const QString pin = dir_.path() + "/fixation_pin.stl";
  WriteTetrahedronSTL(mesh, 8);
  WriteTetrahedronSTL(abutment, 3);
  WriteTetrahedronSTL(pin, 10);
  const double axis[3] = {0, 0, 1}, up[3] = {1, 0, 0};
  const double at36[3] = {12, 20, 20}, at46[3] = {28, 20, 20}, atPin[3] = {20, 10, 20};
  TImplant* parametric = AddImplant("Implant 36");
  parametric->SetImplantOrientation(at36, axis, up, 20);
  parametric->SetAbutmentHeight(2);
  TImplant* library = AddImplant("Implant 46");
  library->SetOriginalName("4.1 x 10mm");
  library->SetToothPosition("46");
  ASSERT_EQ(library->SetSTLFileName(mesh), 1);
  library->SetImplantOrientation(at46, axis, up);
  library->SetAbutmentSTLFile(abutment);
  library->SetGuideName("Guide A");
  library->SetModelToolName("Tool B");
  TImplant* fixation = AddImplant("Pin 1");
  ASSERT_EQ(fixation->SetSTLFileName(pin), 1);
  fixation->SetImplantOrientation(atPin, axis, up);
  vltest::MessageRecorder boxes;
  ASSERT_EQ(frmmainform->SaveProjectFile(), 1);
  CXml first;
  ASSERT_EQ(first.LoadFromFile(Project("plan", ".stlinfo")), 0);

  delete frmmainform;
  ASSERT_EQ(host_.Create(), 1);
  ASSERT_EQ(frmmainform->LoadProjectFile(Project("plan", ".pr")), 1);
  EXPECT_EQ(ItemNames(), (QStringList{"Implant 36", "Implant 46", "Pin 1"}));
  TImplant* back = nullptr;
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  for (int i = 0; i < items->GetCount(); ++i) {
    if (items->GetItem(i)->GetName() == "Implant 46") back = dynamic_cast<TImplant*>(items->GetItem(i));
  }
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->GetSTLFileName().startsWith(data_ + "tmp/decs/"));
  EXPECT_EQ(ReadAll(back->GetSTLFileName()), ReadAll(mesh));
  EXPECT_EQ(ReadAll(back->GetAbutmentSTLFile()), ReadAll(abutment));
  EXPECT_EQ(back->GetModelToolName(), "Tool B");

  frmmainform->projectsFolder = dir_.path() + "/Projects/";
  typedName_ = "again";
  ASSERT_EQ(frmmainform->SaveProjectFile(), 1);
  CXml second;
  ASSERT_EQ(second.LoadFromFile(Project("again", ".stlinfo")), 0);
  std::map<std::string, std::string> before, after;
  CollectLeaves(&first, "", before);
  CollectLeaves(&second, "", after);
  for (const auto& [key, value] : before) {
    ASSERT_TRUE(after.count(key)) << key;
    EXPECT_TRUE(SameValue(after[key], value)) << key << ": " << after[key] << " / " << value;
  }
  EXPECT_EQ(after.size(), before.size());
  const auto reported = [&boxes](const QString& start) {
    int count = 0;
    for (const vl::MessageRequest& m : boxes.Messages()) count += m.text.startsWith(start) ? 1 : 0;
    return count;
  };
  EXPECT_EQ(reported("Error"), 0);

  // The library implant's embedded mesh taken out of the first project.
  int count = 0;
  first.GetIntData("COLLECTION_3D::OBJECTS_COUNT", count);
  for (int i = 0; i < count; ++i) {
    const QString object = "COLLECTION_3D::OBJECT_" + QString::number(i) + "::";
    QString name;
    first.GetStringData(object + "OBJECT_NAME", name);
    if (name == "Implant 46") CXml::DeleteNode(first.FindTag((object + "STLFile").toUtf8().constData()));
  }
  ASSERT_EQ(first.SaveToFile(Project("plan", ".stlinfo")), 1);
  delete frmmainform;
  ASSERT_EQ(host_.Create(), 1);
  EXPECT_EQ(frmmainform->LoadProjectFile(Project("plan", ".pr")), 1);
  EXPECT_EQ(ItemNames(), (QStringList{"Implant 36", "Pin 1"}));
  EXPECT_EQ(reported("Error loading object " + data_ + "tmp/decs/4.1_x_10mm46Implant_46"), 1);
  QDir(data_ + "tmp/decs/").removeRecursively();
}

class MainFormProjectBadInput : public MainFormProject {
 protected:
  void SaveOnce() {
    AddImplant("Implant");
    ASSERT_EQ(frmmainform->SaveProjectFile(), 1);
    delete frmmainform;
    for (const QString& name : TProjectFileSet::DentalTemplateNames()) {
      QFile f(TProjectFileSet::DentalTemplatePath(data_, name));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("current");
    }
    ASSERT_EQ(host_.Create(), 1);
  }
  bool TemplatesUntouched() const {
    for (const QString& name : TProjectFileSet::DentalTemplateNames()) {
      if (ReadAll(TProjectFileSet::DentalTemplatePath(data_, name)) != "current") return false;
    }
    return true;
  }
};

TEST_F(MainFormProjectBadInput, RandomBytesAreReportedAndChangeNothing) {
  SaveOnce();
  QByteArray noise(4096, 0);
  QRandomGenerator generator(19);
  for (char& c : noise) c = char(generator.bounded(256));
  for (const QByteArray& bytes : {noise, QByteArray("not a project"), QByteArray()}) {
    QFile f(Project("plan", ".pr"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    vltest::MessageRecorder boxes;
    EXPECT_EQ(frmmainform->LoadProjectFile(Project("plan", ".pr")), 0);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].text, "Can not load project file!\n" + Project("plan", ".pr"));
    EXPECT_TRUE(ItemNames().isEmpty());
    EXPECT_TRUE(TemplatesUntouched());
  }
}

TEST_F(MainFormProjectBadInput, UnreadableItemFileLoadsNoItems) {
  SaveOnce();
  QFile f(Project("plan", ".stlinfo"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write("<COLLECTION_3D>\r\n<OBJECTS_COUNT len=999999>1");
  f.close();
  vltest::MessageRecorder boxes;
  EXPECT_EQ(frmmainform->LoadProjectFile(Project("plan", ".pr")), 1);
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].title, "Error");
  EXPECT_EQ(boxes.Messages()[0].text, "Can not load project file!");
  EXPECT_TRUE(ItemNames().isEmpty());

  // Without the file the items come from the store (a project written before the file existed).
  QFile::remove(Project("plan", ".stlinfo"));
  EXPECT_EQ(frmmainform->LoadProjectFile(Project("plan", ".pr")), 1);
  EXPECT_TRUE(ItemNames().isEmpty());
}

// A project whose items file cannot be read opens without its objects; saving it again under its
// own name (as proposed) must not leave the emptier collection as all there is: the unread file
// is copied aside first, and the user is told where.  A copy already there is not overwritten.
TEST_F(MainFormProjectBadInput, ASaveOverAnUnreadItemFileKeepsACopyOfItFirst) {
  SaveOnce();
  frmmainform->projectsFolder = dir_.path() + "/Projects/";
  QByteArray whole = ReadAll(Project("plan", ".stlinfo"));
  ASSERT_GT(whole.size(), 100);
  const QByteArray damaged = whole.left(whole.size() / 2);
  const auto damage = [&] {
    QFile f(Project("plan", ".stlinfo"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(damaged);
  };
  for (const char* kept : {".stlinfo.unread", ".stlinfo.unread2"}) {
    damage();
    vltest::MessageRecorder boxes;
    boxes.SetAnswer(QMessageBox::Yes);
    ASSERT_EQ(frmmainform->LoadProjectFile(Project("plan", ".pr")), 1);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    ASSERT_EQ(boxes.Messages()[0].text, "Can not load project file!");
    EXPECT_TRUE(ItemNames().isEmpty());
    boxes.Clear();
    typedName_ = "plan";
    ASSERT_EQ(frmmainform->SaveProjectFile(), 1);
    EXPECT_EQ(proposedNames_.last(), "plan");
    EXPECT_EQ(ReadAll(Project("plan", kept)), damaged) << kept;
    QStringList texts;
    for (const auto& m : boxes.Messages()) texts << m.text;
    EXPECT_TRUE(texts.contains("The 3D objects file of this project could not be read when it was opened. "
                               "It was kept as:\n" + Project("plan", kept)))
        << texts.join(" | ").toStdString();
  }
  // Once saved, the project's items file is the window's own: the next save keeps no copy.
  vltest::MessageRecorder boxes;
  boxes.SetAnswer(QMessageBox::Yes);
  ASSERT_EQ(frmmainform->SaveProjectFile(), 1);
  EXPECT_FALSE(QFileInfo::exists(Project("plan", ".stlinfo.unread3")));
  EXPECT_EQ(ReadAll(Project("plan", ".stlinfo.unread")), damaged);
}

TEST_F(MainFormProjectBadInput, MissingTemplateTagsWarnOnceAndExtractNothing) {
  SaveOnce();
  CXml store;
  ASSERT_EQ(store.LoadFromFile(Project("plan", ".pr")), 0);
  CXml::DeleteNode(store.FindTag("X-Ray"));
  ASSERT_EQ(store.SaveToFile(Project("plan", ".pr")), 1);
  vltest::MessageRecorder boxes;
  EXPECT_EQ(frmmainform->LoadProjectFile(Project("plan", ".pr")), 1);
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].title, "Incompatible Project File");
  EXPECT_TRUE(TemplatesUntouched());
  EXPECT_EQ(ItemNames(), QStringList{"Implant"});  // the rest is read as usual
}

TEST_F(MainFormProjectBadInput, NoArgumentOpensTheHandedOverProjectOrPreparesTemplates) {
  SaveOnce();
  vltest::MessageRecorder boxes;
  frmmainform->projectPath = Project("plan", ".pr");
  EXPECT_EQ(frmmainform->LoadProjectFile(), 1);
  EXPECT_EQ(frmmainform->LoadProjectFile(), 1);  // a second call does not add the items again
  EXPECT_EQ(ItemNames(), QStringList{"Implant"});
  frmmainform->projectPath = Project("none", ".pr");
  frmmainform->projectFileName = "old";
  EXPECT_EQ(frmmainform->LoadProjectFile(), 0);
  EXPECT_TRUE(frmmainform->projectFileName.isEmpty());
  EXPECT_TRUE(boxes.Messages().empty());  // no wizard templates to copy: nothing to report
}

}  // namespace

namespace {

// The guide-tool library files of the planner's data folder, removed again by the test.
class ToolLibrary {
 public:
  explicit ToolLibrary(const QString& folder) : folder_(folder) { Clear(); }
  ~ToolLibrary() { Clear(); }
  ToolLibrary(const ToolLibrary&) = delete;
  ToolLibrary& operator=(const ToolLibrary&) = delete;
  QString Path(const char* file) const { return folder_ + file; }
  void Clear() const {
    for (const char* file : {"sleeves.imp", "sleeves.pin", "models.imp", "models.pin"}) QFile::remove(Path(file));
  }

 private:
  QString folder_;
};

QString Text(const CXml& store, const QString& key) {
  QString text;
  return store.GetStringData(key, text) == 0 ? text : QString("<absent>");
}

int Int(const CXml& store, const QString& key) {
  int value = -1;
  return store.GetIntData(key, value) == 0 ? value : -1;
}

}  // namespace

// The guide tools the implants use travel with the project under names of their own; opening it
// adds them to the library marked as project copies, and closing the planner removes them.
TEST_F(MainFormProject, ToolSectionCarriesTheUsedToolsAndBringsThemBack) {
  const QString folder = frmmainform->PlannerDataFolder();
  ToolLibrary library(folder);
  {
    QSettings sleeves(library.Path("sleeves.imp"), QSettings::IniFormat);
    sleeves.setValue("Acme__S1/dExtSleeve", 4.5);
    sleeves.setValue("Acme__S1/dIntSleeve", 2.25);
    sleeves.setValue("Acme__S1/drillLength", "10;12");
    sleeves.setValue("Acme__Unused/dExtSleeve", 5.0);
    QSettings models(library.Path("models.imp"), QSettings::IniFormat);
    models.setValue("Seat/dModel", 3.0);
  }
  // Implants with a mesh: only those write their implant keys.
  const double at[2][3] = {{20, 20, 12}, {24, 20, 12}};
  TImplant* implant = frmmainform->GetItem3DCollection()->AddImplantAtPoint(at[0], nullptr);
  TImplant* other = frmmainform->GetItem3DCollection()->AddImplantAtPoint(at[1], nullptr);
  ASSERT_NE(implant, nullptr);
  ASSERT_NE(other, nullptr);
  implant->SetName("Implant 36");
  implant->SetSleeveName("Acme__S1");
  implant->SetModelToolName("Seat");
  other->SetName("Implant 46");
  other->SetSleeveName("Not in the library");
  frmmainform->GetItem3DCollection()->SetModified(1);

  ASSERT_EQ(frmmainform->SaveProjectFile(), 1);
  CXml store;
  ASSERT_EQ(store.LoadFromFile(Project("plan", ".pr")), 0);
  const QString sleeves = "TOOLS::ImplantSleeves::";
  EXPECT_EQ(Int(store, sleeves + "Elements"), 1);  // the unused sleeve stays out
  EXPECT_EQ(Text(store, sleeves + "Group_0::Name"), "0_Acme__S1 (from Project)");
  EXPECT_EQ(Int(store, sleeves + "Group_0::FromProject"), 1);
  ASSERT_EQ(Int(store, sleeves + "Group_0::Elements"), 3);
  QStringList elements;
  for (int j = 0; j < 3; ++j) {
    const QString element = sleeves + "Group_0::Element_" + QString::number(j) + "::";
    elements << Text(store, element + "Name") + "=" + Text(store, element + "Value");
  }
  EXPECT_EQ(elements, (QStringList{"dExtSleeve=4.5", "dIntSleeve=2.25", "drillLength=10;12"}));
  EXPECT_EQ(Text(store, "TOOLS::ImplantModels::Group_0::Name"), "0_Seat (from Project)");
  for (const char* empty : {"TOOLS::PinSleeves::Elements", "TOOLS::PinModels::Elements"})
    EXPECT_EQ(Int(store, empty), 0) << empty;
  // The implants record the copies; one whose tool the library lacks keeps its own name.
  CXml items;
  ASSERT_EQ(items.LoadFromFile(Project("plan", ".stlinfo")), 0);
  QStringList stored;
  for (int i = 0; i < Int(items, "COLLECTION_3D::OBJECTS_COUNT"); ++i) {
    const QString prefix = "COLLECTION_3D::OBJECT_" + QString::number(i) + "::";
    if (Text(items, prefix + "OBJECT_NAME").startsWith("Implant"))
    stored << Text(items, prefix + "IMPLANT_SLEEVE_NAME") + "|" + Text(items, prefix + "IMPLANT_MODEL_NAME");
  }
  EXPECT_TRUE(stored.contains("0_Acme__S1 (from Project)|0_Seat (from Project)")) << stored.join(", ").toStdString();
  // The other implant took the library's first model tool when it was added.
  EXPECT_TRUE(stored.contains("Not in the library|0_Seat (from Project)")) << stored.join(", ").toStdString();

  // Another workstation without the tools opens the project: the copies join its library.
  delete frmmainform;
  library.Clear();
  ASSERT_EQ(host_.Create(), 1);
  frmmainform->projectsFolder = dir_.path() + "/Projects/";
  ASSERT_EQ(frmmainform->LoadProjectFile(Project("plan", ".pr")), 1);
  {
    QSettings copies(library.Path("sleeves.imp"), QSettings::IniFormat);
    EXPECT_EQ(copies.childGroups(), QStringList{"0_Acme__S1 (from Project)"});
    copies.beginGroup("0_Acme__S1 (from Project)");
    EXPECT_EQ(copies.value("FromProject").toInt(), 1);
    EXPECT_EQ(copies.value("dIntSleeve").toString(), "2.25");
    EXPECT_EQ(copies.value("drillLength").toString(), "10;12");
  }
  auto* reopened = qobject_cast<TImplant*>(frmmainform->GetItem3DCollection()->FindItemByName("Implant 36"));
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->GetSleeveName(), "0_Acme__S1 (from Project)");
  // The implant took the copy's sizes, not just its name (4.5 mm outer, 2.25 mm inner diameter).
  EXPECT_DOUBLE_EQ(reopened->GetSleeveOuterRadius(), implantmath::MmToModel(2.25));
  EXPECT_DOUBLE_EQ(reopened->GetSleeveInnerRadius(), implantmath::MmToModel(1.125));

  // Saved again, a copy's counter goes up.
  ASSERT_EQ(frmmainform->WriteProjectFiles("again"), 1);
  CXml again;
  ASSERT_EQ(again.LoadFromFile(Project("again", ".pr")), 0);
  EXPECT_EQ(Text(again, sleeves + "Group_0::Name"), "1_Acme__S1 (from Project)");

  // Closing the planner takes the copies out of the library; the user's own tools stay.
  QSettings(library.Path("sleeves.imp"), QSettings::IniFormat).setValue("Own__S9/dExtSleeve", 6.0);
  delete frmmainform;
  frmmainform = nullptr;
  QSettings after(library.Path("sleeves.imp"), QSettings::IniFormat);
  EXPECT_EQ(after.childGroups(), QStringList{"Own__S9"});
  ASSERT_EQ(host_.Create(), 1);  // TearDown deletes a window
}

TEST(MainToolbarTools, ProjectNamesOfTools) {
  vltest::App();
  TMainToolbar toolbar("Main Toolbar", 0, nullptr);
  const std::vector<std::pair<QString, QString>> cases = {
      {"Acme__S1", "0_Acme__S1 (from Project)"},
      {"0_Acme__S1 (from Project)", "1_Acme__S1 (from Project)"},
      {"41_Seat (from Project)", "42_Seat (from Project)"},
      {"Seat (from Project)", "1_Seat (from Project)"},      // no counter: counts as 0
      {"ab_Seat (from Project)", "1_Seat (from Project)"},   // not a number before the "_"
  };
  for (const auto& c : cases) EXPECT_EQ(toolbar.ProjectToolName(c.first), c.second) << c.first.toStdString();
}

// Meshes that live in memory only (a generated guide and tray, the region cut's two strips, the
// scan they were made on, a cast cut after it was read from its file) come back from the
// reopened project with the same polygons in the same places.  A cast as its file gives it keeps
// only its file in the project.
TEST_F(MainFormProject, MeshesWithoutAFileOfTheirOwnComeBackWithTheSamePolygons) {
  ASSERT_TRUE(vltest::ShowPlanner(1200, 800));  // the layout manager names the shells
  const int shown = frmmainform->tLayoutManager->currentLayoutType;
  vltest::MessageRecorder boxes;
  vtkNew<vtkSphereSource> dome;
  dome->SetRadius(60);
  dome->SetThetaResolution(48);
  dome->SetPhiResolution(25);
  dome->SetEndPhi(90);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(dome->GetOutputPort());
  triangles->Update();
  TPolyObjectVTK* scan = frmmainform->AddPolyDataObject(triangles->GetOutput(), "Scan", QColor(200, 200, 200),
                                                        nullptr, QString(), true);
  ASSERT_NE(scan, nullptr);
  scan->GetActor()->SetPosition(4, -3, 2);
  scan->GetActor()->RotateZ(20);

  // The region: eight scan points around the dome, as the last region of an earlier cut.
  vtkNew<vtkKdTreePointLocator> locator;
  locator->SetDataSet(scan->GetPolyData());
  locator->BuildLocator();
  if (QSettings* settings = GlobalSettings()) settings->remove("LastRegion");
  WriteSettingInt("LastRegion", "PointCount", 8);
  for (int i = 0; i < 8; ++i) {
    const double a = 2 * M_PI * i / 8 + 0.1;
    const double p[3] = {30 * std::cos(a), 30 * std::sin(a), 60 * std::cos(M_PI / 6)};
    WriteSettingInt("LastRegion", QString("PointID%1").arg(i), int(locator->FindClosestPoint(p)));
    WriteSettingInt("LastRegion", QString("cellIDs%1").arg(i), 0);
  }
  WriteSettingString("LastRegion", "ScanName", "Scan");
  WriteSettingInt("LastRegion", "ScanPointCount", int(scan->GetPolyData()->GetNumberOfPoints()));
  ASSERT_EQ(frmmainform->CutSelectedRegion(2.0, 0.5), 1);
  ASSERT_TRUE(frmmainform->GenerateGuide(scan, 0.5, 1.5, 2.0));
  frmmainform->tLayoutManager->currentLayoutType = 33;  // the tray wizard's drawing step
  ASSERT_TRUE(frmmainform->GenerateGuide(scan, 0.5, 1.5, 2.0));
  frmmainform->tLayoutManager->currentLayoutType = shown;

  const QString castFile = dir_.path() + "/cast.stl";
  WriteTetrahedronSTL(castFile, 10);
  TImplant* cast = frmmainform->ImportObjectFile("Cast", 33, 33, castFile, 1);
  ASSERT_NE(cast, nullptr);
  TImplant* plain = frmmainform->ImportObjectFile("Plain", 33, 33, castFile, 1);
  ASSERT_NE(plain, nullptr);
  vtkNew<vtkPolyData> cut;  // the cast less one face, as a cut leaves it
  cut->DeepCopy(cast->GetImplantMesh()->GetPolyData());
  vtkNew<vtkCellArray> kept;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 1; c < cut->GetNumberOfCells(); ++c) {
    cut->GetCellPoints(c, ids);
    kept->InsertNextCell(ids);
  }
  cut->SetPolys(kept);
  cast->GetImplantMesh()->ShowShape(cut);

  const QStringList names = {"Scan", "border", "insertion_border", "Surgical Guide", "Tray", "Cast", "Plain"};
  std::map<QString, std::vector<std::array<double, 3>>> before;
  for (const QString& name : names) {
    TPolyObjectVTK* mesh = frmmainform->FindObjectMesh(name);
    ASSERT_NE(mesh, nullptr) << name.toStdString();
    before[name] = WorldCorners(mesh);
    EXPECT_GT(before[name].size(), 0u) << name.toStdString();
  }
  EXPECT_EQ(before["Cast"].size(), 9u);
  ASSERT_EQ(frmmainform->SaveProjectFile(), 1);
  // The save says where it wrote the project; the reopening below must say nothing.
  boxes.Clear();

  CXml items;
  ASSERT_EQ(items.LoadFromFile(Project("plan", ".stlinfo")), 0);
  for (int i = 0;; ++i) {
    const QString prefix = QString("COLLECTION_3D::OBJECT_%1::").arg(i);
    if (!items.HasTag(prefix + "OBJECT_NAME")) break;
    QString name;
    items.GetStringData(prefix + "OBJECT_NAME", name);
    if (name == "Plain") {
      EXPECT_FALSE(items.HasTag(prefix + "MESH_SHAPE")) << "the file gives its mesh";
    }
    if (name == "Cast") {
      EXPECT_TRUE(items.HasTag(prefix + "STLFile")) << "the file still goes along";
    }
  }

  delete frmmainform;
  ASSERT_EQ(host_.Create(), 1);
  ASSERT_EQ(frmmainform->LoadProjectFile(Project("plan", ".pr")), 1);
  EXPECT_TRUE(boxes.Messages().empty()) << boxes.Messages()[0].text.toStdString();
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    TPolyObjectVTK* mesh = frmmainform->FindObjectMesh(name);
    ASSERT_NE(mesh, nullptr);
    const std::vector<std::array<double, 3>> after = WorldCorners(mesh);
    ASSERT_EQ(after.size(), before[name].size());
    double worst = 0;
    for (size_t i = 0; i < after.size(); ++i)
      for (int k = 0; k < 3; ++k) worst = std::max(worst, std::fabs(after[i][size_t(k)] - before[name][i][size_t(k)]));
    EXPECT_LT(worst, 1e-6);
  }
}

// The report tab that "Cross Section Options" adds survives saving the plan and opening it again,
// with every image; a project without report tabs adds none.
TEST_F(MainFormProject, CrossSectionReportTabsComeBackWithTheProject) {
  ASSERT_TRUE(vltest::ShowPlannerWithAllViews(1200, 800));
  vltest::MessageRecorder boxes;
  TPresenterWindow* axial = frmmainform->tLayoutManager->GetPresenterWindow(AXIAL, 0);
  ASSERT_NE(axial, nullptr);
  frmmainform->OpenStackExport(axial->GetWidget2D());
  auto* dialog = frmmainform->findChild<TStackExportDialog*>("exportMPRDialog");
  ASSERT_NE(dialog, nullptr);
  dialog->CreateButton()->click();
  ASSERT_GT(dialog->GetExportedCount(), 0);
  dialog->CloseButton()->click();
  int images = 0;
  ASSERT_EQ(tReportData->store.GetIntData("TAB_0::IMAGES::IMAGE_COUNT", images), 0);
  ASSERT_EQ(images, 2 + dialog->GetExportedCount());
  std::map<std::string, std::string> written, read;
  CollectLeaves(tReportData->store.FindTag("TAB_0"), "", written);
  ASSERT_FALSE(written.empty());
  ASSERT_EQ(frmmainform->SaveProjectFile(), 1);

  delete frmmainform;
  ASSERT_EQ(host_.Create(), 1);
  int tabs = -1;
  EXPECT_NE(tReportData->store.GetIntData("TAB_COUNT", tabs), 0) << "a new window's report has no tab";
  ASSERT_EQ(frmmainform->LoadProjectFile(Project("plan", ".pr")), 1);
  EXPECT_EQ(tReportData->store.GetIntData("TAB_COUNT", tabs), 0);
  EXPECT_EQ(tabs, 1);
  QString type;
  tReportData->store.GetStringData(QString("TAB_0::TAB_TYPE"), type);
  EXPECT_EQ(type, "Axial_Cross_Section");
  int back = 0;
  tReportData->store.GetIntData("TAB_0::IMAGES::IMAGE_COUNT", back);
  EXPECT_EQ(back, images);
  CollectLeaves(tReportData->store.FindTag("TAB_0"), "", read);
  EXPECT_TRUE(read == written) << "every image and record of the tab as it was written";
}
