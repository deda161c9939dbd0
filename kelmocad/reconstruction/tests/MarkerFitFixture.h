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
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSTLWriter.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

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

// A library-form entry of `folder` naming "marker.stl" (written from the mesh) and the click
// centre.
inline std::unique_ptr<xImplantLibraryEntry> MarkerEntry(const QString& folder, vtkPolyData* marker,
                                                        const double clickCentre[3]) {
  vtkNew<vtkSTLWriter> writer;
  writer->SetFileName((folder + "/marker.stl").toUtf8().constData());
  writer->SetInputData(marker);
  writer->SetFileTypeToBinary();
  writer->Write();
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
