#pragma once
// xIBar: the data and behaviour of a bar, whatever its supports are.  A bar is a polyline of
// control points with one cross-section (xParametricCrossSection) at each control point; its
// surface is swept along a spline through the control points, every ring of it interpolating the
// sections' outlines between the control points, and closed by flat or rounded ends.  Axis is the
// insertion direction (the mean support axis): each section's x runs along Axis kept square to
// the curve, its y along tangent x Axis.  Where Axis has no part across the curve (zero, or along
// the tangent) a unit vector across the tangent stands in, so no ring is ever NaN.
//
// SmoothTransition picks the cardinal spline for the curve and the sweep, else the S-curve
// spline; RoundedEnd puts a rounded cap (0.5 mm high, inset 0.25 mm) on either end instead of the
// flat ones.  The bar's document object, a mesh label, is kept by id (BarId, -1 without one); its
// attachments are united with or cut out of the bar (mesh booleans) when the owner builds its
// result.
//
// Adding and removing attachments through the bar is undoable: each change records its own
// group ("Add Attachment", "Clear Last Attachment", "Clear All Attachments") owned by the bar,
// whose records (xAddBarAttachmentUndo, xClearBarAttachmentUndo) hold an attachment while it is
// out of the list.  The bar takes its records out of the history when it goes.
//
// The bar keeps its swept mesh and rebuilds it on every change of its curve: setting sections,
// the two flags, a swap of the state (undo) and the link-up after a read rebuild it at once;
// whoever moves, inserts or removes control points calls MarkModified when done.
//
// Until a cross-section is set, every control point carries the circle of diameter 2 Radius.
// Once set, the list holds one section per control point; InsertControlPoint and
// RemoveControlPoint keep it so.
//
// Record "Bar": "NumOfInitControlPts" (int32), "ControlPoints" (int64 offset of a mesh record
// holding the points; float32 x 3 per point when written without a data file), "Axis" (float32 x
// 3), "Maxilla" (byte), "BarId" (int32), "SmoothTransition" (byte), "RoundedEnd" (byte), then
// "CrossSections" with a "ParametricCrossSection" per section and "Attachments" with a
// "BarAttachment" per attachment, each only when there are any.  Every value must decode to its
// exact width.  Earlier records still read: one section ("CrossSection" float32 width, height,
// corner radius, or a single "ParametricCrossSection") as that section at every control point,
// "Radius", and "Attachments" as float32 x 8 posts.
//
// @warning GUI thread only; the sweep runs its rings on TBB's pool and its two caps as tasks.

#include "xBarAttachment.h"
#include "xParametricCrossSection.h"
#include "xSerialize.h"
#include "xUndo.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

class vtkPoints;
class xBarUndo;
class xMeshLabel;

class xIBar : public xSerialize, public xUndo {
 public:
  using Point = std::array<float, 3>;
  using SectionList = std::vector<std::shared_ptr<const xParametricCrossSection>>;
  static constexpr float kSamplingStep = 0.25f;
  static constexpr float kEndExtension = 2.0f;
  static constexpr int kRingSize = 100;

  xIBar() = default;
  // A copy (tests build bars by value) owns none of the original's undo records.
  xIBar(const xIBar& other) = default;
  xIBar& operator=(const xIBar& other) = default;
  ~xIBar() override;

  bool Maxilla = false;
  std::int32_t BarId = -1;
  std::int32_t NumOfInitControlPts = -1;
  // The round bar's radius until a cross-section is set.
  float Radius = 1.0f;
  Point Axis{{0.f, 0.f, 1.f}};
  std::vector<Point> ControlPoints;
  // Shared so that undo records can keep a list as it was.
  std::vector<std::shared_ptr<xBarAttachment>> Attachments;
  // Run after every change of Attachments made through the bar (and by undo records).
  std::function<void()> OnAttachmentsChanged;
  // Run after a bar undo or redo restored control points and sections.
  std::function<void()> OnRestored;

  // First set-up from the supports; the bar of no support type does nothing.
  virtual void InitializeFromSupports() = 0;

  // The section at control point index (the last one past the list's end, the circle of Radius
  // before any was set).
  xParametricCrossSection GetCrossSection(int index = 0) const;
  const SectionList& GetCrossSections() const { return sections; }
  bool HasCrossSection() const { return !sections.empty(); }
  // Replaces the section at index (filling the list with the current sections first).
  void SetCrossSection(int index, const xParametricCrossSection& section);
  // The section at every control point.
  void SetCrossSectionForAll(const xParametricCrossSection& section);
  // Both lists at once, as an undo record keeps them; the sections are padded or cut to the
  // points' count (nothing set stays nothing set).
  void SwapState(std::vector<Point>& points, SectionList& list);
  void SetCrossSections(SectionList list) { sections = std::move(list); }
  void InsertControlPoint(int index, const Point& position);
  void RemoveControlPoint(int index);
  // A snapshot of the control points and sections as they are now; the caller records it (the
  // tools and panels as "Bar Construction", with the bar as its owner).
  std::unique_ptr<xBarUndo> CreateUndo();
  bool HasMoreThanInitialPoints() const {
    return static_cast<std::int64_t>(ControlPoints.size()) > NumOfInitControlPts;
  }

