#pragma once
// The pieces of a marker registration test: the marker written as the STL of a library entry in
// a temporary folder, the scan made of the marker moved by a known pose (plus whatever else the
// scan shows) as a mesh label of the test's document, and the pose error of a registration
// against the known pose (the marker position's distance and the axes' angle, Eigen AngleAxis).

#include "xDocument.h"
#include "xImplantLibraryEntry.h"
#include "xMarkerRegistration.h"
#include "xMeshLabel.h"

#include <Eigen/Geometry>

#include <QDomDocument>
#include <QString>

#include <vtkAppendPolyData.h>
#include <vtkCubeSource.h>
#include <vtkCylinderSource.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPolyData.h>
#include <vtkSTLWriter.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <memory>
#include <random>

namespace markerfit {

inline vtkSmartPointer<vtkPolyData> Moved(vtkPolyData* mesh, vtkTransform* pose) {
  vtkNew<vtkTransformPolyDataFilter> move;
  move->SetInputData(mesh);
  move->SetTransform(pose);
  move->Update();
  auto out = vtkSmartPointer<vtkPolyData>::New();
  out->DeepCopy(move->GetOutput());
  return out;
}

// The mesh with every point shifted by normal noise of that deviation (a fixed seed).
inline void AddNoise(vtkPolyData* mesh, double sigma) {
  std::mt19937 random(95);
  std::normal_distribution<double> noise(0.0, sigma);
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    for (double& c : p) c += noise(random);
    mesh->GetPoints()->SetPoint(i, p);
  }
}

inline vtkSmartPointer<vtkPolyData> Joined(vtkPolyData* a, vtkPolyData* b) {
  vtkNew<vtkAppendPolyData> append;
  append->AddInputData(a);
  if (b) append->AddInputData(b);
  append->Update();
  auto out = vtkSmartPointer<vtkPolyData>::New();
  out->DeepCopy(append->GetOutput());
  return out;
}

inline vtkSmartPointer<vtkPolyData> Triangles(vtkAlgorithm* source, vtkTransform* place) {
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(source->GetOutputPort());
  triangles->Update();
  return Moved(triangles->GetOutput(), place);
}

// A marker in library coordinates: a cylinder of radius 2 from z 0 to 6 and, off its axis, a lug
// from z 4 to 7.5 that is a part of its own and the highest one (so the fit finds the turn about
// the axis).  Clicked at its top centre (0, 0, 6).
inline vtkSmartPointer<vtkPolyData> TwoPartMarker() {
  vtkNew<vtkCylinderSource> cylinder;
  cylinder->SetRadius(2.0);
  cylinder->SetHeight(6.0);
  cylinder->SetResolution(32);
  vtkNew<vtkTransform> upright;
  upright->PostMultiply();
  upright->RotateX(90.0);
  upright->Translate(0, 0, 3);
  vtkNew<vtkCubeSource> lug;
  lug->SetBounds(2.5, 4.0, -0.75, 0.75, 4.0, 7.5);
  vtkNew<vtkTransform> none;
  return Joined(Triangles(cylinder, upright), Triangles(lug, none));
}

// The scan of the marker standing on a plate, both moved by the truth, with 0.01 mm of noise.
inline vtkSmartPointer<vtkPolyData> ScanOnPlate(vtkPolyData* marker, vtkTransform* truth) {
  vtkNew<vtkPlaneSource> plate;
  plate->SetOrigin(-15, -15, -0.5);
  plate->SetPoint1(15, -15, -0.5);
  plate->SetPoint2(-15, 15, -0.5);
  plate->SetResolution(30, 30);
  vtkNew<vtkTransform> none;
  vtkSmartPointer<vtkPolyData> scan = Moved(Joined(marker, Triangles(plate, none)), truth);
  AddNoise(scan, 0.01);
  return scan;
}

// The mesh as a binary STL file, as the library holds its parts.
inline void WriteStl(const QString& path, vtkPolyData* mesh) {
  vtkNew<vtkSTLWriter> writer;
  writer->SetFileName(path.toUtf8().constData());
  writer->SetInputData(mesh);
  writer->SetFileTypeToBinary();
  writer->Write();
}

// A library-form entry of `folder` naming "marker.stl" (written from the mesh) and the click
// centre.
inline std::unique_ptr<xImplantLibraryEntry> MarkerEntry(const QString& folder, vtkPolyData* marker,
                                                        const double clickCentre[3]) {
  WriteStl(folder + "/marker.stl", marker);
  QDomDocument doc;
  const QString xml = QString("<Library><MarkerFilename>marker.stl</MarkerFilename><RegistrationClickCenter>"
                              "<x>%1</x><y>%2</y><z>%3</z></RegistrationClickCenter></Library>")
                          .arg(clickCentre[0], 0, 'g', 9)
                          .arg(clickCentre[1], 0, 'g', 9)
                          .arg(clickCentre[2], 0, 'g', 9);
  doc.setContent(xml);
  auto entry = std::make_unique<xImplantLibraryEntry>(folder);
  xSerialize::ReadChildren(entry.get(), doc.documentElement(), nullptr, false);
  return entry;
}

inline xMeshLabel* AddScan(xDocument* document, vtkPolyData* scan) {
  auto label = std::make_shared<xMeshLabel>(QStringLiteral("scan"), 79, document->NextObjectId(), scan, false);
  document->GetObjects().push_back(label);
  return label.get();
}

struct PoseError {
  double millimetres;
  double degrees;
};

// The marker position (library point (0, 0, 1)) and axis of the transform against the truth's.
inline PoseError ErrorOf(vtkLinearTransform* found, vtkLinearTransform* truth) {
  const double top[3] = {0, 0, 1}, z[3] = {0, 0, 1};
  double a[3], b[3], da[3], db[3];
  found->TransformPoint(top, a);
  truth->TransformPoint(top, b);
  found->TransformNormal(z, da);
  truth->TransformNormal(z, db);
  const Eigen::Vector3d u = Eigen::Vector3d(da[0], da[1], da[2]).normalized();
  const Eigen::Vector3d v = Eigen::Vector3d(db[0], db[1], db[2]).normalized();
  const Eigen::AngleAxisd turn(Eigen::Quaterniond::FromTwoVectors(u, v));
  return {(Eigen::Vector3d(a[0], a[1], a[2]) - Eigen::Vector3d(b[0], b[1], b[2])).norm(),
          vtkMath::DegreesFromRadians(turn.angle())};
}

// The clicked point: where the truth takes the click centre, missed by `miss`.
inline Vec3f Click(vtkTransform* truth, const double clickCentre[3], const double miss[3]) {
  double p[3];
  truth->TransformPoint(clickCentre, p);
  return {float(p[0] + miss[0]), float(p[1] + miss[1]), float(p[2] + miss[2])};
}

}  // namespace markerfit
