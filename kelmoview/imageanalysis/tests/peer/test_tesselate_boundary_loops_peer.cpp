// Boundary loop caps judged by admesh: an open tube capped with its input appended is one closed
// part to admesh (no facet added, no edge fixed), where the open tube needs facets added.

#include "vtkTesselateBoundaryLoops.h"

#include <gtest/gtest.h>

#include <vtkCleanPolyData.h>
#include <vtkCylinderSource.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSTLWriter.h>
#include <vtkTriangleFilter.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

namespace {

// admesh's report on the STL file ("" when it could not run).
std::string Admesh(const std::string& file) {
  std::string report;
  FILE* pipe = popen(("admesh '" + file + "' 2>&1").c_str(), "r");
  if (!pipe) return report;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) report += buffer;
  return pclose(pipe) == 0 ? report : std::string();
}

// The number admesh gives behind `label` (-1 when missing).
int Count(const std::string& report, const std::string& label) {
  std::smatch m;
  return std::regex_search(report, m, std::regex(label + R"(\s*:\s*(\d+))")) ? std::stoi(m[1]) : -1;
}

std::string WriteStl(vtkPolyData* mesh, const std::string& name) {
  const char* dir = std::getenv("TMPDIR");
  const std::string file = std::string(dir && *dir ? dir : "/tmp") + "/vl_tesselate_peer_" + name + ".stl";
  vtkNew<vtkSTLWriter> writer;
  writer->SetInputData(mesh);
  writer->SetFileName(file.c_str());
  writer->SetFileTypeToBinary();
  writer->Write();
  return file;
}

TEST(TesselateBoundaryLoopsPeer, ACappedTubeIsClosedForAdmesh) {
  vtkNew<vtkCylinderSource> tube;
  tube->SetRadius(4);
  tube->SetHeight(10);
  tube->SetResolution(40);
  tube->CappingOff();
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(tube->GetOutputPort());
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputConnection(triangles->GetOutputPort());
  clean->Update();

  const std::string open = Admesh(WriteStl(clean->GetOutput(), "open"));
  ASSERT_FALSE(open.empty()) << "admesh did not run";
  EXPECT_GT(Count(open, "Facets added"), 0) << open;

  vtkNew<vtkTesselateBoundaryLoops> caps;
  caps->SetInputConnection(clean->GetOutputPort());
  caps->AppendInputOn();
  caps->Update();
  EXPECT_EQ(caps->GetNumberOfLoops(), 2);
  const std::string closed = Admesh(WriteStl(caps->GetOutput(), "closed"));
  ASSERT_FALSE(closed.empty()) << "admesh did not run";
  EXPECT_EQ(Count(closed, "Number of parts"), 1) << closed;
  EXPECT_EQ(Count(closed, "Facets added"), 0) << closed;
  EXPECT_EQ(Count(closed, "Edges fixed"), 0) << closed;
  EXPECT_EQ(Count(closed, "Degenerate facets"), 0) << closed;
}

}  // namespace
