#pragma once
// TGroupWidget: the floating "GROUPS" tool box of the planner: a check tree of object groups
// (pins, implants, centerlines, the abutment kinds, markers, analogues, sleeves, nerves, guide
// parts, scene objects, face scans, the DICOM volume) and, when the plan has teeth, a second
// titled tree "TEETH".  Checking or unchecking an object's row shows or hides that object or
// that part of an implant; a group row does it for all its rows; Hide all and Show all do it for
// every group except the volume.
//
// Rows are only ever checked or unchecked; a group row is partially checked when its rows
// differ.  A click on the text of a partially checked group changes nothing (it has no state to
// hand down).  Objects deleted for undo (implants, scans, nerves) are not listed.  Every object
// row that a click or Hide all / Show all really changes is one undo step "Change Visibility";
// implant parts, the volume and the guide parts change without one.
//
// Which of the two buttons shows is kept in "MainSettings"/"CurrentGroupButtonShowAll" (1 after
// Hide all).  The main window creates the panel (showGroupWidget), rebuilds its trees whenever
// the items change (OnChangeItemCount: GetExpandedGroups, ClearGroups, RebuildTree,
// RestoreExpandedGroups, ShowFirstPage, AdjustHeight) and retranslates it after its own form.
// The frame is as high as its rows need, but its top never goes above S(107) (S the screen
// scaling along the height); then the trees scroll.
//
// The trees reflect the collection as of the last rebuild: visibility changed elsewhere shows in
// the check boxes only after the next one.  GUI thread only; the planning objects, the render
// window and the layout manager are reached through the global main window.
//
// @sa TVLTreeWidget, TStackedWidget, TVLToolBoxWidget

#include "TVLToolBoxWidget.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <memory>

class QAbstractButton;
class QCloseEvent;
class QTreeWidgetItem;
class TObject3D;
class TStackedWidget;
class TVLTreeWidget;
struct Ui_groupWidgetUI;

class TGroupWidget : public TVLToolBoxWidget {
  Q_OBJECT

 public:
  explicit TGroupWidget(QWidget* parent);
  ~TGroupWidget() override;

  // The trees of the 3D collection's groups (see the header comment).
  void RebuildTree();
  // Deletes every page with its title bar and empties the tree list.
  void ClearGroups();
  // The texts of the expanded group rows of every tree.
  QStringList GetExpandedGroups() const;
  // Expands every group row whose text is in the list (case-sensitive).
  void RestoreExpandedGroups(const QStringList& texts);
  void ShowFirstPage();
  // Fits the frame to NeededHeight for the tree (the first when null), stopping its top at
  // S(107) with a permanent scroll bar on the tree.
  void AdjustHeight(TVLTreeWidget* tree);
  // The visible trees' content heights, every title bar's height plus S(10), plus S(90).
  int NeededHeight() const;
  void MoveFrame(int x, int y);
  // The form's texts again (after a language change).
  void Retranslate();
  // Shows Show all (true) or Hide all.
  void ShowShowAllButton(bool showAll);

  int TreeCount() const { return static_cast<int>(trees.size()); }
  TVLTreeWidget* Tree(int index) const;
  TStackedWidget* Pages() const { return pages; }
  Ui_groupWidgetUI* Form() const { return form.get(); }
  QAbstractButton* ShowAllButton() const;
  QAbstractButton* HideAllButton() const;

 public slots:
  void treeWidgetItemClicked(QTreeWidgetItem* item, int column);
  void itemCollapsedSlot(QTreeWidgetItem* item);
  void itemExpandedSlot(QTreeWidgetItem* item);
  void groupWidgetChanged();
  // "*" hides (sender hideAllBtn) or shows every group but the volume; a group key re-checks
  // and re-applies that group (the object tables call it after they changed one).
  void showHideAllClicked(QString targetObjectType);
  void showHideAllClicked();
  void closeWidget() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void AddTree(const QString& title, bool showTitleBar);
  void AddGroup(int treeIndex, const QString& title, const QString& key, const QStringList& texts,
                const QList<TObject3D*>& objects, const QStringList& states);
  void ApplyItemState(QTreeWidgetItem* item);
  void RepaintAll();
  // The layout manager places the frame again.
  void PlaceAgain();

  std::unique_ptr<Ui_groupWidgetUI> form;
  TStackedWidget* pages = nullptr;
  QList<QPointer<TVLTreeWidget>> trees;
  bool closed = false;
};
