// Our static point-merging filter: one table of the cell conversion rules, the order of the
// output cells and their data, the point types it refuses or converts, the abort between passes
// and the piece request.

#include "vlStaticCleanPolyData.h"

#include <gtest/gtest.h>
#include <vtkCallbackCommand.h>
#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkCellData.h>
#include <vtkCleanPolyData.h>
#include <vtkCommand.h>
#include <vtkFloatArray.h>
#include <vtkInformation.h>
#include <vtkIntArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkStreamingDemandDrivenPipeline.h>
#include <vtkTrivialProducer.h>

#include <array>
#include <string>
#include <vector>

namespace {

using Cells = std::vector<std::vector<vtkIdType>>;

// p0 p1 p2 p3 distinct; p4 and p6 copies of p0, p5 a copy of p1.  After the weld the old ids
// 0..6 become 0 1 2 3 0 1 0.
vtkSmartPointer<vtkPolyData> Fixture(int pointType = VTK_FLOAT) {
  vtkNew<vtkPoints> points;
  // The type is set before the inserts because vtkPoints starts a new array when its type changes.
  // The coordinates are all 0 or 1, so integer types hold them exactly too.
  points->SetDataType(pointType);
  const double xyz[7][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}};
  for (const auto& p : xyz) points->InsertNextPoint(p);
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->SetPoints(points);
  return mesh;
}

// An empty inner list becomes a cell of zero points, which the empty vertex case depends on.
vtkSmartPointer<vtkCellArray> Array(const Cells& cells) {
  auto array = vtkSmartPointer<vtkCellArray>::New();
  for (const auto& c : cells) array->InsertNextCell(static_cast<vtkIdType>(c.size()), c.data());
  return array;
}

// A null array reads as no cells, so expected and actual lists compare directly. The ids are
// copied out because the pointer from the iterator is good only until it moves on.
Cells Read(vtkCellArray* array) {
  Cells cells;
  if (!array) return cells;
  auto it = vtk::TakeSmartPointer(array->NewIterator());
  for (it->GoToFirstCell(); !it->IsDoneWithTraversal(); it->GoToNextCell()) {
    vtkIdType n;
    const vtkIdType* ids;
    it->GetCurrentCell(n, ids);
    cells.emplace_back(ids, ids + n);
  }
  return cells;
}

// The cells expected in each of the four output arrays, in the order in which vtkPolyData numbers
// its cells; the table's initialisers rely on this order.
struct Outcome {
  Cells verts, lines, polys, strips;
};

// The result belongs to the filter, so the filter must stay alive while it is read, and a later
// update changes the same object.
vtkPolyData* Clean(vl::vtkStaticCleanPolyData* clean, vtkPolyData* input) {
  clean->SetInputData(input);
  clean->Update();
  return clean->GetOutput();
}

enum Kind { kVerts, kLines, kPolys, kStrips };

// The input cell is given in old ids and the expected cells in welded ids: {0, 1, 5, 2} becomes 0
// 1 1 2 and, with the repeat dropped, 0 1 2.
struct ConversionCase {
  const char* name;
  Kind kind;
  std::vector<vtkIdType> cell;
  bool linesToPoints, polysToLines, stripsToPolys;
  Outcome expected;
};

