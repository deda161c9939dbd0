// TItem3DCollection: the STL and OBJ writers of the planner's exports.
//
// Both place each mesh by its actor, convert it from model units into patient millimetres
// (p x s + offset, s the smallest voxel spacing) and write it.  The placement and the millimetre
// step are one 4x4 matrix per mesh applied point by point while the file's bytes are gathered:
// no transformed or appended copy of a large scan is made through a VTK pipeline.  A placement
// that mirrors turns the triangles round, so that the corner order keeps the normals outward.

#include "TItem3DCollection.h"

#include "ErrorReporting.h"
#include "ExportNumberText.h"
#include "MessageSink.h"
#include "SaveStlFile.h"
#include "TPlannerServices.h"
#include "PlannerGlobals.h"
#include "TRawData.h"
#include "TSimpleLogger.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkDataArray.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <cmath>
#include <string>



namespace {

// Two exports share the matrix helpers here. The STL path places all its meshes first, gathers
// them into one triangle mesh and then passes that to a binary or ASCII writer; the OBJ path
// appends one mesh per call to a stream the caller has opened. Matrices are multiplied from the
// left, so the actor's placement acts on a point before the inverse reference, and the millimetre
// step comes last. The STL path reads and changes the members overwriteMode and writtenFiles. OBJ
// calls for one file are linked only by the stream and the running idStart.
constexpr int kProjectManagerLayout = 26;

// Scale by the smallest spacing, then shift by the volume offset: model -> patient millimetres.
void MillimetreMatrix(vtkMatrix4x4* out) {
  // Without a loaded volume this stays the identity, so coordinates go out in model units. With s
  // = 0.5 and an x offset of 10, a model x of 4 becomes 4 * 0.5 + 10 = 12.
  out->Identity();
  double s = 1.0;
  const double* offset = nullptr;
  if (xRawDataGlobal) {
    s = xRawDataGlobal->GetMinSpacing();
    offset = xRawDataGlobal->GetOffset();
  }
  for (int i = 0; i < 3; ++i) {
    out->SetElement(i, i, s);
    out->SetElement(i, 3, offset ? offset[i] : 0.0);
  }
}

// The layout manager's user matrix (identity without one).
void LayoutUserMatrix(vtkMatrix4x4* out) {
  out->Identity();
  // The call also hands back an actor matrix and an offset; both are dropped, since the writers
  // here need only the user matrix.
  vtkNew<vtkMatrix4x4> actor;
  double offset[3];
  PlannerServices().GetScanRegistration(out, actor, offset);
}

// Reads m as row-major and ignores its bottom row, so m must be affine: there is no division by w.
// The arrays p and out must be distinct, because later rows still read p after out has been partly
// filled.
void Apply(const double m[16], const double p[3], double out[3]) {
  for (int r = 0; r < 3; ++r) out[r] = m[4 * r] * p[0] + m[4 * r + 1] * p[1] + m[4 * r + 2] * p[2] + m[4 * r + 3];
}

// The triangles of every mesh, placed by its matrix, gathered into one mesh of triangles.
vtkSmartPointer<vtkPolyData> GatherTriangles(const std::vector<vtkPolyData*>& meshes,
                                             const std::vector<vtkSmartPointer<vtkMatrix4x4>>& placements) {
  // The first pass only counts, so that the point array can be sized once. Both passes must skip
  // meshes by the same test, or the second would write past the sized range or leave points unset.
  vtkIdType pointTotal = 0;
  vtkIdType triangleTotal = 0;
  for (size_t i = 0; i < meshes.size(); ++i) {
    vtkPolyData* mesh = meshes[i];
    if (!mesh || !placements[i] || !mesh->GetPoints()) continue;
    pointTotal += mesh->GetNumberOfPoints();
    for (vtkCellArray* cells : {mesh->GetPolys(), mesh->GetStrips()}) {
      if (!cells) continue;
      // n - 2 triangles per cell of n points (cells below three points add none).
      triangleTotal += cells->GetNumberOfConnectivityIds() - 2 * cells->GetNumberOfCells();
    }
  }
  auto result = vtkSmartPointer<vtkPolyData>::New();
  if (pointTotal == 0) return result;

  vtkNew<vtkPoints> points;
  points->SetDataTypeToDouble();
  points->SetNumberOfPoints(pointTotal);
  vtkNew<vtkCellArray> triangles;
  // This is a reservation, not a limit. A quad and a triangle give 7 - 2 * 2 = 3, while a
  // one-point cell contributes -1, so the sum can fall below zero and is clamped.
  triangles->AllocateEstimate(std::max<vtkIdType>(triangleTotal, 0), 3);
  // Index of the current mesh's first point in the merged array: after a first mesh of 100 points,
  // point 0 of the second becomes 100.
  vtkIdType base = 0;
  for (size_t i = 0; i < meshes.size(); ++i) {
    vtkPolyData* mesh = meshes[i];
    if (!mesh || !placements[i] || !mesh->GetPoints()) continue;
    const double* m = placements[i]->GetData();
    const bool mirrored = placements[i]->Determinant() < 0.0;
    const vtkIdType count = mesh->GetNumberOfPoints();
    vtkPoints* source = mesh->GetPoints();
    double p[3], q[3];
    for (vtkIdType k = 0; k < count; ++k) {
      source->GetPoint(k, p);
      Apply(m, p, q);
      points->SetPoint(base + k, q);
    }
    vtkIdType n = 0;
    const vtkIdType* ids = nullptr;
    const auto add = [&](vtkIdType a, vtkIdType b, vtkIdType c) {
      // For a mirrored placement the last two corners change places, so (0, 1, 2) is stored as (0,
      // 2, 1).
      const vtkIdType t[3] = {base + a, base + (mirrored ? c : b), base + (mirrored ? b : c)};
      triangles->InsertNextCell(3, t);
    };
    if (vtkCellArray* polys = mesh->GetPolys()) {
      auto it = vtk::TakeSmartPointer(polys->NewIterator());
      for (it->GoToFirstCell(); !it->IsDoneWithTraversal(); it->GoToNextCell()) {
        it->GetCurrentCell(n, ids);
        // Polygons are cut as a fan from their first corner: 0 1 2 3 gives (0, 1, 2) and (0, 2,
        // 3). That suits convex polygons; cells below three points give nothing.
        for (vtkIdType k = 2; k < n; ++k) add(ids[0], ids[k - 1], ids[k]);
      }
    }
    if (vtkCellArray* strips = mesh->GetStrips()) {
      auto it = vtk::TakeSmartPointer(strips->NewIterator());
      for (it->GoToFirstCell(); !it->IsDoneWithTraversal(); it->GoToNextCell()) {
        it->GetCurrentCell(n, ids);
        for (vtkIdType k = 2; k < n; ++k) {
          // Winding alternates along a strip, so odd steps swap their first two corners: 0 1 2 3
          // gives (0, 1, 2) and then (2, 1, 3), both facing the same way.
          if (k % 2 == 0) {
            add(ids[k - 2], ids[k - 1], ids[k]);
          } else {
            add(ids[k - 1], ids[k - 2], ids[k]);
          }
        }
      }
    }
    // Advances by all copied points, including those no triangle uses, to stay in step with the
    // SetPoint calls above.
    base += count;
  }
  result->SetPoints(points);
  result->SetPolys(triangles);
  return result;
}

// The ASCII form: the same triangles and normals as the binary writer, "%e" numbers.
bool SaveAsciiStl(const QString& path, vtkPolyData* mesh) {
  vtkCellArray* polys = mesh->GetPolys();
  if (!polys || polys->GetNumberOfCells() == 0) return false;
  std::string text = "solid ascii\n";
  // A rough size per facet, which avoids repeated regrowth of the string for large meshes.
  text.reserve(static_cast<size_t>(polys->GetNumberOfCells()) * 260);
  vtkPoints* points = mesh->GetPoints();
  auto it = vtk::TakeSmartPointer(polys->NewIterator());
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  double v[3][3];
  for (it->GoToFirstCell(); !it->IsDoneWithTraversal(); it->GoToNextCell()) {
    it->GetCurrentCell(n, ids);
    if (n != 3) continue;
    for (int k = 0; k < 3; ++k) points->GetPoint(ids[k], v[k]);
    const double u[3] = {v[1][0] - v[0][0], v[1][1] - v[0][1], v[1][2] - v[0][2]};
    const double w[3] = {v[2][0] - v[0][0], v[2][1] - v[0][1], v[2][2] - v[0][2]};
    // Cross product of the two edges from corner 0, so the normal follows the corner order:
    // (0,0,0), (1,0,0), (0,1,0) gives (0,0,1).
    double normal[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    const double length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    // A triangle without area keeps a zero normal instead of dividing by zero, and is still
    // written.
    for (double& x : normal) x = length > 0.0 ? x / length : 0.0;
    text += " facet normal ";
    for (int k = 0; k < 3; ++k) {
      exporttext::AppendE(text, normal[k]);
      text += k < 2 ? ' ' : '\n';
    }
    text += "  outer loop\n";
    for (int c = 0; c < 3; ++c) {
      text += "   vertex ";
      for (int k = 0; k < 3; ++k) {
        // Corners are narrowed to float, the precision binary STL stores; the normal was already
        // computed from the doubles.
        exporttext::AppendE(text, static_cast<float>(v[c][k]));
        text += k < 2 ? ' ' : '\n';
      }
    }
    text += "  endloop\n endfacet\n";
  }
  text += "endsolid ascii\n";
  // The target is replaced only by commit, so a failed open or write leaves an existing file as it
  // was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text) ||
      file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
      !file.commit()) {
    GlobalLog("ExportObjectsToSTL: can not save " + path + ": " + file.errorString());
    vl::ShowOkMessage(vl::MessageKind::Warning, QStringLiteral("Warning"), QStringLiteral("Can not save file:") + path);
    return false;
  }
  return true;
}

}  // namespace

