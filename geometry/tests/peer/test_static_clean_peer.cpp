// Our static point-merging filter on a real scan: OpenCASCADE's head sample taken apart into a
// triangle soup (three points of its own per triangle) and welded again.  The exact weld gives
// back the mesh VTK's STL reader merges, the counts of VTK's own vtkStaticCleanPolyData, and the
// facet count admesh reads from the sample and from our welded mesh.

#include "vlStaticCleanPolyData.h"

#include <gtest/gtest.h>
#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSTLReader.h>
#include <vtkSTLWriter.h>
#include <vtkSmartPointer.h>
#include <vtkStaticCleanPolyData.h>
#include <vtkStaticPointLocator.h>

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const char* kHead = "/usr/share/opencascade/data/stl/head.stl";

// admesh's count of the facets it read ("Original" column); -1 when it did not run.
long AdmeshFacets(const QString& path) {
  QProcess admesh;
  admesh.start("admesh", {path});
  if (!admesh.waitForFinished(120000) || admesh.exitCode() != 0) return -1;
  const QString text = QString::fromLocal8Bit(admesh.readAllStandardOutput());
  const auto match = QRegularExpression("Number of facets\\s*:\\s*([0-9]+)").match(text);
  return match.hasMatch() ? match.captured(1).toLong() : -1;
}

vtkSmartPointer<vtkPolyData> Soup(vtkPolyData* mesh) {
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  vtkNew<vtkCellArray> polys;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < mesh->GetNumberOfPolys(); ++c) {
    mesh->GetCellPoints(c, ids);
    vtkIdType corners[3];
    for (int k = 0; k < 3; ++k) corners[k] = points->InsertNextPoint(mesh->GetPoint(ids->GetId(k)));
    polys->InsertNextCell(3, corners);
  }
  auto soup = vtkSmartPointer<vtkPolyData>::New();
  soup->SetPoints(points);
  soup->SetPolys(polys);
  return soup;
}

}  // namespace

TEST(StaticCleanPeer, ExactWeldOfAScanSoupRestoresTheScan) {
  ASSERT_TRUE(QFileInfo::exists(kHead)) << "occt-misc is not installed";
  vtkNew<vtkSTLReader> reader;
  reader->SetFileName(kHead);
  reader->Update();
  vtkPolyData* head = reader->GetOutput();
  auto soup = Soup(head);
  ASSERT_EQ(soup->GetNumberOfPoints(), 3 * head->GetNumberOfPolys());

  vtkNew<vl::vtkStaticCleanPolyData> ours;
  ours->SetInputData(soup);
  ours->ToleranceIsAbsoluteOn();
  ours->SetAbsoluteTolerance(0.0);
  ours->ConvertLinesToPointsOff();
  ours->ConvertPolysToLinesOff();
  ours->ConvertStripsToPolysOff();
  ours->Update();
  vtkPolyData* welded = ours->GetOutput();

  vtkNew<vtkStaticCleanPolyData> vtk;
  vtk->SetInputData(soup);
  vtk->ToleranceIsAbsoluteOn();
  vtk->SetAbsoluteTolerance(0.0);
  vtk->ConvertLinesToPointsOff();
  vtk->ConvertPolysToLinesOff();
  vtk->ConvertStripsToPolysOff();
  vtk->Update();

  EXPECT_EQ(welded->GetNumberOfPoints(), head->GetNumberOfPoints());
  EXPECT_EQ(welded->GetNumberOfPolys(), head->GetNumberOfPolys());
  EXPECT_EQ(welded->GetNumberOfPoints(), vtk->GetOutput()->GetNumberOfPoints());
  EXPECT_EQ(welded->GetNumberOfPolys(), vtk->GetOutput()->GetNumberOfPolys());
  // Every welded triangle has the soup triangle's corners.
  vtkNew<vtkIdList> a, b;
  vtkIdType mismatches = 0;
  for (vtkIdType c = 0; c < soup->GetNumberOfPolys(); ++c) {
    soup->GetCellPoints(c, a);
    welded->GetCellPoints(c, b);
    for (int k = 0; k < 3; ++k) {
      double p[3], q[3];
      soup->GetPoint(a->GetId(k), p);
      welded->GetPoint(b->GetId(k), q);
      if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) ++mismatches;
    }
  }
  EXPECT_EQ(mismatches, 0);

  QTemporaryDir dir;
  const QString path = dir.filePath("welded.stl");
  vtkNew<vtkSTLWriter> writer;
  writer->SetInputData(welded);
  writer->SetFileName(path.toLocal8Bit().constData());
  writer->SetFileTypeToBinary();
  ASSERT_EQ(writer->Write(), 1);
  const long original = AdmeshFacets(kHead);
  ASSERT_GT(original, 0) << "admesh is needed";
  EXPECT_EQ(welded->GetNumberOfPolys(), original);
  EXPECT_EQ(AdmeshFacets(path), original);

  // The relative tolerance of the mesh toolkit's clean-up.  Which point of a chain of near
  // points survives is the merge's own choice (VTK's runs in parallel), so the counts agree
  // closely and, judged by VTK's locator, no two survivors lie within the tolerance.
  ours->ToleranceIsAbsoluteOff();
  ours->SetTolerance(1e-6);
  ours->Update();
  vtk->ToleranceIsAbsoluteOff();
  vtk->SetTolerance(1e-6);
  vtk->Update();
  const vtkIdType kept = ours->GetOutput()->GetNumberOfPoints();
  EXPECT_NEAR(kept, vtk->GetOutput()->GetNumberOfPoints(), 1e-4 * kept);
  EXPECT_EQ(ours->GetOutput()->GetNumberOfPolys(), vtk->GetOutput()->GetNumberOfPolys());
  const double tolerance = 1e-6 * soup->GetLength();
  vtkNew<vtkStaticPointLocator> judge;
  judge->SetDataSet(ours->GetOutput());
  judge->BuildLocator();
  vtkNew<vtkIdList> near;
  vtkIdType crowded = 0;
  for (vtkIdType i = 0; i < kept; ++i) {
    judge->FindPointsWithinRadius(tolerance, ours->GetOutput()->GetPoint(i), near);
    if (near->GetNumberOfIds() != 1) ++crowded;
  }
  EXPECT_EQ(crowded, 0);
}
