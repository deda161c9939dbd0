// Surface generation from the volume: the iso-surface of the CBCT volume at a threshold, written
// as a binary STL file in millimetres for the main window to import (or, in batch STL mode, for
// another instance of the program).

#include "TRenderWindow.h"

#include "DataFolder.h"
#include "FileSystem.h"
#include "PlannerGlobals.h"
#include "SurfaceMarkerFile.h"
#include "TRawData.h"
#include "TSimpleLogger.h"
#include "VtkActivityState.h"
#include "x3DEngine.h"
#include "xClosedIsoSurface.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <vtkCellArray.h>
#include <vtkImageData.h>
#include <vtkImageResample.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {

constexpr char kOutOfMemory[] = "Out of Memory - Surface Generation";
// The numbered file names are tried up to this index; beyond it the folder needs cleaning.
constexpr int kMaxNumberedFiles = 100000;
constexpr int kStlHeaderBytes = 80;
constexpr int kStlTriangleBytes = 50;  // normal, three corners (12 floats) and a 16-bit attribute

// The volume the 3D views show: the engine's, else the planner's global one.
TRawData* SurfaceVolume() {
  if (const x3DEngine* engine = x3DEngine::Global())
    if (TRawData* volume = engine->GetVolume()) return volume;
  return xRawDataGlobal;
}

char* PutFloat(char* out, double value) {
  const float f = static_cast<float>(value);
  std::uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  qToLittleEndian(bits, out);
  return out + 4;
}

