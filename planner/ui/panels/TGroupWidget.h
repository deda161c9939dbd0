#pragma once
// TGroupWidget: the object-group tool box, a floating tree of the planning items by group
// (implants, pins, teeth, scans, nerves, panoramic curves), each item listed by its name.  Its
// two buttons show or hide every item; which of them is visible follows the setting
// "MainSettings"/"CurrentGroupButtonShowAll".  The main window rebuilds it whenever items come or
// go, keeping the groups that were expanded open.

#include "TVLToolBoxWidget.h"

#include <QStringList>

class QPushButton;
class QStackedWidget;
class QTreeWidget;
class TItem3DCollection;

class TGroupWidget : public TVLToolBoxWidget {
  Q_OBJECT
 public:
  TGroupWidget(QWidget* parent, TItem3DCollection* items);

  // The texts of the expanded items of every tree.
  QStringList ExpandedItemTexts() const;
  // Empties the page stack and the tree list.
  void Clear();
  // One tree of the groups of the planning items not kept for undo (groups without items left
  // out).
  void RebuildTree();
  // Expands the items whose text is in the list.
  void ExpandItems(const QStringList& texts);
  void ShowFirstTree();
  // The height the content needs (title rows, trees and buttons).
  int ContentHeight() const;
  // The frame takes the content's height (a scroll bar only where the space is smaller).
  void FitHeight();
  // Which of the two buttons is shown: show-all (true) or hide-all.
  void ShowShowAllButton(bool showAll);
  void ClearInternalFlag() { rebuildPending = false; }
  QTreeWidget* Tree(int index) const;
  int TreeCount() const { return static_cast<int>(trees.size()); }
  QPushButton* ShowAllButton() const { return showAllButton; }
  QPushButton* HideAllButton() const { return hideAllButton; }

 private:
  void SetAllVisible(bool visible);
  TItem3DCollection* items;
  QStackedWidget* pages = nullptr;
  std::vector<QTreeWidget*> trees;
  QPushButton* showAllButton = nullptr;
  QPushButton* hideAllButton = nullptr;
  bool rebuildPending = false;
};
