#pragma once
// xBar<P>: the bar that joins the pillars of a provisional.  A tube (vtkTubeFilter) along a
// spline (vtkParametricSpline) through its control points, which Initialise lays through the tops
// of the pillars its provider returns.  The bar's document object, a mesh label, is kept by id
// (BarId, -1 without one); attachments are extra meshes (world coordinates) merged into the bar
// when the provisional bar is built.  Axis is the insertion direction: the mean pillar axis.
//
// P needs GetTopCentre(double[3]) and GetAxis(double[3]).
//
// Record: element "Bar" with "Maxilla" (byte), "BarId" (int32), "Radius", "Axis" (float32) and
// "ControlPoints" (float32 x 3 per point).

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xMeshAppend.h"
#include "xMeshLabel.h"
#include "xSerialize.h"

#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkParametricFunctionSource.h>
#include <vtkParametricSpline.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTriangleFilter.h>
#include <vtkTubeFilter.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

template <class P>
class xBar : public xSerialize {
 public:
  using PillarProvider = std::function<std::vector<P*>()>;

  bool Maxilla = false;
  std::int32_t BarId = -1;
  float Radius = 1.0f;
  std::array<float, 3> Axis{{0.f, 0.f, 1.f}};
  std::vector<std::array<float, 3>> ControlPoints;
  std::vector<vtkSmartPointer<vtkPolyData>> Attachments;

  void SetPillarProvider(PillarProvider provider) { pillars = std::move(provider); }
  std::vector<P*> GetPillars() const { return pillars ? pillars() : std::vector<P*>(); }

  // Control points through the pillar tops, Axis the normalised sum of their axes.
  void Initialise() {
    ControlPoints.clear();
    double axis[3] = {0, 0, 0};
    for (P* pillar : GetPillars()) {
      if (!pillar) continue;
      double top[3], a[3];
      pillar->GetTopCentre(top);
      pillar->GetAxis(a);
      ControlPoints.push_back({{float(top[0]), float(top[1]), float(top[2])}});
      vtkMath::Add(axis, a, axis);
    }
    if (vtkMath::Normalize(axis) > 0) Axis = {{float(axis[0]), float(axis[1]), float(axis[2])}};
  }

  // The tube in world coordinates; empty with fewer than two control points.
  void GetMesh(vtkPolyData* out) const {
    out->Initialize();
    if (ControlPoints.size() < 2) return;
    vtkNew<vtkPoints> points;
    for (const auto& p : ControlPoints) points->InsertNextPoint(p[0], p[1], p[2]);
    vtkNew<vtkParametricSpline> spline;
    spline->SetPoints(points);
    vtkNew<vtkParametricFunctionSource> source;
    source->SetParametricFunction(spline);
    source->SetUResolution(40 * static_cast<int>(ControlPoints.size()));
    vtkNew<vtkTubeFilter> tube;
    tube->SetInputConnection(source->GetOutputPort());
    tube->SetRadius(Radius);
    tube->SetNumberOfSides(24);
    tube->CappingOn();
    vtkNew<vtkTriangleFilter> triangles;
    triangles->SetInputConnection(tube->GetOutputPort());
    triangles->Update();
    out->DeepCopy(triangles->GetOutput());
  }

  // The document's mesh label BarId; null when it does not resolve.
  xMeshLabel* GetBarMesh() const {
    xDocument* document = GetDocument();
    return document && BarId >= 0 ? dynamic_cast<xMeshLabel*>(document->FindObject(BarId)) : nullptr;
  }
  void ClearAttachments() { Attachments.clear(); }
  // Appends the attachments to the mesh (world coordinates); flag 1 also cleans the result.
  void MergeAttachments(vtkPolyData* mesh, int flag) const {
    if (Attachments.empty()) return;
    std::vector<vtkPolyData*> parts{mesh};
    for (const auto& a : Attachments) parts.push_back(a);
    vtkNew<vtkPolyData> joined;
    AppendMeshes(parts, joined, false, flag != 1, false);
    mesh->DeepCopy(joined);
  }

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject*) override {
    QDomElement element = doc.createElement(QStringLiteral("Bar"));
    parent.appendChild(element);
    const unsigned char maxilla = Maxilla ? 1 : 0;
    WriteBytes(doc, element, QStringLiteral("Maxilla"), &maxilla, 1);
    WriteArray32(doc, element, QStringLiteral("BarId"), &BarId, 1);
    WriteArray32(doc, element, QStringLiteral("Radius"), &Radius, 1);
    WriteArray32(doc, element, QStringLiteral("Axis"), Axis.data(), 3);
    WriteArray32(doc, element, QStringLiteral("ControlPoints"), ControlPoints.data(), static_cast<int>(3 * ControlPoints.size()));
    return element;
  }
  bool ReadData(const QDomElement& element, xLoadProject*) override {
    const QString tag = element.tagName();
    if (tag == QLatin1String("Maxilla")) {
      unsigned char value = 0;
      if (!ReadValues(element, &value, 1, 1)) return false;
      Maxilla = value != 0;
      return true;
    }
    if (tag == QLatin1String("BarId")) return ReadValues(element, &BarId, 1, 4);
    if (tag == QLatin1String("Radius")) return ReadValues(element, &Radius, 1, 4);
    if (tag == QLatin1String("Axis")) return ReadValues(element, Axis.data(), 3, 4);
    if (tag == QLatin1String("ControlPoints")) {
      bool ok = false;
      const int size = element.attribute(QStringLiteral("Size")).toInt(&ok);
      if (!ok || size < 0 || size % 3 != 0) return false;
      std::vector<std::array<float, 3>> points(static_cast<size_t>(size / 3));
      if (size > 0 && !ReadValues(element, points.data(), size, 4)) return false;
      ControlPoints = std::move(points);
      return true;
    }
    return true;
  }

 private:
  PillarProvider pillars;
};
