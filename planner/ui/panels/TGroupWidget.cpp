// TGroupWidget: the panel's frame: construction, its pages of trees, the heights it asks for,
// the language and closing.  The groups themselves are in TGroupWidgetGroups.cpp.
#include "TGroupWidget.h"

#include "ScaleToScreen.h"
#include "TLayoutManager.h"
#include "TStackedWidget.h"
#include "TVLButton.h"
#include "TVLTreeWidget.h"
#include "TfrmMainForm.h"
#include "Ui_groupWidgetUI.h"

#include <QCloseEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

int ScaledH(int v) { return ScaleToScreen(v, QStringLiteral("H")); }

// The highest the frame's top may go: the toolbars above stay free.
int TopLimit() { return ScaledH(107); }

}  // namespace

TGroupWidget::TGroupWidget(QWidget* parent) : TVLToolBoxWidget(parent), form(std::make_unique<Ui_groupWidgetUI>()) {
  form->setupUi(this);
  SetMinimizeButtonVisible(false);
  pages = new TStackedWidget(this);
  form->verticalLayout_4->addWidget(pages);
  pages->ClearPages();
  trees.clear();
  TVLButton::ApplyStyle(form->hideAllBtn);
  TVLButton::ApplyStyle(form->showAllBtn);
  connect(pages, &TStackedWidget::updateHeight, this, &TGroupWidget::groupWidgetChanged);
  // The slot has two overloads; qOverload<> picks the one without arguments, which drops the
  // button's checked flag.
  connect(form->showAllBtn, &QAbstractButton::clicked, this, qOverload<>(&TGroupWidget::showHideAllClicked));
  connect(form->hideAllBtn, &QAbstractButton::clicked, this, qOverload<>(&TGroupWidget::showHideAllClicked));
  // The frame's close button ends the panel the way a close request does.
  if (TVLStyleDialog* frame = GetFrame()) connect(frame, &QDialog::finished, this, &TGroupWidget::closeWidget);
  RebuildTree();
  setMouseTracking(true);
  SetTitle(tr("GROUPS"));
  SetFrameResizable(false);
}

TGroupWidget::~TGroupWidget() {
  // The main window forgets the panel (its pointer is a guarded one); it is not re-arranged from
  // here, since the panel also goes when the main window itself is destroyed.
  trees.clear();
}

// Null for an index out of range and also for a tree that has been deleted, since the list holds
// guarded pointers.
TVLTreeWidget* TGroupWidget::Tree(int index) const { return index >= 0 && index < trees.size() ? trees[index].data() : nullptr; }

QAbstractButton* TGroupWidget::ShowAllButton() const { return form->showAllBtn; }

QAbstractButton* TGroupWidget::HideAllButton() const { return form->hideAllBtn; }

void TGroupWidget::ShowShowAllButton(bool showAll) {
  form->showAllBtn->setVisible(showAll);
  form->hideAllBtn->setVisible(!showAll);
}

// Rows already in the trees keep their old texts until the trees are rebuilt.
void TGroupWidget::Retranslate() {
  form->retranslateUi(this);
  SetTitle(tr("GROUPS"));
}

// ---- pages ------------------------------------------------------------------------------------

void TGroupWidget::AddTree(const QString& title, bool showTitleBar) {
  // Created without a parent; the page stack takes it over in AddPage, and ClearPages deletes it.
  auto* tree = new TVLTreeWidget();
  // With Maximum the tree's size hint is its upper limit in height, so spare room in the frame
  // does not stretch it.
  tree->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  pages->AddPage(title, tree, showTitleBar);
  tree->setHeaderHidden(true);
  tree->setObjectName(title);
  connect(tree, &QTreeWidget::itemClicked, this, &TGroupWidget::treeWidgetItemClicked);
  connect(tree, &QTreeWidget::itemExpanded, this, &TGroupWidget::itemExpandedSlot);
  connect(tree, &QTreeWidget::itemCollapsed, this, &TGroupWidget::itemCollapsedSlot);
  trees.append(tree);
}

void TGroupWidget::ClearGroups() {
  pages->ClearPages();
  // The list has to be emptied with the pages; otherwise dead entries would stay in front and
  // Tree(0) would give null after a rebuild.
  trees.clear();
}

// Groups are remembered by their text and not by position, so the list survives a rebuild that
// adds or removes groups. A group whose text has changed comes back collapsed.
QStringList TGroupWidget::GetExpandedGroups() const {
  QStringList texts;
  for (const QPointer<TVLTreeWidget>& tree : trees) {
    if (!tree) continue;
    const QSignalBlocker blocker(tree.data());
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
      if (tree->topLevelItem(i)->isExpanded()) texts << tree->topLevelItem(i)->text(0);
  }
  return texts;
}

