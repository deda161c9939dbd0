// The planner window's surface command: a bone ball in the volume becomes a surface object where
// the ball is; a threshold no voxel reaches adds nothing and says so; a batch STL run writes its
// file and the marker file for the importing instance, whose import reads the markers back; on a
// volume whose first slice is off the patient origin the surface file is in patient millimetres
// and a file the planner wrote comes back in place.

#include "DataFolder.h"
#include "PlannerHost.h"
#include "PlannerModuleTable.h"
#include "SurfaceMarkerFile.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"
#include "TRawData.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vtkActor.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSTLReader.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kSize = 40;
constexpr double kSpacing = 0.5;
constexpr double kRadiusMm = 6.0;

// A ball whose values reach the bone value (setting "BoneHU", 1000) on a sphere of kRadiusMm
// around the volume's centre, rising inwards.
vltest::PlannerHost BallHost() {
  const double c = (kSize - 1) * kSpacing / 2.0;
  vltest::PlannerHost host(kSize, kSize, kSize, kSpacing, [c](int i, int j, int k) {
    const double d = std::sqrt(std::pow(i * kSpacing - c, 2) + std::pow(j * kSpacing - c, 2) +
                               std::pow(k * kSpacing - c, 2));
    return std::clamp(1000.0 + 200.0 * (kRadiusMm - d), -1000.0, 3000.0);
  });
  return host;
}

int SurfaceObjects(TItem3DCollection* collection) {
  int count = 0;
  for (int i = 0; i < collection->GetCount(); ++i) {
    TObject3D* item = collection->GetItem(i);
    if (!item->IsDeleted() && item->GetSubType() == _MESH_OBJECT) ++count;
  }
  return count;
}

class MainFormSurface : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    QDir(AppDataFolder() + "tmp/").removeRecursively();
    host = std::make_unique<vltest::PlannerHost>(BallHost());
    host->MoveFirstSliceTo(firstSlice.data());
    ASSERT_EQ(host->Create(), 1);
    ASSERT_TRUE(vltest::ShowPlanner(1000, 800));
    window = frmmainform;
    collection = window->GetItem3DCollection();
    ASSERT_NE(collection, nullptr);
  }
  void TearDown() override {
    delete frmmainform;
    QDir(AppDataFolder() + "tmp/").removeRecursively();
  }
  std::array<double, 3> firstSlice{0, 0, 0};  // patient millimetres
  std::unique_ptr<vltest::PlannerHost> host;
  TfrmMainForm* window = nullptr;
  TItem3DCollection* collection = nullptr;
  vltest::MessageRecorder messages;
};

TEST_F(MainFormSurface, BoneSurfaceBecomesObjectWhereTheBallIs) {
  EXPECT_DOUBLE_EQ(window->SurfacePresetThreshold(TfrmMainForm::SurfacePreset::Bone), 1000.0);
  for (int quality : {3, 1}) {
    SCOPED_TRACE(quality);
    TImplant* object = window->GenerateSurface(TfrmMainForm::SurfacePreset::Bone, quality);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(window->GetGeneratedSurfaceObject(), object);
    EXPECT_EQ(object->GetType(), _MESH_OBJECT);
    EXPECT_EQ(object->GetSubType(), _MESH_OBJECT);
    EXPECT_EQ(object->GetName(), "Bone");
    EXPECT_EQ(object->IsEnabled(), 0);
    ASSERT_NE(object->GetImplantMesh(), nullptr);
    EXPECT_FALSE(object->GetImplantMesh()->IsGeneric());
    // Model units are voxels here (isotropic 0.5 mm): the ball's centre and radius in voxels.
    double bounds[6];
    object->GetImplantMesh()->GetActor()->GetBounds(bounds);
    const double centre = (kSize - 1) / 2.0, radius = kRadiusMm / kSpacing;
    const double tolerance = quality == 3 ? 0.3 : 0.8;
    for (int a = 0; a < 3; ++a) {
      EXPECT_NEAR(bounds[2 * a], centre - radius, tolerance);
      EXPECT_NEAR(bounds[2 * a + 1], centre + radius, tolerance);
    }
  }
  EXPECT_EQ(SurfaceObjects(collection), 2);
  EXPECT_TRUE(QFileInfo::exists(AppDataFolder() + "tmp/1generate_surface.stl"));
  EXPECT_TRUE(messages.Messages().empty());
}

