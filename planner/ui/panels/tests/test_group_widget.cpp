// The object groups panel and its object tree on a planner window made by the real create entry:
// the groups a plan gives (deleted objects left out), what clicks, the middle button and Hide
// all / Show all do to the objects and the undo list, the hover preview and slider, a press that
// deletes an implant from its row, and the tree's content height.

#include "../../tests/CylinderStlFile.h"
#include "../../tests/PlannerHost.h"

#include "GlobalSettings.h"
#include "MessageSink.h"
#include "ScaleToScreen.h"
#include "TLayoutManager.h"
#include "TGroupWidget.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TModalRunner.h"
#include "TCurveVTK.h"
#include "TNerve.h"
#include "TObjectType.h"
#include "TStackedWidget.h"
#include "TVLButton.h"
#include "TVLSlider.h"
#include "TVLTreeWidget.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"
#include "Ui_groupWidgetUI.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <functional>


namespace {

void WriteCylinder(const QString& file, double radius, double height) { vltest::WriteCylinderStl(file, radius, height, 16); }

QStringList Titles(const QTreeWidget* tree) {
  QStringList titles;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) titles << tree->topLevelItem(i)->text(0);
  return titles;
}

QTreeWidgetItem* Group(const QTreeWidget* tree, const QString& title) {
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
    if (tree->topLevelItem(i)->text(0) == title) return tree->topLevelItem(i);
  return nullptr;
}

QStringList Texts(const QTreeWidgetItem* group) {
  QStringList texts;
  for (int c = 0; group && c < group->childCount(); ++c) texts << group->child(c)->text(0);
  return texts;
}

void SendMouse(QWidget* target, QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

// A plan of three implants with abutments (two with sleeves), a live and a deleted nerve, a face
// scan and a tooth, with the groups panel open.
class GroupWidget : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    previousSink = vl::SetMessageSink([this](const vl::MessageRequest& r) {
      messages << r.text;
      return answer;
    });
    host = std::make_unique<vltest::PlannerHost>(vltest::RampPlannerHost());
    ASSERT_EQ(host->Create(), 1);
    items = frmmainform->GetItem3DCollection();
    ASSERT_TRUE(folder.isValid());
    WriteCylinder(folder.filePath("abutment.stl"), 1.5, 4);
    WriteCylinder(folder.filePath("12-Face-front.stl"), 8, 2);
  }
  void TearDown() override {
    delete frmmainform;
    SetImplantLibraryRunner({});
    vl::SetMessageSink(previousSink);
  }

  TImplant* AddImplant(const QString& name, bool sleeve) {
    const double centre[3] = {10.0 + 5 * implants.size(), 20, 12};
    const double up[3] = {0, 0, 1};
    TImplant* implant = items->AddImplantAtPoint(centre, up);
    if (!implant) return nullptr;
    implant->SetName(name);
    implant->SetAbutmentSTLFile(folder.filePath("abutment.stl"));
    implant->SetAbutmentVisible(1);
    if (sleeve) implant->SetSleeveName(QStringLiteral("S1"));
    implants << implant;
    return implant;
  }

  // Two points make a nerve complete, so that placing more objects keeps it.
  TNerve* AddNerve(const QString& name, int side) {
    auto* nerve = dynamic_cast<TNerve*>(items->AddObject(_NERVE, side));
    if (!nerve || !nerve->AllocatePoint() || !nerve->AllocatePoint()) return nullptr;
    nerve->SetName(name);
    return nerve;
  }

  void BuildPlan() {
    for (const char* name : {"11", "21", "36"}) ASSERT_NE(AddImplant(QString::fromLatin1(name), implants.size() < 2), nullptr);
    face = items->CreateImplant(1, false);
    ASSERT_NE(face, nullptr);
    face->SetType(_MESH_OBJECT);
    face->SetSTLFileName(folder.filePath("12-Face-front.stl"));
    face->SetName(QStringLiteral("Face Scan"));
    tooth = items->CreateImplant(1, false);
    ASSERT_NE(tooth, nullptr);
    tooth->SetType(_TOOTH);
    tooth->SetToothPosition(QStringLiteral("46"));
    tooth->SetName(QStringLiteral("Tooth 46"));
    live = AddNerve(QStringLiteral("Left nerve"), _LEFT_NERVE);
    deleted = AddNerve(QStringLiteral("Right nerve"), _RIGHT_NERVE);
    ASSERT_TRUE(live && deleted);
    deleted->MarkDeleted();
  }

  TGroupWidget* OpenPanel() {
    frmmainform->showGroupWidget();
    TGroupWidget* group = frmmainform->GetGroupWidget();
    if (group) group->Tree(0)->resize(300, 600);
    return group;
  }

  std::unique_ptr<vltest::PlannerHost> host;
  vl::MessageSink previousSink;
  QStringList messages;
  int answer = QMessageBox::Yes;
  TItem3DCollection* items = nullptr;
  QTemporaryDir folder;
  QList<TImplant*> implants;
  TNerve* live = nullptr;
  TNerve* deleted = nullptr;
  TImplant* face = nullptr;
  TImplant* tooth = nullptr;
};

