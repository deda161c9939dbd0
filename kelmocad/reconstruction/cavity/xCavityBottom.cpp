// TBB (under vtkSMPTools) before Qt: Qt's emit macro breaks its headers.
#include <vtkSMPTools.h>

#include "xCavityBottom.h"

#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xLoadProject.h"
#include "xMeshAccess.h"
#include "xMeshLabel.h"
#include "xProjectElements.h"
#include "xSaveProject.h"
#include "xScalarFieldCuts.h"
#include "xToothInfo.h"

#include <vtkMath.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Names both the stored label array and the temporary selection in ExtractSegments, which removes
// the selection from its output by this name.
constexpr const char* kCavityScalarsName = "SegmentedCrownScalars";

// The order must match the triples arrays in WriteData and ReadKey, which pair key i with triple
// i; reordering one list alone would store a centre under a direction's key.
const char* const kPlacementKeys[6] = {"CrownCenter",           "CrownDirection", "InitialCrownCenter",
                                       "InitialCrownDirection", "ICPCrownCenter", "ICPCrownDirection"};

vtkSmartPointer<vtkPolyData> EmptyCavityMesh() {
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  ClearMesh(mesh);
  return mesh;
}

}  // namespace

// Creates every mesh up front, so the other methods use them without null checks and only ever
// empty or refill them. SegmentedCrownScalars and MarginLineBorder stay null until there is
// something to hold, and must be tested before use.
xCavityBottom::xCavityBottom(xToothInfo* toothInfo) : tooth(toothInfo) {
  UndercutBottomMesh = EmptyCavityMesh();
  UndercutOffsetMesh = EmptyCavityMesh();
  UndercutTransform = vtkSmartPointer<vtkTransform>::New();
  // With post-multiplication, steps concatenated later apply after the earlier ones, so a chain
  // reads in the order in which it acts on a point.
  UndercutTransform->PostMultiply();
  BottomInnerMesh = EmptyCavityMesh();
  BottomOuterMesh = EmptyCavityMesh();
  MarginBandMesh = EmptyCavityMesh();
  BottomCoreMesh = EmptyCavityMesh();
  BorderBandMesh = EmptyCavityMesh();
  SegmentedCrown = EmptyCavityMesh();

  xDocument* document = GetDocument();
  xMarginLine* margin = tooth ? tooth->GetMarginLine(0) : nullptr;
  const QString name = tooth ? tooth->GetFDIName() : QString();
  // The label shares the margin mesh: a margin edited later is the cavity the record sees.
  cavityLabel = std::make_shared<xMeshLabel>(name, 3, document ? document->NextObjectId() : -1,
                                             margin ? static_cast<vtkPolyData*>(margin->GetMarginMesh()) : nullptr,
                                             margin != nullptr);
  // A starting direction along the jaw's axis, so that the label has a usable one from the start;
  // an "UndercutDir" key read later replaces it.
  const bool maxilla = IsMaxilla();
  cavityLabel->SetMaxilla(maxilla);
  const double dir[3] = {0, 0, maxilla ? -1.0 : 1.0};
  cavityLabel->SetUndercutDir(dir);
}

xCavityBottom::xCavityBottom(int modelId, xToothInfo* toothInfo) : xCavityBottom(toothInfo) { ModelId = modelId; }

xCavityBottom::~xCavityBottom() = default;

bool xCavityBottom::IsMaxilla() const { return tooth && tooth->IsMaxilla(); }

// Normalize returns the length the vector had before and leaves a zero vector alone, so the result
// doubles as the test for a missing direction: (0, 0, 2) returns 2 and becomes (0, 0, 1). The
// fallback is stored in the label, so later calls find it there and do not log again.
void xCavityBottom::InsertDirection(double dir[3]) {
  cavityLabel->GetUndercutDir(dir);
  if (vtkMath::Normalize(dir) > 0.0) return;
  dir[0] = dir[1] = 0.0;
  dir[2] = IsMaxilla() ? -1.0 : 1.0;
  cavityLabel->SetUndercutDir(dir);
  if (xCADLog* log = GetCADLog())
    log->Write("CavityBottom: tooth " + (tooth ? tooth->GetFDIName() : QString()).toStdString() +
               " has no insertion direction; the jaw's occlusal direction is used");
}

