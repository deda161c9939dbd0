#pragma once
// xBar<P>: the bar that joins the pillars of a provisional.  Its cross-section swept along a
// spline (vtkParametricSpline) through its control points, which Initialise lays through the tops
// of the pillars its provider returns; the profile's "up" is Axis, the insertion direction (the
// mean pillar axis), kept square to the path.  The bar's document object, a mesh label, is kept
// by id (BarId, -1 without one); its attachments (STL parts placed by their labels' transforms)
// are added to or cut out of the bar when the provisional bar is built.  The attachments-changed
// hook runs after every change of the attachment list.
//
// P needs GetTopCentre(double[3]) and GetAxis(double[3]).
//
// The cross-section (xParametricCrossSection) is swept with its outline's x along Axis and its y
// along tangent x Axis; until one is set the bar is the round one of Radius.
//
// Record: element "Bar" with "Maxilla" (byte), "BarId" (int32), "Radius", "Axis" (float32),
// "ControlPoints" (float32 x 3 per point), "Attachments", holding one "BarAttachment" element per
// attachment in list order, and, once a section was set, "CrossSections" with its
// "ParametricCrossSection".  Earlier records still read: their "CrossSection" (float32: width,
// height, corner radius) as the same rounded rectangle, and an "Attachments" array of float32 x 8
// (position, direction, diameter, height) as those posts.

#include "xBarAttachment.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xMeshAppend.h"
#include "xMeshLabel.h"
#include "xParametricCrossSection.h"
#include "xSerialize.h"