TEST(TVLTreeWidgetHeight, CountsTopRowsAndTheChildrenOfOpenGroups) {
  vltest::App();
  // Two open groups of three rows 18 pixels high and one closed group: 18 x 9 + 5.
  TVLTreeWidget tree;
  tree.resize(300, 400);
  for (int g = 0; g < 3; ++g) {
    auto* group = new QTreeWidgetItem(&tree, QStringList(QString::number(g)));
    for (int c = 0; c < 3; ++c) {
      auto* row = new QTreeWidgetItem(group, QStringList(QStringLiteral("row")));
      row->setSizeHint(0, QSize(100, 18));
    }
    group->setExpanded(g < 2);
  }
  EXPECT_EQ(tree.contentHeight(), 167);
  EXPECT_EQ(tree.sizeHint(), QSize(300, 167));
  // All closed: the row height stays the default 17.
  for (int g = 0; g < 3; ++g) tree.topLevelItem(g)->setExpanded(false);
  EXPECT_EQ(tree.contentHeight(), 17 * 3 + 5);
  EXPECT_EQ(TVLTreeWidget().contentHeight(), 5);
}

TEST_F(GroupWidget, AnEmptySceneListsOnlyTheVolume) {
  TGroupWidget* group = OpenPanel();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetTitle(), QStringLiteral("GROUPS"));
  EXPECT_EQ(group->objectName(), QStringLiteral("groupWidgetUI"));
  ASSERT_EQ(group->TreeCount(), 1);
  EXPECT_EQ(Titles(group->Tree(0)), QStringList{QStringLiteral("DICOM image")});
  EXPECT_EQ(group->Tree(0)->topLevelItem(0)->data(0, TVLTreeWidget::kKeyRole).toString(), QStringLiteral("dicomimage"));
  // Hide all and Show all have nothing to change and leave the group as it was.
  group->HideAllButton()->click();
  group->ShowAllButton()->click();
  EXPECT_EQ(Titles(group->Tree(0)), QStringList{QStringLiteral("DICOM image")});
  EXPECT_EQ(frmmainform->OpenedUndoSteps(), 0);
}