bool xCavityBottom::HasBottomMeshes() const {
  return BottomCoreMesh->GetNumberOfCells() > 0 && BorderBandMesh->GetNumberOfCells() > 0;
}

std::shared_ptr<xMeshLabel> xCavityBottom::CreateMergedCrown() {
  xDocument* document = GetDocument();
  xMeshLabel* created = GetCreatedMesh();
  if (!document || !created) return nullptr;
  // Null is not a failure by itself: it also comes back here, after the existing merged label was
  // refilled and the caller has nothing to add.
  if (xMeshLabel* merged = GetMergedMesh()) {
    merged->SetMesh(CrownMergeMesh, true);
    merged->ProtectBoundary(false);
    return nullptr;
  }
  auto label = std::make_shared<xMeshLabel>(*created, document->NextObjectId());
  label->SetKind(5);
  label->ResetColor();
  label->SetMesh(CrownMergeMesh, true);
  label->ResetPivot();
  label->ProtectBoundary(false);
  return label;
}

// Makes a new array instead of resizing the old one, so a holder of a counted reference to the old
// labels keeps them unchanged. A negative count gives an empty array.
void xCavityBottom::ResetSegmentLabels(int count) {
  SegmentedCrownScalars = vtkSmartPointer<vtkIntArray>::New();
  SegmentedCrownScalars->SetName(kCavityScalarsName);
  SegmentedCrownScalars->SetNumberOfComponents(1);
  SegmentedCrownScalars->SetNumberOfTuples(std::max(count, 0));
}

void xCavityBottom::ExtractSegments(vtkPolyData* output, const std::vector<int>& labels) const {
  if (!output) return;
  // Cleared before the checks, so each early return below leaves an empty output and not an
  // earlier result. For the same reason output must not be SegmentedCrown itself.
  ClearMesh(output);
  if (!SegmentedCrownScalars || SegmentedCrown->GetNumberOfPoints() == 0) return;
  const vtkIdType n = SegmentedCrownScalars->GetNumberOfTuples();
  // A label array of another length than the mesh (a damaged project) selects nothing.
  if (n != SegmentedCrown->GetNumberOfPoints()) return;
  vtkNew<vtkIntArray> selection;
  selection->SetName(kCavityScalarsName);
  selection->SetNumberOfTuples(n);
  const int* source = SegmentedCrownScalars->GetPointer(0);
  int* target = selection->GetPointer(0);
  // Each index is written by one task alone and the inputs are only read, so the ranges need no
  // lock. With labels {4}, the sources 2, 4, 4 become -1, 1, 1; the equal magnitudes put the zero
  // level midway along an edge between a selected and an unselected point.
  vtkSMPTools::For(0, n, [&](vtkIdType begin, vtkIdType end) {
    for (vtkIdType i = begin; i < end; ++i)
      target[i] = std::find(labels.begin(), labels.end(), source[i]) != labels.end() ? 1 : -1;
  });
  // A copy carries the selection, so that parallel readers of the record never see it.
  vtkNew<vtkPolyData> marked;
  // Points and polygons are shared with SegmentedCrown, not duplicated; only the point data belong
  // to the copy.
  marked->SetPoints(SegmentedCrown->GetPoints());
  marked->SetPolys(SegmentedCrown->GetPolys());
  marked->GetPointData()->SetScalars(selection);
  ClipMeshByScalars(marked, output, nullptr, 0.0f, false, false);
  output->GetPointData()->RemoveArray(kCavityScalarsName);
}

