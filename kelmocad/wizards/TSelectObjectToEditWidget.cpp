/*
 * Lets the user pick one mesh object from a list beside a 3D preview and hands back the document's
 * own object. ChooseObject drives it: it dims the parent, places the dialog, fills the list, runs
 * the event loop and then reads the selection. Filling the list makes a row current, which fires
 * the selection handler, and that replaces the preview. The rows hold plain pointers to the
 * document's objects, whereas the preview owns its copy, which must be told that its view is going
 * before it is released.
 */
#include "TSelectObjectToEditWidget.h"

#include "CADDialogFrame.h"
#include "TObjectToEditWidgetItem.h"
#include "TStyleDialog.h"
#include "TToolWidget.h"
#include "x3DViewWidget.h"
#include "xCADKinds.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xMeshLabel.h"
#include "xObjectsGroup.h"
#include "xReconstructionObjectsGroup.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <vtkRenderer.h>

namespace {

QString Text(const char* text) { return QCoreApplication::translate("SelectObjectToEditWidget", text); }

// A 3D view of the scene's kind: the objects put their actors only into those.  Standalone, it
// takes no part in the document's view events and turns its camera at once.
constexpr int kPreviewKind = 0;

// The null object marks the row as a header. Its flags leave out Qt::ItemIsSelectable, so it never
// becomes the selection, yet it stays enabled and is not drawn greyed.
void AddHeader(QListWidget* list, const QString& text) {
  auto* item = new TObjectToEditWidgetItem(text, nullptr, list);
  item->setFlags(Qt::ItemIsEnabled);
  QFont font = item->font();
  font.setWeight(75);
  item->setFont(font);
}

// A tab and the object's own name, or, for a reconstruction's imported object, its kind.
void AddRow(QListWidget* list, xMeshLabel* label, bool ownName) {
  // The name is the fallback: a kind that the table does not list keeps it, so the row is never
  // blank.
  QString text = label->GetName();
  if (!ownName) {
    const auto& kinds = GetObjectKindNames();
    if (const auto it = kinds.find(label->GetKind()); it != kinds.end()) text = it->second;
  }
  new TObjectToEditWidgetItem(QStringLiteral("\t") + text, label, list);
}

}  // namespace

TSelectObjectToEditWidget::TSelectObjectToEditWidget(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {
  // Has to come first, because the connections below need the list it creates.
  BuildForm();
  // The planner's dark dialog look, and the tool panels' list.
  setStyleSheet(TStyleDialog::DialogStyleSheet() + ToolPanelStyleSheet(QCoreApplication::applicationDirPath()) +
                QStringLiteral("QPushButton[okCancelButton=true]{ background-color: #000000; color: #ffffff;"
                               " border: 1px solid #646464; padding: 4px 14px; }"
                               "QPushButton[okCancelButton=true]:hover{ border-color: #ff8c3c; }"));
  // Connected before any row exists, so the row that FillList makes current gets its preview
  // without an extra call.
  connect(list, &QListWidget::itemSelectionChanged, this, [this] {
    ClearPreview();
    ShowPreview();
  });
  connect(list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    // The cast relies on AddHeader and AddRow filling the list with this item type alone. An
    // enabled header still reports double clicks; its null object keeps the dialog open.
    auto* row = static_cast<TObjectToEditWidgetItem*>(item);
    if (row && row->GetObject()) accept();
  });
}

// The child widgets are deleted later, by the QWidget base, so the preview view still exists while
// the copy is being detached from it.
TSelectObjectToEditWidget::~TSelectObjectToEditWidget() { ClearPreview(); }

void TSelectObjectToEditWidget::BuildForm() {
  setObjectName(QStringLiteral("SelectObjectToEditWidget"));
  setWindowTitle(Text(QT_TRANSLATE_NOOP("SelectObjectToEditWidget", "Select Object To Edit")));
  const vl::cad::CADDialogFrame frame = vl::cad::BuildCADDialogBody(this, vl::cad::DialogCloseIconPath());
  frame.title->setText(Text(QT_TRANSLATE_NOOP("SelectObjectToEditWidget", "Select Object To Edit")));
  close = frame.close;
  QWidget* body = frame.widget;
  QVBoxLayout* bodyLayout = frame.column;

  auto* items = new QHBoxLayout();
  items->setObjectName(QStringLiteral("lytItems"));
  items->setSpacing(0);
  items->setContentsMargins(0, 0, 0, 0);
  auto* objects = new QFrame(body);
  objects->setObjectName(QStringLiteral("frmObjects"));
  objects->setMaximumWidth(400);
  auto* objectsLayout = new QVBoxLayout(objects);
  objectsLayout->setObjectName(QStringLiteral("frmBodyLayout"));
  int left = 0, top = 0, right = 0, bottom = 0;
  // Reads the style's own margins in order to keep top and bottom; just the sides are set to 5.
  objectsLayout->getContentsMargins(&left, &top, &right, &bottom);
  objectsLayout->setContentsMargins(5, top, 5, bottom);
  auto* caption = new QLabel(Text(QT_TRANSLATE_NOOP("SelectObjectToEditWidget", "Objects")), objects);
  caption->setObjectName(QStringLiteral("lblObjects"));
  objectsLayout->addWidget(caption);
  list = new QListWidget(objects);
  list->setObjectName(QStringLiteral("lstObjects"));
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  objectsLayout->addWidget(list);
  items->addWidget(objects);
  preview = new x3DViewWidget(kPreviewKind, body);
  preview->SetStandalone(true);
  preview->SetOrientationPreset(0);
  preview->setMinimumWidth(500);
  preview->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
  items->addWidget(preview);
  bodyLayout->addLayout(items);

  const vl::cad::OkCancelRow buttons =
      vl::cad::BuildOkCancelRow(this, Text(QT_TRANSLATE_NOOP("SelectObjectToEditWidget", "OK")),
                                Text(QT_TRANSLATE_NOOP("SelectObjectToEditWidget", "Cancel")), vl::cad::DialogCloseIconPath());
  ok = buttons.ok;
  cancel = buttons.cancel;
  bodyLayout->addWidget(buttons.row);
}

