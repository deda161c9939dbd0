/*
 * Lets the user choose one library entry by narrowing it down through four lists, with a 3D
 * preview of the choice beside them. Showing the dialog makes the preview view, then loads the
 * library and fills the folder list; each fill selects a row and calls the fill of the next list,
 * down to the preview. A click in a list enters the same chain one list further on. Rows and
 * results are bare pointers into the loaded library, so the rows are cleared before the library is
 * replaced.
 */
#include "TImplantLibraryWidget.h"

#include "CADDialogFrame.h"
#include "GlobalSettings.h"
#include "TImplantWidgetItem.h"
#include "x3DViewWidget.h"
#include "xAuxiliaryMeshLabel.h"
#include "xCADRuntime.h"
#include "xColor.h"
#include "xImplantLibrary.h"
#include "xImplantLibraryEntry.h"
#include "xRenderProperty.h"
#include "xRunWithProgress.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <functional>
#include <map>

namespace {

constexpr const char* kContext = "ImplantLibraryWidget";
// The preview is a view of the scene's kind (the objects put their actors only into those).
constexpr int kPreviewViewId = 0;

QString Tr(const char* text) { return QCoreApplication::translate(kContext, text); }

// A list column: the caption above its list, at most 400 wide.
QListWidget* AddColumn(QWidget* parent, QHBoxLayout* into, const char* frameName, const char* labelName,
                       const char* listName, const char* caption) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(QString::fromLatin1(frameName));
  frame->setFrameShape(QFrame::NoFrame);
  frame->setMaximumWidth(400);
  auto* column = new QVBoxLayout(frame);
  auto* label = new QLabel(Tr(caption), frame);
  label->setObjectName(QString::fromLatin1(labelName));
  column->addWidget(label);
  auto* list = new QListWidget(frame);
  list->setObjectName(QString::fromLatin1(listName));
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  column->addWidget(list);
  into->addWidget(frame);
  return list;
}

// Relies on each row being a TImplantWidgetItem, as FillGrouped adds no other kind, so the cast is
// unchecked. Null means that no row is selected.
const TImplantWidgetItem* FirstSelected(const QListWidget* list) {
  const QList<QListWidgetItem*> selected = list->selectedItems();
  return selected.isEmpty() ? nullptr : static_cast<const TImplantWidgetItem*>(selected.first());
}

// Groups the candidates by key (UTF-16 code units, case-sensitive), appends one row per key and
// makes the row of the first candidate that holds the preselection current (row 0 without one).
// Filled with the list's signals blocked: the caller carries the cascade on.
template <class Candidate>
void FillGrouped(QListWidget* list, const std::vector<const Candidate*>& candidates,
                 const std::function<QString(const Candidate&)>& keyOf,
                 const std::function<bool(const Candidate&)>& holdsPreselection) {
  const QSignalBlocker blocker(list);
  list->clear();
  // The map sorts the rows by key, while the members keep the order of the candidates. Keys B, A,
  // B give the rows A (one member) and B (two); if the first B holds the preselection, current
  // becomes 1.
  std::map<QString, std::vector<const Candidate*>> groups;
  QString preselectionKey;
  for (const Candidate* candidate : candidates) {
    const QString key = keyOf(*candidate);
    if (preselectionKey.isEmpty() && holdsPreselection(*candidate)) preselectionKey = key;
    groups[key].push_back(candidate);
  }
  int row = 0, current = 0;
  for (auto& [key, members] : groups) {
    if (!preselectionKey.isEmpty() && key == preselectionKey) current = row;
    list->addItem(new TImplantWidgetItem(key, std::move(members)));
    ++row;
  }
  // ClearAndSelect makes the row selected as well as current, which matters because FirstSelected
  // reads the selection. An empty list has neither, and the next fill then finds no candidates.
  if (list->count() > 0) list->setCurrentRow(current, QItemSelectionModel::ClearAndSelect);
}

}  // namespace