// The generated surface is one undo step: undo takes it away, redo brings it back.
TEST_F(MainFormSurface, GeneratedSurfaceIsUndoneAndRedone) {
  TImplant* object = window->GenerateSurface(TfrmMainForm::SurfacePreset::Bone, 1);
  ASSERT_NE(object, nullptr);
  ASSERT_EQ(window->UndoText(window->UndoIndex()), "Generate Surface");
  window->Undo();
  EXPECT_EQ(object->IsDeleted(), 1);
  EXPECT_EQ(object->IsVisible(), 0);
  window->Redo();
  EXPECT_EQ(object->IsDeleted(), 0);
  EXPECT_EQ(object->IsVisible(), 1);
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(MainFormSurface, ThresholdAboveEveryVoxelAddsNothingAndSaysSo) {
  EXPECT_EQ(window->GenerateSurface(5000.0, 3, "Bone"), nullptr);
  EXPECT_EQ(SurfaceObjects(collection), 0);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_TRUE(messages.Messages()[0].text.contains("No surface"));
  EXPECT_FALSE(QFileInfo::exists(AppDataFolder() + "tmp/0generate_surface.stl"));
}

TEST_F(MainFormSurface, BatchRunWritesFilesAndImportReadsMarkersBack) {
  const QString output = vltest::DataFolder() + "/createstl_output.stl";
  QFile::remove(output);
  window->SetCreateText(output, kPlannerFlagCreateStl);
  std::vector<std::array<double, 3>> points;
  for (int i = 0; i < 8; ++i) points.push_back({2.0 * i, 3.0, 1.0 + i});
  window->SetSurfaceMarkerPointsStandIn(points);

  EXPECT_EQ(window->GenerateSurface(1000.0, 2, "Bone"), nullptr);  // the file is for another instance
  EXPECT_TRUE(QFileInfo::exists(output));
  EXPECT_TRUE(QFileInfo::exists(SurfaceMarkerFilePath()));
  EXPECT_EQ(SurfaceObjects(collection), 0);

  TImplant* object = window->ImportSurfaceFile(output, "Prosthesis", true);
  ASSERT_NE(object, nullptr);
  EXPECT_DOUBLE_EQ(window->GetImportedSurfaceThreshold(), 1000.0);
  ASSERT_EQ(window->GetImportedSurfaceMarkers().size(), points.size());
  double world[3];
  window->RawData()->ModelToWorld(points[5].data(), world);
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(window->GetImportedSurfaceMarkers()[5][a], world[a], 1e-3);
  EXPECT_FALSE(QFileInfo::exists(SurfaceMarkerFilePath()));  // used up by the import
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(MainFormSurface, ImportOfABadFileAddsNothing) {
  const QString bad = vltest::DataFolder() + "/not_a_mesh.stl";
  QFile file(bad);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("solid nothing\nendsolid nothing\n");
  file.close();
  EXPECT_EQ(window->ImportSurfaceFile(bad, "Face", false), nullptr);
  EXPECT_EQ(SurfaceObjects(collection), 0);
  EXPECT_FALSE(messages.Messages().empty());
}

// An OFF surface is imported through its STL copy in the data folder's "tmp/"; one that cannot be
// read adds nothing and says why.
TEST_F(MainFormSurface, ImportOfAnOffFileLoadsItsConvertedCopy) {
  const struct {
    const char* name;
    const char* text;
    bool imported;
  } cases[] = {
      {"tetrahedron.off", "OFF\n4 4 0\n0 0 0\n10 0 0\n0 10 0\n0 0 10\n3 0 2 1\n3 0 1 3\n3 0 3 2\n3 1 2 3\n", true},
      {"nan.off", "OFF\n3 1 0\n0 0 0\n1 nan 0\n0 1 0\n3 0 1 2\n", false},
      {"empty.off", "OFF\n0 0 0\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    messages.Clear();
    const QString path = vltest::DataFolder() + "/" + c.name;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.text);
    file.close();
    const int before = SurfaceObjects(collection);
    TImplant* object = window->ImportSurfaceFile(path, "Scan", false);
    EXPECT_EQ(object != nullptr, c.imported);
    EXPECT_EQ(SurfaceObjects(collection), before + (c.imported ? 1 : 0));
    EXPECT_EQ(messages.Messages().empty(), c.imported);
    if (object) {
      EXPECT_TRUE(object->GetSTLFileName().startsWith(AppDataFolder() + "tmp/tetrahedron"));
      EXPECT_EQ(object->GetImplantMesh()->GetNumberOfCells(), 4);
    }
  }
}

// A volume whose first slice stands off the patient origin: model units start at that slice.
class MainFormSurfaceOffOrigin : public MainFormSurface {
 protected:
  MainFormSurfaceOffOrigin() { firstSlice = {12.5, -40.0, 25.0}; }
};

std::array<double, 6> FileBounds(const QString& path) {
  vtkNew<vtkSTLReader> reader;
  reader->SetFileName(QFile::encodeName(path).constData());
  reader->Update();
  std::array<double, 6> bounds{};
  reader->GetOutput()->GetBounds(bounds.data());
  return bounds;
}

std::array<double, 6> ShownBounds(TImplant* object) {
  std::array<double, 6> bounds{};
  object->GetImplantMesh()->GetActor()->GetBounds(bounds.data());
  return bounds;
}

// The generated surface sits on the ball and its file holds the ball where the patient is; that
// file and the planner's STL export of the object, read back as scans, land where the surface is.
TEST_F(MainFormSurfaceOffOrigin, SurfaceFilesAreInPatientMillimetresAndComeBackInPlace) {
  const double* offset = window->RawData()->GetOffset();
  for (int a = 0; a < 3; ++a) ASSERT_DOUBLE_EQ(offset[a], firstSlice[size_t(a)]);
  TImplant* surface = window->GenerateSurface(TfrmMainForm::SurfacePreset::Bone, 3);
  ASSERT_NE(surface, nullptr);
  const std::array<double, 6> shown = ShownBounds(surface);
  const double centre = (kSize - 1) / 2.0, radius = kRadiusMm / kSpacing;
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(shown[size_t(2 * a)], centre - radius, 0.3) << a;
    EXPECT_NEAR(shown[size_t(2 * a + 1)], centre + radius, 0.3) << a;
  }
  const QString generated = AppDataFolder() + "tmp/0generate_surface.stl";
  const std::array<double, 6> file = FileBounds(generated);
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(file[size_t(k)], kSpacing * shown[size_t(k)] + offset[k / 2], 1e-3) << k;

  const QString exported = vltest::DataFolder() + "/surface_export.stl";
  QFile::remove(exported);
  ASSERT_TRUE(collection->ExportObjectsToSTL(exported, {surface->GetImplantMesh()->GetActor()},
                                             {surface->GetImplantMesh()->GetPolyData()}, 0, 0, nullptr));
  for (const QString& path : {generated, exported}) {
    SCOPED_TRACE(path.toStdString());
    TImplant* back = window->ImportSurfaceFile(path, "Scan", false);
    ASSERT_NE(back, nullptr);
    const std::array<double, 6> landed = ShownBounds(back);
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(landed[size_t(k)], shown[size_t(k)], 1e-3) << k;
  }
  EXPECT_TRUE(messages.Messages().empty());
}

}  // namespace