bool TItem3DCollection::ExportObjectsToSTL(const QString& path, const std::vector<vtkActor*>& actors,
                                           const std::vector<vtkPolyData*>& meshes, int ascii,
                                           int useUserMatrix, vtkMatrix4x4* referenceMatrix) {
  if (actors.empty()) return false;
  // Actor i belongs to mesh i; surplus entries of the longer list are ignored.
  const size_t count = std::min(actors.size(), meshes.size());
  // useUserMatrix takes precedence: with it set, neither the reference nor the printing turn is
  // applied, and referenceMatrix is not read.
  const bool registered =
      !useUserMatrix && (PlannerServices().GetLayoutType() == kProjectManagerLayout || exportCoordinateMode != 0);

  vtkNew<vtkMatrix4x4> millimetres;
  MillimetreMatrix(millimetres);
  vtkNew<vtkMatrix4x4> inverseReference;
  if (registered) {
    if (referenceMatrix) {
      // Copied because the inversion below works in place and must not alter the caller's matrix.
      inverseReference->DeepCopy(referenceMatrix);
    } else {
      LayoutUserMatrix(inverseReference);
    }
    inverseReference->Invert();
  }
  // The diagonal (-1, 1, -1) has determinant +1, so it rotates without mirroring: (1, 2, 3)
  // becomes (-1, 2, -3).
  vtkNew<vtkMatrix4x4> turn;  // 180 degrees about Y
  turn->SetElement(0, 0, -1.0);
  turn->SetElement(2, 2, -1.0);

  // Slots left null here are skipped by GatherTriangles, so one unusable mesh does not stop the
  // others.
  std::vector<vtkSmartPointer<vtkMatrix4x4>> placements(count);
  std::vector<vtkPolyData*> used(count, nullptr);
  for (size_t i = 0; i < count; ++i) {
    vtkActor* actor = actors[i];
    if (!actor || !meshes[i]) continue;
    auto placement = vtkSmartPointer<vtkMatrix4x4>::New();
    if (useUserMatrix) {
      if (!actor->GetUserMatrix()) {
        CatchException(QStringLiteral("error matrix"));
        continue;  // this mesh has no placement to be written in
      }
      placement->DeepCopy(actor->GetUserMatrix());
    } else {
      placement->DeepCopy(actor->GetMatrix());
      if (registered) {
        // Multiplied on the right, so the turn acts on the model's points before the actor places
        // them. Multiply4x4 allows its output to be one of its inputs.
        if (turnGuideForPrinting) vtkMatrix4x4::Multiply4x4(placement, turn, placement);
        vtkMatrix4x4::Multiply4x4(inverseReference, placement, placement);
      }
    }
    vtkMatrix4x4::Multiply4x4(millimetres, placement, placement);
    placements[i] = placement;
    used[i] = meshes[i];
  }

  vtkSmartPointer<vtkPolyData> merged = GatherTriangles(used, placements);
  // Tested before the overwrite question, so the user is not asked about a file that would not be
  // written.
  if (merged->GetNumberOfPolys() == 0) return false;  // nothing left after triangulation

  // Mode 1 asks once and keeps the answer: 0 for yes, 2 for no. Mode 2 ends later calls too,
  // whether or not their target exists, until the member is set anew.
  if (overwriteMode == 1 && QFileInfo::exists(path)) {
    vl::MessageRequest question;
    question.kind = vl::MessageKind::Question;
    question.title = QStringLiteral("Warning");
    question.text = QStringLiteral("Overwrite existing files?");
    question.buttons = QMessageBox::Yes | QMessageBox::No;
    overwriteMode = vl::ShowMessage(question) == QMessageBox::Yes ? 0 : 2;
  }
  if (overwriteMode == 2) return false;
  const bool written = ascii ? SaveAsciiStl(path, merged) : SaveStlFile(path, merged);
  if (written) writtenFiles << path;
  return written;
}

