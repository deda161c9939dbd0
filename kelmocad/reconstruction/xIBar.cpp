/*
 * Keeps a bar's control points, cross-sections and attachments consistent, and saves, loads and
 * merges them. The section list is either empty, meaning a plain circle, or is brought to one
 * entry per control point by FillSections before an entry is replaced, inserted or removed. The
 * section and flag setters end in MarkModified, which sweeps the mesh again, while
 * InsertControlPoint and RemoveControlPoint leave that to the caller. Edits move attachments
 * through TakeAttachmentAt and InsertAttachmentAt, which run the change hook, and the undoable
 * operations wrap these in history records. Loading fills fields element by element, and AfterRead
 * reconciles them at the end.
 */
#include "xIBar.h"

#include "RunCarveBoolean.h"
#include "xAddBarAttachmentUndo.h"
#include "xBooleanOperandNames.h"
#include "xBarUndo.h"
#include "xCADRuntime.h"
#include "xClearBarAttachmentUndo.h"
#include "xDocument.h"
#include "xLoadProject.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xMeshSubdivision.h"
#include "xSaveProject.h"
#include "xUndoManager.h"

#include <QObject>

#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <string>
#include <utility>

namespace {

// A control point's list index clamped into [0, size]; size for an insertion at the end.
size_t Clamp(int index, size_t size) {
  return index < 0 ? 0 : std::min(static_cast<size_t>(index), size);
}

}  // namespace

xParametricCrossSection xIBar::GetCrossSection(int index) const {
  if (sections.empty()) return xParametricCrossSection::MakeCircle(2 * Radius);
  // Clamp may return size itself, so the second min is needed to stay on an entry: with 3
  // sections, index 7 clamps to 3 and then to 2, and index -4 gives 0.
  return *sections[std::min(Clamp(index, sections.size()), sections.size() - 1)];
}

void xIBar::FillSections() {
  // At least one slot is kept even without control points, so back() and size() - 1 stay valid for
  // the callers.
  const size_t count = std::max<size_t>(ControlPoints.size(), 1);
  // With the list empty, GetCrossSection(0) yields the circle of Radius, and every slot shares
  // that one object. A list that is too short is padded with its last section instead, so a single
  // section spreads to every point.
  if (sections.empty())
    sections.assign(count, std::make_shared<const xParametricCrossSection>(GetCrossSection(0)));
  while (sections.size() < count) sections.push_back(sections.back());
  if (sections.size() > count) sections.resize(count);
}

void xIBar::SetCrossSection(int index, const xParametricCrossSection& section) {
  FillSections();
  // The slot gets a new object instead of an edit in place: neighbouring points, copies of the bar
  // and undo records may share the old one.
  sections[std::min(Clamp(index, sections.size()), sections.size() - 1)] =
      std::make_shared<const xParametricCrossSection>(section);
  MarkModified();
}

void xIBar::SetCrossSectionForAll(const xParametricCrossSection& section) {
  sections.assign(std::max<size_t>(ControlPoints.size(), 1), std::make_shared<const xParametricCrossSection>(section));
  MarkModified();
}

void xIBar::SwapState(std::vector<Point>& points, SectionList& list) {
  std::swap(ControlPoints, points);
  std::swap(sections, list);
  // The two lists may come back with different lengths, so the sections are fitted to the restored
  // points before the sweep. An empty list stays empty and keeps meaning the circle of Radius.
  if (!sections.empty()) FillSections();
  MarkModified();
}

void xIBar::SetSmoothTransition(bool flag) {
  SmoothTransition = flag;
  MarkModified();
}

void xIBar::SetRoundedEnd(bool flag) {
  RoundedEnd = flag;
  MarkModified();
}

void xIBar::UpdateBarMesh() {
  vtkNew<vtkPolyData> swept;
  GetMesh(swept);
  // Copied into the existing object, so a pointer obtained from GetBarPolyData stays valid and
  // shows the new surface. With too few points the sweep is empty, and so is the mesh then.
  barMesh.mesh->DeepCopy(swept);
}

void xIBar::LinkUp() {
  if (!sections.empty()) FillSections();
  MarkModified();
}

