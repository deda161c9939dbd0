#pragma once
// admesh's report on a triangle mesh (closed, oriented, its volume), for the peer tests: the
// triangles are written as ASCII STL into a temporary folder and admesh's output is read back.
// RunAdmeshOnFile reads admesh's report on an STL file as it is (its stored normals included).

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <cstdio>
#include <string>

namespace vltest {

struct AdmeshReport {
  bool ran = false;
  std::string text;
  double volume = 0;
  int disconnectedFacets = -1;  // before any repair
  int backwardsEdges = -1;
  int facetsReversed = -1;
  int parts = -1;
  int degenerate = -1;
  int edgesFixed = -1;
  int facetsRemoved = -1;
  int facetsAdded = -1;
  int normalsFixed = -1;  // stored normals that disagree with the winding (files only)
  // Whether admesh found nothing to mend: no open edge, no degenerate facet, nothing removed,
  // added, reversed or turned.
  bool NothingToMend() const {
    return ran && disconnectedFacets == 0 && backwardsEdges == 0 && facetsReversed == 0 && degenerate == 0 &&
           edgesFixed == 0 && facetsRemoved == 0 && facetsAdded == 0;
  }
};

inline int Field(const QString& text, const QString& label) {
  const QRegularExpression re(QRegularExpression::escape(label) + "\\s*:\\s*(-?\\d+)");
  const QRegularExpressionMatch m = re.match(text);
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// admesh's report on an STL file (ASCII or binary).
inline AdmeshReport RunAdmeshOnFile(const QString& path) {
  AdmeshReport report;
  QProcess admesh;
  admesh.start("admesh", {path});
  const bool finished = admesh.waitForFinished(300000);
  const QString text = QString::fromLocal8Bit(admesh.readAllStandardOutput() +
                                              admesh.readAllStandardError());
  report.text = text.toStdString();
  if (!finished || admesh.exitCode() != 0) return report;
  const QRegularExpressionMatch v =
      QRegularExpression("Volume\\s*:\\s*(-?[0-9.eE+-]+)").match(text);
  report.ran = v.hasMatch();
  report.volume = v.captured(1).toDouble();
  report.disconnectedFacets = Field(text, "Total disconnected facets");
  report.backwardsEdges = Field(text, "Backwards edges");
  report.facetsReversed = Field(text, "Facets reversed");
  report.parts = Field(text, "Number of parts");
  report.degenerate = Field(text, "Degenerate facets");
  report.edgesFixed = Field(text, "Edges fixed");
  report.facetsRemoved = Field(text, "Facets removed");
  report.facetsAdded = Field(text, "Facets added");
  report.normalsFixed = Field(text, "Normals fixed");
  return report;
}

// Writes the triangles as ASCII STL and reads admesh's report on it.
inline AdmeshReport RunAdmesh(vtkPolyData* mesh) {
  AdmeshReport report;
  QTemporaryDir dir;
  const std::string path = dir.filePath("mesh.stl").toStdString();
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return report;
  std::fprintf(f, "solid mesh\n");
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < mesh->GetPolys()->GetNumberOfCells(); ++c) {
    mesh->GetPolys()->GetCellAtId(c, ids);
    std::fprintf(f, "facet normal 0 0 0\nouter loop\n");
    for (vtkIdType k = 0; k < 3; ++k) {
      const double* p = mesh->GetPoint(ids->GetId(k));
      std::fprintf(f, "vertex %.9g %.9g %.9g\n", p[0], p[1], p[2]);
    }
    std::fprintf(f, "endloop\nendfacet\n");
  }
  std::fprintf(f, "endsolid mesh\n");
  std::fclose(f);
  return RunAdmeshOnFile(QString::fromStdString(path));
}

}  // namespace vltest