TEST(StaticCleanPolyData, CellConversionRules) {
  const ConversionCase cases[] = {
      {"triangle on one point", kPolys, {0, 4, 6}, true, true, true, {{{0}}, {}, {}, {}}},
      {"... lines kept", kPolys, {0, 4, 6}, false, true, true, {{}, {{0}}, {}, {}}},
      {"... polygons kept", kPolys, {0, 4, 6}, true, false, true, {{}, {}, {{0}}, {}}},
      {"polygon a b c a", kPolys, {0, 1, 2, 4}, true, true, true, {{}, {}, {{0, 1, 2}}, {}}},
      {"polygon a b a", kPolys, {0, 1, 4}, true, true, true, {{}, {{0, 1}}, {}, {}}},
      {"... polygons kept", kPolys, {0, 1, 4}, true, false, true, {{}, {}, {{0, 1}}, {}}},
      {"quad, two corners merged", kPolys, {0, 1, 5, 2}, true, true, true, {{}, {}, {{0, 1, 2}}, {}}},
      {"strip left with three", kStrips, {0, 1, 5, 2}, true, true, true, {{}, {}, {{0, 1, 2}}, {}}},
      {"... polygons kept", kStrips, {0, 1, 5, 2}, true, false, true, {{}, {}, {{0, 1, 2}}, {}}},
      {"... strips kept", kStrips, {0, 1, 5, 2}, true, true, false, {{}, {}, {}, {{0, 1, 2}}}},
      {"strip left with two", kStrips, {0, 4, 1, 5}, true, true, true, {{}, {{0, 1}}, {}, {}}},
      {"strip of four", kStrips, {0, 1, 2, 3}, true, true, true, {{}, {}, {}, {{0, 1, 2, 3}}}},
      {"line a b a", kLines, {0, 1, 4}, true, true, true, {{}, {{0, 1, 0}}, {}, {}}},
      {"line on one point", kLines, {0, 4}, true, true, true, {{{0}}, {}, {}, {}}},
      {"... lines kept", kLines, {0, 4}, false, true, true, {{}, {{0}}, {}, {}}},
      {"poly-vertex keeps repeats", kVerts, {0, 4, 1}, true, true, true, {{{0, 0, 1}}, {}, {}, {}}},
      {"empty vertex", kVerts, {}, true, true, true, {{}, {}, {}, {}}},
  };
  // A collapsed cell moves down one kind at a time, and each switch can stop it. {0, 4, 6} welds
  // to 0 0 0: it ends as a vertex with all switches on, as a one-point line without linesToPoints,
  // and as a one-point polygon without polysToLines. Polygons also lose a last point equal to
  // their first, whereas a line a b a keeps its return and a poly-vertex keeps its repeats.
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto input = Fixture();
    auto array = Array({c.cell});
    if (c.kind == kVerts) input->SetVerts(array);
    if (c.kind == kLines) input->SetLines(array);
    if (c.kind == kPolys) input->SetPolys(array);
    if (c.kind == kStrips) input->SetStrips(array);
    vtkNew<vl::vtkStaticCleanPolyData> clean;
    clean->SetConvertLinesToPoints(c.linesToPoints);
    clean->SetConvertPolysToLines(c.polysToLines);
    clean->SetConvertStripsToPolys(c.stripsToPolys);
    vtkPolyData* out = Clean(clean, input);
    // All four distinct points come out even where the cell uses one or none, since unused points
    // are kept unless RemoveUnusedPoints is on.
    EXPECT_EQ(out->GetNumberOfPoints(), 4);
    // All four arrays are compared in each case, so a converted cell that also stayed in its old
    // array would be noticed.
    EXPECT_EQ(Read(out->GetVerts()), c.expected.verts);
    EXPECT_EQ(Read(out->GetLines()), c.expected.lines);
    EXPECT_EQ(Read(out->GetPolys()), c.expected.polys);
    EXPECT_EQ(Read(out->GetStrips()), c.expected.strips);
  }
}

