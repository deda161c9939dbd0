// TTreeListWidget: construction, listening, the rows (Rebuild, RefreshStates) and the objects
// an action applies to.  The menus are in TTreeListWidgetMenus.cpp, the undoable actions in
// TTreeListWidgetActions.cpp, the exports in TTreeListWidgetExport.cpp.

#include "TTreeListWidget.h"

#include "ResourcePaths.h"
#include "TTreeListWidgetItem.h"
#include "xCADKinds.h"
#include "xCADRuntime.h"
#include "xColor.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"
#include "xObjectsGroup.h"
#include "xReconstruction.h"
#include "xReconstructionObjectsGroup.h"
#include "xUnarrangedObjectsGroup.h"
#include "xVisualObject.h"
#include "xVolumeLabel.h"

#include <QCoreApplication>
#include <QFont>
#include <QMenu>
#include <QPainter>
#include <QStandardItemModel>
#include <QWheelEvent>

#include <algorithm>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("TTreeListWidget", text); }

// Headings lack the selectable flag, so the tree's selection can hold object rows only, which is
// what gets matched with the document's selection.
constexpr Qt::ItemFlags kHeadingFlags =
    Qt::ItemIsAutoTristate | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
constexpr Qt::ItemFlags kObjectFlags = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable | Qt::ItemIsEnabled;

// A file that fails to load leaves a null pixmap, which ObjectIcon checks before drawing.
QPixmap LoadMark(const char* file) {
  QPixmap mark;
  mark.load(ResourceFolder() + QStringLiteral("icons/") + QLatin1String(file), "PNG");
  return mark;
}

// The unchecked cast holds because Rebuild fills the model with TTreeListWidgetItem rows only. A
// plain QStandardItem added anywhere in the tree would break it.
TTreeListWidgetItem* Row(QStandardItem* item) { return static_cast<TTreeListWidgetItem*>(item); }

// Objects with a surface of their own: meshes, and volumes (bones, grafts) through their zero level.
bool HasSurface(const xVisualObject* object) {
  return dynamic_cast<const xMeshLabel*>(object) || dynamic_cast<const xVolumeLabel*>(object);
}

void AppendSurfaceObjects(const xObjectsGroup::Objects& objects, std::vector<xVisualObject*>& out) {
  for (const auto& held : objects)
    if (HasSurface(held.first)) out.push_back(held.first);
}

}  // namespace

