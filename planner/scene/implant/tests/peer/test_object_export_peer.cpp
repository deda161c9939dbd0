// The object export against independent tools on a generated CBCT series: the volume is built
// from the series' slice positions as dcmdump reads them, a box is exported in every format the
// export dialogue offers, and admesh (STL) and VTK's OBJ reader find its corners at the model
// coordinates times the smallest voxel spacing plus the first slice's Image Position (Patient).

#include "../ImplantTestSupport.h"

#include "CbctSeriesWriter.h"
#include "TItem3DCollection.h"

#include <QProcess>
#include <QRegularExpression>

#include <vtkActor.h>
#include <vtkCubeSource.h>
#include <vtkOBJReader.h>
#include <vtkPolyData.h>

#include <map>

namespace {

QString RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 0) << program.toStdString();
  return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// Image Position (Patient) of the file as dcmdump prints it.
std::array<double, 3> ImagePosition(const QString& file) {
  const QString dump = RunTool("dcmdump", {"+P", "0020,0032", file});
  const auto m = QRegularExpression(R"(\[([-0-9.eE+]+)\\([-0-9.eE+]+)\\([-0-9.eE+]+)\])").match(dump);
  EXPECT_TRUE(m.hasMatch()) << dump.toStdString();
  return {m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble()};
}

// admesh's extents and facet count, without any repair.
std::map<QString, double> AdmeshFigures(const QString& stl) {
  const QString report = RunTool("admesh", {"--no-check", stl});
  std::map<QString, double> figures;
  const QRegularExpression number(R"((Min|Max) ([XYZ]) = +(-?[0-9.]+))");
  for (auto it = number.globalMatch(report); it.hasNext();) {
    const auto m = it.next();
    figures[m.captured(1) + m.captured(2)] = m.captured(3).toDouble();
  }
  const auto facets = QRegularExpression(R"(Number of facets *: *([0-9]+))").match(report);
  if (facets.hasMatch()) figures["facets"] = facets.captured(1).toDouble();
  const auto kind = QRegularExpression(R"(File type *: *(\w+))").match(report);
  if (kind.hasMatch()) figures[kind.captured(1)] = 1;
  return figures;
}

TEST(ObjectExportPeer, FilesLieAtModelTimesSpacingPlusTheImagePosition) {
  scenetest::WithApp app;
  vltest::MessageRecorder messages;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  vl::dicomgen::CbctSeriesOptions options;
  options.geometry = vl::dicomgen::SeriesGeometry::FieldOfView(40, 30, 12);
  vl::dicomgen::WrittenCbctSeries written;
  std::string error;
  ASSERT_TRUE(vl::dicomgen::WriteCbctSeries(options, dir.path().toStdString(), written, error)) << error;

  // The volume of the series: its spacings and the slice positions dcmdump reads.
  const int dims[3] = {40, 30, 12};
  const double spacing[3] = {options.geometry.columnSpacing, options.geometry.rowSpacing,
                             options.geometry.sliceSpacing};
  std::vector<double> positions(3 * dims[2]);
  for (int k = 0; k < dims[2]; ++k) {
    const auto p = ImagePosition(QString::fromStdString(written.files[size_t(k)]));
    for (int i = 0; i < 3; ++i) positions[size_t(i * dims[2] + k)] = p[size_t(i)];
  }
  std::vector<short> voxels(static_cast<size_t>(dims[0]) * dims[1] * dims[2], 0);
  double orientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  TRawData volume(voxels.data(), dims, spacing, orientation, positions.data(), 500, 2000);
  xRawDataGlobal = &volume;
  const double m = volume.GetMinSpacing();
  const std::array<double, 3> first = ImagePosition(QString::fromStdString(written.files[0]));
  ASSERT_GT(std::fabs(first[0]) + std::fabs(first[1]) + std::fabs(first[2]), 1.0)
      << "the series lies off the origin, so the offset shows";

  // A box x 2..12, y 3..7, z 1..4 in model units, as placed in the scene.
  vtkNew<vtkCubeSource> cube;
  cube->SetBounds(2, 12, 3, 7, 1, 4);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(cube->GetOutputPort());
  triangles->Update();
  TImplantVTK box(nullptr);
  box.SetPolyData(triangles->GetOutput());
  const double expected[6] = {2 * m + first[0], 12 * m + first[0], 3 * m + first[1],
                              7 * m + first[1], 1 * m + first[2],  4 * m + first[2]};

  TItem3DCollection collection;
  struct Case {
    const char* format;
    const char* file;
    const char* admeshKind;  // empty: not an STL
  };
  const Case cases[] = {{"stl", "binary.stl", "Binary"},
                        {"ascii stl", "ascii.stl", "ASCII"},
                        {"obj", "mesh.obj", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    const QString file = dir.filePath(c.file);
    ASSERT_TRUE(collection.ExportToTempFile(&box, nullptr, nullptr, file, c.format));
    double bounds[6];
    if (*c.admeshKind) {
      auto figures = AdmeshFigures(file);
      EXPECT_EQ(figures.count(c.admeshKind), 1u) << "admesh reads the file as " << c.admeshKind;
      EXPECT_EQ(figures["facets"], 12);
      const char* keys[6] = {"MinX", "MaxX", "MinY", "MaxY", "MinZ", "MaxZ"};
      for (int i = 0; i < 6; ++i) bounds[i] = figures[keys[i]];
    } else {
      vtkNew<vtkOBJReader> reader;
      const QByteArray name = QFile::encodeName(file);
      reader->SetFileName(name.constData());
      reader->Update();
      EXPECT_EQ(reader->GetOutput()->GetNumberOfCells(), 12);
      reader->GetOutput()->GetBounds(bounds);
    }
    // admesh prints six decimals.
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(bounds[i], expected[i], 2e-3) << "bound " << i;
  }
  EXPECT_TRUE(messages.Messages().empty());
  xRawDataGlobal = nullptr;
}

}  // namespace