// Empties just the meshes that the bottom is built from; the undercut frame, its meshes and the
// segmentation stay as they are.
void xCavityBottom::ClearWorkMeshes() {
  ClearMesh(MarginBandMesh);
  ClearMesh(BottomCoreMesh);
  ClearMesh(BorderBandMesh);
  ClearMesh(BottomInnerMesh);
  ClearMesh(BottomOuterMesh);
}

void xCavityBottom::ClearSegmentation() {
  ClearMesh(SegmentedCrown);
  if (tooth && tooth->GetMarginLineCount() > 0) tooth->GetMarginLine(0)->ClearAnnotationOrigin();
  SegmentedCrownScalars = nullptr;
}

// Resets the meshes and the transform in place, so pointers handed out by the getters stay valid.
void xCavityBottom::ClearUndercut() {
  ClearMesh(UndercutBottomMesh);
  ClearMesh(UndercutOffsetMesh);
  UndercutTransform->Identity();
}

QDomElement xCavityBottom::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = doc.createElement(QStringLiteral("CavityBottom"));
  parent.appendChild(element);
  WriteBaseKeys(doc, element, project);
  WriteArray32(doc, element, QStringLiteral("ModelId"), &ModelId, 1);
  double dir[3];
  cavityLabel->GetUndercutDir(dir);
  WriteArray64(doc, element, QStringLiteral("UndercutDir"), dir, 3);
  WritePolyDataElement(doc, element, QStringLiteral("UndercutBottomMesh"), UndercutBottomMesh, project);
  WritePolyDataElement(doc, element, QStringLiteral("UndercutOffsetMesh"), UndercutOffsetMesh, project);
  WritePolyDataElement(doc, element, QStringLiteral("SegmentedCrown"), SegmentedCrown, project);
  WriteArray32(doc, element, QStringLiteral("ClosestInsidePt"), ClosestInsidePt, 3);
  WriteArray32(doc, element, QStringLiteral("ClosestBoundaryPt"), ClosestBoundaryPt, 3);
  const double* triples[6] = {CrownCenter,           CrownDirection, InitialCrownCenter,
                              InitialCrownDirection, ICPCrownCenter, ICPCrownDirection};
  for (int i = 0; i < 6; ++i) WriteArray64(doc, element, QString::fromLatin1(kPlacementKeys[i]), triples[i], 3);
  WriteTransformElement(doc, element, QStringLiteral("UndercutTransform"), UndercutTransform);
  // The labels live in the data file and the element holds only their offset, so without a project
  // they are left out. The tuple count goes along as an attribute for ReadKey to check against the
  // block: 1000 labels make 4000 bytes with a 4-byte int.
  if (SegmentedCrownScalars && project) {
    const vtkIdType tuples = SegmentedCrownScalars->GetNumberOfTuples();
    const std::int64_t offset =
        project->AppendBytes(SegmentedCrownScalars->GetPointer(0), int(tuples * std::int64_t(sizeof(int))));
    WriteArray64(doc, element, QStringLiteral("SegmentedCrownScalars"), &offset, 1)
        .setAttribute(QStringLiteral("NumberOfTuples"), QString::number(tuples));
  }
  if (MarginLineBorder) MarginLineBorder->WriteData(doc, element, project);
  return element;
}

// Takes either the whole record element, whose children are then read one by one, or a single key
// of it.
bool xCavityBottom::ReadData(const QDomElement& element, xLoadProject* project) {
  // The reconstruction hands over the record's own element: its children are the keys.
  if (element.tagName() == QLatin1String("CavityBottom")) return ReadChildren(this, element, project, false);
  return ReadKey(element, project);
}