// Writes the triangles of the mesh (model units) as binary STL in patient millimetres (through
// the volume, 1:1 without one), the frame every file the planner writes and reads is in, streamed
// in blocks.  An empty mesh gives a valid file with no triangles.  Throws with the path and the
// reason when the file cannot be written; a half-written file never replaces the target.
long long WriteBinaryStl(vtkPolyData* mesh, const TRawData* volume, const QString& path) {
  vtkPoints* points = mesh ? mesh->GetPoints() : nullptr;
  vtkCellArray* polys = mesh && points ? mesh->GetPolys() : nullptr;
  // Polygons of more corners than three become fans (the iso-surface gives triangles only).
  long long count = 0;
  vtkIdType size = 0;
  const vtkIdType* ids = nullptr;
  if (polys)
    for (polys->InitTraversal(); polys->GetNextCell(size, ids);) count += std::max<vtkIdType>(size - 2, 0);
  if (count > 0xFFFFFFFFLL) throw std::runtime_error("The surface has too many triangles for an STL file.");

  QSaveFile file(path);
  auto fail = [&] {
    throw std::runtime_error(("The surface could not be written to " + path + ": " + file.errorString())
                                 .toStdString());
  };
  if (!file.open(QIODevice::WriteOnly)) fail();
  QByteArray header(kStlHeaderBytes, ' ');
  const QByteArray title = "Varnolith surface";
  header.replace(0, title.size(), title);
  char countBytes[4];
  qToLittleEndian(static_cast<std::uint32_t>(count), countBytes);
  if (file.write(header) != kStlHeaderBytes || file.write(countBytes, 4) != 4) fail();

  constexpr int kBlockTriangles = 1 << 16;
  QByteArray block;
  block.reserve(kBlockTriangles * kStlTriangleBytes);
  char record[kStlTriangleBytes];
  if (polys) polys->InitTraversal();
  while (polys && count > 0 && polys->GetNextCell(size, ids)) {
    for (vtkIdType t = 1; t + 1 < size; ++t) {
      double p[3][3];
      points->GetPoint(ids[0], p[0]);
      points->GetPoint(ids[t], p[1]);
      points->GetPoint(ids[t + 1], p[2]);
      // The normal is that of the corners as the file stores them (floats), so that a reader
      // computing it from the file finds the same direction.
      for (auto& corner : p) {
        double world[3] = {corner[0], corner[1], corner[2]};
        if (volume) volume->ModelToWorld(corner, world);
        for (int a = 0; a < 3; ++a) corner[a] = static_cast<double>(static_cast<float>(world[a]));
      }
      const double u[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
      const double v[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
      double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
      const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
      for (double& c : n) c = length > 0 ? c / length : 0.0;
      char* out = record;
      for (double c : n) out = PutFloat(out, c);
      for (const auto& corner : p)
        for (double c : corner) out = PutFloat(out, c);
      out[0] = out[1] = 0;
      block.append(record, kStlTriangleBytes);
      if (block.size() >= kBlockTriangles * kStlTriangleBytes) {
        if (file.write(block) != block.size()) fail();
        block.resize(0);
      }
    }
  }
  if (file.write(block) != block.size() || !file.commit()) fail();
  return count;
}

// The batch output path, or the first free "<data folder>tmp/<i>generate_surface.stl".
QString SurfaceFileName(const QString& batchOutputPath) {
  if (!batchOutputPath.isEmpty()) return batchOutputPath;
  const QString folder = AppDataFolder() + "tmp/";
  if (!CreatePrivateFolder(folder))
    throw std::runtime_error(("The folder for the surface cannot be created: " + folder).toStdString());
  for (int i = 0; i < kMaxNumberedFiles; ++i) {
    const QString name = folder + QString::number(i) + "generate_surface.stl";
    if (!QFile::exists(name)) return name;
  }
  throw std::runtime_error(("No free file name for the surface in " + folder).toStdString());
}

}  // namespace

void TRenderWindow::SetSurfaceBatchMode(bool stlModule, const QString& outputPath,
                                        const std::vector<std::array<double, 3>>& markerPoints) {
  surfaceStlModule = stlModule;
  surfaceOutputPath = outputPath;
  surfaceMarkerPoints = markerPoints;
}

vtkPolyData* TRenderWindow::BuildIsoSurface(double threshold, const int* reduction) {
  ReleaseSurfaceObjects();
  TRawData* volume = SurfaceVolume();
  vtkImageData* image = volume ? volume->GetImageData() : nullptr;
  if (!image) throw std::runtime_error("No volume is loaded.");
  if (!std::isfinite(threshold)) throw std::runtime_error("The surface threshold is not a number.");
  int factors[3] = {1, 1, 1};
  for (int a = 0; reduction && a < 3; ++a) {
    if (reduction[a] < 1) throw std::runtime_error("The surface reduction factors must be 1 or more.");
    factors[a] = reduction[a];
  }

  try {
    vtkImageData* input = image;
    // Cubic resampling by a factor of 1 reproduces every voxel: the volume goes in directly,
    // which spares a copy of the whole volume.
    if (factors[0] != 1 || factors[1] != 1 || factors[2] != 1) {
      surfaceResample = vtkSmartPointer<vtkImageResample>::New();
      surfaceResample->SetInputData(image);
      surfaceResample->SetInterpolationModeToCubic();
      for (int a = 0; a < 3; ++a) surfaceResample->SetAxisMagnificationFactor(a, 1.0 / factors[a]);
      surfaceResample->Update();
      input = surfaceResample->GetOutput();
    }
    // The file holds millimetres: the points are kept distinct at that scale.
    surfaceMesh = vtkSmartPointer<vtkPolyData>::New();
    xClosedIsoSurfaceReport report;
    ExtractClosedIsoSurface(input, threshold, volume->GetMinSpacing(), surfaceMesh, &report);
    if (report.padded) GlobalLog("GenerateSurface: the surface is capped at the volume's border");
    if (report.separatedPoints > 0)
      GlobalLog(QString("GenerateSurface: %1 points moved apart to stay distinct").arg(report.separatedPoints));
    if (surfaceMesh->GetNumberOfPolys() > 0 && !report.closedManifold)
      GlobalLog("GenerateSurface: the surface is not a closed oriented manifold");
    surfaceResample = nullptr;
  } catch (...) {
    ReleaseSurfaceObjects();
    throw;
  }
  return surfaceMesh;
}

QString TRenderWindow::GenerateSurface(double threshold, const int* reduction) {
  GlobalLog(QString("GenerateSurface START threshold %1").arg(threshold, 0, 'g', 6));
  TRawData* volume = SurfaceVolume();
  QString path;
  {
    const TVtkActivityScope processing(kVtkProcessing);
    vtkPolyData* mesh = BuildIsoSurface(threshold, reduction);

    // Batch STL mode: the markers of the reference frame go beside the surface.  A marker file
    // that cannot be written leaves the surface usable; it is logged.
    if (surfaceStlModule && volume) {
      TSurfaceMarkers markers;
      markers.threshold = threshold;
      for (const auto& model : surfaceMarkerPoints) {
        std::array<double, 3> world{};
        volume->ModelToWorld(model.data(), world.data());
        markers.points.push_back(world);
      }
      QString error;
      if (!WriteSurfaceMarkerFile(SurfaceMarkerFilePath(), markers, &error))
        GlobalLog("GenerateSurface: no marker file: " + error);
    }

    // A VTK error that did not throw has returned the state to idle.
    if (GetVtkActivityState() != kVtkProcessing) {
      ReleaseSurfaceObjects();
      throw std::runtime_error(kOutOfMemory);
    }
    lastSurfaceThreshold = static_cast<int>(threshold);

    try {
      path = SurfaceFileName(surfaceOutputPath);
      lastSurfaceTriangles = WriteBinaryStl(mesh, volume, path);
    } catch (const std::bad_alloc&) {
      ReleaseSurfaceObjects();
      throw std::runtime_error(kOutOfMemory);
    } catch (...) {
      ReleaseSurfaceObjects();
      throw;
    }
  }
  ReleaseSurfaceObjects();
  GlobalLog(QString("GenerateSurface END %1 (%2 triangles)").arg(path).arg(lastSurfaceTriangles));
  return path;
}

void TRenderWindow::ReleaseSurfaceObjects() {
  surfaceMesh = nullptr;
  surfaceResample = nullptr;
}