TTreeListWidget::TTreeListWidget(QWidget* parent) : QTreeView(parent) {
  setContextMenuPolicy(Qt::CustomContextMenu);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setMouseTracking(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  lockPixmap = LoadMark("lock_icon_list.png");
  contactPixmap = LoadMark("contact_icon_list.png");
  BuildMenus();
  // This registration lasts for the widget's whole life, while the document state's sources are
  // joined in showEvent and left in hideEvent.
  xKelmoCAD::Instance().xKelmoCADModulEventSource::AddListener(this);
  setFont(QFont(QStringLiteral("Segoe UI Semibold"), 8, QFont::Normal));
  setHeaderHidden(true);
  connect(this, &QWidget::customContextMenuRequested, this, &TTreeListWidget::OnShowContextMenu);
}

TTreeListWidget::~TTreeListWidget() {
  objectMenu.reset();
  groupMenu.reset();
  // A widget destroyed while shown no longer gets this class's hideEvent, so the document state's
  // sources have to be left here.
  OnCADModulEnd();
  xKelmoCAD::Instance().xKelmoCADModulEventSource::RemoveListener(this);
}

void TTreeListWidget::wheelEvent(QWheelEvent* event) {
  QTreeView::wheelEvent(event);
  // Accepted after the base call, because the base class may leave the event ignored when there is
  // nothing more to scroll.
  event->accept();
}

void TTreeListWidget::showEvent(QShowEvent* event) {
  QTreeView::showEvent(event);
  if (xKelmoCAD::Instance().IsCreated())
    if (xDocumentState* state = GetDocumentState()) {
      state->xSceneEventSource::AddListener(this);
      state->xObjectsChangeEventSource::AddListener(this);
      state->xReconstructionsChangeEventSource::AddListener(this);
    }
  // No document events arrive while the tree is hidden, so showing it reads everything anew.
  Rebuild();
  RefreshStates();
}

void TTreeListWidget::hideEvent(QHideEvent* event) {
  OnCADModulEnd();
  QTreeView::hideEvent(event);
}

void TTreeListWidget::OnCADModulEnd() {
  // Reached from hideEvent and the destructor as well as from the module's end, so the application
  // object or its document state may be absent; then there is nothing to leave.
  if (!xKelmoCAD::Instance().IsCreated()) return;
  if (xDocumentState* state = GetDocumentState()) {
    state->xObjectsChangeEventSource::RemoveListener(this);
    state->xReconstructionsChangeEventSource::RemoveListener(this);
    state->xSceneEventSource::RemoveListener(this);
  }
}

void TTreeListWidget::OnObjectsChanged(IxObjectsChangeEvent*, TVisualObjectEvent, int) {
  // Rebuild makes rows without swatches, boxes or selection, and RefreshStates fills those in, so
  // the two are called in this order wherever rows are replaced.
  Rebuild();
  RefreshStates();
}
// Selection and property events leave the set of rows as it is, so a refresh is enough, and it
// keeps the user's expansion and the context row, which a rebuild would reset.
void TTreeListWidget::OnSelectionChanged(IxObjectsChangeEvent*) { RefreshStates(); }
void TTreeListWidget::OnObjectPropertyChanged(IxObjectsChangeEvent*, xVisualObject*, int) { RefreshStates(); }
void TTreeListWidget::OnReconstructionsChanged(IxReconstructionsChangeEvent*) {
  Rebuild();
  RefreshStates();
}
void TTreeListWidget::OnReconstructionSelectionChanged(IxReconstructionsChangeEvent*) { RefreshStates(); }
void TTreeListWidget::OnViewsUpdated(IxSceneEvent*) { RefreshStates(); }

void TTreeListWidget::SetExpandActiveOnly(bool only) {
  if (only == expandActiveOnly) return;
  expandActiveOnly = only;
  Rebuild();
  RefreshStates();
}

int TTreeListWidget::GetGroupRowCount() const { return model ? model->rowCount() : 0; }

TTreeListWidgetItem* TTreeListWidget::GetGroupRow(int row) const {
  return model && row >= 0 && row < model->rowCount() ? Row(model->item(row)) : nullptr;
}

void TTreeListWidget::SetContextRow(TTreeListWidgetItem* row) {
  // A row that is null or belongs to another model clears the context instead of storing an index
  // that GetContextRow could not resolve.
  contextRow = row && row->model() == model ? QPersistentModelIndex(row->index()) : QPersistentModelIndex();
}

TTreeListWidgetItem* TTreeListWidget::GetContextRow() const {
  if (!model || !contextRow.isValid() || contextRow.model() != model) return nullptr;
  return Row(model->itemFromIndex(contextRow));
}

xVisualObject* TTreeListWidget::ContextObject() const {
  const TTreeListWidgetItem* row = GetContextRow();
  return row ? row->GetObject() : nullptr;
}

void TTreeListWidget::Rebuild() {
  if (!idle) return;
  // Swapping models can call back into this widget; with idle off, a nested Rebuild or
  // RefreshStates returns at once instead of working on a half-replaced tree.
  idle = false;
  contextRow = QPersistentModelIndex();
  QStandardItemModel* oldModel = model;
  // setModel installs a new selection model and does not delete the previous one, so the pointer
  // is kept here and deleted below, before the model it refers to.
  QItemSelectionModel* oldSelection = selectionModel();
  if (oldModel) disconnect(oldModel, nullptr, this, nullptr);
  if (oldSelection) disconnect(oldSelection, nullptr, this, nullptr);
  // The old rows point into the old groups: both go together, after the view has let go.
  std::vector<std::unique_ptr<xObjectsGroup>> oldGroups = std::move(groups);
  groups.clear();
  // Without a document the tree shows an empty model.
  model = new QStandardItemModel(this);
  setModel(model);
  if (oldModel) {
    delete oldSelection;
    delete oldModel;
  }
  oldGroups.clear();
  idle = true;

  xDocument* document = GetDocument();
  if (!document) return;
  groups = document->GetObjectGroups();
  const xDocument::ReconstructionSelection active = document->GetReconstructionSelection();
  std::vector<int> activeRows;
  for (const auto& group : groups) {
    QString text;
    if (const auto* owned = dynamic_cast<const xReconstructionObjectsGroup*>(group.get())) {
      if (expandActiveOnly && std::find(active.begin(), active.end(), owned->GetReconstruction()) != active.end())
        activeRows.push_back(model->rowCount());
      text = owned->GetReconstruction()->GetName();
    } else if (dynamic_cast<const xUnarrangedObjectsGroup*>(group.get())) {
      text = Tr("Imported");
    } else {
      continue;
    }
    auto* groupRow = new TTreeListWidgetItem(text);
    groupRow->setFlags(kHeadingFlags);
    groupRow->SetGroup(group.get());
    for (const xObjectsGroup::Entry& entry : group->GetEntries()) {
      auto* subRow = new TTreeListWidgetItem(entry.name);
      subRow->setFlags(kHeadingFlags);
      subRow->SetGroup(group.get());
      subRow->SetSubGroupName(entry.name);
      for (const auto& held : entry.objects) {
        // Skipping null objects here is what lets RefreshStates dereference the object of every
        // object row without a check.
        if (!held.first) continue;
        // A row never goes blank: an object without a name of its own shows its kind's heading.
        QString rowText = held.second != 0 ? held.first->GetName() : QString();
        if (rowText.isEmpty()) rowText = ObjectKindTreeName(held.first->GetKind());
        auto* objectRow = new TTreeListWidgetItem(rowText);
        objectRow->setFlags(kObjectFlags);
        objectRow->SetObject(held.first);
        objectRow->SetGroup(group.get());
        subRow->appendRow(objectRow);
      }
      groupRow->appendRow(subRow);
    }
    model->appendRow(groupRow);
  }

  // The model and its selection model are new after each rebuild, so both connections have to be
  // made again.
  connect(model, &QStandardItemModel::itemChanged, this, &TTreeListWidget::OnItemVisibilityChanged);
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
          qOverload<const QItemSelection&, const QItemSelection&>(&TTreeListWidget::OnSelectionChanged));

  // The list stays empty when the option is off or no selected reconstruction has a group, and
  // then every group is expanded, so the tree never starts fully collapsed.
  if (!activeRows.empty()) {
    for (int row : activeRows) Expand(model->index(row, 0));
  } else {
    for (int row = 0; row < model->rowCount(); ++row) Expand(model->index(row, 0));
  }
}

