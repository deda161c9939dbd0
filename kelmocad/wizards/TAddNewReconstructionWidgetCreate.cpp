// TAddNewReconstructionWidget: running the dialog and creating the reconstruction on OK.

#include "TAddNewReconstructionWidget.h"

#include "CADDialogFrame.h"
#include "MessageSink.h"
#include "TSelectTeethWidget.h"
#include "xBarCustomAbutmentReconstruction.h"
#include "xBarScanAbutmentReconstruction.h"
#include "xCADRuntime.h"
#include "xCrownBridgeMockupReconstruction.h"
#include "xCrownBridgeReconstruction.h"
#include "xCrownBridgeWaxupReconstruction.h"
#include "xCustomAbutmentReconstruction.h"
#include "xDentureReconstruction.h"
#include "xDigitalWaxupReconstruction.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xEggShellReconstruction.h"
#include "xEggShellWaxupReconstruction.h"
#include "xILProvisionalReconstruction.h"
#include "xImplantReconstruction.h"
#include "xInlayOnlayReconstruction.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xScanAbutmentReconstruction.h"
#include "xScanAbutmentWaxupReconstruction.h"
#include "xTeethLibrary.h"
#include "xToothInfo.h"
#include "xUndoManager.h"
#include "xUndoStack.h"
#include "xVisualObjectUndo.h"
#include "xWaxupBridgeReconstruction.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>

#include <vtkDataArray.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

#include <map>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("QObject", text); }

// Item data holds an object's address as an unsigned 64-bit number. A box without a current entry
// gives an invalid QVariant, which reads as 0 and so as null. The cast checks nothing, so T has to
// be the very type whose address was stored in that row.
template <class T>
T* FromAddress(const QVariant& value) {
  return reinterpret_cast<T*>(quintptr(value.toULongLong()));
}

// Files a record made inside the open group; without an undo manager the change stays alone.
void Keep(xVisualObject* owner, xUndoData* record) {
  // The record is owned here from the call on: it either goes to the manager or is deleted, so
  // callers pass a fresh one and don't touch it afterwards.
  if (xUndoManager* manager = GetUndoManager(); manager && manager->IsGroupOpen())
    manager->AddUndo(owner, record, false);
  else
    delete record;
}

// The object takes the kind and its default colour (its jaw flag as given), with undo.
void ChangeKind(xVisualObject* object, int kind, bool maxilla) {
  if (!object) return;
  Keep(object, new xVisualObjectKindUndo(object, xVisualObjectKindUndo::KindWithDefaultColor(*object, kind, maxilla)));
}

// The reconstruction's jaw assignment changes the imported objects' jaw flags in place: the new
// flags are recorded so that undoing the group puts the old ones back.
void AssignJawWithUndo(xReconstructionRecord& record) {
  // Keyed by object, so one that the record lists twice is compared and filed once, against the
  // flag it had before the assignment.
  std::map<xVisualObject*, bool> before;
  for (xVisualObject* object : record.GetImportedObjects()) before[object] = object->IsMaxilla();
  record.AssignJawToImportedObjects();
  for (const auto& entry : before) {
    const bool now = entry.first->IsMaxilla();
    if (now == entry.second) continue;
    // The old flag goes back first, so that the undo record is made while the object still stands
    // in its old state and is handed the new flag as the state to take. Made after the assignment,
    // it would find old and new alike.
    entry.first->SetMaxilla(entry.second);
    Keep(entry.first, new xVisualObjectKindUndo(entry.first, {entry.first->GetKind(), entry.first->GetColor(), now}));
  }
}

// The points, triangles and "Colors" of a mesh, shared.
vtkSmartPointer<vtkPolyData> SurfaceOf(vtkPolyData* mesh) {
  // Only the containers are new; points, triangles and colours remain the source's own arrays.
  // Whatever moves the source's points moves the view too, so a view has to be read while its
  // source is in the wanted frame.
  auto view = vtkSmartPointer<vtkPolyData>::New();
  view->SetPoints(mesh->GetPoints());
  view->SetPolys(mesh->GetPolys());
  if (vtkDataArray* colors = mesh->GetPointData()->GetArray("Colors")) view->GetPointData()->AddArray(colors);
  return view;
}