// Returns false only for a key that could not be read; an absent data file is tolerated for the
// meshes and the labels. The base sees each key first and reports through known whether it was one
// of its own.
bool xCavityBottom::ReadKey(const QDomElement& element, xLoadProject* project) {
  bool known = false;
  if (!ReadBaseKey(element, project, known)) return false;
  if (known) return true;
  const QString tag = element.tagName();
  if (tag == QLatin1String("ModelId")) return ReadValues(element, &ModelId, 1, 4);
  if (tag == QLatin1String("UndercutDir")) {
    // Read into a local first, so a damaged triple leaves the label's direction as it was.
    double dir[3];
    if (!ReadValues(element, dir, 3, 8)) return false;
    cavityLabel->SetUndercutDir(dir);
    return true;
  }
  const std::pair<const char*, vtkPolyData*> meshes[] = {{"UndercutBottomMesh", UndercutBottomMesh},
                                                         {"UndercutOffsetMesh", UndercutOffsetMesh},
                                                         {"SegmentedCrown", SegmentedCrown}};
  for (const auto& mesh : meshes)
    if (tag == QLatin1String(mesh.first)) {
      if (!project) return true;  // no data file at hand: the record keeps its own
      // The mesh goes through a temporary, so a failed read does not leave the record's own mesh
      // half filled; the shallow copy then takes over the arrays without duplicating them.
      vtkNew<vtkPolyData> read;
      if (!project->ReadPolyDataAt(element, read)) return false;
      mesh.second->ShallowCopy(read);
      return true;
    }
  if (tag == QLatin1String("ClosestInsidePt")) return ReadValues(element, ClosestInsidePt, 3, 4);
  if (tag == QLatin1String("ClosestBoundaryPt")) return ReadValues(element, ClosestBoundaryPt, 3, 4);
  double* triples[6] = {CrownCenter,           CrownDirection, InitialCrownCenter,
                        InitialCrownDirection, ICPCrownCenter, ICPCrownDirection};
  for (int i = 0; i < 6; ++i)
    if (tag == QLatin1String(kPlacementKeys[i])) return ReadValues(element, triples[i], 3, 8);
  if (tag == QLatin1String("UndercutTransform")) return ReadTransformElement(element, UndercutTransform);
  if (tag == QLatin1String("SegmentedCrownScalars")) {
    std::int64_t offset = 0;
    if (!ReadValues(element, &offset, 1, 8)) return false;
    bool ok = true;
    const QString text = element.attribute(QStringLiteral("NumberOfTuples"), QStringLiteral("0"));
    const qlonglong tuples = text.toLongLong(&ok, 10);
    // A count that is no number or negative is a damaged record, not an empty one.
    if (!ok || tuples < 0 || tuples > std::numeric_limits<int>::max()) return false;
    // A count of zero, which a missing attribute also gives, leaves the scalars as they are: null
    // on a fresh record.
    if (tuples == 0) return true;
    const char* bytes = nullptr;
    std::int64_t length = 0;
    const bool stored = project && project->ViewBytesRecord(offset, bytes, length);
    // Labels whose block disagrees with the count would belong to another mesh.
    if (stored && length != tuples * std::int64_t(sizeof(int))) return false;
    // The old labels are replaced only after the checks above, so a rejected element does not
    // disturb them.
    ResetSegmentLabels(int(tuples));
    int* labels = SegmentedCrownScalars->GetPointer(0);
    // Without the block (an offset past the data) every label reads as 0, never as garbage.
    std::fill(labels, labels + tuples, 0);
    // The length was compared with the tuple count above, so the block fills the array exactly.
    if (stored) std::memcpy(labels, bytes, std::size_t(length));
    return true;
  }
  if (tag == QLatin1String("MarginLineBorder")) {
    // Built aside and moved in only when complete; a failed read keeps the former border.
    auto border = std::make_unique<xMarginLineBorder>();
    if (!ReadChildren(border.get(), element, project, false)) return false;
    MarginLineBorder = std::move(border);
    return true;
  }
  // Keys of later versions: their children may still be ours.
  return ReadChildren(this, element, project, false);
}
