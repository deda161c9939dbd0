// The guide and undercut the CAD module hands back lie in the object space of the scan they were
// made on and take the scan's placement: a saved and reopened project puts them where they were,
// in the planner and in the module's next load of the guide step, with the scan under them.
#include "PlannerHost.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TPolyObjectVTK.h"
#include "TProjectDialogs.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"
#include "xDocument.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"
#include "xVolumeLabel.h"
#include "xVolumeLabelSurface.h"

#include <vtkActor.h>
#include <vtkCubeSource.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTriangleFilter.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace {

using Bounds = std::array<double, 6>;

vtkSmartPointer<vtkPolyData> Box(double cx, double cy, double cz, double size) {
  vtkNew<vtkCubeSource> cube;
  cube->SetCenter(cx, cy, cz);
  cube->SetXLength(size);
  cube->SetYLength(size);
  cube->SetZLength(size);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(cube->GetOutputPort());
  triangles->Update();
  auto out = vtkSmartPointer<vtkPolyData>::New();
  out->DeepCopy(triangles->GetOutput());
  return out;
}

// A planner shell volume of a ball (9 voxels a side, step 1) around the centre: the planner's
// distances, negative inside.
vtkSmartPointer<vtkImageData> ShellBall(const double centre[3], double radius) {
  auto shell = vtkSmartPointer<vtkImageData>::New();
  shell->SetDimensions(9, 9, 9);
  shell->SetSpacing(1, 1, 1);
  shell->SetOrigin(centre[0] - 4, centre[1] - 4, centre[2] - 4);
  shell->AllocateScalars(VTK_DOUBLE, 1);
  auto* values = static_cast<double*>(shell->GetScalarPointer());
  for (int z = 0; z < 9; ++z)
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 9; ++x) values[x + 9 * (y + 9 * z)] = std::hypot(x - 4.0, y - 4.0, z - 4.0) - radius;
  return shell;
}

// The mesh's bounds in the planner's world (its actor's whole placement applied to the points).
Bounds WorldBounds(TPolyObjectVTK* mesh) {
  Bounds out{1e300, -1e300, 1e300, -1e300, 1e300, -1e300};
  vtkPolyData* poly = mesh->GetPolyData();
  vtkMatrix4x4* placement = mesh->GetActor()->GetMatrix();
  for (vtkIdType i = 0; i < poly->GetNumberOfPoints(); ++i) {
    double p[4] = {0, 0, 0, 1}, w[4];
    poly->GetPoint(i, p);
    placement->MultiplyPoint(p, w);
    for (int k = 0; k < 3; ++k) {
      out[size_t(2 * k)] = std::min(out[size_t(2 * k)], w[k]);
      out[size_t(2 * k + 1)] = std::max(out[size_t(2 * k + 1)], w[k]);
    }
  }
  return out;
}

Bounds BoundsOf(vtkPolyData* mesh) {
  Bounds out{};
  mesh->GetBounds(out.data());
  return out;
}

// What the guide step's load shows in the module: the surfaces of the undercut (25) and the
// guide (27) and the model, in CAD coordinates, by name.
std::map<std::string, Bounds> LoadedInTheModule(TPolyObjectVTK* scan) {
  std::map<std::string, Bounds> out;
  xKelmoCAD& cad = xKelmoCAD::Instance();
  if (!cad.StartModule(nullptr, frmmainform, 28)) return out;
  cad.LoadGuideObjects(scan, false);
  for (const auto& [name, kind] : {std::pair<const char*, int>{"undercut", 25}, {"guide", 27}}) {
    vtkNew<vtkPolyData> surface;
    if (xVolumeLabel* label = cad.FindVolumeLabelOfKind(kind); label && VolumeLabelSurface(*label, surface))
      out[name] = BoundsOf(surface);
  }
  for (const auto& object : cad.GetDocument()->GetObjects())
    if (auto* model = dynamic_cast<xMeshLabel*>(object.get()); model && model->GetKind() == 0)
      out["model"] = BoundsOf(model->GetMesh());
  cad.StopModule();
  return out;
}

void ExpectSame(const Bounds& after, const Bounds& before, double tolerance) {
  for (size_t k = 0; k < 6; ++k) EXPECT_NEAR(after[k], before[k], tolerance) << k;
}

}  // namespace