// The points mapped in place by the transform (a world mesh into a label's frame).
void ToFrame(vtkPolyData* mesh, vtkTransform* transform) {
  // The upper three rows of the matrix are laid out row by row, so a[3], a[7] and a[11] are the
  // translation; the bottom row is not read, which suits affine transforms only. A pure shift by 5
  // along x takes (1, 2, 3) to (6, 2, 3). Without points or a transform the mesh keeps its
  // coordinates.
  vtkPoints* points = mesh->GetPoints();
  if (!points || !transform) return;
  vtkMatrix4x4* m = transform->GetMatrix();
  double a[12];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) a[4 * r + c] = m->GetElement(r, c);
  double p[3];
  for (vtkIdType i = 0, n = points->GetNumberOfPoints(); i < n; ++i) {
    points->GetPoint(i, p);
    points->SetPoint(i, a[0] * p[0] + a[1] * p[1] + a[2] * p[2] + a[3], a[4] * p[0] + a[5] * p[1] + a[6] * p[2] + a[7],
                     a[8] * p[0] + a[9] * p[1] + a[10] * p[2] + a[11]);
  }
  // SetPoint does not mark the points as changed; without this call VTK would go on using bounds
  // computed before the move.
  points->Modified();
}

// A critical box titled "Error" over `parent` (none: the main window's).
void TellError(QWidget* parent, const QString& text) {
  vl::MessageRequest request;
  request.kind = vl::MessageKind::Critical;
  request.parent = parent;
  request.title = Tr("Error");
  request.text = text;
  vl::ShowMessage(request);
}

}  // namespace

// Returns the first problem found. The library comes first because the tooth check needs it to
// read the chosen teeth. Both accept and Create ask here, so a new condition added here holds for
// both.
QString TAddNewReconstructionWidget::InputProblem() const {
  const auto* library = FromAddress<xTeethLibrary>(libraryBox->currentData());
  if (!library) return Tr("No teeth library is installed.");
  if (!FromAddress<xMeshLabel>(modelBox->currentData())) return Tr("No model has been imported.");
  if (teethWidget->GetSelectedTeeth(library).empty()) return Tr("At least one tooth has to be selected.");
  // A tooth stands on one implant: a second one chosen for it would be dropped unseen.
  std::map<int, QString> given;
  for (const auto& entry : implantToothBoxes) {
    const int code = entry.second->currentData().toInt();
    // A row left at None yields no positive code and is passed over, so several implants may stay
    // without a tooth.
    if (code <= 0) continue;
    const QString implant = entry.second->property("implant").toString();
    const auto [at, added] = given.emplace(code, implant);
    // emplace leaves an existing entry alone and returns it, so `at` still names the earlier
    // implant. With rows A -> 14 and B -> 14, the second emplace adds nothing and the message
    // names A, B and 14.
    if (!added)
      return Tr("The implants %1 and %2 were both given tooth %3; a tooth takes one implant.")
          .arg(at->second, implant)
          .arg(code);
  }
  return QString();
}

void TAddNewReconstructionWidget::accept() {
  if (const QString problem = InputProblem(); !problem.isEmpty()) {
    TellError(this, problem);
    return;
  }
  QDialog::accept();
}