// Reports no result: a failed write shows only in the stream's error flag, which the caller has to
// test. The caller starts idStart at 1 for a new file and passes the same variable for the meshes
// that follow.
void TItem3DCollection::WriteOBJ(vtkActor* actor, vtkPolyData* mesh, FILE* file, int& idStart) {
  if (!mesh || !file) return;
  vtkNew<vtkMatrix4x4> placement;
  // Without an actor the new matrix remains the identity, so the mesh is written at its model
  // position.
  if (actor) placement->DeepCopy(actor->GetMatrix());
  if (PlannerServices().GetLayoutType() == kProjectManagerLayout) {
    vtkNew<vtkMatrix4x4> inverseUser;
    LayoutUserMatrix(inverseUser);
    inverseUser->Invert();
    vtkMatrix4x4::Multiply4x4(inverseUser, placement, placement);
  }
  vtkNew<vtkMatrix4x4> millimetres;
  MillimetreMatrix(millimetres);
  vtkMatrix4x4::Multiply4x4(millimetres, placement, placement);
  const double* m = placement->GetData();
  // Normals follow the inverse transpose of the linear part.
  vtkNew<vtkMatrix4x4> normalMatrix;
  // The plain matrix would tilt normals under uneven scaling. If x is doubled, the normal (1, 1,
  // 0) must become (0.5, 1, 0) before normalising, which the inverse transpose yields.
  normalMatrix->DeepCopy(placement);
  for (int i = 0; i < 3; ++i) normalMatrix->SetElement(i, 3, 0.0);
  normalMatrix->Invert();
  normalMatrix->Transpose();
  const double* nm = normalMatrix->GetData();

  const vtkIdType pointCount = mesh->GetNumberOfPoints();
  vtkDataArray* normals = mesh->GetPointData() ? mesh->GetPointData()->GetNormals() : nullptr;
  vtkDataArray* tcoords = mesh->GetPointData() ? mesh->GetPointData()->GetTCoords() : nullptr;
  // An array shorter than the point list is dropped as a whole, because faces would otherwise name
  // entries that were not written.
  if (normals && normals->GetNumberOfTuples() < pointCount) normals = nullptr;
  if (tcoords && tcoords->GetNumberOfTuples() < pointCount) tcoords = nullptr;

  std::string text;
  text.reserve(static_cast<size_t>(pointCount) * (normals ? 80 : 40) + static_cast<size_t>(mesh->GetNumberOfCells()) * 24);
  const auto flush = [&text, file] {
    // Text is written in blocks of a little over 4 MiB; what remains below that goes out at the
    // end of the method.
    if (text.size() > (1u << 22)) {
      std::fwrite(text.data(), 1, text.size(), file);
      text.clear();
    }
  };
  // One "v" or "vn" line of three numbers.
  const auto vectorLine = [&text, &flush](const char* key, const double v[3]) {
    text += key;
    exporttext::AppendG(text, v[0]);
    text += ' ';
    exporttext::AppendG(text, v[1]);
    text += ' ';
    exporttext::AppendG(text, v[2]);
    text += '\n';
    flush();
  };
  vtkPoints* points = mesh->GetPoints();
  double p[3], q[3];
  // Points are written in id order, unused ones included, because the faces find point k as
  // idStart + k.
  for (vtkIdType k = 0; points && k < pointCount; ++k) {
    points->GetPoint(k, p);
    Apply(m, p, q);
    vectorLine("v ", q);
  }
  if (normals) {
    for (vtkIdType k = 0; k < pointCount; ++k) {
      normals->GetTuple(k, p);
      for (int r = 0; r < 3; ++r) q[r] = nm[4 * r] * p[0] + nm[4 * r + 1] * p[1] + nm[4 * r + 2] * p[2];
      const double length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
      // The matrix changes lengths, so normals are rescaled to one. A zero normal is written as it
      // is, which keeps the count of lines equal to the points.
      if (length > 0.0) {
        for (double& x : q) x /= length;
      }
      vectorLine("vn ", q);
    }
  }
  if (tcoords) {
    // GetTuple fills in all components of the tuple, so the buffer is larger than the two values
    // written. One-component coordinates get 0 as their second value.
    double t[9];
    for (vtkIdType k = 0; k < pointCount; ++k) {
      tcoords->GetTuple(k, t);
      text += "vt ";
      exporttext::AppendG(text, t[0]);
      text += ' ';
      exporttext::AppendG(text, tcoords->GetNumberOfComponents() > 1 ? t[1] : 0.0);
      text += '\n';
      flush();
    }
  }
  // The group takes its number from the mesh's first index: grp1, then grp101 after a mesh of 100
  // points.
  text += "\ng grp";
  exporttext::AppendI(text, idStart);
  text += '\n';

  // OBJ counts from 1 through the whole file, not per mesh: with idStart 101, point 0 is written
  // as 101.
  const long long first = idStart;
  const auto index = [&text, first](vtkIdType id) { exporttext::AppendI(text, first + id); };
  // One corner of a face in the form the mesh's attributes ask for.
  const auto corner = [&](vtkIdType id) {
    // Point 5 appears as 5/5/5 with both attributes, 5//5 with normals only, 5/5 with texture
    // coordinates only, and 5 with neither.
    index(id);
    if (normals && tcoords) {
      text += '/';
      index(id);
      text += '/';
      index(id);
    } else if (normals) {
      text += "//";
      index(id);
    } else if (tcoords) {
      text += '/';
      index(id);
    }
  };
  // Shared with the cell lambdas by reference. The ids pointer holds only for the current cell, so
  // it must be used before the iterator moves on.
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  // Runs `write` on every cell of `cells` (with n and ids set) and flushes after each.
  const auto eachCell = [&](vtkCellArray* cells, const auto& write) {
    if (!cells) return;
    auto it = vtk::TakeSmartPointer(cells->NewIterator());
    for (it->GoToFirstCell(); !it->IsDoneWithTraversal(); it->GoToNextCell()) {
      it->GetCurrentCell(n, ids);
      write();
      flush();
    }
  };
  eachCell(mesh->GetVerts(), [&] {
    text += "p ";
    for (vtkIdType k = 0; k < n; ++k) {
      index(ids[k]);
      text += ' ';
    }
    text += '\n';
  });
  eachCell(mesh->GetLines(), [&] {
    text += "l ";
    for (vtkIdType k = 0; k < n; ++k) {
      index(ids[k]);
      // OBJ line elements accept a texture index but no normal, which is why corner is not used
      // here.
      if (tcoords) {
        text += '/';
        index(ids[k]);
      }
      text += ' ';
    }
    text += '\n';
  });
  eachCell(mesh->GetPolys(), [&] {
    text += "f ";
    for (vtkIdType k = 0; k < n; ++k) {
      corner(ids[k]);
      text += ' ';
    }
    text += '\n';
  });
  eachCell(mesh->GetStrips(), [&] {
    for (vtkIdType k = 2; k < n; ++k) {
      // The same alternation as in GatherTriangles, written as separate faces because the strip
      // itself is not kept.
      const vtkIdType a = k % 2 == 0 ? ids[k - 2] : ids[k - 1];
      const vtkIdType b = k % 2 == 0 ? ids[k - 1] : ids[k - 2];
      text += "f ";
      corner(a);
      text += ' ';
      corner(b);
      text += ' ';
      corner(ids[k]);
      text += '\n';
    }
  });
  std::fwrite(text.data(), 1, text.size(), file);
  // Moves on by the full point count, even for a mesh without cells, since its points occupy
  // indices too: 1 becomes 101 after 100 points.
  idStart += static_cast<int>(pointCount);
}