bool TSelectObjectToEditWidget::FillList() {
  // The old preview goes first, so a return without objects leaves both the list and the view
  // empty.
  ClearPreview();
  list->clear();
  xDocument* document = GetDocument();
  if (!document || document->GetVisualObjects().empty()) return false;
  for (const std::unique_ptr<xObjectsGroup>& group : document->GetObjectGroups()) {
    // A group that is not a reconstruction's yields null here, which selects the "Imported" header
    // and lets the loop below read all its entries.
    auto* ofReconstruction = dynamic_cast<xReconstructionObjectsGroup*>(group.get());
    AddHeader(list, ofReconstruction ? ofReconstruction->GetReconstruction()->GetName()
                                     : QCoreApplication::translate("QObject", "Imported"));
    // A reconstruction offers only its first list, the objects imported into it.
    for (const xObjectsGroup::Entry& entry : group->GetEntries()) {
      // Objects that are not mesh labels are passed over, but the header above them stays.
      for (const auto& [object, ownName] : entry.objects)
        if (auto* label = dynamic_cast<xMeshLabel*>(object)) AddRow(list, label, ownName != 0);
      if (ofReconstruction) break;
    }
  }
  // Row 0 is a header, so row 1 is the earliest place for an object. With a lone header nothing is
  // made current.
  if (list->count() > 1) list->setCurrentRow(1);
  return true;
}

xMeshLabel* TSelectObjectToEditWidget::GetSelectedObject() const {
  const QList<QListWidgetItem*> selected = list->selectedItems();
  if (selected.isEmpty()) return nullptr;
  return static_cast<TObjectToEditWidgetItem*>(selected.first())->GetObject();
}

void TSelectObjectToEditWidget::PlaceOverParent() {
  // A parent of 1920 x 1080 puts the dialog at (460, 240). Without a parent its geometry is left
  // alone.
  if (const QWidget* over = parentWidget()) vl::cad::PlaceInParentMiddle(*this, *over, QSize(1000, 600));
}

void TSelectObjectToEditWidget::ShowPreview() {
  xMeshLabel* chosen = GetSelectedObject();
  if (!chosen) return;
  // Visibility and full opacity are forced on the copy, so an object that is hidden or translucent
  // in the document can still be previewed and keeps its own settings.
  previewObject = std::make_shared<xMeshLabel>(*chosen, -1);
  previewObject->SetVisible(true, false, nullptr);
  previewObject->SetOpacity(1.0, false, nullptr);
  previewObject->OnViewEvent(preview, xRenderProperty::kViewUpdated);
  // The camera is fitted to what the renderer holds, so this has to follow the event that shows
  // the copy in the view.
  preview->GetRenderer()->ResetCamera();
  preview->RenderView();
}

void TSelectObjectToEditWidget::ClearPreview() {
  // Makes repeated calls harmless: the selection handler, FillList and the destructor all call
  // this without checking first.
  if (!previewObject) return;
  previewObject->OnViewEvent(preview, xRenderProperty::kViewDestroyed);
  previewObject.reset();
  // Drawn again after the release, otherwise the last picture would stay on screen when a header
  // or nothing is selected.
  preview->RenderView();
}

xMeshLabel* TSelectObjectToEditWidget::ChooseObject() {
  // Lives until the function returns, so the parent stays dimmed during exec and is released on
  // each way out, including the early one.
  const vl::cad::CADDialogDimmer dimmer(parentWidget());
  PlaceOverParent();
  if (!FillList()) return nullptr;
  const bool accepted = exec() == QDialog::Accepted;
  return accepted ? GetSelectedObject() : nullptr;
}
