// The OBJ reader on small files: vertex colours, negative indices, corner splitting, and the
// files it must refuse (each a VTK error with an empty output).

#include "xOBJReader.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <vtkCallbackCommand.h>
#include <vtkCellArray.h>
#include <vtkCommand.h>
#include <vtkDataArray.h>
#include <vtkExecutive.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkUnsignedCharArray.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The outcome of one read. The smart pointer holds its own reference, so the output stays valid
// after the reader is gone.
struct ObjRead {
  vtkSmartPointer<vtkPolyData> output;
  std::string error;  // the last error the reader reported, empty without one
  bool updated = false;
};

// Fits only events whose call data is the message text, as VTK's error and warning events send it.
// Each call overwrites the string, so the last message wins.
void KeepError(vtkObject*, unsigned long, void* clientData, void* callData) {
  *static_cast<std::string*>(clientData) = static_cast<const char*>(callData);
}

// Runs the reader on a temporary file holding the text. The folder goes when the function returns,
// so the whole read has to be finished by then.
ObjRead ReadObjText(const std::string& text) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("mesh.obj").toStdString();
  // The unnamed stream closes at the end of this statement, so the text is on disk before the
  // reader opens the file.
  std::ofstream(path) << text;
  vtkNew<xOBJReader> reader;
  reader->SetFileName(path.c_str());
  ObjRead result;
  vtkNew<vtkCallbackCommand> onError;
  onError->SetCallback(KeepError);
  onError->SetClientData(&result.error);
  reader->AddObserver(vtkCommand::ErrorEvent, onError);
  // Warnings land in the same string, so a test that expects no error also expects no warning.
  reader->AddObserver(vtkCommand::WarningEvent, onError);
  // Goes through the executive because its Update returns whether the request succeeded.
  result.updated = reader->GetExecutive()->Update() != 0;
  result.output = reader->GetOutput();
  // The reader's own record, whether or not VTK's error display is switched on.
  if (!reader->GetLastError().empty()) result.error = reader->GetLastError();
  return result;
}

// Copies the ids out, so the result does not depend on the cell array's storage and compares
// directly with a list.
std::vector<vtkIdType> CellPoints(vtkCellArray* cells, vtkIdType cell) {
  vtkNew<vtkIdList> ids;
  cells->GetCellAtId(cell, ids);
  return std::vector<vtkIdType>(ids->begin(), ids->end());
}

TEST(OBJReader, VertexColoursBecomeThePointScalarsInVertexOrder) {
  const ObjRead read = ReadObjText(
      "# coloured triangle\n"
      "v 0 0 0 255 0 0\n"
      "v 1 0 0 0 128 0\n"
      "v 0 1 0 10 20 300\n"
      "f 1 2 3\n");
  ASSERT_TRUE(read.error.empty()) << read.error;
  auto* colours = vtkUnsignedCharArray::SafeDownCast(read.output->GetPointData()->GetScalars());
  ASSERT_NE(colours, nullptr);
  EXPECT_STREQ(colours->GetName(), "Colors");
  ASSERT_EQ(colours->GetNumberOfTuples(), 3);
  const std::vector<int> expected = {255, 0, 0, 0, 128, 0, 10, 20, 255};  // 300 clamps to a byte
  // The index runs over three points of three components each: i = 8 is the third vertex's blue,
  // written as 300 in the file.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(colours->GetValue(i), expected[i]) << i;
  EXPECT_EQ(read.output->GetNumberOfPolys(), 1);
}