TImplantLibraryWidget::TImplantLibraryWidget(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {
  BuildForm();
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  connect(btnSetPath, &QPushButton::clicked, this, &TImplantLibraryWidget::SelectLibraryFolder);
  // A handler starts just the next fill, because that fill calls the one after it itself. The
  // preview goes first, so the old meshes are gone while the lists change.
  connect(lstFolderName, &QListWidget::itemSelectionChanged, this, [this] {
    ClearPreview();
    FillDisplayInformationList();
  });
  connect(lstRootDisplayInformation, &QListWidget::itemSelectionChanged, this, [this] {
    ClearPreview();
    FillImplantDisplayInformationList();
  });
  connect(lstImplantDisplayInformation, &QListWidget::itemSelectionChanged, this, [this] {
    ClearPreview();
    FillSubImplantDisplayInformationList();
  });
  connect(lstSubImplantDisplayInformation, &QListWidget::itemSelectionChanged, this, [this] {
    ClearPreview();
    ShowPreview();
  });
}

TImplantLibraryWidget::~TImplantLibraryWidget() {
  // The preview has to be alive for ClearPreview, which tells each object that its view is going;
  // as a child of the dialog it is deleted later, by the base class.
  if (preview && lytItems) lytItems->removeWidget(preview);
  ClearPreview();
  // The rows point into the library: they go first.
  for (QListWidget* list : {lstFolderName, lstRootDisplayInformation, lstImplantDisplayInformation,
                            lstSubImplantDisplayInformation}) {
    // Members such as the library are destroyed before the child widgets, so the lists are emptied
    // here, with signals blocked so that losing the selection starts no refill.
    const QSignalBlocker blocker(list);
    list->clear();
  }
}

void TImplantLibraryWidget::BuildForm() {
  setObjectName(QString::fromLatin1(kContext));
  resize(997, 423);
  setStyleSheet(vl::cad::ReconstructionDialogStyleSheet());
  const vl::cad::CADDialogFrame frame = vl::cad::BuildCADDialogBody(this, vl::cad::DialogCloseIconPath());
  frame.title->setText(Tr(QT_TRANSLATE_NOOP("ImplantLibraryWidget", "Implant Library")));
  btnX = frame.close;
  auto* bar = qobject_cast<QHBoxLayout*>(frame.title->parentWidget()->layout());
  btnSetPath = new QPushButton(Tr(QT_TRANSLATE_NOOP("ImplantLibraryWidget", "Set Implant Library Folder")),
                               frame.title->parentWidget());
  btnSetPath->setObjectName(QStringLiteral("btnSetPath"));
  btnSetPath->setIconSize(QSize(26, 26));
  btnSetPath->setProperty("lowerButton", true);
  btnSetPath->setProperty("okCancelButton", true);
  // Push buttons in a QDialog are auto-default, so without this Enter could open the folder
  // chooser.
  btnSetPath->setAutoDefault(false);
  // Between the title and the close button.
  if (bar) bar->insertWidget(bar->indexOf(btnX), btnSetPath);

  lytItems = new QHBoxLayout();
  lytItems->setObjectName(QStringLiteral("lytItems"));
  lytItems->setSpacing(0);
  lytItems->setContentsMargins(0, 0, 0, 0);
  QWidget* body = frame.widget;
  lstFolderName = AddColumn(body, lytItems, "frmFolderName", "lblFolderName", "lstFolderName",
                            QT_TRANSLATE_NOOP("ImplantLibraryWidget", "Folder Name"));
  lstRootDisplayInformation =
      AddColumn(body, lytItems, "frmRootDisplayInformation", "lblRootDisplayInformation", "lstRootDisplayInformation",
                QT_TRANSLATE_NOOP("ImplantLibraryWidget", "Display Information"));
  lstImplantDisplayInformation =
      AddColumn(body, lytItems, "frmImplantDisplayInformation", "lblImplantDisplayInformation",
                "lstImplantDisplayInformation", QT_TRANSLATE_NOOP("ImplantLibraryWidget", "Implant Display Information"));
  lstSubImplantDisplayInformation = AddColumn(
      body, lytItems, "frmSubImplantDisplayInformation", "lblSubImplantDisplayInformation",
      "lstSubImplantDisplayInformation", QT_TRANSLATE_NOOP("ImplantLibraryWidget", "Sub Implant Display Information"));
  frame.column->addLayout(lytItems, 1);

  const vl::cad::OkCancelRow buttons =
      vl::cad::BuildOkCancelRow(this, Tr(QT_TRANSLATE_NOOP("ImplantLibraryWidget", "OK")),
                                Tr(QT_TRANSLATE_NOOP("ImplantLibraryWidget", "Cancel")), vl::cad::DialogCloseIconPath());
  btnOk = buttons.ok;
  btnCancel = buttons.cancel;
  frame.column->addWidget(buttons.row);
}

QListWidget* TImplantLibraryWidget::GetList(int column) const {
  switch (column) {
    case 0:
      return lstFolderName;
    case 1:
      return lstRootDisplayInformation;
    case 2:
      return lstImplantDisplayInformation;
    case 3:
      return lstSubImplantDisplayInformation;
    default:
      return nullptr;
  }
}

// Null means either that the dialog was not accepted or that it was accepted with no row selected
// in the last list. The entry returned belongs to this dialog's library, so the caller has to use
// it before the dialog goes or loads again.
const xImplantLibraryEntry* TImplantLibraryWidget::ChooseEntry(const xImplantLibraryEntry* entry) {
  const vl::cad::CADDialogDimmer dimmer(parentWidget());
  if (const QWidget* over = parentWidget()) vl::cad::PlaceInParentMiddle(*this, *over, QSize(1500, 600));
  // Set before exec, since showing the dialog loads the library and the fills look for this entry.
  // It stays set afterwards, so a refill after a click or a new folder looks for it again.
  preselected = entry;
  const int result = exec();
  return result == QDialog::Accepted ? GetSelectedEntry() : nullptr;
}

void TImplantLibraryWidget::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ClearPreview();
  if (preview) {
    lytItems->removeWidget(preview);
    delete preview;
  }
  preview = new x3DViewWidget(kPreviewViewId, this);
  preview->setObjectName(QStringLiteral("implantPreview"));
  // No part in the document's view events, and the camera turns at once.
  preview->SetStandalone(true);
  preview->SetOrientationPreset(0);
  preview->setMinimumSize(300, 0);
  preview->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
  lytItems->addWidget(preview);
  preview->CopyBackgroundFrom(GetDocument3DView());
  // Runs after the view is in place, as the last fill ends in ShowPreview, which does nothing
  // without a view.
  LoadLibrary();
  preview->GetRenderer()->ResetCamera();
}

