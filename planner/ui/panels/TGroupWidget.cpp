#include "TGroupWidget.h"

#include "GlobalSettings.h"
#include "TItem3DCollection.h"
#include "TObject3D.h"
#include "TObjectType.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace {

// The group a planning item is listed under; empty for items the tree leaves out.
QString GroupOf(TObject3D* item) {
  const int type = item->GetType();
  const int subType = item->GetSubType();
  if (type == _IMPLANT && subType == _FIXATION_PIN) return QObject::tr("Pins");
  if (type == _IMPLANT && subType != _MESH_OBJECT) return QObject::tr("Implants");
  if (type == _TOOTH) return QObject::tr("Teeth");
  if (type == _MESH_OBJECT || subType == _MESH_OBJECT || type == _MODEL || type == _PROSTHESIS)
    return QObject::tr("Scans");
  if (type == _NERVE) return QObject::tr("Nerves");
  if (type == _CPR_CURVE) return QObject::tr("Panoramic curves");
  return QString();
}

constexpr int kButtonRowHeight = 30;

}  // namespace

TGroupWidget::TGroupWidget(QWidget* parent, TItem3DCollection* itemsArg) : TVLToolBoxWidget(parent), items(itemsArg) {
  setObjectName(QStringLiteral("groupWidget"));
  SetTitle(tr("Groups"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  pages = new QStackedWidget(this);
  layout->addWidget(pages, 1);
  showAllButton = new QPushButton(tr("Show all"), this);
  showAllButton->setObjectName(QStringLiteral("showAllBtn"));
  hideAllButton = new QPushButton(tr("Hide all"), this);
  hideAllButton->setObjectName(QStringLiteral("hideAllBtn"));
  layout->addWidget(showAllButton);
  layout->addWidget(hideAllButton);
  // The button used last stays: after "Hide all" the next choice is "Show all" and back.
  connect(showAllButton, &QPushButton::clicked, this, [this] { SetAllVisible(true); });
  connect(hideAllButton, &QPushButton::clicked, this, [this] { SetAllVisible(false); });
  RebuildTree();
  ShowShowAllButton(ReadSettingInt(QStringLiteral("MainSettings"), QStringLiteral("CurrentGroupButtonShowAll"), 0) != 0);
}

QStringList TGroupWidget::ExpandedItemTexts() const {
  QStringList texts;
  for (QTreeWidget* tree : trees)
    for (QTreeWidgetItem* item : tree->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive))
      if (item->isExpanded()) texts << item->text(0);
  return texts;
}

void TGroupWidget::Clear() {
  while (pages->count() > 0) {
    QWidget* page = pages->widget(0);
    pages->removeWidget(page);
    delete page;
  }
  trees.clear();
}

void TGroupWidget::RebuildTree() {
  auto* tree = new QTreeWidget(pages);
  tree->setObjectName(QStringLiteral("groupTree"));
  tree->setHeaderHidden(true);
  std::map<QString, QTreeWidgetItem*> groups;
  const int count = items ? items->GetCount() : 0;
  for (int i = 0; i < count; ++i) {
    TObject3D* item = items->GetItem(i);
    if (!item || item->IsDeleted()) continue;
    const QString group = GroupOf(item);
    if (group.isEmpty()) continue;
    QTreeWidgetItem*& parent = groups[group];
    if (!parent) parent = new QTreeWidgetItem(tree, QStringList(group));
    new QTreeWidgetItem(parent, QStringList(item->GetName()));
  }
  pages->addWidget(tree);
  trees.push_back(tree);
}

void TGroupWidget::ExpandItems(const QStringList& texts) {
  for (QTreeWidget* tree : trees)
    for (QTreeWidgetItem* item : tree->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive))
      if (texts.contains(item->text(0))) item->setExpanded(true);
}

void TGroupWidget::ShowFirstTree() {
  if (pages->count() > 0) pages->setCurrentIndex(0);
}

QTreeWidget* TGroupWidget::Tree(int index) const {
  return index >= 0 && index < TreeCount() ? trees[static_cast<size_t>(index)] : nullptr;
}

int TGroupWidget::ContentHeight() const {
  int rows = 0;
  if (QTreeWidget* tree = Tree(pages->currentIndex())) {
    for (QTreeWidgetItem* item : tree->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive)) {
      QTreeWidgetItem* parent = item->parent();
      if (!parent || parent->isExpanded()) ++rows;
    }
  }
  const int rowHeight = fontMetrics().height() + 4;
  return std::max(1, rows) * rowHeight + kButtonRowHeight + 12;
}

void TGroupWidget::FitHeight() {
  const int wanted = ContentHeight();
  const int space = parentWidget() ? parentWidget()->height() : wanted;
  if (QTreeWidget* tree = Tree(pages->currentIndex()))
    tree->setVerticalScrollBarPolicy(wanted > space ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  SetFrameGeometry(-1, std::min(wanted, space), -1, -1);
}

void TGroupWidget::ShowShowAllButton(bool showAll) {
  showAllButton->setVisible(showAll);
  hideAllButton->setVisible(!showAll);
}

void TGroupWidget::SetAllVisible(bool visible) {
  const int count = items ? items->GetCount() : 0;
  for (int i = 0; i < count; ++i) {
    TObject3D* item = items->GetItem(i);
    if (item && !item->IsDeleted() && !GroupOf(item).isEmpty()) item->SetVisible(visible ? 1 : 0);
  }
  WriteSettingInt(QStringLiteral("MainSettings"), QStringLiteral("CurrentGroupButtonShowAll"), visible ? 0 : 1);
  ShowShowAllButton(!visible);
}
