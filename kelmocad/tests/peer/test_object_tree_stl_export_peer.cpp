// The object tree's STL export judged by outside tools: three closed objects exported to F.stl
// give three files that admesh reads as closed, consistently oriented single parts with outward
// normals that agree with the winding and the facet count of the object, and whose first 84
// bytes, as xxd prints them, are the header and the little-endian triangle count.
#include "AdmeshReport.h"
#include "GlobalSettings.h"
#include "MeshFixtures.h"
#include "TObjectsTreeListWidget.h"
#include "TTreeListWidget.h"
#include "TestSupport.h"
#include "xDocument.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>

#include <vtkMassProperties.h>

namespace {

// The first 84 bytes of the file as xxd's plain hex dump.
QByteArray XxdHeader(const QString& path) {
  QProcess xxd;
  xxd.start("xxd", {"-p", "-l", "84", "-c", "84", path});
  if (!xxd.waitForFinished(60000) || xxd.exitCode() != 0) return {};
  return QByteArray::fromHex(xxd.readAllStandardOutput().trimmed());
}

TEST(ObjectTreeStlExportPeer, ThreeObjectsGiveThreeClosedFilesWithHeaderAndCount) {
  vltest::App();
  GlobalSettingsOpen();
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_NE(cad.StartModule(nullptr, nullptr, 40), nullptr);
  TObjectsTreeListWidget* panel = cad.GetObjectsTreePanel();
  ASSERT_NE(panel, nullptr);
  panel->window()->show();
  panel->show();
  TTreeListWidget* tree = panel->GetTreeList();
  xDocument* document = cad.GetDocument();
  const struct {
    const char* name;
    int kind;
    int theta, phi;
  } objects[] = {{"Upper", 0, 16, 8}, {"Lower", 0, 20, 10}, {"Opposite", 1, 12, 6}};
  std::vector<double> volumes;
  for (const auto& o : objects) {
    const double centre[3] = {double(volumes.size()) * 20, 0, 0};
    vtkSmartPointer<vtkPolyData> sphere = vltest::SphereMesh(o.theta, o.phi, 5, centre);
    vtkNew<vtkMassProperties> mass;
    mass->SetInputData(sphere);
    mass->Update();
    volumes.push_back(mass->GetVolume());
    document->AddObject(std::make_shared<xMeshLabel>(o.name, o.kind, document->NextObjectId(), sphere, false), false);
  }
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  tree->SetSaveFileChooser([&](QWidget*, const QString&) { return folder.filePath("F.stl"); });
  vltest::MessageRecorder messages(QMessageBox::No);
  ASSERT_EQ(tree->GetGroupRowCount(), 1);
  tree->SetContextRow(tree->GetGroupRow(0));
  tree->ExportToStl(false);
  EXPECT_EQ(messages.Messages().size(), 1u) << "the question only";

  const char* const files[] = {"F_M_Upper.stl", "F_M_Lower.stl", "F_MA_Opposite.stl"};
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(files[i]);
    const QString path = folder.filePath(files[i]);
    const auto* label = dynamic_cast<xMeshLabel*>(document->GetObjects()[size_t(i)].get());
    const int triangles = int(label->GetMesh()->GetNumberOfPolys());
    const vltest::AdmeshReport report = vltest::RunAdmeshOnFile(path);
    ASSERT_TRUE(report.ran) << report.text;
    EXPECT_TRUE(report.NothingToMend()) << report.text;
    EXPECT_EQ(report.normalsFixed, 0) << report.text;
    EXPECT_EQ(report.parts, 1) << report.text;
    EXPECT_EQ(vltest::Field(QString::fromStdString(report.text), "Number of facets"), triangles) << report.text;
    EXPECT_NEAR(report.volume, volumes[size_t(i)], 1e-3 * volumes[size_t(i)]) << "outward, the object's volume";

    const QByteArray header = XxdHeader(path);
    ASSERT_EQ(header.size(), 84);
    EXPECT_TRUE(header.startsWith("Tarvelonix (Binary STL)"));
    EXPECT_EQ(header.mid(23, 57), QByteArray(57, ' '));
    const auto byte = [&](int k) { return std::uint32_t(std::uint8_t(header[80 + k])) << (8 * k); };
    EXPECT_EQ(byte(0) | byte(1) | byte(2) | byte(3), std::uint32_t(triangles));
  }
  cad.StopModule();
  CloseGlobalSettings();
}

}  // namespace
