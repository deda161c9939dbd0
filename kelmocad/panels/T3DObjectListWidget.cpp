/*
 * Keeps the rows of a list in step with a set of keyed descriptions. The hash finds a row by its
 * key while the list owns the rows, so both must change together. SetObjects drops old rows, adds
 * new ones, then numbers them all and sorts; UpdateSelection passes the list's current row on to
 * the cards.
 */
#include "T3DObjectListWidget.h"

#include "T3DObjectWidget.h"

#include <QListWidget>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

// Compares the places as numbers, so place 10 comes after place 9; as text it would come before.
bool T3DObjectListWidgetItem::operator<(const QListWidgetItem& other) const {
  return data(kPlaceRole).toInt() < other.data(kPlaceRole).toInt();
}

T3DObjectListWidget::T3DObjectListWidget(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  list = new QListWidget(this);
  layout->addWidget(list);
  connect(list, &QListWidget::itemSelectionChanged, this, &T3DObjectListWidget::UpdateSelection);
}

void T3DObjectListWidget::SetObjects(const std::vector<T3DObjectDescription>& descriptions) {
  QSet<std::uint64_t> keys;
  for (const T3DObjectDescription& d : descriptions) keys.insert(d.key);
  if (descriptions.empty()) {
    Clear();
    return;
  }
  for (auto it = items.begin(); it != items.end();) {
    if (keys.contains(it.key())) {
      ++it;
      continue;
    }
    QListWidgetItem* item = it.value();
    list->removeItemWidget(item);
    // Deleting the item also takes its row out of the list.
    delete item;
    it = items.erase(it);
  }
  for (const T3DObjectDescription& d : descriptions) {
    // A key given twice gets one card, placed by its last index: keys 7, 9, 7 give two cards with
    // places 2 and 1, so 9 comes first.
    if (items.contains(d.key)) continue;
    auto* card = new T3DObjectWidget();
    card->SetDescription(d);
    auto* item = new T3DObjectListWidgetItem();
    // A row as high as its card: a hint without a width is no hint, and the row would keep the
    // text's height with the card squeezed into it.
    item->setSizeHint(QSize(std::max(1, card->sizeHint().width()), card->sizeHint().height()));
    list->addItem(item);
    list->setItemWidget(item, card);
    items.insert(d.key, item);
  }
  // The place goes under a role of its own: as display text the list would paint it beside the card.
  for (int i = 0; i < int(descriptions.size()); ++i)
    items.value(descriptions[i].key)->setData(T3DObjectListWidgetItem::kPlaceRole, i);
  list->sortItems(Qt::AscendingOrder);
}

void T3DObjectListWidget::Clear() {
  // The list deletes the rows, so the keys go first and no lookup can meet a deleted row.
  items.clear();
  list->clear();
}

T3DObjectWidget* T3DObjectListWidget::FindObjectWidget(std::uint64_t key) const {
  QListWidgetItem* item = items.value(key, nullptr);
  return item ? qobject_cast<T3DObjectWidget*>(list->itemWidget(item)) : nullptr;
}

std::vector<T3DObjectWidget*> T3DObjectListWidget::GetCards() const {
  std::vector<T3DObjectWidget*> cards;
  for (int row = 0; row < list->count(); ++row)
    if (auto* card = qobject_cast<T3DObjectWidget*>(list->itemWidget(list->item(row)))) cards.push_back(card);
  return cards;
}

void T3DObjectListWidget::UpdateSelection() {
  // Rows are compared with the one current item, so at most one card is marked.
  QListWidgetItem* current = list->currentItem();
  for (int row = list->count() - 1; row >= 0; --row)
    if (auto* card = qobject_cast<T3DObjectWidget*>(list->itemWidget(list->item(row))))
      card->SetSelected(list->item(row) == current);
}