TEST(StaticCleanPolyData, ConvertedCellsKeepTheirDataInOutputOrder) {
  auto input = Fixture();
  input->SetVerts(Array({{3}}));
  input->SetLines(Array({{0, 4}}));
  input->SetPolys(Array({{0, 1, 2}, {0, 4, 6}}));
  vtkNew<vtkIntArray> tag;
  tag->SetName("tag");
  // Cell data follows the order vertices, lines, polygons: 10 is the vertex, 20 the line, 30 the
  // intact triangle and 40 the collapsed one.
  for (int v : {10, 20, 30, 40}) tag->InsertNextValue(v);
  input->GetCellData()->AddArray(tag);
  vtkNew<vl::vtkStaticCleanPolyData> clean;
  vtkPolyData* out = Clean(clean, input);
  // The input's own vertex comes first, then the one made from the line, then the one made from
  // the triangle.
  EXPECT_EQ(Read(out->GetVerts()), (Cells{{3}, {0}, {0}}));
  EXPECT_EQ(Read(out->GetPolys()), (Cells{{0, 1, 2}}));
  vtkDataArray* tags = out->GetCellData()->GetArray("tag");
  ASSERT_TRUE(tags);
  ASSERT_EQ(tags->GetNumberOfTuples(), 4);
  EXPECT_EQ(tags->GetTuple1(0), 10);
  EXPECT_EQ(tags->GetTuple1(1), 20);
  // The collapsed triangle came after the intact one in the input, but as a vertex it now precedes
  // every polygon, so 40 comes before 30.
  EXPECT_EQ(tags->GetTuple1(2), 40);
  EXPECT_EQ(tags->GetTuple1(3), 30);
}

TEST(StaticCleanPolyData, CleanInputComesBackUnchangedWithFloatPointData) {
  auto input = Fixture();
  // Shrinking the count cuts off the copies p4 to p6 and keeps the first four coordinates.
  input->GetPoints()->SetNumberOfPoints(4);  // the distinct ones only
  input->SetPolys(Array({{0, 1, 2}, {1, 3, 2}}));
  vtkNew<vtkIntArray> label;
  label->SetName("label");
  for (int v : {5, 6, 7, 8}) label->InsertNextValue(v);
  input->GetPointData()->AddArray(label);
  vtkNew<vl::vtkStaticCleanPolyData> clean;
  vtkPolyData* out = Clean(clean, input);
  ASSERT_EQ(out->GetNumberOfPoints(), 4);
  for (vtkIdType i = 0; i < 4; ++i) {
    double a[3], b[3];
    input->GetPoint(i, a);
    out->GetPoint(i, b);
    // The comparison is exact: points that merge with nothing must keep their coordinates to the
    // last bit.
    EXPECT_TRUE(a[0] == b[0] && a[1] == b[1] && a[2] == b[2]);
  }
  EXPECT_EQ(Read(out->GetPolys()), (Cells{{0, 1, 2}, {1, 3, 2}}));
  // The downcast gives null for any other array type, so it tests the promotion to float, which is
  // on here by default.
  auto* labels = vtkFloatArray::SafeDownCast(out->GetPointData()->GetArray("label"));
  ASSERT_TRUE(labels) << "integer point data comes out as float";
  EXPECT_EQ(labels->GetValue(3), 8.0f);
}

TEST(StaticCleanPolyData, PointTypes) {
  struct Case {
    int inType, precision, outType;  // outType 0: refused
  };
  // Precision 0 asks for float, 1 for double, and 2 keeps the input's type. Integer points
  // therefore pass when a floating type is requested and are refused at 2, where the output would
  // have to be integer as well.
  const Case cases[] = {{VTK_INT, 2, 0},           {VTK_INT, 0, VTK_FLOAT},   {VTK_SHORT, 1, VTK_DOUBLE},
                        {VTK_DOUBLE, 2, VTK_DOUBLE}, {VTK_DOUBLE, 0, VTK_FLOAT}, {VTK_FLOAT, 2, VTK_FLOAT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.inType) + " at precision " + std::to_string(c.precision));
    auto input = Fixture(c.inType);
    input->SetPolys(Array({{0, 1, 2}, {5, 3, 2}}));
    vtkNew<vl::vtkStaticCleanPolyData> clean;
    clean->SetOutputPointsPrecision(c.precision);
    std::string errors;
    vtkNew<vtkCallbackCommand> catcher;
    catcher->SetClientData(&errors);
    // VTK hands an error observer the message text as call data. The lambda captures nothing, as a
    // plain function pointer requires, and reaches the string through the client data.
    catcher->SetCallback([](vtkObject*, unsigned long, void* text, void* message) {
      *static_cast<std::string*>(text) += static_cast<const char*>(message);
    });
    clean->AddObserver(vtkCommand::ErrorEvent, catcher);
    vtkPolyData* out = Clean(clean, input);
    if (c.outType == 0) {
      EXPECT_NE(errors.find("Type not supported"), std::string::npos);
      // A refused input leaves an empty output, not a partly filled one.
      EXPECT_EQ(out->GetNumberOfPoints(), 0);
      EXPECT_EQ(out->GetNumberOfCells(), 0);
      continue;
    }
    EXPECT_TRUE(errors.empty()) << errors;
    ASSERT_EQ(out->GetNumberOfPoints(), 4);
    EXPECT_EQ(out->GetPoints()->GetDataType(), c.outType);
    // Old id 5 is the copy of p1, so {5, 3, 2} reads back as {1, 3, 2} whatever the type.
    EXPECT_EQ(Read(out->GetPolys()), (Cells{{0, 1, 2}, {1, 3, 2}}));
    EXPECT_EQ(out->GetPoint(3)[1], 1.0);
  }
}

