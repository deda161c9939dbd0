/*
 * Builds the sectional-view form into a host widget and keeps its row list in step with one
 * attached clipping-plane set. A click on the form changes the set; the set's callback then runs
 * RebuildPlaneList, which replaces the rows, updates the two buttons and passes the new height to
 * the panel. BuildForm must come before SetClippingPlanes, and DetachClippingPlanes before another
 * set is attached. Rows are deleted before their planes, since a row takes its callback off a
 * plane that must still exist.
 */
#include "TISectionalViewWidget.h"

#include "TClippingPlaneWidget.h"
#include "TVLButton.h"
#include "xClippingPlanes.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

#include <functional>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("SectionalViewWidget", text); }

TVLButton* TitleButton(QWidget* parent, const char* name) {
  auto* button = new TVLButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(QStringLiteral("..."));
  button->setFixedSize(10, 10);
  button->setFont(QFont(QStringLiteral("Segoe UI Semibold"), 11));
  button->setIconSize(QSize(16, 16));
  return button;
}

}  // namespace

TISectionalViewWidget::TISectionalViewWidget() = default;

TISectionalViewWidget::~TISectionalViewWidget() = default;

// The host gets a layout of its own here, so it must not have one yet. The widgets belong to the
// host through their parents; the core keeps plain pointers and deletes none but the rows.
void TISectionalViewWidget::BuildForm(QWidget* host) {
  if (host->objectName().isEmpty()) host->setObjectName(QStringLiteral("SectionalViewWidget"));
  host->setWindowTitle(Tr("Form"));
  host->resize(537, 437);
  host->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  host->setStyleSheet(QStringLiteral("QWidget\n{\n\tcolor: white;\n\tbackground-color: rgba(0, 0, 0, 92%);\n}"));

  auto* outer = new QVBoxLayout(host);
  outer->setObjectName(QStringLiteral("verticalLayout"));
  outer->setSpacing(4);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* items = new QFrame(host);
  items->setObjectName(QStringLiteral("frmItems"));
  items->setFrameShape(QFrame::NoFrame);
  items->setFrameShadow(QFrame::Plain);
  items->setLineWidth(0);
  items->setProperty("frameTransparent", true);
  items->setProperty("frameBorder", true);
  outer->addWidget(items);

  auto* itemsLayout = new QVBoxLayout(items);
  itemsLayout->setObjectName(QStringLiteral("verticalLayout_3"));
  itemsLayout->setSpacing(0);
  itemsLayout->setContentsMargins(0, 0, 0, 0);
  auto* head = new QWidget(items);
  head->setObjectName(QStringLiteral("widget_2"));
  head->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  itemsLayout->addWidget(head);
  auto* headLayout = new QVBoxLayout(head);
  headLayout->setObjectName(QStringLiteral("verticalLayout_4"));
  headLayout->setSpacing(0);
  headLayout->setContentsMargins(0, 0, 0, 0);
  auto* titleColumn = new QVBoxLayout();
  titleColumn->setObjectName(QStringLiteral("verticalLayout_2"));
  titleColumn->setSpacing(0);
  titleColumn->setContentsMargins(-1, 0, -1, 0);
  headLayout->addLayout(titleColumn);

  auto* bar = new QWidget(head);
  bar->setObjectName(QStringLiteral("widget"));
  bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  titleColumn->addWidget(bar);
  auto* barLayout = new QHBoxLayout(bar);
  barLayout->setObjectName(QStringLiteral("horizontalLayout_3"));
  barLayout->setSpacing(0);
  barLayout->setContentsMargins(8, 0, 8, 0);
  auto* barRow = new QHBoxLayout();
  barRow->setObjectName(QStringLiteral("horizontalLayout_2"));
  barLayout->addLayout(barRow);
  titleLabel = new QLabel(Tr("SECTIONAL VIEW"), bar);
  titleLabel->setObjectName(QStringLiteral("label"));
  titleLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  titleLabel->setMinimumSize(0, 25);
  titleLabel->setMaximumSize(16777215, 25);
  titleLabel->setFont(QFont(QStringLiteral("Segoe UI Semibold"), 9));
  barRow->addWidget(titleLabel);
  barRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  minMaxSectional = TitleButton(bar, "minMaxSectional");
  closeSectional = TitleButton(bar, "closeSectional");
  barRow->addWidget(minMaxSectional);
  barRow->addWidget(closeSectional);
  auto* line = new QLabel(head);
  line->setObjectName(QStringLiteral("label_2"));
  line->setMinimumSize(0, 3);
  line->setMaximumSize(16777215, 3);
  line->setStyleSheet(QStringLiteral("border-top: 1px solid white;"));
  titleColumn->addWidget(line);

  auto* buttons = new QHBoxLayout();
  buttons->setObjectName(QStringLiteral("horizontalLayout"));
  itemsLayout->addLayout(buttons);
  btnAddClipPlanes = new TVLButton(items);
  btnAddClipPlanes->setObjectName(QStringLiteral("btnAddClipPlanes"));
  btnAddClipPlanes->setText(Tr("Add Clip Plane"));
  btnAddClipPlanes->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  btnRemoveAllPlanes = new TVLButton(items);
  btnRemoveAllPlanes->setObjectName(QStringLiteral("btnRemoveAllPlanes"));
  btnRemoveAllPlanes->setText(Tr("Remove All Planes"));
  btnRemoveAllPlanes->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  buttons->addWidget(btnAddClipPlanes);
  buttons->addWidget(btnRemoveAllPlanes);

  lytClippingPlanes = new QVBoxLayout();
  lytClippingPlanes->setObjectName(QStringLiteral("lytClippingPlanes"));
  // The rows are spaced by the style's default layout spacing (the height rule counts it).
  lytClippingPlanes->setSpacing(host->style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing));
  itemsLayout->addLayout(lytClippingPlanes);
}