// The numbers in the pairs are the values of the two enums: (0, 6) is Crown & Bridge with kMockup.
// The last argument of `make` is the record's own kind, a separate numbering. A pair matched
// nowhere, such as (2, 0), leaves the record null.
std::unique_ptr<xReconstructionRecord> TAddNewReconstructionWidget::MakeReconstruction(int design, int workflow) {
  std::unique_ptr<xReconstructionRecord> record;
  int kind = 0;
  const auto make = [&record, &kind](auto made, int madeKind) {
    record = std::move(made);
    kind = madeKind;
  };
  if (design == kDesignCrownBridge || design == kDesignBar || design == kDesignInlayOnlay) {
    const std::pair<int, int> pair{design, workflow};
    if (pair == std::make_pair(0, 0)) make(std::make_unique<xCrownBridgeReconstruction>(), 0);
    else if (pair == std::make_pair(0, 6)) make(std::make_unique<xCrownBridgeMockupReconstruction>(), 11);
    else if (pair == std::make_pair(0, 7)) make(std::make_unique<xDigitalWaxupReconstruction>(), 15);
    else if (pair == std::make_pair(0, 1)) make(std::make_unique<xCrownBridgeWaxupReconstruction>(), 6);
    else if (pair == std::make_pair(0, 2)) make(std::make_unique<xCustomAbutmentReconstruction>(), 2);
    else if (pair == std::make_pair(0, 3)) make(std::make_unique<xWaxupBridgeReconstruction>(), 3);
    else if (pair == std::make_pair(0, 4)) make(std::make_unique<xScanAbutmentReconstruction>(), 4);
    else if (pair == std::make_pair(0, 5)) make(std::make_unique<xScanAbutmentWaxupReconstruction>(), 7);
    else if (pair == std::make_pair(2, 11)) make(std::make_unique<xBarCustomAbutmentReconstruction>(), 16);
    else if (pair == std::make_pair(2, 12)) make(std::make_unique<xBarScanAbutmentReconstruction>(), 17);
    else if (pair == std::make_pair(4, 13)) make(std::make_unique<xInlayOnlayReconstruction>(), 20);
  } else if (design == kDesignILProvisional) {
    if (workflow == kEggShell) make(std::make_unique<xEggShellReconstruction>(), 12);
    else if (workflow == kEggShellWaxup) make(std::make_unique<xEggShellWaxupReconstruction>(), 18);
    else if (workflow == kILWaxup) make(std::make_unique<xILProvisionalReconstruction>(), 1);
  } else if (design == kDesignDenture) {
    // The denture takes no notice of the workflow.
    make(std::make_unique<xDentureReconstruction>(), 14);
  }
  // Name and library are still blank here; Create fills them in later and passes GetKind() back,
  // so the kind set here is the one that stays.
  if (record) record->SetIdentity(QString(), QString(), kind);
  return record;
}

// The copy gets its own document id and is shown whatever the source's visibility was. The
// document shares ownership of it, so the returned plain pointer and the entry in `pending` are
// good only as long as the document keeps the object.
xMeshLabel* TAddNewReconstructionWidget::CloneObjectAsKind(xMeshLabel* source, int kind, xSelection& pending) {
  xDocument* document = GetDocument();
  if (!source || !document) return nullptr;
  auto clone = std::make_shared<xMeshLabel>(*source, document->NextObjectId());
  clone->SetKind(kind);
  clone->ResetColor(false);
  clone->SetVisible(true, false);
  Keep(source, new xVisualObjectVisibleUndo(source, false));
  document->AddObject(clone, true);
  pending.Select(clone.get());
  return clone.get();
}

// The executor, when set, stands in for exec and its answer is treated the same way. The dimming
// ends before Create, so the parent is back to normal while the reconstruction is built.
void TAddNewReconstructionWidget::ExecAndCreate() {
  QWidget* parent = parentWidget();
  vl::cad::CADDialogDimmer dimmer(parent);
  if (parent) vl::cad::PlaceInParentMiddle(*this, *parent, QSize(700, 600));
  const int result = executor ? executor(*this) : exec();
  dimmer.Hide();
  if (result == QDialog::Accepted && GetDocument()) Create();
}