TEST_F(GroupWidget, APlanGivesItsGroupsWithoutTheObjectsKeptForUndo) {
  BuildPlan();
  if (HasFatalFailure()) return;
  TImplant* gone = AddImplant(QStringLiteral("47"), true);
  items->DeleteItemByPointer(gone);
  ASSERT_EQ(gone->IsDeleted(), 1);
  TGroupWidget* group = OpenPanel();
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->TreeCount(), 2);
  TVLTreeWidget* tree = group->Tree(0);
  EXPECT_EQ(Titles(tree), (QStringList{"Implants", "Centerlines", "Primary abutments", "Sleeves", "Nerves",
                                       "Sleeve Extrusions", "Face scans", "DICOM image"}));
  const QStringList three{"11", "21", "36"};
  EXPECT_EQ(Texts(Group(tree, "Implants")), three);
  EXPECT_EQ(Texts(Group(tree, "Centerlines")), three);
  EXPECT_EQ(Texts(Group(tree, "Primary abutments")), three);
  EXPECT_EQ(Texts(Group(tree, "Sleeves")), (QStringList{"11", "21"}));
  EXPECT_EQ(Texts(Group(tree, "Nerves")), QStringList{"Left nerve"});
  EXPECT_EQ(Texts(Group(tree, "Face scans")), QStringList{"Face-front"});
  QTreeWidgetItem* abutment = Group(tree, "Primary abutments")->child(1);
  EXPECT_EQ(abutment->data(0, TVLTreeWidget::kKeyRole).toString(), QStringLiteral("abutment"));
  EXPECT_EQ(TVLTreeWidget::ObjectOf(abutment), implants[1]);
  EXPECT_EQ(Group(tree, "Implants")->checkState(0), Qt::Checked);

  // The teeth have a titled page of their own, closed at first.
  TVLTreeWidget* teeth = group->Tree(1);
  EXPECT_EQ(Titles(teeth), QStringList{"Teeth"});
  EXPECT_EQ(Texts(teeth->topLevelItem(0)), QStringList{"46"});
  EXPECT_TRUE(teeth->isHidden());
  EXPECT_FALSE(group->Pages()->GetTitle(1)->isHidden());
  EXPECT_TRUE(group->Pages()->GetTitle(0)->isHidden());
}

TEST_F(GroupWidget, ClicksApplyRowsAndKeepTheGroupStateTrue) {
  BuildPlan();
  if (HasFatalFailure()) return;
  TGroupWidget* group = OpenPanel();
  ASSERT_NE(group, nullptr);
  TVLTreeWidget* tree = group->Tree(0);
  QTreeWidgetItem* implantsGroup = Group(tree, "Implants");
  QTreeWidgetItem* abutments = Group(tree, "Primary abutments");
  // What Qt does before itemClicked when the click hits a check box.
  const auto clickBox = [&](QTreeWidgetItem* row) {
    row->setCheckState(0, row->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    group->treeWidgetItemClicked(row, 0);
  };

  // An object row: one undo step, the group partly checked; back again: checked.
  int steps = frmmainform->OpenedUndoSteps();
  clickBox(implantsGroup->child(1));
  EXPECT_EQ(implants[1]->IsVisible(), 0);
  EXPECT_EQ(frmmainform->OpenedUndoSteps(), steps + 1);
  EXPECT_EQ(implantsGroup->checkState(0), Qt::PartiallyChecked);
  clickBox(implantsGroup->child(1));
  EXPECT_EQ(implants[1]->IsVisible(), 1);
  EXPECT_EQ(implantsGroup->checkState(0), Qt::Checked);
  EXPECT_EQ(frmmainform->OpenedUndoSteps(), steps + 2);

  // A part row: the part goes, the implant stays, no undo step.
  steps = frmmainform->OpenedUndoSteps();
  clickBox(abutments->child(0));
  EXPECT_EQ(implants[0]->IsAbutmentVisible(), 0);
  EXPECT_EQ(implants[0]->IsVisible(), 1);
  EXPECT_EQ(abutments->checkState(0), Qt::PartiallyChecked);
  EXPECT_EQ(frmmainform->OpenedUndoSteps(), steps);

  // A real click on the text of the partly checked group changes nothing at all.
  tree->show();
  abutments->setExpanded(true);
  QApplication::processEvents();
  const QRect text = tree->visualItemRect(abutments);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(text.right() - 20, text.center().y()));
  EXPECT_EQ(abutments->checkState(0), Qt::PartiallyChecked);
  EXPECT_EQ(abutments->child(0)->checkState(0), Qt::Unchecked);
  EXPECT_EQ(abutments->child(1)->checkState(0), Qt::Checked);
  EXPECT_EQ(implants[0]->IsAbutmentVisible(), 0);
  EXPECT_EQ(implants[1]->IsAbutmentVisible(), 1);

  // Its check box makes every row checked and shown.
  clickBox(abutments);
  EXPECT_EQ(abutments->checkState(0), Qt::Checked);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(abutments->child(c)->checkState(0), Qt::Checked);
  for (TImplant* implant : implants) EXPECT_EQ(implant->IsAbutmentVisible(), 1);

  // The middle button toggles a row as a click on its box does.
  int clicks = 0;
  QObject::connect(tree, &QTreeWidget::itemClicked, tree, [&clicks](QTreeWidgetItem*, int column) {
    EXPECT_EQ(column, 0);
    ++clicks;
  });
  const QRect row = tree->visualItemRect(abutments->child(2));
  SendMouse(tree->viewport(), QEvent::MouseButtonPress, row.center(), Qt::MiddleButton, Qt::MiddleButton);
  ASSERT_EQ(clicks, 1);
  EXPECT_EQ(implants[2]->IsAbutmentVisible(), 0);
  EXPECT_EQ(abutments->checkState(0), Qt::PartiallyChecked);
  // Over no row it does nothing.
  SendMouse(tree->viewport(), QEvent::MouseButtonPress, QPoint(5, tree->viewport()->height() - 2), Qt::MiddleButton,
            Qt::MiddleButton);
  EXPECT_EQ(clicks, 1);
}