std::shared_ptr<xMeshLabel> xIBar::CreateBarMeshLabel() const {
  xDocument* document = GetDocument();
  if (!document || barMesh.mesh->GetNumberOfPolys() == 0) return nullptr;
  vtkNew<vtkPolyData> merged;
  CleanMesh(barMesh.mesh, merged, false, false, false, "Mesh Clean");
  vtkNew<vtkPolyData> fine;
  SubdivideMesh(merged, fine, 0.4f);
  CleanMesh(fine, fine, false, false, false, "Mesh Clean");
  auto label = std::make_shared<xMeshLabel>(QStringLiteral("Bar"), 56, document->NextObjectId(), fine, false);
  label->SetMaxilla(Maxilla);
  label->SetRepresentation(kRepresentationFlat, false);
  label->SetUndercutDirF(Axis.data());
  return label;
}

void xIBar::InsertControlPoint(int index, const Point& position) {
  const size_t at = Clamp(index, ControlPoints.size());
  if (!sections.empty()) {
    // Must run before the point goes in, while both lists are still meant to have equal length;
    // afterwards it would pad at the end and shift the sections against their points.
    FillSections();
    // The new point carries a copy of the section that was at its index (the last at the end).
    sections.insert(sections.begin() + static_cast<std::ptrdiff_t>(at), sections[std::min(at, sections.size() - 1)]);
  }
  ControlPoints.insert(ControlPoints.begin() + static_cast<std::ptrdiff_t>(at), position);
}

void xIBar::RemoveControlPoint(int index) {
  if (index < 0 || static_cast<size_t>(index) >= ControlPoints.size()) return;
  if (!sections.empty()) {
    FillSections();
    // The last section is kept even when its point goes, so a shape that was set is not lost to
    // the default circle.
    if (sections.size() > 1) sections.erase(sections.begin() + index);
  }
  ControlPoints.erase(ControlPoints.begin() + index);
}

std::unique_ptr<xBarUndo> xIBar::CreateUndo() { return std::make_unique<xBarUndo>(*this); }

xMeshLabel* xIBar::GetBarMesh() const {
  xDocument* document = GetDocument();
  return document && BarId >= 0 ? document->FindMeshLabelById(BarId) : nullptr;
}

xIBar::~xIBar() {
  // The history's records point at this bar.
  if (xUndoManager* undo = GetUndoManager()) undo->RemoveUndoOf(this);
}

std::shared_ptr<xBarAttachment> xIBar::TakeAttachmentAt(size_t index) {
  if (index >= Attachments.size()) return nullptr;
  // Moved out before the erase, so the caller becomes the holder and can put the same object back
  // later. An empty slot is erased too, and the hook then still runs.
  std::shared_ptr<xBarAttachment> taken = std::move(Attachments[index]);
  Attachments.erase(Attachments.begin() + static_cast<std::ptrdiff_t>(index));
  if (taken)
    if (xMeshLabel* label = taken->GetMeshLabel()) label->LeaveViews();
  NotifyAttachmentsChanged();
  return taken;
}

void xIBar::InsertAttachmentAt(size_t index, std::shared_ptr<xBarAttachment> attachment) {
  if (!attachment) return;
  const size_t at = std::min(index, Attachments.size());
  Attachments.insert(Attachments.begin() + static_cast<std::ptrdiff_t>(at), std::move(attachment));
  NotifyAttachmentsChanged();
}

void xIBar::AddAttachment(std::shared_ptr<xBarAttachment> attachment) {
  if (!attachment) return;
  // Read before the insertion, this is the index the new attachment will have, which the undo
  // record needs to find it again.
  const size_t index = Attachments.size();
  InsertAttachmentAt(index, std::move(attachment));
  if (xUndoManager* undo = GetUndoManager())
    undo->AddUndoGroup(this, new xAddBarAttachmentUndo(this, index), "Add Attachment", 1);
}

bool xIBar::RemoveLastAttachment() {
  if (Attachments.empty()) return false;
  const size_t index = Attachments.size() - 1;
  // The attachment is already out of the list, and the hook has run, by the time the record
  // exists. The history takes the record over; without a manager it is deleted here and the
  // removal cannot be undone.
  auto* record = new xClearBarAttachmentUndo(this, index, TakeAttachmentAt(index));
  if (xUndoManager* undo = GetUndoManager())
    undo->AddUndoGroup(this, record, "Clear Last Attachment", 1);
  else
    delete record;
  return true;
}

bool xIBar::RemoveAllAttachments() {
  if (Attachments.empty()) return false;
  xUndoManager* undo = GetUndoManager();
  if (undo) undo->BeginGroup("Clear All Attachments", 1);
  // Taking from the back keeps each recorded index right: three attachments are recorded as 2, 1,
  // 0 and return as 0, 1, 2. The hook runs once per attachment, not once per group.
  while (!Attachments.empty()) {
    const size_t index = Attachments.size() - 1;
    // The group undoes its records last first: the attachments go back first to last, each at its index.
    auto* record = new xClearBarAttachmentUndo(this, index, TakeAttachmentAt(index));
    if (undo)
      undo->AddUndo(this, record);
    else
      delete record;
  }
  if (undo) undo->EndGroup();
  return true;
}