  bool GetSmoothTransition() const { return SmoothTransition; }
  void SetSmoothTransition(bool flag);
  bool GetRoundedEnd() const { return RoundedEnd; }
  void SetRoundedEnd(bool flag);

  // The curve changed: the bar mesh is rebuilt now.
  void MarkModified() { UpdateBarMesh(); }
  // Sweeps the bar mesh again from the control points and sections (as GetMesh does).
  void UpdateBarMesh();
  // The swept mesh as the last change left it (never null; empty before any change).
  vtkPolyData* GetBarPolyData() const { return barMesh.mesh; }
  // After a read: one section per control point and the mesh rebuilt.
  virtual void LinkUp();
  // The scene object of the bar: the swept mesh with coincident points merged, subdivided to
  // 0.4 mm edges, merged again; a mesh label "Bar" of kind 56 with a new document id, the bar's
  // Maxilla, faceted, its undercut direction Axis.  The caller adds it to the document and
  // stores its id (BarId).  Null without a mesh or without a document.
  std::shared_ptr<xMeshLabel> CreateBarMeshLabel() const;

  // The curve through the control points, 40 samples per control point; nothing with fewer
  // than two.
  void SamplePath(vtkPoints* out) const;
  // The swept bar in world coordinates, closed, one point per place, triangles facing out;
  // empty with fewer than two control points or a polyline shorter than two sampling steps.
  void GetMesh(vtkPolyData* out) const;

  // The document's mesh label BarId; null when it does not resolve.
  xMeshLabel* GetBarMesh() const;
  void NotifyAttachmentsChanged() const {
    if (OnAttachmentsChanged) OnAttachmentsChanged();
  }
  // Appends the attachment (one undo group "Add Attachment"); a null one changes nothing.
  void AddAttachment(std::shared_ptr<xBarAttachment> attachment);
  // Takes the last attachment off the bar and out of the views (group "Clear Last Attachment");
  // false, recording nothing, without attachments.
  bool RemoveLastAttachment();
  // Every attachment, last first, as one group "Clear All Attachments" whose undo puts them all
  // back in their order; false, recording nothing, without attachments.
  bool RemoveAllAttachments();
  // Drops every attachment without undo and without the hook (an owner resetting its bar).
  void ClearAttachments();
  // What the undo records do: the attachment at index taken out of the list and the views (null
  // past the end), and one put back at index (clamped to the end); both call the hook.
  std::shared_ptr<xBarAttachment> TakeAttachmentAt(size_t index);
  void InsertAttachmentAt(size_t index, std::shared_ptr<xBarAttachment> attachment);

  // Unites every attachment with the mesh in place, or cuts it out (Subtract), in list order:
  // each in world coordinates, subdivided to 0.4 mm edges so the boolean meets it finely enough,
  // run in the progress dialog "Attachment" when inDialog.  A boolean that fails leaves the mesh
  // as it was before that attachment and the merge goes on; the answer is then false and
  // `failure` (when given) says which attachment failed and why.  The bar shows no message: the
  // caller reports.
  bool MergeAttachments(vtkPolyData* mesh, bool inDialog, std::string* failure = nullptr) const;

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;
  // One section per control point after a read (an earlier record's one section at every one),
  // then the link-up.
  void AfterRead(xLoadProject* project) override;

 private:
  bool ReadPosts(const QDomElement& element);
  bool ReadControlPoints(const QDomElement& element, xLoadProject* project);
  void FillSections();

  bool SmoothTransition = true;
  bool RoundedEnd = false;
  // Shared between copies and never changed in place: a new section replaces its slot.
  SectionList sections;
  // A copy of a bar gets its own copy of the mesh.
  struct OwnedMesh {
    OwnedMesh() = default;
    OwnedMesh(const OwnedMesh& other) { mesh->DeepCopy(other.mesh); }
    OwnedMesh& operator=(const OwnedMesh& other) {
      if (this != &other) mesh->DeepCopy(other.mesh);
      return *this;
    }
    vtkSmartPointer<vtkPolyData> mesh = vtkSmartPointer<vtkPolyData>::New();
  };
  OwnedMesh barMesh;
};