TEST_F(GroupWidget, HideAllAndShowAllLeaveTheVolumeAndTheDeletedObjects) {
  BuildPlan();
  if (HasFatalFailure()) return;
  WriteSettingInt("MainSettings", "CurrentGroupButtonShowAll", 0);
  TGroupWidget* group = OpenPanel();
  ASSERT_NE(group, nullptr);
  ASSERT_FALSE(group->HideAllButton()->isHidden());
  const int steps = frmmainform->OpenedUndoSteps();
  group->HideAllButton()->click();
  EXPECT_EQ(ReadSettingInt("MainSettings", "CurrentGroupButtonShowAll", -1), 1);
  EXPECT_TRUE(group->HideAllButton()->isHidden());
  EXPECT_FALSE(group->ShowAllButton()->isHidden());
  for (TImplant* implant : implants) {
    EXPECT_EQ(implant->IsVisible(), 0);
    EXPECT_EQ(implant->IsAbutmentVisible(), 0);
  }
  for (TObject3D* object : std::initializer_list<TObject3D*>{live, face, tooth}) EXPECT_EQ(object->IsVisible(), 0) << object->GetName().toStdString();
  // Implants, nerve, face scan and tooth rows are undo steps; the parts are not.
  EXPECT_EQ(frmmainform->OpenedUndoSteps(), steps + 6);
  TVLTreeWidget* tree = group->Tree(0);
  EXPECT_EQ(Group(tree, "Implants")->checkState(0), Qt::Unchecked);

  group->ShowAllButton()->click();
  EXPECT_EQ(ReadSettingInt("MainSettings", "CurrentGroupButtonShowAll", -1), 0);
  for (TImplant* implant : implants) EXPECT_EQ(implant->IsVisible(), 1);
  for (TObject3D* object : std::initializer_list<TObject3D*>{live, face, tooth}) EXPECT_EQ(object->IsVisible(), 1);
  // The nerve deleted for undo stays out of the plan.
  EXPECT_EQ(deleted->IsVisible(), 0);

  // A value that is no group key changes nothing.
  live->SetVisible(0);
  group->showHideAllClicked(QStringLiteral("sleeves"));
  EXPECT_EQ(live->IsVisible(), 0);
  EXPECT_EQ(ReadSettingInt("MainSettings", "CurrentGroupButtonShowAll", -1), 0);

  // The next panel shows the button the setting names.
  group->HideAllButton()->click();
  frmmainform->showGroupWidget();
  EXPECT_EQ(frmmainform->GetGroupWidget(), nullptr);
  frmmainform->showGroupWidget();
  ASSERT_NE(frmmainform->GetGroupWidget(), nullptr);
  EXPECT_FALSE(frmmainform->GetGroupWidget()->ShowAllButton()->isHidden());
  EXPECT_TRUE(frmmainform->GetGroupWidget()->HideAllButton()->isHidden());
}

