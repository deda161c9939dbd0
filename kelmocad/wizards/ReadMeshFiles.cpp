/*
 * Reads a list of mesh files into one triangle mesh and collects failures as text instead of
 * stopping at the first. Each path gets a fresh mesh, which the reader for its suffix fills and
 * which is then cut into triangles. Whether any file brings colours is known only after the last
 * one is read, so meshes without them are painted in a second pass, before the merge.
 */
#include "ReadMeshFiles.h"

#include "TOffMeshReader.h"
#include "xColor.h"
#include "xMeshCleaning.h"
#include "xOBJReader.h"
#include "xStlFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <vtkCallbackCommand.h>
#include <vtkCellArray.h>
#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkTriangleFilter.h>
#include <vtkUnsignedCharArray.h>

#include <vector>

namespace {

// One name ties the steps together: colours are looked up, painted and kept through the merge
// under it, so a different spelling in one place would lose them.
const char* const kColors = "Colors";

QString Tr(const char* text) { return QCoreApplication::translate("TImportFromFileWidget", text); }

// Polygons of more than three corners become triangles; the points and their arrays stay.
void Triangulate(vtkPolyData* mesh) {
  vtkCellArray* polys = mesh->GetPolys();
  // IsHomogeneous gives the corner count all cells share, so 3 means triangles only and nothing to
  // do. Triangles mixed with quads give -1 and go through the filter.
  if (!polys || polys->IsHomogeneous() == 3) return;
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputData(mesh);
  triangles->PassVertsOff();
  triangles->PassLinesOff();
  triangles->Update();
  // The shallow copy shares the output's reference-counted arrays, so they outlive the filter,
  // which ends with this function.
  mesh->ShallowCopy(triangles->GetOutput());
}

// The points and polygons of `source`, with its "Colors" when `colors`.
void TakePolygons(vtkPolyData* source, vtkPolyData* target, bool colors) {
  // Points and polygons are shared, not copied; their reference counts keep them alive once the
  // reader that made them is gone.
  target->SetPoints(source->GetPoints());
  target->SetPolys(source->GetPolys());
  if (colors)
    if (vtkDataArray* array = source->GetPointData()->GetArray(kColors)) target->GetPointData()->AddArray(array);
}

// Reads one file into `mesh`; false with `why` when it gives nothing to import.
bool ReadOne(const QString& path, vtkPolyData* mesh, bool& colored, QString& why) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("stl")) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
      why = Tr("it can not be read");
      return false;
    }
    // A file that parses to nothing is not reported here but by the polygon count after the
    // branches.
    ParseStl(file.readAll(), mesh);
  } else if (suffix == QLatin1String("off")) {
    TOffMeshReader reader(path);
    if (!reader.GetPolyData()) {
      why = reader.GetError();
      return false;
    }
    TakePolygons(reader.GetPolyData(), mesh, false);
  } else if (suffix == QLatin1String("obj")) {
    vtkNew<xOBJReader> reader;
    // The reason goes into the problems; an observer keeps VTK from printing it as well.
    vtkNew<vtkCallbackCommand> quiet;
    reader->AddObserver(vtkCommand::ErrorEvent, quiet);
    reader->AddObserver(vtkCommand::WarningEvent, quiet);
    reader->SetFileName(path.toLocal8Bit().constData());
    reader->Update();
    if (!reader->GetLastError().empty()) {
      why = QString::fromStdString(reader->GetLastError());
      return false;
    }
    vtkPolyData* read = reader->GetOutput();
    colored = read->GetPointData()->GetArray(kColors) != nullptr;
    TakePolygons(read, mesh, colored);
  } else {
    why = Tr("only STL, OBJ and OFF files can be imported");
    return false;
  }
  if (mesh->GetNumberOfPolys() == 0) {
    why = Tr("it holds no triangles");
    return false;
  }
  Triangulate(mesh);
  return true;
}

// Writes three bytes per point straight into the array's memory, so the component and tuple counts
// must be set before GetPointer. The colour of point 2, for example, starts at byte 6.
void PaintUniform(vtkPolyData* mesh, const xColor& color) {
  vtkNew<vtkUnsignedCharArray> colors;
  colors->SetName(kColors);
  colors->SetNumberOfComponents(3);
  const vtkIdType n = mesh->GetNumberOfPoints();
  colors->SetNumberOfTuples(n);
  unsigned char rgb[3];
  color.ToRgb8(rgb);
  unsigned char* out = colors->GetPointer(0);
  for (vtkIdType i = 0; i < n; ++i, out += 3) {
    out[0] = rgb[0];
    out[1] = rgb[1];
    out[2] = rgb[2];
  }
  mesh->GetPointData()->AddArray(colors);
}

}  // namespace

xMeshFilesRead ReadMeshFiles(const QStringList& paths, int kind) {
  xMeshFilesRead result;
  // Created before any file is read, so the result holds a mesh even when `paths` is empty or
  // every file fails.
  result.mesh = vtkSmartPointer<vtkPolyData>::New();
  std::vector<vtkSmartPointer<vtkPolyData>> kept;
  for (const QString& path : paths) {
    const QFileInfo info(path);
    if (result.name.isEmpty()) {
      const QString file = info.fileName();
      const int dot = file.lastIndexOf(QLatin1Char('.'));
      result.name = dot < 0 ? file : file.left(dot);
    }
    auto mesh = vtkSmartPointer<vtkPolyData>::New();
    bool colored = false;
    QString why;
    if (!ReadOne(path, mesh, colored, why)) {
      result.problems << Tr("%1: %2.").arg(info.fileName(), why);
      continue;
    }
    result.hasColors = result.hasColors || colored;
    kept.push_back(mesh);
  }
  // With a coloured OBJ and a plain STL, only the STL is painted here; when no file has colours,
  // nothing is painted at all.
  if (result.hasColors)
    for (const auto& mesh : kept)
      if (!mesh->GetPointData()->GetArray(kColors)) PaintUniform(mesh, GetDefaultObjectColor(kind));
  // These are plain pointers for the merge call; `kept` owns the meshes and has to outlive it.
  std::vector<vtkPolyData*> meshes;
  for (const auto& mesh : kept) meshes.push_back(mesh);
  AppendMeshesKeepingArray(meshes, result.mesh, kColors);
  return result;
}