#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkParametricFunctionSource.h>
#include <vtkParametricSpline.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkCellArray.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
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
  // Shared so that undo records can keep a list as it was.
  std::vector<std::shared_ptr<xBarAttachment>> Attachments;
  // Run after every change of Attachments made through the bar (and by undo records).
  std::function<void()> OnAttachmentsChanged;

  // The section the bar is swept with: the circle of diameter 2 Radius until one is set.
  xParametricCrossSection GetCrossSection() const {
    return crossSection ? *crossSection : xParametricCrossSection::MakeCircle(2 * Radius);
  }
  bool HasCrossSection() const { return crossSection != nullptr; }
  void SetCrossSection(const xParametricCrossSection& section) {
    crossSection = std::make_shared<const xParametricCrossSection>(section);
  }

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

  // The spline through the control points, 40 samples per control point; nothing with fewer
  // than two.
  void SamplePath(vtkPoints* out) const {
    out->Initialize();
    if (ControlPoints.size() < 2) return;
    vtkNew<vtkPoints> controls;
    for (const auto& p : ControlPoints) controls->InsertNextPoint(p[0], p[1], p[2]);
    vtkNew<vtkParametricSpline> spline;
    spline->SetPoints(controls);
    vtkNew<vtkParametricFunctionSource> source;
    source->SetParametricFunction(spline);
    source->SetUResolution(40 * static_cast<int>(ControlPoints.size()));
    source->Update();
    if (vtkPoints* points = source->GetOutput()->GetPoints()) out->DeepCopy(points);
  }

  // The swept bar in world coordinates, closed, triangles facing out; empty with fewer than two
  // control points.
  void GetMesh(vtkPolyData* out) const {
    out->Initialize();
    vtkNew<vtkPoints> path;
    SamplePath(path);
    const vtkIdType n = path->GetNumberOfPoints();
    if (n < 2) return;
    constexpr int ring = xParametricCrossSection::kSampleCount;
    const auto profile = crossSection ? crossSection->SampleOutline(ring)
                                      : xParametricCrossSection::MakeCircle(2 * Radius).SampleOutline(ring);
    const vtkIdType m = static_cast<vtkIdType>(profile.size());
    vtkNew<vtkPoints> points;
    vtkNew<vtkCellArray> triangles;
    double up0[3] = {Axis[0], Axis[1], Axis[2]};
    if (vtkMath::Normalize(up0) == 0.0) up0[2] = 1.0;
    double centre[2][3];
    for (vtkIdType i = 0; i < n; ++i) {
      double p[3], a[3], b[3], t[3];
      path->GetPoint(i, p);
      path->GetPoint(i > 0 ? i - 1 : i, a);
      path->GetPoint(i + 1 < n ? i + 1 : i, b);
      vtkMath::Subtract(b, a, t);
      if (vtkMath::Normalize(t) == 0.0) t[0] = 1, t[1] = 0, t[2] = 0;
      // Up is the axis square to the path; the outline's x runs along up and its y along t x up
      // (= -side), so a counter-clockwise outline stays counter-clockwise seen along t.
      double up[3] = {up0[0], up0[1], up0[2]};
      const double along = vtkMath::Dot(up, t);
      for (int k = 0; k < 3; ++k) up[k] -= along * t[k];
      if (vtkMath::Normalize(up) == 0.0) vtkMath::Perpendiculars(t, up, nullptr, 0.0);
      double side[3];
      vtkMath::Cross(up, t, side);
      for (const auto& q : profile)
        points->InsertNextPoint(p[0] + q[0] * up[0] - q[1] * side[0], p[1] + q[0] * up[1] - q[1] * side[1],
                                p[2] + q[0] * up[2] - q[1] * side[2]);
      if (i == 0) std::copy(p, p + 3, centre[0]);
      if (i == n - 1) std::copy(p, p + 3, centre[1]);
    }
    for (vtkIdType i = 0; i + 1 < n; ++i)
      for (vtkIdType j = 0; j < m; ++j) {
        const vtkIdType a = i * m + j, b = i * m + (j + 1) % m, c = b + m, d = a + m;
        const vtkIdType first[3] = {a, b, c}, second[3] = {a, c, d};
        triangles->InsertNextCell(3, first);
        triangles->InsertNextCell(3, second);
      }
    // Flat caps, fanned from the path's ends.
    const vtkIdType start = points->InsertNextPoint(centre[0]);
    const vtkIdType end = points->InsertNextPoint(centre[1]);
    for (vtkIdType j = 0; j < m; ++j) {
      const vtkIdType k = (j + 1) % m, last = (n - 1) * m;
      const vtkIdType front[3] = {start, k, j}, back[3] = {end, last + j, last + k};
      triangles->InsertNextCell(3, front);
      triangles->InsertNextCell(3, back);
    }
    out->SetPoints(points);
    out->SetPolys(triangles);
  }

  // The document's mesh label BarId; null when it does not resolve.
  xMeshLabel* GetBarMesh() const {
    xDocument* document = GetDocument();
    return document && BarId >= 0 ? document->FindMeshLabelById(BarId) : nullptr;
  }
  void NotifyAttachmentsChanged() const {
    if (OnAttachmentsChanged) OnAttachmentsChanged();
  }
  void AddAttachment(std::shared_ptr<xBarAttachment> attachment) {
    if (!attachment) return;
    Attachments.push_back(std::move(attachment));
    NotifyAttachmentsChanged();
  }
  bool RemoveLastAttachment() {
    if (Attachments.empty()) return false;
    Attachments.pop_back();
    NotifyAttachmentsChanged();
    return true;
  }
  void ClearAttachments() {
    if (Attachments.empty()) return;
    Attachments.clear();
    NotifyAttachmentsChanged();
  }
  // Appends the attachments' world meshes to the mesh, as the views show them (no boolean);
  // flag 1 also cleans the result.
  void MergeAttachments(vtkPolyData* mesh, int flag) const {
    if (Attachments.empty()) return;
    std::vector<vtkSmartPointer<vtkPolyData>> meshes;
    std::vector<vtkPolyData*> parts{mesh};
    for (const auto& a : Attachments) {
      meshes.push_back(vtkSmartPointer<vtkPolyData>::New());
      a->GetWorldMesh(meshes.back());
      parts.push_back(meshes.back());
    }
    vtkNew<vtkPolyData> joined;
    AppendMeshes(parts, joined, false, flag != 1, false);
    mesh->DeepCopy(joined);
  }

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override {
    QDomElement element = doc.createElement(QStringLiteral("Bar"));
    parent.appendChild(element);
    const unsigned char maxilla = Maxilla ? 1 : 0;
    WriteBytes(doc, element, QStringLiteral("Maxilla"), &maxilla, 1);
    WriteArray32(doc, element, QStringLiteral("BarId"), &BarId, 1);
    WriteArray32(doc, element, QStringLiteral("Radius"), &Radius, 1);
    WriteArray32(doc, element, QStringLiteral("Axis"), Axis.data(), 3);
    WriteArray32(doc, element, QStringLiteral("ControlPoints"), ControlPoints.data(), static_cast<int>(3 * ControlPoints.size()));
    QDomElement list = doc.createElement(QStringLiteral("Attachments"));
    element.appendChild(list);
    for (const auto& a : Attachments) a->WriteData(doc, list, project);
    if (crossSection) {
      QDomElement sections = doc.createElement(QStringLiteral("CrossSections"));
      element.appendChild(sections);
      xParametricCrossSection copy(*crossSection);
      copy.WriteData(doc, sections, project);
    }
    return element;
  }
  bool ReadData(const QDomElement& element, xLoadProject* project) override {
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
    if (tag == QLatin1String("CrossSection")) {
      float section[3];
      if (!ReadValues(element, section, 3, 4)) return false;
      SetCrossSection(xParametricCrossSection::FromRoundedRectangle(section[0], section[1], section[2], Maxilla));
      return true;
    }
    if (tag == QLatin1String("CrossSections")) return ReadChildren(this, element, project, false);
    if (tag == QLatin1String("ParametricCrossSection")) {
      // One section for the whole bar: the first one read holds.
      xParametricCrossSection section;
      if (!ReadChildren(&section, element, project, true)) return false;
      if (!crossSection) SetCrossSection(section);
      return true;
    }
    if (tag == QLatin1String("Attachments")) {
      if (element.hasAttribute(QStringLiteral("Size"))) return ReadPosts(element);
      std::vector<std::shared_ptr<xBarAttachment>> read;
      for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() != QLatin1String("BarAttachment")) continue;
        auto attachment = std::make_shared<xBarAttachment>();
        if (!ReadChildren(attachment.get(), child, project, true)) return false;
        read.push_back(std::move(attachment));
      }
      Attachments = std::move(read);
      return true;
    }
    return true;
  }

 private:
  // The posts of earlier projects: float32 x 8 each.
  bool ReadPosts(const QDomElement& element) {
    bool ok = false;
    const int size = element.attribute(QStringLiteral("Size")).toInt(&ok);
    if (!ok || size < 0 || size % 8 != 0) return false;
    std::vector<float> values(static_cast<size_t>(size));
    if (size > 0 && !ReadValues(element, values.data(), size, 4)) return false;
    Attachments.clear();
    for (size_t k = 0; k < values.size(); k += 8)
      Attachments.push_back(xBarAttachment::FromPost({{values[k], values[k + 1], values[k + 2]}},
                                                     {{values[k + 3], values[k + 4], values[k + 5]}}, values[k + 6],
                                                     values[k + 7]));
    return true;
  }

  PillarProvider pillars;
  // Shared between copies of the bar and never changed in place: a new section replaces it.
  std::shared_ptr<const xParametricCrossSection> crossSection;
};