TEST_F(GroupWidget, HoveringAHiddenRowPreviewsItsObjectUntilTheMouseMovesOn) {
  BuildPlan();
  if (HasFatalFailure()) return;
  implants[1]->SetAbutmentVisible(0);
  TGroupWidget* group = OpenPanel();
  ASSERT_NE(group, nullptr);
  TVLTreeWidget* tree = group->Tree(0);
  QTreeWidgetItem* abutments = Group(tree, "Primary abutments");
  abutments->setExpanded(true);
  tree->show();
  QApplication::processEvents();
  QTreeWidgetItem* hidden = abutments->child(1);
  ASSERT_EQ(hidden->checkState(0), Qt::Unchecked);
  QWidget* viewport = tree->viewport();
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(tree, &enter);

  SendMouse(viewport, QEvent::MouseMove, tree->visualItemRect(hidden).center(), Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(implants[1]->IsAbutmentVisible(), 1);
  EXPECT_TRUE(hidden->data(0, TVLTreeWidget::kPreviewRole).toBool());
  EXPECT_EQ(hidden->checkState(0), Qt::Unchecked);
  ASSERT_FALSE(tree->HoverSlider()->isHidden());
  EXPECT_EQ(tree->HoverSlider()->Item(), hidden);
  EXPECT_EQ(tree->HoverSlider()->value(), implants[1]->GetAbutmentOpacity());

  // The next row: the preview falls back, the checked row under the mouse stays as it is.
  SendMouse(viewport, QEvent::MouseMove, tree->visualItemRect(abutments->child(2)).center(), Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(implants[1]->IsAbutmentVisible(), 0);
  EXPECT_FALSE(hidden->data(0, TVLTreeWidget::kPreviewRole).toBool());
  EXPECT_EQ(implants[2]->IsAbutmentVisible(), 1);

  // Leaving the tree ends every preview.
  SendMouse(viewport, QEvent::MouseMove, tree->visualItemRect(hidden).center(), Qt::NoButton, Qt::NoButton);
  ASSERT_EQ(implants[1]->IsAbutmentVisible(), 1);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(tree, &leave);
  EXPECT_EQ(implants[1]->IsAbutmentVisible(), 0);
  EXPECT_TRUE(tree->HoverSlider()->isHidden());
}

TEST_F(GroupWidget, TheHoverSliderSetsOpacityAndShowsOnlyAboveZero) {
  BuildPlan();
  if (HasFatalFailure()) return;
  implants[0]->SetVisible(0);
  TGroupWidget* group = OpenPanel();
  ASSERT_NE(group, nullptr);
  TVLTreeWidget* tree = group->Tree(0);
  QTreeWidgetItem* implantsGroup = Group(tree, "Implants");
  QTreeWidgetItem* abutments = Group(tree, "Primary abutments");
  implantsGroup->setExpanded(true);
  abutments->setExpanded(true);
  tree->show();
  QApplication::processEvents();
  QWidget* viewport = tree->viewport();
  TVLSlider* slider = tree->HoverSlider();

  // A hidden implant's row: 0 only sets the opacity, more shows the implant and checks the row.
  QTreeWidgetItem* row = implantsGroup->child(0);
  SendMouse(viewport, QEvent::MouseMove, tree->visualItemRect(row).center(), Qt::NoButton, Qt::NoButton);
  slider->setValue(0);
  EXPECT_EQ(row->checkState(0), Qt::Unchecked);
  EXPECT_EQ(implants[0]->GetMeshOpacity(), 0);
  slider->setValue(60);
  EXPECT_EQ(row->checkState(0), Qt::Checked);
  EXPECT_EQ(implants[0]->IsVisible(), 1);
  EXPECT_NEAR(implants[0]->GetMeshOpacity(), 60, 1);

  // A group row acts on every row's part through the group's key.
  SendMouse(viewport, QEvent::MouseMove, tree->visualItemRect(abutments).center(), Qt::NoButton, Qt::NoButton);
  ASSERT_FALSE(slider->isHidden());
  EXPECT_EQ(slider->property("implant_pointer").toInt(), 0);
  slider->setValue(30);
  for (TImplant* implant : implants) EXPECT_NEAR(implant->GetAbutmentOpacity(), 30, 1);
  EXPECT_NEAR(implants[0]->GetMeshOpacity(), 60, 1);
}

TEST_F(GroupWidget, ARowPressThatDeletesItsImplantRebuildsThePanel) {
  BuildPlan();
  if (HasFatalFailure()) return;
  TGroupWidget* group = OpenPanel();
  ASSERT_NE(group, nullptr);
  TVLTreeWidget* tree = group->Tree(0);
  QTreeWidgetItem* implantsGroup = Group(tree, "Implants");
  implantsGroup->setExpanded(true);
  tree->show();
  QApplication::processEvents();
  QStringList entries;
  const TModalRunner::MenuRunner previous = TModalRunner::SetMenuRunner([&](QMenu& menu, const QPoint&) -> QAction* {
    for (QAction* action : menu.actions()) {
      entries << action->text();
      if (action->data().toString() == QLatin1String("deleteobject")) {
        action->trigger();
        return action;
      }
    }
    return nullptr;
  });
  QPointer<TVLTreeWidget> before(tree);
  const QRect row = tree->visualItemRect(implantsGroup->child(1));
  SendMouse(tree->viewport(), QEvent::MouseButtonPress, row.center(), Qt::RightButton, Qt::RightButton);
  SendMouse(tree->viewport(), QEvent::MouseButtonRelease, row.center(), Qt::RightButton, Qt::NoButton);
  QApplication::processEvents();
  TModalRunner::SetMenuRunner(previous);
  EXPECT_TRUE(entries.contains(QStringLiteral("Delete Implant")));
  EXPECT_TRUE(messages.contains(QStringLiteral("Do you want to delete this object?")));
  EXPECT_EQ(implants[1]->IsDeleted(), 1);
  EXPECT_TRUE(before.isNull());
  ASSERT_EQ(frmmainform->GetGroupWidget(), group);
  EXPECT_EQ(Texts(Group(group->Tree(0), "Implants")), (QStringList{"11", "36"}));
  EXPECT_TRUE(Group(group->Tree(0), "Implants")->isExpanded());

  // A left press on a row opens nothing.
  entries.clear();
  TModalRunner::SetMenuRunner([&](QMenu&, const QPoint&) -> QAction* {
    entries << QStringLiteral("menu");
    return nullptr;
  });
  tree = group->Tree(0);
  tree->show();
  QApplication::processEvents();
  const QRect first = tree->visualItemRect(Group(tree, "Implants")->child(0));
  SendMouse(tree->viewport(), QEvent::MouseButtonPress, first.center(), Qt::LeftButton, Qt::LeftButton);
  SendMouse(tree->viewport(), QEvent::MouseButtonRelease, first.center(), Qt::LeftButton, Qt::NoButton);
  QApplication::processEvents();
  TModalRunner::SetMenuRunner(previous);
  EXPECT_TRUE(entries.isEmpty());
}

TEST_F(GroupWidget, ANerveWithAHiddenTubeIsShownAgainByItsRow) {
  BuildPlan();
  if (HasFatalFailure()) return;
  // The nerve itself is visible, only its tube is not: its row is unchecked.
  ASSERT_EQ(live->IsVisible(), 1);
  live->GetTube()->SetVisible(0);
  TGroupWidget* group = OpenPanel();
  ASSERT_NE(group, nullptr);
  QTreeWidgetItem* nerves = Group(group->Tree(0), "Nerves");
  ASSERT_NE(nerves, nullptr);
  QTreeWidgetItem* row = nullptr;
  for (int c = 0; c < nerves->childCount(); ++c)
    if (nerves->child(c)->text(0) == live->GetName()) row = nerves->child(c);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->checkState(0), Qt::Unchecked);
  const int steps = frmmainform->OpenedUndoSteps();
  row->setCheckState(0, Qt::Checked);
  group->treeWidgetItemClicked(row, 0);
  EXPECT_EQ(live->IsTubeVisible(), 1) << "checking the row shows the tube";
  EXPECT_EQ(live->IsVisible(), 1);
  EXPECT_EQ(frmmainform->OpenedUndoSteps(), steps + 1);
  // Unchecked again, the nerve and its tube go.
  row->setCheckState(0, Qt::Unchecked);
  group->treeWidgetItemClicked(row, 0);
  EXPECT_EQ(live->IsTubeVisible(), 0);
  EXPECT_EQ(live->IsVisible(), 0);
}

TEST_F(GroupWidget, ARowPressWhoseObjectGoesBeforeItIsHandledOpensNoMenu) {
  BuildPlan();
  if (HasFatalFailure()) return;
  const struct {
    const char* what;
    std::function<void(TImplant*)> remove;
  } cases[] = {
      {"taken away by undo", [](TImplant* implant) { implant->MarkDeleted(); }},
      {"destroyed", [this](TImplant* implant) { items->DeleteItemWithForce(implant, 1); }},
  };
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TGroupWidget* group = OpenPanel();
    ASSERT_NE(group, nullptr);
    TVLTreeWidget* tree = group->Tree(0);
    QTreeWidgetItem* implantsGroup = Group(tree, "Implants");
    ASSERT_NE(implantsGroup, nullptr);
    implantsGroup->setExpanded(true);
    tree->show();
    QApplication::processEvents();
    int menus = 0;
    const TModalRunner::MenuRunner previous = TModalRunner::SetMenuRunner([&](QMenu&, const QPoint&) -> QAction* {
      ++menus;
      return nullptr;
    });
    // The press is handled after the event; the object goes in between.
    const QRect row = tree->visualItemRect(implantsGroup->child(0));
    SendMouse(tree->viewport(), QEvent::MouseButtonPress, row.center(), Qt::RightButton, Qt::RightButton);
    c.remove(implants[round++]);
    QApplication::processEvents();
    TModalRunner::SetMenuRunner(previous);
    EXPECT_EQ(menus, 0);
    frmmainform->showGroupWidget();  // closes the panel; the next round opens it on the new plan
    QApplication::processEvents();
  }
}