void xIBar::ClearAttachments() { Attachments.clear(); }

bool xIBar::MergeAttachments(vtkPolyData* mesh, bool inDialog, std::string* failure) const {
  if (!mesh) return Attachments.empty();
  bool ok = true;
  for (size_t i = 0; i < Attachments.size(); ++i) {
    const std::shared_ptr<xBarAttachment>& attachment = Attachments[i];
    vtkNew<vtkPolyData> world;
    // A null attachment leaves world empty, so the triangle test below skips it before
    // attachment->Subtract is read.
    if (attachment) attachment->GetWorldMesh(world);
    // A part without triangles adds nothing and cuts nothing.
    if (world->GetNumberOfPolys() == 0) continue;
    vtkNew<vtkPolyData> fine;
    SubdivideMesh(world, fine, 0.4f);
    vtkNew<vtkPolyData> merged;
    // Operation 2 cuts the attachment out and 0 unites it. The result goes to a separate mesh, and
    // is copied back only on success, so the next attachment works on the last good state.
    const BooleanResult r = RunCarveBoolean(mesh, fine, merged, nullptr, attachment->Subtract ? 2 : 0, inDialog,
                                            "Attachment", false, false, nullptr, true);
    if (r.ok) {
      mesh->DeepCopy(merged);
      continue;
    }
    // The mesh stays as it was before this attachment.
    if (failure) {
      if (!failure->empty()) *failure += "\n";
      *failure += "Attachment " + std::to_string(i + 1) + ": " +
                  WithOperandsNamed(r.message, QObject::tr("The bar"), QObject::tr("The attachment")).toStdString();
    }
    ok = false;
  }
  return ok;
}

QDomElement xIBar::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = doc.createElement(QStringLiteral("Bar"));
  parent.appendChild(element);
  WriteArray32(doc, element, QStringLiteral("NumOfInitControlPts"), &NumOfInitControlPts, 1);
  // With a data file the points go there as a mesh and the element holds only its offset;
  // otherwise the coordinates are written inline, three floats per point.
  if (project) {
    vtkNew<vtkPoints> points;
    for (const auto& p : ControlPoints) points->InsertNextPoint(p[0], p[1], p[2]);
    vtkNew<vtkPolyData> mesh;
    mesh->SetPoints(points);
    const std::int64_t offset = project->AppendPolyData(mesh);
    WriteArray64(doc, element, QStringLiteral("ControlPoints"), &offset, 1);
  } else {
    WriteArray32(doc, element, QStringLiteral("ControlPoints"), ControlPoints.data(),
                 static_cast<int>(3 * ControlPoints.size()));
  }
  WriteArray32(doc, element, QStringLiteral("Axis"), Axis.data(), 3);
  const unsigned char flags[3] = {static_cast<unsigned char>(Maxilla), static_cast<unsigned char>(SmoothTransition),
                                  static_cast<unsigned char>(RoundedEnd)};
  WriteBytes(doc, element, QStringLiteral("Maxilla"), &flags[0], 1);
  WriteArray32(doc, element, QStringLiteral("BarId"), &BarId, 1);
  WriteBytes(doc, element, QStringLiteral("SmoothTransition"), &flags[1], 1);
  WriteBytes(doc, element, QStringLiteral("RoundedEnd"), &flags[2], 1);
  if (!ControlPoints.empty()) {
    // One section per control point, the round bar's circle when none was set.
    QDomElement list = doc.createElement(QStringLiteral("CrossSections"));
    element.appendChild(list);
    for (size_t i = 0; i < ControlPoints.size(); ++i) {
      // GetCrossSection supplies the circle when no section was set, so the default shape is
      // written out in full. Radius has no element of its own here, and after a reload the bar has
      // explicit sections.
      xParametricCrossSection copy(GetCrossSection(static_cast<int>(i)));
      copy.WriteData(doc, list, project);
    }
  }
  if (!Attachments.empty()) {
    QDomElement list = doc.createElement(QStringLiteral("Attachments"));
    element.appendChild(list);
    for (const auto& a : Attachments) a->WriteData(doc, list, project);
  }
  return element;
}

