#pragma once
// T3DObjectListWidget: a list of object cards (T3DObjectWidget) for a set of descriptions.
// SetObjects keeps the card of every key it knows (unchanged, even when the description changed),
// adds cards for new keys, drops those whose keys left the set, and orders the cards as the set.
// The current item's card is the selected one.
//
// @warning GUI thread only.

#include "T3DObjectDescription.h"

#include <QHash>
#include <QListWidgetItem>
#include <QWidget>

#include <cstdint>
#include <vector>

class QListWidget;
class T3DObjectWidget;

// A list row that sorts by the card's place in the set, kept under kPlaceRole; the row has no
// text of its own, the card over it shows everything.
class T3DObjectListWidgetItem : public QListWidgetItem {
 public:
  static constexpr int kPlaceRole = Qt::UserRole + 1;
  bool operator<(const QListWidgetItem& other) const override;
};

class T3DObjectListWidget : public QWidget {
  Q_OBJECT

 public:
  explicit T3DObjectListWidget(QWidget* parent = nullptr);

  void SetObjects(const std::vector<T3DObjectDescription>& descriptions);
  void Clear();
  // The card of a key, null for a key the list does not hold.
  T3DObjectWidget* FindObjectWidget(std::uint64_t key) const;
  QListWidget* GetList() const { return list; }
  // The cards in list order.
  std::vector<T3DObjectWidget*> GetCards() const;

 private:
  void UpdateSelection();

  QListWidget* list = nullptr;
  QHash<std::uint64_t, QListWidgetItem*> items;
};