void TISectionalViewWidget::SetClippingPlanes(xClippingPlanes* set) {
  planes = set;
  if (!planes || !btnAddClipPlanes) return;
  // Connections add up: attaching twice without a detach would make one click add two planes. With
  // the context object as receiver they end when the core is destroyed.
  QObject::connect(btnAddClipPlanes, &QAbstractButton::clicked, &context, [this] {
    if (planes) planes->AddPlane();
  });
  QObject::connect(btnRemoveAllPlanes, &QAbstractButton::clicked, &context, [this] {
    // The rows go before their planes; the set then tells the rebuild.
    RemoveRows();
    if (planes) planes->Clear();
  });
  planes->AddCallback(&context, std::function<void(xClippingPlanes*)>([this](xClippingPlanes*) { RebuildPlaneList(); }));
  // The callback reports later changes only; planes already in the set get their rows here.
  RebuildPlaneList();
}

void TISectionalViewWidget::DetachClippingPlanes() {
  RemoveRows();
  if (!planes) return;
  if (btnAddClipPlanes) {
    // Disconnecting by receiver removes the click handlers without keeping connection handles, and
    // leaves alone what others have connected to the buttons.
    QObject::disconnect(btnAddClipPlanes, nullptr, &context, nullptr);
    QObject::disconnect(btnRemoveAllPlanes, nullptr, &context, nullptr);
  }
  xClippingPlanes* set = planes;
  // Detaching always empties the set; the rebuild it triggers finds no planes.
  set->Clear();
  // The callback stays until the set is empty, so its rebuild runs with the set still attached: no
  // rows, Remove All Planes disabled, height 47.
  set->RemoveCallbacks(&context);
  planes = nullptr;
}

void TISectionalViewWidget::RemoveRows() {
  if (!lytClippingPlanes) return;
  // takeAt hands over the layout item, and deleting the item leaves its widget alive, so both are
  // deleted. The row goes at once rather than through deleteLater because its destructor must
  // reach the plane before the set drops it.
  while (QLayoutItem* item = lytClippingPlanes->takeAt(0)) {
    delete item->widget();
    delete item;
  }
}

// Starts from an empty list each time, so the row order follows the set and no row is left over
// from before.
void TISectionalViewWidget::RebuildPlaneList() {
  RemoveRows();
  int rows = 0;
  if (planes && lytClippingPlanes) {
    btnAddClipPlanes->setEnabled(planes->CanAddPlane());
    btnRemoveAllPlanes->setEnabled(planes->GetPlaneCount() > 0);
    for (xClippingPlane* plane : planes->GetPlanes()) {
      // The row is made without a parent; addWidget gives it to the widget that carries the list's
      // layout.
      lytClippingPlanes->addWidget(new TClippingPlaneWidget(planes, plane));
      ++rows;
    }
  }
  SetPanelHeight(planes ? PanelHeightFor(rows) : kBaseHeight);
}

// Spacing counts only between rows. With a spacing of 6, no rows give 47, one gives 47 + 75 = 122
// and three give 47 + 225 + 12 = 284.
int TISectionalViewWidget::PanelHeightFor(int rows) const {
  int height = kBaseHeight + kRowHeight * rows;
  if (rows > 1 && lytClippingPlanes) height += (rows - 1) * lytClippingPlanes->spacing();
  return height;
}

// Only rows are put into this layout, so its item count is the row count.
int TISectionalViewWidget::GetRowCount() const { return lytClippingPlanes ? lytClippingPlanes->count() : 0; }

// An index outside the list gives null. The returned row is valid until the next rebuild, which
// deletes it.
TClippingPlaneWidget* TISectionalViewWidget::GetRow(int index) const {
  if (!lytClippingPlanes || index < 0 || index >= lytClippingPlanes->count()) return nullptr;
  return qobject_cast<TClippingPlaneWidget*>(lytClippingPlanes->itemAt(index)->widget());
}