TEST_F(GroupWidget, TheFormAndTheHeightFollowTheRows) {
  BuildPlan();
  if (HasFatalFailure()) return;
  TGroupWidget* group = OpenPanel();
  ASSERT_NE(group, nullptr);
  Ui_groupWidgetUI* form = group->Form();
  EXPECT_EQ(form->hideAllBtn->text(), QStringLiteral("Hide all"));
  EXPECT_EQ(form->showAllBtn->text(), QStringLiteral("Show all"));
  EXPECT_EQ(group->windowTitle(), QStringLiteral("Show/hide groups"));
  EXPECT_EQ(form->hideAllBtn->minimumHeight(), 32);
  EXPECT_EQ(form->hideAllBtn->maximumHeight(), 32);
  // A language change gives the open panel its texts again, after the main form's.
  form->hideAllBtn->setText(QStringLiteral("stale"));
  group->SetTitle(QStringLiteral("stale"));
  frmmainform->languageChanged();
  EXPECT_EQ(form->hideAllBtn->text(), QStringLiteral("Hide all"));
  EXPECT_EQ(group->GetTitle(), QStringLiteral("GROUPS"));

  // Without the layouts nothing re-places the frame, so its top stays where it is put.
  ASSERT_EQ(frmmainform->tLayoutManager ? frmmainform->tLayoutManager->threeDWidget : nullptr, nullptr);
  TVLTreeWidget* tree = group->Tree(0);
  const int closed = group->NeededHeight();
  Group(tree, "Implants")->setExpanded(true);
  EXPECT_EQ(group->NeededHeight(), closed + tree->contentHeight() - (tree->topLevelItemCount() * 17 + 5));
  const int limit = ScaleToScreen(107, QStringLiteral("H"));
  int w = 0, h = 0, x = 0, y = 0;
  group->SetFrameGeometry(-1, -1, -1, limit + 200);
  group->AdjustHeight(tree);
  group->GetFrameGeometry(w, h, x, y);
  EXPECT_EQ(h, group->NeededHeight());
  EXPECT_EQ(tree->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  // Above the limit the frame stops at it and the tree scrolls.
  const int top = limit - 40;
  group->SetFrameGeometry(-1, -1, -1, top);
  group->AdjustHeight(tree);
  group->GetFrameGeometry(w, h, x, y);
  EXPECT_EQ(h, top + group->NeededHeight() - 1 - limit);
  EXPECT_EQ(tree->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

}  // namespace