bool xIBar::ReadControlPoints(const QDomElement& element, xLoadProject* project) {
  bool ok = false;
  const int size = element.attribute(QStringLiteral("Size")).toInt(&ok);
  if (!ok || size < 0) return false;
  std::int64_t offset = 0;
  // Size 1 can only be an offset, since inline coordinates come in threes: two points have Size 6.
  if (size == 1 && xLoadProject::ReadOffset(element, offset)) {
    // A mesh record of the data file holds the points.
    vtkNew<vtkPolyData> mesh;
    if (!project || !project->ReadPolyDataAt(element, mesh)) return false;
    std::vector<Point> points;
    if (vtkPoints* read = mesh->GetPoints())
      for (vtkIdType i = 0; i < read->GetNumberOfPoints(); ++i) {
        double p[3];
        read->GetPoint(i, p);
        points.push_back({{float(p[0]), float(p[1]), float(p[2])}});
      }
    // Assigned only once everything was read, so a failed read leaves the former points in place.
    // A mesh record without points gives an empty list and still succeeds.
    ControlPoints = std::move(points);
    return true;
  }
  if (size % 3 != 0) return false;
  std::vector<Point> points(static_cast<size_t>(size / 3));
  if (size > 0 && !ReadValues(element, points.data(), size, 4)) return false;
  ControlPoints = std::move(points);
  return true;
}

bool xIBar::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  // Any nonzero byte reads as true; on a failed read the flag keeps its value.
  const auto readFlag = [&element](bool& flag) {
    unsigned char value = 0;
    if (!ReadValues(element, &value, 1, 1)) return false;
    flag = value != 0;
    return true;
  };
  if (tag == QLatin1String("Maxilla")) return readFlag(Maxilla);
  if (tag == QLatin1String("SmoothTransition")) return readFlag(SmoothTransition);
  if (tag == QLatin1String("RoundedEnd")) return readFlag(RoundedEnd);
  if (tag == QLatin1String("NumOfInitControlPts")) return ReadValues(element, &NumOfInitControlPts, 1, 4);
  if (tag == QLatin1String("BarId")) return ReadValues(element, &BarId, 1, 4);
  if (tag == QLatin1String("Radius")) return ReadValues(element, &Radius, 1, 4);
  if (tag == QLatin1String("Axis")) return ReadValues(element, Axis.data(), 3, 4);
  if (tag == QLatin1String("ControlPoints")) return ReadControlPoints(element, project);
  if (tag == QLatin1String("CrossSection")) {
    float section[3];
    if (!ReadValues(element, section, 3, 4)) return false;
    // Takes Maxilla as it stands at this moment, so that element has to be read earlier to count.
    // The single entry is spread over all control points in AfterRead.
    sections.assign(1, std::make_shared<const xParametricCrossSection>(
                           xParametricCrossSection::FromRoundedRectangle(section[0], section[1], section[2], Maxilla)));
    return true;
  }
  if (tag == QLatin1String("CrossSections")) {
    // Collected apart and moved in at the end, so a child that fails to read leaves the present
    // sections alone. Children with other tags are skipped.
    SectionList read;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
      if (child.tagName() != QLatin1String("ParametricCrossSection")) continue;
      auto section = std::make_shared<xParametricCrossSection>();
      if (!ReadChildren(section.get(), child, project, true)) return false;
      read.push_back(std::move(section));
    }
    sections = std::move(read);
    return true;
  }
  if (tag == QLatin1String("Attachments")) {
    // A Size attribute marks the packed float form; without one the attachments are child
    // elements.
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
  // An unknown tag counts as read, so a record with extra elements still loads.
  return true;
}

// Sections and points may arrive in either order, so their counts are matched only here, when both
// are known. LinkUp is virtual, so a derived bar's own version runs.
void xIBar::AfterRead(xLoadProject* /*project*/) { LinkUp(); }

bool xIBar::ReadPosts(const QDomElement& element) {
  bool ok = false;
  const int size = element.attribute(QStringLiteral("Size")).toInt(&ok);
  if (!ok || size < 0 || size % 8 != 0) return false;
  std::vector<float> values(static_cast<size_t>(size));
  if (size > 0 && !ReadValues(element, values.data(), size, 4)) return false;
  Attachments.clear();
  // Each post takes eight floats, two triples and two single values, so a Size of 24 gives three
  // posts starting at 0, 8 and 16. The old list was cleared only after all values had decoded.
  for (size_t k = 0; k < values.size(); k += 8)
    Attachments.push_back(xBarAttachment::FromPost({{values[k], values[k + 1], values[k + 2]}},
                                                   {{values[k + 3], values[k + 4], values[k + 5]}}, values[k + 6],
                                                   values[k + 7]));
  return true;
}