TEST(GuideResultsProject, TheGuideAndUndercutComeBackOnTheirScan) {
  vltest::App();
  auto host = vltest::RampPlannerHost();
  ASSERT_EQ(host.Create(), 1);
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const TProjectDialogs previous = SetProjectDialogs({[](QWidget*, const QString&, bool* ok) {
                                                        *ok = true;
                                                        return QString("guide");
                                                      },
                                                      {}});
  frmmainform->projectsFolder = folder.path() + "/";
  vltest::MessageRecorder boxes;

  // An imported scan stands where its import put it, by its actor's position.
  TPolyObjectVTK* scan = frmmainform->AddPolyDataObject(Box(20, 20, 14, 12), "Scan", QColor(255, 170, 127), nullptr,
                                                        QString(), true);
  ASSERT_NE(scan, nullptr);
  scan->GetActor()->SetPosition(0, 8.3333333333333144, 8.8712854186693626);
  const double centre[3] = {20, 28, 30};
  for (const auto& [name, radius] : {std::pair<const char*, double>{"Undercut", 3.0}, {"Surgical Guide", 2.5}}) {
    TPolyObjectVTK* mesh = frmmainform->AddPolyDataObject(Box(20, 28, 30, 6), name, Qt::white, nullptr, QString(), true);
    ASSERT_NE(mesh, nullptr);
    mesh->outerOffset = 0;
    mesh->SetShellVolume(ShellBall(centre, radius));
  }
  // The guide step's Next: the results go back into the scan's object space, with its placement.
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_NE(cad.StartModule(nullptr, frmmainform, 28), nullptr);
  cad.LoadGuideObjects(scan, false);
  // As the undercut tool leaves it: the undercut names the model it was computed on.
  xVolumeLabel* undercut = cad.FindVolumeLabelOfKind(25);
  ASSERT_NE(undercut, nullptr);
  for (const auto& object : cad.GetDocument()->GetObjects())
    if (auto* model = dynamic_cast<xMeshLabel*>(object.get()); model && model->GetKind() == 0)
      undercut->SetProperty("ModelId", model->GetId());
  ASSERT_TRUE(undercut->GetProperty("ModelId").isValid());
  cad.UpdateSurgicalGuide();
  ASSERT_TRUE(cad.AreGuideResultsExported());
  cad.StopModule();

  const char* names[] = {"Scan", "Undercut", "Surgical Guide"};
  std::map<std::string, Bounds> planner;
  for (const char* name : names) {
    TPolyObjectVTK* mesh = frmmainform->FindObjectMesh(name);
    ASSERT_NE(mesh, nullptr) << name;
    planner[name] = WorldBounds(mesh);
  }
  // The results stand in the scan's object space, placed by its matrix.
  ASSERT_NE(frmmainform->FindObjectMesh("Surgical Guide")->GetActor()->GetUserMatrix(), nullptr);
  // The exported ball lies where the planner's was, on the scan as it is placed.
  EXPECT_NEAR(0.5 * (planner["Surgical Guide"][2] + planner["Surgical Guide"][3]), centre[1], 0.5);
  EXPECT_NEAR(0.5 * (planner["Surgical Guide"][4] + planner["Surgical Guide"][5]), centre[2], 0.5);
  const std::map<std::string, Bounds> module = LoadedInTheModule(scan);
  ASSERT_EQ(module.size(), 3u);
  ASSERT_EQ(frmmainform->SaveProjectFile(), 1);

  delete frmmainform;
  ASSERT_EQ(host.Create(), 1);
  ASSERT_EQ(frmmainform->LoadProjectFile(folder.filePath("guide.pr")), 1);
  for (const char* name : names) {
    SCOPED_TRACE(name);
    TPolyObjectVTK* mesh = frmmainform->FindObjectMesh(name);
    ASSERT_NE(mesh, nullptr);
    ExpectSame(WorldBounds(mesh), planner[name], 1e-9);
  }
  const std::map<std::string, Bounds> reopened = LoadedInTheModule(frmmainform->FindObjectMesh("Scan"));
  ASSERT_EQ(reopened.size(), 3u);
  for (const auto& [name, bounds] : module) {
    SCOPED_TRACE(name);
    ExpectSame(reopened.at(name), bounds, 1e-9);
  }
  SetProjectDialogs(previous);
  delete frmmainform;
}