TEST(StaticCleanPolyData, AbortBeforeTheLinePassKeepsPointsAndVertices) {
  auto input = Fixture();
  input->SetVerts(Array({{3}}));
  input->SetLines(Array({{0, 1}}));
  input->SetPolys(Array({{0, 1, 2}}));
  vtkNew<vl::vtkStaticCleanPolyData> clean;
  vtkNew<vtkCallbackCommand> abort;
  abort->SetCallback([](vtkObject* caller, unsigned long, void*, void* progress) {
    // 0.25 is exact in binary, so the equality is reliable as long as the filter reports exactly
    // that value before its line pass. If the progress steps change, the abort never fires and the
    // line and polygon checks below fail.
    if (*static_cast<double*>(progress) == 0.25) static_cast<vtkAlgorithm*>(caller)->SetAbortExecute(1);
  });
  clean->AddObserver(vtkCommand::ProgressEvent, abort);
  vtkPolyData* out = Clean(clean, input);
  // The points and the vertices were finished before the abort and stay valid, while the later
  // passes add nothing.
  EXPECT_EQ(out->GetNumberOfPoints(), 4);
  EXPECT_EQ(Read(out->GetVerts()), (Cells{{3}}));
  EXPECT_EQ(out->GetNumberOfLines(), 0);
  EXPECT_EQ(out->GetNumberOfPolys(), 0);
}

TEST(StaticCleanPolyData, ToleranceMergesNearPointsAndPiecesAskForTheWholeInput) {
  vtkNew<vtkPoints> points;
  // The second and third points lie 1e-4 apart, inside the tolerance of 1e-3, so old ids 0..3
  // become 0 1 1 2 and the line {2, 3} becomes {1, 2}.
  for (const double x : {0.0, 1.0, 1.0 + 1e-4, 2.0}) points->InsertNextPoint(x, 0, 0);
  vtkNew<vtkPolyData> input;
  input->SetPoints(points);
  input->SetLines(Array({{0, 1}, {2, 3}}));
  vtkNew<vl::vtkStaticCleanPolyData> clean;
  // This switch makes the filter use the absolute tolerance in place of the relative one.
  clean->ToleranceIsAbsoluteOn();
  clean->SetAbsoluteTolerance(1e-3);
  vtkPolyData* out = Clean(clean, input);
  EXPECT_EQ(out->GetNumberOfPoints(), 3);
  EXPECT_EQ(Read(out->GetLines()), (Cells{{0, 1}, {1, 2}}));
  // The two setters have different limits: an absolute tolerance of 2 is kept, while a relative
  // one of 5 is cut to 1.
  clean->SetAbsoluteTolerance(2.0);
  EXPECT_EQ(clean->GetAbsoluteTolerance(), 2.0);
  clean->SetTolerance(5.0);
  EXPECT_EQ(clean->GetTolerance(), 1.0);

  // Piece 1 of 2 asks the producer for no pieces, piece 0 for the whole input.
  vtkNew<vtkTrivialProducer> producer;
  producer->SetOutput(input);
  vtkNew<vl::vtkStaticCleanPolyData> piece;
  piece->SetInputConnection(producer->GetOutputPort());
  using Pipeline = vtkStreamingDemandDrivenPipeline;
  piece->UpdatePiece(1, 2, 0);
  // This is the producer's own information object, so the second UpdatePiece overwrites the
  // request that the last two checks read.
  vtkInformation* asked = producer->GetOutputInformation(0);
  EXPECT_EQ(asked->Get(Pipeline::UPDATE_NUMBER_OF_PIECES()), 0);
  piece->UpdatePiece(0, 2, 0);
  // One piece with number 0 means the whole input: points that should merge may lie in different
  // pieces, so a split input could not be welded correctly.
  EXPECT_EQ(asked->Get(Pipeline::UPDATE_NUMBER_OF_PIECES()), 1);
  EXPECT_EQ(asked->Get(Pipeline::UPDATE_PIECE_NUMBER()), 0);
}

}  // namespace

