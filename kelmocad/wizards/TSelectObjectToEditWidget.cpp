#include "TSelectObjectToEditWidget.h"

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
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <vtkRenderer.h>

namespace {

QString Text(const char* text) { return QCoreApplication::translate("SelectObjectToEditWidget", text); }

QIcon Picture(const char* path) { return QIcon(QCoreApplication::applicationDirPath() + QLatin1String(path)); }

// A 3D view of the scene's kind: the objects put their actors only into those.  Standalone, it
// takes no part in the document's view events and turns its camera at once.
constexpr int kPreviewKind = 0;

void AddHeader(QListWidget* list, const QString& text) {
  auto* item = new TObjectToEditWidgetItem(text, nullptr, list);
  item->setFlags(Qt::ItemIsEnabled);
  QFont font = item->font();
  font.setWeight(75);
  item->setFont(font);
}

// A tab and the object's own name, or, for a reconstruction's imported object, its kind.
void AddRow(QListWidget* list, xMeshLabel* label, bool ownName) {
  QString text = label->GetName();
  if (!ownName) {
    const auto& kinds = GetObjectKindNames();
    if (const auto it = kinds.find(label->GetKind()); it != kinds.end()) text = it->second;
  }
  new TObjectToEditWidgetItem(QStringLiteral("\t") + text, label, list);
}

QPushButton* MakeDialogButton(QWidget* parent, const char* name, const char* text, const char* icon) {
  auto* button = new QPushButton(Text(text), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setIcon(Picture(icon));
  button->setIconSize(QSize(26, 26));
  button->setProperty("lowerButton", true);
  button->setProperty("okCancelButton", true);
  return button;
}

constexpr char kClosePicture[] = "/../Resources-VL/IKD_32_01_a.png";

}  // namespace

TSelectObjectToEditWidget::TSelectObjectToEditWidget(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {
  BuildForm();
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  // The planner's dark dialog look, and the tool panels' list.
  setStyleSheet(TStyleDialog::DialogStyleSheet() + ToolPanelStyleSheet(QCoreApplication::applicationDirPath()) +
                QStringLiteral("QPushButton[okCancelButton=true]{ background-color: #000000; color: #ffffff;"
                               " border: 1px solid #646464; padding: 4px 14px; }"
                               "QPushButton[okCancelButton=true]:hover{ border-color: #ff8c3c; }"));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(close, &QToolButton::clicked, this, &QDialog::reject);
  connect(list, &QListWidget::itemSelectionChanged, this, [this] {
    ClearPreview();
    ShowPreview();
  });
  connect(list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    auto* row = static_cast<TObjectToEditWidgetItem*>(item);
    if (row && row->GetObject()) accept();
  });
}

TSelectObjectToEditWidget::~TSelectObjectToEditWidget() { ClearPreview(); }

void TSelectObjectToEditWidget::BuildForm() {
  setObjectName(QStringLiteral("SelectObjectToEditWidget"));
  setWindowTitle(Text(QT_TRANSLATE_NOOP("SelectObjectToEditWidget", "Select Object To Edit")));
  auto* outer = new QVBoxLayout(this);
  outer->setSpacing(0);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* body = new QWidget(this);
  body->setObjectName(QStringLiteral("widget"));
  body->setProperty("mainWidget", true);
  outer->addWidget(body);
  auto* bodyLayout = new QVBoxLayout(body);
  int left = 0, top = 0, right = 0, bottom = 0;
  bodyLayout->getContentsMargins(&left, &top, &right, &bottom);
  bodyLayout->setContentsMargins(20, top, 20, bottom);

  auto* titleBar = new QFrame(body);
  titleBar->setObjectName(QStringLiteral("frame"));
  titleBar->setFrameShape(QFrame::NoFrame);
  titleBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* titleLayout = new QHBoxLayout(titleBar);
  titleLayout->setSpacing(10);
  titleLayout->setContentsMargins(0, 0, 0, 0);
  auto* title = new QLabel(Text(QT_TRANSLATE_NOOP("SelectObjectToEditWidget", "Select Object To Edit")), titleBar);
  title->setObjectName(QStringLiteral("label"));
  title->setProperty("mainFrameTitle", true);
  title->setProperty("dialogTitleLabel", true);
  titleLayout->addWidget(title);
  close = new QToolButton(titleBar);
  close->setObjectName(QStringLiteral("btnX"));
  close->setStyleSheet(QStringLiteral("border: none;"));
  close->setIcon(Picture(kClosePicture));
  close->setIconSize(QSize(26, 26));
  close->setProperty("upperButton", false);
  close->setProperty("closeXButton", true);
  titleLayout->addWidget(close);
  bodyLayout->addWidget(titleBar);

  auto* items = new QHBoxLayout();
  items->setObjectName(QStringLiteral("lytItems"));
  items->setSpacing(0);
  items->setContentsMargins(0, 0, 0, 0);
  auto* objects = new QFrame(body);
  objects->setObjectName(QStringLiteral("frmObjects"));
  objects->setMaximumWidth(400);
  auto* objectsLayout = new QVBoxLayout(objects);
  objectsLayout->setObjectName(QStringLiteral("frmBodyLayout"));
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

  auto* buttons = new QWidget(body);
  buttons->setObjectName(QStringLiteral("widget_3"));
  auto* buttonsLayout = new QHBoxLayout(buttons);
  buttonsLayout->setSpacing(20);
  buttonsLayout->addStretch(1);
  ok = MakeDialogButton(buttons, "btnOk", QT_TRANSLATE_NOOP("SelectObjectToEditWidget", "OK"), "/../Resources/32x32/TB_18_a.png");
  cancel = MakeDialogButton(buttons, "btnCancel", QT_TRANSLATE_NOOP("SelectObjectToEditWidget", "Cancel"), kClosePicture);
  buttonsLayout->addWidget(ok);
  buttonsLayout->addWidget(cancel);
  buttonsLayout->addStretch(1);
  bodyLayout->addWidget(buttons);
}

bool TSelectObjectToEditWidget::FillList() {
  ClearPreview();
  list->clear();
  xDocument* document = GetDocument();
  if (!document || document->GetVisualObjects().empty()) return false;
  for (const std::unique_ptr<xObjectsGroup>& group : document->GetObjectGroups()) {
    auto* ofReconstruction = dynamic_cast<xReconstructionObjectsGroup*>(group.get());
    AddHeader(list, ofReconstruction ? ofReconstruction->GetReconstruction()->GetName()
                                     : QCoreApplication::translate("QObject", "Imported"));
    // A reconstruction offers only its first list, the objects imported into it.
    for (const xObjectsGroup::Entry& entry : group->GetEntries()) {
      for (const auto& [object, ownName] : entry.objects)
        if (auto* label = dynamic_cast<xMeshLabel*>(object)) AddRow(list, label, ownName != 0);
      if (ofReconstruction) break;
    }
  }
  if (list->count() > 1) list->setCurrentRow(1);
  return true;
}

xMeshLabel* TSelectObjectToEditWidget::GetSelectedObject() const {
  const QList<QListWidgetItem*> selected = list->selectedItems();
  if (selected.isEmpty()) return nullptr;
  return static_cast<TObjectToEditWidgetItem*>(selected.first())->GetObject();
}

void TSelectObjectToEditWidget::PlaceOverParent() {
  const QWidget* over = parentWidget();
  if (!over) return;
  setGeometry(static_cast<int>(over->width() * 0.5 - 500), static_cast<int>(over->height() * 0.5 - 300), 1000, 600);
}

void TSelectObjectToEditWidget::ShowPreview() {
  xMeshLabel* chosen = GetSelectedObject();
  if (!chosen) return;
  previewObject = std::make_shared<xMeshLabel>(*chosen, -1);
  previewObject->SetVisible(true, false, nullptr);
  previewObject->SetOpacity(1.0, false, nullptr);
  previewObject->OnViewEvent(preview, xRenderProperty::kViewUpdated);
  preview->GetRenderer()->ResetCamera();
  preview->RenderView();
}

void TSelectObjectToEditWidget::ClearPreview() {
  if (!previewObject) return;
  previewObject->OnViewEvent(preview, xRenderProperty::kViewDestroyed);
  previewObject.reset();
  preview->RenderView();
}

xMeshLabel* TSelectObjectToEditWidget::ChooseObject() {
  QWidget* over = parentWidget();
  std::unique_ptr<QWidget> overlay;
  if (over) {
    overlay = std::make_unique<QWidget>(over);
    overlay->setObjectName(QStringLiteral("dimmingOverlay"));
    overlay->setAttribute(Qt::WA_StyledBackground);
    overlay->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 50%)"));
    overlay->setGeometry(over->rect());
    overlay->show();
  }
  PlaceOverParent();
  if (!FillList()) return nullptr;
  const bool accepted = exec() == QDialog::Accepted;
  overlay.reset();
  return accepted ? GetSelectedObject() : nullptr;
}