void TGroupWidget::RestoreExpandedGroups(const QStringList& texts) {
  for (const QPointer<TVLTreeWidget>& tree : trees) {
    if (!tree) continue;
    // Each expansion would otherwise run itemExpandedSlot and fit the frame again. With the
    // signals blocked, the caller has to call AdjustHeight once afterwards. Groups not in the list
    // are left as they are.
    const QSignalBlocker blocker(tree.data());
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
      QTreeWidgetItem* group = tree->topLevelItem(i);
      if (texts.contains(group->text(0), Qt::CaseSensitive)) group->setExpanded(true);
    }
  }
}

void TGroupWidget::ShowFirstPage() {
  if (QWidget* first = pages->GetPage(0)) first->show();
}

void TGroupWidget::MoveFrame(int x, int y) { SetFrameGeometry(-1, -1, x, y); }

// ---- heights ------------------------------------------------------------------------------------

int TGroupWidget::NeededHeight() const {
  // For example, without scaling, an open tree of 200 with a title bar of 20 needs 200 + 20 + 10 +
  // 90 = 320. With the tree hidden its title still counts, which gives 120.
  int height = 0;
  for (int i = 0; i < pages->GetPageCount(); ++i) {
    auto* tree = qobject_cast<TVLTreeWidget*>(pages->GetPage(i));
    // Whether the page is open, not whether the panel is on screen yet.
    if (tree && !tree->isHidden()) height += tree->contentHeight();
    if (QWidget* title = pages->GetTitle(i)) height += title->height() + ScaledH(10);
  }
  return height + ScaledH(90);
}

void TGroupWidget::PlaceAgain() {
  if (frmmainform && frmmainform->tLayoutManager) frmmainform->tLayoutManager->PlaceGroupWidgetAtThreeDWidget();
}

void TGroupWidget::RepaintAll() {
  if (TVLStyleDialog* frame = GetFrame()) frame->repaint();
  pages->repaint();
  pages->updateGeometry();
  for (const QPointer<TVLTreeWidget>& tree : trees) {
    if (!tree) continue;
    tree->repaint();
    tree->updateGeometry();
  }
}

void TGroupWidget::AdjustHeight(TVLTreeWidget* tree) {
  if (!tree) tree = Tree(0);
  const int needed = NeededHeight();
  // Placing, resizing and placing again makes the position read below that of a frame with the
  // full needed height; only then does the test against the top limit mean anything.
  PlaceAgain();
  SetFrameGeometry(-1, needed, -1, -1);
  PlaceAgain();
  int w = 0, h = 0, x = 0, y = 0;
  GetFrameGeometry(w, h, x, y);
  int height = needed;
  if (y < TopLimit()) {
    // The frame's bottom stays; its top stops at the limit and the rows scroll.
    if (tree) tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // For example, with the limit at 107, a frame of height 800 placed at y 50 has its last row at
    // 849 and is cut to 849 - 107 = 742.
    height = (y + h - 1) - TopLimit();
  } else if (tree) {
    tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  SetFrameGeometry(-1, height, -1, -1);
  PlaceAgain();
}

// A null item still fits the frame, because AdjustHeight then falls back to the first tree.
void TGroupWidget::itemExpandedSlot(QTreeWidgetItem* item) {
  auto* tree = item ? qobject_cast<TVLTreeWidget*>(item->treeWidget()) : nullptr;
  if (TVLStyleDialog* frame = GetFrame()) frame->repaint();
  if (tree) {
    tree->repaint();
    tree->updateGeometry();
  }
  AdjustHeight(tree);
}

// Collapsing needs the same steps, as the height is computed anew from all pages and not adjusted
// by a difference.
void TGroupWidget::itemCollapsedSlot(QTreeWidgetItem* item) { itemExpandedSlot(item); }

// Runs when the page stack reports a new height. Unlike AdjustHeight it measures from the frame's
// present bottom edge and leaves the scroll bars alone.
void TGroupWidget::groupWidgetChanged() {
  RepaintAll();
  const int needed = NeededHeight();
  int w = 0, h = 0, x = 0, y = 0;
  GetFrameGeometry(w, h, x, y);
  // With the limit at 107 and the bottom at 700, a need of 650 would put the top at 50, so the
  // height becomes 700 - 107 = 593. A need of 400 puts it at 300 and is used as it is.
  const int height = y + h - needed < TopLimit() ? y + h - TopLimit() : needed;
  SetFrameGeometry(-1, height, -1, -1);
  PlaceAgain();
}

// ---- closing -------------------------------------------------------------------------------------

void TGroupWidget::closeWidget() {
  TVLToolBoxWidget::closeWidget();
  // Both the frame's finished signal and closeEvent lead here, so one closing can call this twice.
  // The flag is set before the main window is called, which also stops a nested call; the base
  // class part runs each time.
  if (closed) return;
  closed = true;
  if (!frmmainform) return;
  // The main window forgets the panel first, so that the arranging that follows no longer counts
  // it in.
  frmmainform->ForgetGroupWidget(this);
  frmmainform->arrangeFloatWidgets();
}

void TGroupWidget::closeEvent(QCloseEvent* event) {
  closeWidget();
  TVLToolBoxWidget::closeEvent(event);
}