xReconstruction* TAddNewReconstructionWidget::Create() {
  xDocument* document = GetDocument();
  if (!document) return nullptr;
  // OK has checked these already; a caller that creates directly hears why nothing is made.
  if (const QString problem = InputProblem(); !problem.isEmpty()) {
    TellError(nullptr, problem);
    return nullptr;
  }
  const auto* library = FromAddress<xTeethLibrary>(libraryBox->currentData());
  auto* model = FromAddress<xMeshLabel>(modelBox->currentData());
  TSelectTeethWidget::Teeth teeth = teethWidget->GetSelectedTeeth(library);
  const int design = CurrentDesign();
  const int workflow = CurrentWorkflow();
  xUndoManager* undo = GetUndoManager();
  // From here to EndGroup there must be no early return, or the group would stay open and take in
  // later, unrelated changes. Keep files its records only while this group is open.
  if (undo) {
    undo->Clear();
    undo->BeginGroup(Tr("Add Reconstruction").toStdString(), xUndoStack::kRefreshUpdate);
  }
  xSelection pending;

  // Antagonists: the rows before None, objects first, then finished reconstructions' results.
  std::vector<xMeshLabel*> objects;
  std::vector<std::shared_ptr<xMeshLabel>> results;
  // The last row is None and is never read. With four rows and objectRows 2, rows 0 and 1 hold
  // mesh labels, row 2 a reconstruction and row 3 None; reading a row with the wrong type would
  // misuse the address.
  for (int row = 0; row + 1 < antagonistList->count(); ++row) {
    QListWidgetItem* item = antagonistList->item(row);
    if (!item->isSelected()) continue;
    if (row < objectRows) {
      if (auto* label = FromAddress<xMeshLabel>(item->data(Qt::UserRole))) objects.push_back(label);
    } else if (auto* reconstruction = FromAddress<xReconstruction>(item->data(Qt::UserRole))) {
      if (std::shared_ptr<xMeshLabel> result = reconstruction->GetResultMesh()) {
        result->SetKind(1);
        result->ResetColor(false);
        // `results` keeps the meshes alive, because the merge below works with plain pointers to
        // them.
        results.push_back(std::move(result));
      }
    }
  }
  xMeshLabel* antagonist = nullptr;
  bool single = false;
  // One document object alone needs no merging and is used as it is. One finished result alone
  // still takes the other branch, which makes a document object of it.
  if (objects.size() == 1 && results.empty()) {
    antagonist = objects.front();
    single = true;
  } else if (!objects.empty() || !results.empty()) {
    std::vector<xMeshLabel*> labels;
    for (const auto& result : results) labels.push_back(result.get());
    // Results stand before objects, so when there is a result, the first one lends the merged
    // object its name, frame and look.
    labels.insert(labels.end(), objects.begin(), objects.end());
    // The merge reads points, triangles and colours only: the labels' other point arrays
    // (normals, distances) would be appended and welded for nothing.
    std::vector<vtkSmartPointer<vtkPolyData>> views;
    std::vector<vtkPolyData*> meshes;
    for (xMeshLabel* label : labels) {
      // Each label may have its own transform, so the meshes only fit together in world
      // coordinates. The views share these points, so the labels may go back to their local frames
      // only after the append, and every one of them has to.
      label->MapMeshToWorld();
      meshes.push_back(views.emplace_back(SurfaceOf(label->GetMesh())));
    }
    vtkNew<vtkPolyData> merged;
    AppendMeshesKeepingArray(meshes, merged, "Colors");
    for (xMeshLabel* label : labels) label->MapMeshToLocal();
    // The new object stands in the first source's frame: the merged mesh goes there once and the
    // label is made on it (copying the source and then replacing its mesh would build the
    // label's locators and normals twice).
    const xMeshLabel& first = *labels.front();
    // Taking the world points through the inverse and giving the label the same transform cancels
    // out. If the first source is shifted by 10 along x, a world point at x = 12 is stored as 2
    // and shown at 12 again.
    ToFrame(merged, first.GetTransformInv());
    auto copy = std::make_shared<xMeshLabel>(first.GetName(), 1, document->NextObjectId(), merged, false);
    copy->SetTransform(first.GetTransform()->GetMatrix());
    if (vtkTransform* exported = first.GetExportTransform()) copy->SetExportTransform(exported);
    double origin[3];
    first.GetOrigin(origin);
    copy->SetOrigin(origin);
    copy->SetOpacity(first.GetOpacity(), false);
    copy->SetRepresentation(first.GetRepresentation(), false);
    copy->ResetColor(false);
    document->AddObject(copy, true);
    pending.Select(copy.get());
    antagonist = copy.get();
  }

  // The denture works on the chosen objects themselves, as maxilla and mandible models; the other
  // designs leave the chosen objects as sources and work on clones.
  if (design == kDesignDenture) {
    if (antagonist) {
      ChangeKind(antagonist, 0, true);
      Keep(antagonist, new xVisualObjectNameUndo(antagonist, Tr("Model Maxilla")));
      pending.Select(antagonist);
    }
    ChangeKind(model, 0, false);
    Keep(model, new xVisualObjectNameUndo(model, Tr("Model Mandible")));
    pending.Select(model);
  } else {
    // A merged antagonist is already a new object, so only a single one is cloned. From here on
    // `model` and `antagonist` mean the clones, and it is their ids that go into the record.
    if (single) antagonist = CloneObjectAsKind(antagonist, 1, pending);
    model = CloneObjectAsKind(model, 0, pending);
  }
  document->SetSelection(pending.Entries(), nullptr, true);

  std::unique_ptr<xReconstructionRecord> record = MakeReconstruction(design, workflow);
  if (record) {
    record->SetIdentity(nameEdit->text(), library->GetGuid(), record->GetKind());
    // The type has to be set before the teeth are moved into the record; after that `teeth` is
    // spent and the record's GetTeeth() is the way to them.
    if (workflow == kMockup || workflow == kDigitalWaxup)
      for (auto& tooth : teeth) tooth->SetType(1);
    record->AddTeeth(std::move(teeth));
    auto* gingiva = FromAddress<xMeshLabel>(gingivaBox->currentData());
    auto* waxup = FromAddress<xMeshLabel>(waxupBox->currentData());
    auto* marker = FromAddress<xMeshLabel>(markerBox->currentData());
    // The waxup itself is used, not a clone: it changes to kind 12, keeps its jaw flag, and the
    // change is filed for undo. No waxup chosen adds nothing.
    const auto addWaxup = [&record, waxup] {
      if (!waxup) return;
      ChangeKind(waxup, 12, waxup->IsMaxilla());
      record->AddObjectId(waxup->GetId());
    };
    // Needs the teeth in the record already. A record that is not implant-borne fails the cast and
    // is left as it is.
    const auto linkImplants = [this, &record] {
      if (auto* implants = dynamic_cast<xImplantReconstruction*>(record.get()))
        implants->LinkImplantObjects(record->GetTeeth(), ChosenImplantTeeth());
    };
    record->AddObjectId(model->GetId());
    // No jaw assignment here: the two models were given their jaws explicitly above.
    if (design == kDesignDenture) {
      if (antagonist) record->AddObjectId(antagonist->GetId());
      record->InitUndercutDirections();
      if (auto* denture = dynamic_cast<xDentureReconstruction*>(record.get())) denture->InitBlockouts(true);
    } else if (design == kDesignILProvisional && workflow == kILWaxup) {
      addWaxup();
      linkImplants();
      if (antagonist) record->AddObjectId(antagonist->GetId());
      // Comes after the last AddObjectId, since it works on the objects the record has by then;
      // one added later would keep its old jaw flag.
      AssignJawWithUndo(*record);
      record->InitUndercutDirections();
    } else {
      if (design == kDesignILProvisional) linkImplants();
      if (antagonist) record->AddObjectId(antagonist->GetId());
      if (gingiva) record->AddObjectId(gingiva->GetId());
      // The boxes may still hold a choice that the workflow has no use for, so waxup and marker
      // are taken only for the workflows listed here.
      if (workflow == kWaxup || workflow == kManualImplantWaxup || workflow == kImplantLibraryWaxup ||
          workflow == kEggShellWaxup)
        addWaxup();
      if (marker && (workflow == kImplantLibrary || workflow == kImplantLibraryWaxup || workflow == kBarImplantLibrary)) {
        ChangeKind(marker, 66, marker->IsMaxilla());
        record->AddObjectId(marker->GetId());
      }
      AssignJawWithUndo(*record);
      record->InitUndercutDirections();
      if (auto* shell = dynamic_cast<xEggShellReconstruction*>(record.get())) shell->PlaceMarkerRegistrations();
    }
  }
  // A null record adds nothing and `added` stays null, but the code still runs on to close the
  // group.
  xReconstruction* added = record ? document->AddReconstruction(std::move(record)) : nullptr;
  if (added) {
    xReconstructionsSelection active;
    // Activated before EndGroup, so that the change of the active reconstruction falls inside the
    // same undo step.
    active.Select(added);
    document->SetReconstructionSelection(active.Entries(), nullptr, true);
  }
  if (undo) undo->EndGroup();
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
  return added;
}