TEST(OBJReader, IndicesAndCornerTable) {
  struct Case {
    const char* name;
    const char* text;
    vtkIdType points, polys;
    std::vector<vtkIdType> firstPoly;
    bool colours;
  };
  // File indices start at 1 and point ids at 0. With three vertices read, -3 is vertex 1 and so id
  // 0; the continued face 1 2 4 3 gives 0, 1, 3, 2. In the third case the texture indices differ
  // from the vertex indices, so two triangles give 2 * 3 = 6 points for four vertices, and the
  // per-vertex colours are left off.
  const std::vector<Case> cases = {
      {"negative indices count back", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\n", 3, 1, {0, 1, 2}, false},
      {"equal texture and normal indices share points",
       "v 0 0 0 1 2 3\nv 1 0 0 1 2 3\nv 0 1 0 1 2 3\nvt 0 0\nvt 1 0\nvt 0 1\n"
       "vn 0 0 1\nvn 0 0 1\nvn 0 0 1\nf 1/1/1 2/2/2 3/3/3\n",
       3, 1, {0, 1, 2}, true},
      {"other texture indices give a point per corner, no colours",
       "v 0 0 0 1 2 3\nv 1 0 0 1 2 3\nv 0 1 0 1 2 3\nv 1 1 0 1 2 3\nvt 0 0\nvt 1 0\nvt 0 1\n"
       "f 1/3 2/2 3/1\nf 2/1 4/2 3/3\n",
       6, 2, {0, 1, 2}, false},
      {"a continued face line", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 \\\n 4 3\n", 4, 1, {0, 1, 3, 2}, false},
      {"some vertices coloured: colours left off", "v 0 0 0 9 9 9\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", 3, 1, {0, 1, 2}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ObjRead read = ReadObjText(c.text);
    EXPECT_EQ(read.output->GetNumberOfPoints(), c.points);
    // Stops the test on a wrong count, since the next line reads cell 0.
    ASSERT_EQ(read.output->GetNumberOfPolys(), c.polys);
    EXPECT_EQ(CellPoints(read.output->GetPolys(), 0), c.firstPoly);
    EXPECT_EQ(read.output->GetPointData()->GetScalars() != nullptr, c.colours);
  }
}

TEST(OBJReader, RefusedFilesReportAnErrorAndGiveNothing) {
  struct Case {
    const char* text;
    const char* error;
  };
  // A face needs three corners and a line two. The corners 1/1 2/2 3 fail for their mixed form,
  // reported with the face's line, although the file has no texture coordinates at all. The two
  // range errors name no line: index 9 with three vertices, and normal 2 with a single normal.
  const std::vector<Case> cases = {
      {"v 0 0 0\nv 1 0 0\nf 1 2\n", "Error reading file near line 3 while processing the 'f' command"},
      {"v 0 0 0\nv 1 0 0\nl 1\n", "Error reading file near line 3 while processing the 'l' command"},
      {"v 0 0\n", "Error reading 'v' at line 1"},
      {"vt 0\n", "Error reading 'vt' at line 1"},
      {"vn 0 1\n", "Error reading 'vn' at line 1"},
      {"usemtl\nv 0 0 0\n", "Error reading 'usemtl' at line 1"},
      {"v 0 0 0\nusemtl skin\n", "Error reading continuation line at line 2"},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 \\\n", "Error reading continuation line at line 4"},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/1 2/2 3\n", "Error reading file near line 4 while processing the 'f' command"},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n", "Error reading file: a vertex index is out of range"},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//2\n", "Error reading file: a normal index is out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ObjRead read = ReadObjText(c.text);
    EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
    // Vertices read before the bad line must not remain: the first case has two valid ones and
    // still gives no points.
    EXPECT_EQ(read.output->GetNumberOfPoints(), 0);
    EXPECT_EQ(read.output->GetNumberOfCells(), 0);
  }
}

TEST(OBJReader, MissingNameOrFileFailsTheRequest) {
  vtkNew<xOBJReader> reader;
  std::string error;
  vtkNew<vtkCallbackCommand> onError;
  onError->SetCallback(KeepError);
  onError->SetClientData(&error);
  reader->AddObserver(vtkCommand::ErrorEvent, onError);
  // No name has been set yet, so the request fails before there is a file to look for.
  EXPECT_EQ(reader->GetExecutive()->Update(), 0);
  EXPECT_EQ(reader->GetLastError(), "A FileName must be specified.");

  // Uses the same reader again: the new name makes it run once more, and its error replaces the
  // earlier one.
  reader->SetFileName("/nonexistent/folder/mesh.obj");
  EXPECT_EQ(reader->GetExecutive()->Update(), 0);
  EXPECT_EQ(reader->GetLastError(), "File /nonexistent/folder/mesh.obj not found");

  EXPECT_STREQ(reader->GetClassName(), "xOBJReader");
  std::ostringstream printed;
  reader->Print(printed);
  EXPECT_NE(printed.str().find("File Name: /nonexistent/folder/mesh.obj"), std::string::npos);
}

}  // namespace