void TImplantLibraryWidget::SelectLibraryFolder() {
  const QString start =
      ReadSettingString(QStringLiteral("ImplantLibrary"), QStringLiteral("Path"), QCoreApplication::applicationDirPath());
  const QString chosen =
      QFileDialog::getExistingDirectory(nullptr, QStringLiteral("Select Implant Library Folder"), start,
                                        QFileDialog::ShowDirsOnly);
  if (chosen.isEmpty()) return;
  // Stored first because LoadLibrary takes no path and asks xImplantLibrary::ConfiguredPath for
  // it.
  WriteSettingString(QStringLiteral("ImplantLibrary"), QStringLiteral("Path"), chosen);
  LoadLibrary();
}

// Replaces the library in a fixed order: preview, rows, old library, new library, new rows. Entry
// pointers handed out earlier belong to the old library, and while the task runs the lists are
// empty.
void TImplantLibraryWidget::LoadLibrary() {
  // The rows point into the library about to be replaced.
  ClearPreview();
  for (int column = 0; column < 4; ++column) {
    const QSignalBlocker blocker(GetList(column));
    GetList(column)->clear();
  }
  library.reset();
  const QString path = xImplantLibrary::ConfiguredPath();
  std::unique_ptr<xImplantLibrary> loaded;
  // The task writes to the local through a reference, so RunTaskWithProgressDialog has to return
  // only once the task is done; the member is set after that, back in this function.
  RunTaskWithProgressDialog([&loaded, path] { loaded = std::make_unique<xImplantLibrary>(path); },
                            QCoreApplication::translate("QObject", QT_TRANSLATE_NOOP("QObject", "Load Implant Library")));
  library = std::move(loaded);
  // The fill runs down to the last list, which previews its entry: the meshes are read once.
  FillFolderList();
}

// Without a library or a document there are no candidates, and the empty list empties the other
// three and the preview in turn.
void TImplantLibraryWidget::FillFolderList() {
  std::vector<const xImplantSystem*> folders;
  if (library && GetDocument())
    for (const auto& system : library->GetSystems()) folders.push_back(system.get());
  const xImplantLibraryEntry* wanted = preselected;
  FillGrouped<xImplantSystem>(
      lstFolderName, folders, [](const xImplantSystem& folder) { return folder.GetFolderName(); },
      [wanted](const xImplantSystem& folder) { return folder.Contains(wanted); });
  FillDisplayInformationList();
}

// One row can stand for several entries with the same text, so the whole group is returned; no
// selection gives an empty vector, which leaves the next list empty.
std::vector<const xImplantLibraryEntry*> TImplantLibraryWidget::SelectedEntries(const QListWidget* list) {
  const TImplantWidgetItem* item = FirstSelected(list);
  return item ? item->GetEntries() : std::vector<const xImplantLibraryEntry*>{};
}

void TImplantLibraryWidget::FillEntryList(QListWidget* list, const std::vector<const xImplantLibraryEntry*>& candidates) {
  const xImplantLibraryEntry* wanted = preselected;
  FillGrouped<xImplantLibraryEntry>(
      list, candidates, [](const xImplantLibraryEntry& entry) { return entry.GetDisplayInformation(); },
      [wanted](const xImplantLibraryEntry& entry) { return entry.Matches(wanted); });
}

// Folders of the same name share one row, so the roots of all of them are pooled. Two folders
// named X that each hold a root named Y give a single row Y with two entries, and selecting it
// offers the children of both.
void TImplantLibraryWidget::FillDisplayInformationList() {
  std::vector<const xImplantLibraryEntry*> roots;
  if (const TImplantWidgetItem* item = FirstSelected(lstFolderName))
    for (const xImplantSystem* folder : item->GetFolders())
      for (const auto& root : folder->GetEntries()) roots.push_back(root.get());
  FillEntryList(lstRootDisplayInformation, roots);
  FillImplantDisplayInformationList();
}