// Dropping unused points numbers the survivors as VTK's incremental cleaner numbers them, so a
// caller moved from it sees the same points, ids and point data.
TEST(StaticCleanPolyData, WithoutUnusedPointsItsOutputIsVtkCleanPolyDatas) {
  auto input = Fixture();
  input->GetPoints()->InsertNextPoint(5, 5, 5);  // p7, used by no cell
  input->SetVerts(Array({{3}}));
  input->SetLines(Array({{5, 2}}));
  // Numbered by first use over vertices, lines and polygons, p3 becomes 0, p5 (with p1) 1, p2 2
  // and p0 3. The order thus differs from the input's, and a filter that kept input order would
  // fail. The last triangle collapses to a vertex.
  input->SetPolys(Array({{2, 0, 1}, {6, 5, 3}, {0, 4, 6}}));
  vtkNew<vtkIntArray> weight;
  weight->SetName("weight");
  weight->SetNumberOfComponents(2);
  // Copies of a point carry different weights, 1 for p1 and 5 for p5, so the comparison also
  // settles which copy's data survives a merge.
  for (int i = 0; i < 8; ++i) weight->InsertNextTuple2(i, -i);
  input->GetPointData()->AddArray(weight);
  input->GetPointData()->SetActiveScalars("weight");

  vtkNew<vtkCleanPolyData> reference;
  // Both filters get the same relative tolerance, so they face the same merge decisions.
  reference->SetTolerance(1e-6);
  reference->SetInputData(input);
  reference->Update();
  vtkPolyData* expected = reference->GetOutput();
  vtkNew<vl::vtkStaticCleanPolyData> clean;
  clean->SetTolerance(1e-6);
  clean->RemoveUnusedPointsOn();
  // With promotion left on, the integer weights would come out as float and the type check below
  // would fail.
  clean->PromoteArraysToFloatOff();
  vtkPolyData* out = Clean(clean, input);

  ASSERT_EQ(out->GetNumberOfPoints(), expected->GetNumberOfPoints());
  for (vtkIdType i = 0; i < out->GetNumberOfPoints(); ++i) {
    double a[3], b[3];
    out->GetPoint(i, a);
    expected->GetPoint(i, b);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(a[k], b[k]) << "point " << i;
  }
  EXPECT_EQ(Read(out->GetVerts()), Read(expected->GetVerts()));
  EXPECT_EQ(Read(out->GetLines()), Read(expected->GetLines()));
  EXPECT_EQ(Read(out->GetPolys()), Read(expected->GetPolys()));
  vtkDataArray* got = out->GetPointData()->GetScalars();
  vtkDataArray* want = expected->GetPointData()->GetScalars();
  // Looking the array up as the active scalars checks that this role is carried over along with
  // the values.
  ASSERT_TRUE(got && want);
  EXPECT_STREQ(got->GetName(), "weight");
  EXPECT_EQ(got->GetDataType(), want->GetDataType());
  ASSERT_EQ(got->GetNumberOfTuples(), want->GetNumberOfTuples());
  for (vtkIdType i = 0; i < got->GetNumberOfTuples(); ++i)
    for (int c = 0; c < 2; ++c) EXPECT_EQ(got->GetComponent(i, c), want->GetComponent(i, c));
}