void TTreeListWidget::Expand(const QModelIndex& index) {
  setExpanded(index, true);
  // The recursion ends at the object rows, which have no children.
  for (int row = 0; row < model->rowCount(index); ++row) Expand(model->index(row, 0, index));
}

QPixmap TTreeListWidget::ObjectIcon(const xVisualObject& object) const {
  const xColor color = xColor::FromArray(object.GetColor());
  QPixmap icon(16, 16);
  // The swatch is filled fully opaque, so a transparent object still shows its plain colour. The
  // marks are painted over it, the contact mark last.
  icon.fill(QColor(color.RedByte(), color.GreenByte(), color.BlueByte(), 255));
  QPainter painter(&icon);
  if (object.IsLocked() && !lockPixmap.isNull()) painter.drawPixmap(0, 0, lockPixmap);
  if (object.GetComputeContacts() && !contactPixmap.isNull()) painter.drawPixmap(0, 0, contactPixmap);
  return icon;
}

void TTreeListWidget::RefreshStates() {
  xDocument* document = GetDocument();
  if (!idle || !document || !model) return;
  QItemSelectionModel* selection = selectionModel();
  // Setting boxes and selection below would otherwise fire itemChanged and selectionChanged, and
  // the slots meant for user input would take the refresh for clicks. The view misses these
  // signals too, hence the explicit repaint at the end.
  const QSignalBlocker blockModel(model);
  const QSignalBlocker blockSelection(selection);
  selection->clearSelection();
  const xDocument::ObjectSelection& selected = document->GetSelection();
  for (int g = 0; g < model->rowCount(); ++g) {
    TTreeListWidgetItem* groupRow = Row(model->item(g));
    if (const auto* owned = dynamic_cast<const xReconstructionObjectsGroup*>(groupRow->GetGroup()))
      groupRow->setText(owned->GetReconstruction()->GetName());
    // A group without sub-groups is settled here, because the final step below leaves it out.
    if (groupRow->rowCount() == 0) groupRow->setCheckState(Qt::Unchecked);
    // Take sub-groups of 3 and 2 objects. With 3 and 0 shown, one of two is complete and the group
    // is partly checked; with 2 and 1 shown none is complete, but anyShown still makes it partly
    // checked; with 3 and 2 it is checked.
    int complete = 0;
    bool anyShown = false;
    for (int s = 0; s < groupRow->rowCount(); ++s) {
      QStandardItem* subRow = groupRow->child(s);
      int visible = 0;
      for (int o = 0; o < subRow->rowCount(); ++o) {
        TTreeListWidgetItem* objectRow = Row(subRow->child(o));
        const xVisualObject* object = objectRow->GetObject();
        objectRow->setIcon(ObjectIcon(*object));
        objectRow->setCheckState(object->IsVisible() ? Qt::Checked : Qt::Unchecked);
        // Matched by pointer, so an object shared by two reconstructions is selected in both of
        // its rows.
        const bool isSelected = std::find(selected.begin(), selected.end(), object) != selected.end();
        selection->select(objectRow->index(), isSelected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
        if (object->IsVisible()) ++visible;
      }
      // Zero is tested first, so a sub-group without objects reads unchecked rather than checked.
      subRow->setCheckState(visible == 0                     ? Qt::Unchecked
                            : visible == subRow->rowCount() ? Qt::Checked
                                                            : Qt::PartiallyChecked);
      if (visible == subRow->rowCount()) ++complete;
      anyShown = anyShown || visible > 0;
    }
    // A group with something shown is never drawn empty, even when none of its sub-groups is
    // whole (some bones and some grafts shown): the box tells what the views show.
    if (groupRow->rowCount() > 0)
      groupRow->setCheckState(complete == groupRow->rowCount() ? Qt::Checked
                              : complete > 0 || anyShown       ? Qt::PartiallyChecked
                                                               : Qt::Unchecked);
  }
  viewport()->update();
}

std::vector<xVisualObject*> TTreeListWidget::CollectContextObjects() const {
  std::vector<xVisualObject*> out;
  const TTreeListWidgetItem* row = GetContextRow();
  if (!row) return out;
  // The order runs from the narrowest row to the widest: object and sub-group rows carry their
  // group too, so testing the group first would return the whole group for them. An object without
  // a surface gives an empty list and does not fall back to its group.
  if (row->GetObject()) {
    if (HasSurface(row->GetObject())) out.push_back(row->GetObject());
  } else if (row->IsSubGroupRow() && row->GetGroup()) {
    AppendSurfaceObjects(row->GetGroup()->GetObjects(row->GetSubGroupName()), out);
  } else if (row->GetGroup()) {
    for (const xObjectsGroup::Entry& entry : row->GetGroup()->GetEntries()) AppendSurfaceObjects(entry.objects, out);
  }
  return out;
}