void TImplantLibraryWidget::FillImplantDisplayInformationList() {
  std::vector<const xImplantLibraryEntry*> types;
  for (const xImplantLibraryEntry* root : SelectedEntries(lstRootDisplayInformation))
    for (const auto& child : root->GetChildren()) types.push_back(child.get());
  FillEntryList(lstImplantDisplayInformation, types);
  FillSubImplantDisplayInformationList();
}

void TImplantLibraryWidget::FillSubImplantDisplayInformationList() {
  std::vector<const xImplantLibraryEntry*> subtypes;
  for (const xImplantLibraryEntry* type : SelectedEntries(lstImplantDisplayInformation))
    for (const auto& child : type->GetChildren()) subtypes.push_back(child.get());
  FillEntryList(lstSubImplantDisplayInformation, subtypes);
  // ShowPreview appends to previewObjects, so objects left from an earlier choice have to go
  // first; when a handler has cleared them already this returns at once.
  ClearPreview();
  ShowPreview();
}

// Of several subtypes behind the same row the first in library order is taken.
const xImplantLibraryEntry* TImplantLibraryWidget::GetSelectedEntry() const {
  const std::vector<const xImplantLibraryEntry*> entries = SelectedEntries(lstSubImplantDisplayInformation);
  return entries.empty() ? nullptr : entries.front();
}

void TImplantLibraryWidget::ShowPreview() {
  const xImplantLibraryEntry* entry = GetSelectedEntry();
  if (!entry || !preview) return;
  struct Part {
    bool (xImplantLibraryEntry::*load)(vtkPolyData*) const;
    int kind;  // the object kind whose colour it wears
    double opacity;
  };
  // Screw, implant (half transparent, so the screw shows through), support, marker.
  const Part parts[] = {{&xImplantLibraryEntry::LoadScrewMesh, 18, 1.0},
                        {&xImplantLibraryEntry::LoadImplantMesh, 22, 0.5},
                        {&xImplantLibraryEntry::LoadSupportMesh, 65, 1.0},
                        {&xImplantLibraryEntry::LoadMarkerMesh, 14, 1.0}};
  for (const Part& part : parts) {
    vtkNew<vtkPolyData> mesh;
    // A missing or unreadable file leaves the mesh empty: that part is not shown.
    (entry->*part.load)(mesh);
    if (mesh->GetNumberOfPoints() == 0) continue;
    auto label = std::make_shared<xAuxiliaryMeshLabel>(mesh, GetDefaultObjectColor(part.kind), kPreviewViewId);
    if (part.opacity < 1.0) label->SetOpacity(part.opacity);
    previewObjects.push_back(std::move(label));
  }
  // The objects take their place in the view here, which has to happen before the bounds are read
  // from its renderers.
  for (const auto& object : previewObjects) object->OnViewEvent(preview, xRenderProperty::kViewUpdated);
  // The camera takes in what both layers show.
  double bounds[6];
  // Uninitialised bounds have their minimum above their maximum and mark that no layer has counted
  // yet. Taking min and max against them would mix in placeholder values, so the first layer is
  // copied whole.
  vtkMath::UninitializeBounds(bounds);
  for (bool overlay : {false, true}) {
    double layer[6];
    preview->GetRenderer(overlay)->ComputeVisiblePropBounds(layer);
    if (!vtkMath::AreBoundsInitialized(layer)) continue;
    if (!vtkMath::AreBoundsInitialized(bounds)) {
      std::copy(layer, layer + 6, bounds);
      continue;
    }
    // Grows the box to hold both layers: x from -2 to 3 joined with x from 0 to 5 gives -2 to 5.
    for (int i = 0; i < 3; ++i) {
      bounds[2 * i] = std::min(bounds[2 * i], layer[2 * i]);
      bounds[2 * i + 1] = std::max(bounds[2 * i + 1], layer[2 * i + 1]);
    }
  }
  if (vtkMath::AreBoundsInitialized(bounds)) preview->GetRenderer()->ResetCamera(bounds);
  preview->RenderView();
}

// Tells each object that the view is going before releasing it, then redraws. With no objects it
// returns without drawing, so it can be called repeatedly; without a view the objects are just
// released.
void TImplantLibraryWidget::ClearPreview() {
  if (previewObjects.empty()) return;
  for (const auto& object : previewObjects)
    if (preview) object->OnViewEvent(preview, xRenderProperty::kViewDestroyed);
  previewObjects.clear();
  if (preview) preview->RenderView();
}