TEST(StaticCleanPolyData, ALargeSoupWithCollapsedTrianglesIsVtkCleanPolyDatas) {
  // Enough triangles to be read in many chunks, with triangles that collapse to lines or to a
  // vertex scattered through them: the intact ones keep their input order and the collapsed
  // ones become lines and vertices in input order, each with its own cell data.
  const auto lattice = [](vtkIdType n) { return std::array<double, 3>{double(n % 61), double((n / 61) % 53), 0.0}; };
  vtkNew<vtkPoints> points;
  vtkNew<vtkCellArray> polys;
  vtkNew<vtkIntArray> cellId;
  cellId->SetName("cell");
  const vtkIdType triangles = 40000;
  for (vtkIdType t = 0; t < triangles; ++t) {
    // The lattice has 61 columns and 53 rows, 3233 nodes. Corners n, n + 1 and n + 62 are a node,
    // its right neighbour and the one above that: n = 0 gives (0,0), (1,0), (1,1). At the end of a
    // row the triangle wraps to the next, but its corners stay distinct.
    vtkIdType corners[3] = {(7 * t) % 3233, (7 * t + 1) % 3233, (7 * t + 62) % 3233};
    if (t % 97 == 5) corners[2] = corners[1];  // two corners on one point: a line
    // This comes after the line rule, so a triangle that matches both becomes a vertex.
    if (t % 331 == 7) corners[1] = corners[2] = corners[0];  // all three: a vertex
    vtkIdType ids[3];
    // Each triangle gets three points of its own, 120000 in all on 3233 places, so shared corners
    // exist only after the weld.
    for (int c = 0; c < 3; ++c) ids[c] = points->InsertNextPoint(lattice(corners[c]).data());
    polys->InsertNextCell(3, ids);
    cellId->InsertNextValue(static_cast<int>(t));
  }
  vtkNew<vtkPolyData> soup;
  soup->SetPoints(points);
  soup->SetPolys(polys);
  soup->GetCellData()->AddArray(cellId);

  vtkNew<vtkCleanPolyData> reference;
  reference->SetTolerance(1e-6);
  reference->SetInputData(soup);
  reference->Update();
  vtkPolyData* expected = reference->GetOutput();
  vtkNew<vl::vtkStaticCleanPolyData> clean;
  clean->SetTolerance(1e-6);
  // Needed for equal ids: it makes the filter number points as the reference does.
  clean->RemoveUnusedPointsOn();
  vtkPolyData* out = Clean(clean, soup);

  // These guard against an empty comparison. The rules above hit 413 and 121 triangles, and at
  // most two of them are in both groups.
  ASSERT_GT(expected->GetNumberOfLines(), 300);
  ASSERT_GT(expected->GetNumberOfVerts(), 100);
  EXPECT_EQ(out->GetNumberOfPoints(), expected->GetNumberOfPoints());
  EXPECT_EQ(Read(out->GetVerts()), Read(expected->GetVerts()));
  EXPECT_EQ(Read(out->GetLines()), Read(expected->GetLines()));
  EXPECT_EQ(Read(out->GetPolys()), Read(expected->GetPolys()));
  // Promotion is not turned off here, yet the cell array is still expected as integer: it applies
  // to point data only.
  auto* got = vtkIntArray::SafeDownCast(out->GetCellData()->GetArray("cell"));
  auto* want = vtkIntArray::SafeDownCast(expected->GetCellData()->GetArray("cell"));
  ASSERT_TRUE(got && want);
  ASSERT_EQ(got->GetNumberOfTuples(), want->GetNumberOfTuples());
  // The ids show where each output cell came from, vertices first, then lines, then polygons.
  // ASSERT stops at the first mismatch, since one shift would otherwise report thousands.
  for (vtkIdType i = 0; i < got->GetNumberOfTuples(); ++i) ASSERT_EQ(got->GetValue(i), want->GetValue(i)) << i;
}
