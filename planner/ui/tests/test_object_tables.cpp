// The object tables of the implant panel in the planner window made by the real create entry:
// Shift and Control multi-row selection with the objects it disables, rows whose object went
// elsewhere, resizing from the size boxes (the mesh follows, a catalogue implant keeps its size
// and opens the library), the size names the boxes show, the abutment's "Custom" entries, the
// confirmed deletion and the tooth naming that keeps the rows sorted.

#include "CylinderStlFile.h"
#include "CPRPanels.h"
#include "ImplantMath.h"
#include "MessageSink.h"
#include "PlannerHost.h"
#include "RampPlannerTest.h"
#include "TImplant.h"
#include "ImplantLibraryRun.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TLayoutType.h"
#include "TObjectType.h"
#include "TPresenterWindow.h"
#include "TControl3DCollection.h"
#include "TLayoutManager.h"
#include "TLineEdit.h"
#include "TTabContentAbutment.h"
#include "TTabContentHealcaps.h"
#include "TTabContentImplant.h"
#include "TSorbNavi.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <vtkPolyData.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

void WriteCylinder(const QString& file, double radius, double height) { vltest::WriteCylinderStl(file, radius, height, 24); }

class ObjectTables : public vltest::RampPlannerMessagesTest {
 protected:
  void SetUp() override {
    RampPlannerMessagesTest::SetUp();
    if (HasFatalFailure()) return;
    items = frmmainform->GetItem3DCollection();
  }
  void TearDown() override {
    table.reset();
    abutments.reset();
    RampPlannerMessagesTest::TearDown();
    TTabContentImplant::SetToothChooser({});
    TTabContentAbutment::SetNumberAsker({});
    SetImplantLibraryRunner({});
  }

  // A parametric implant of the collection named by its tooth, with the size name given.
  TImplant* AddImplant(const QString& tooth, const QString& sizeName = QString()) {
    const double centre[3] = {20, 20, 12};
    TImplant* implant = items->AddImplantAtPoint(centre, nullptr);
    if (!implant) return nullptr;
    implant->SetName(tooth);
    implant->SetToothPosition(tooth);
    implant->SetOriginalName(sizeName);
    return implant;
  }

  TTabContentImplant& Table() {
    if (!table) {
      table = std::make_unique<TTabContentImplant>();
      table->resize(900, 400);
      table->FillTable(false);
      table->show();
    }
    return *table;
  }

  int RowOf(TTabContent& t, TObject3D* object) {
    for (int row = 0; row < t.GetTable()->rowCount(); ++row)
      if (t.ObjectAtRow(row) == object) return row;
    return -1;
  }

  // A click into the row's maker cell (a label that leaves the click to the table).
  void ClickRow(TTabContent& t, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int column = 4) {
    QTableWidget* grid = t.GetTable();
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, cell.center());
  }

  QDoubleSpinBox* SizeBox(int row, int column) {
    return qobject_cast<QDoubleSpinBox*>(Table().WidgetAt(row, column, 0));
  }

  TItem3DCollection* items = nullptr;
  std::unique_ptr<TTabContentImplant> table;
  std::unique_ptr<TTabContentAbutment> abutments;
};

TEST_F(ObjectTables, ShiftAndControlClicksSelectRowsAndDisableTheirObjectsWhileTheyLast) {
  TImplant* a = AddImplant("11");
  TImplant* b = AddImplant("21");
  TImplant* c = AddImplant("36");
  c->SetEnabled(0);  // locked before the multi-row selection: it must stay locked after it
  TTabContentImplant& t = Table();
  ASSERT_EQ(t.GetTable()->rowCount(), 3);
  ASSERT_EQ(t.GetTable()->selectionMode(), QAbstractItemView::ExtendedSelection);
  const int ra = RowOf(t, a), rb = RowOf(t, b), rc = RowOf(t, c);

  ClickRow(t, ra);
  EXPECT_FALSE(t.IsMultiSelection());
  EXPECT_EQ(a->IsSelected(), 1);

  ClickRow(t, rb, Qt::ControlModifier);
  ClickRow(t, rc, Qt::ControlModifier);
  EXPECT_TRUE(t.IsMultiSelection());
  QList<int> selected = t.GetSelectedRows();
  std::sort(selected.begin(), selected.end());
  EXPECT_EQ(selected, (QList<int>{0, 1, 2}));
  EXPECT_FALSE(t.GetLockedRows().contains(rc));  // it was not enabled when it joined
  for (TImplant* implant : {a, b, c}) EXPECT_EQ(implant->IsEnabled(), 0);
  for (int row : {ra, rb, rc})
    EXPECT_TRUE(qobject_cast<QRadioButton*>(t.WidgetAt(row, 5, 0))->isChecked()) << row;

  // Shift starts the lists anew with the table's range.
  ClickRow(t, rb);
  ClickRow(t, rc, Qt::ShiftModifier);
  selected = t.GetSelectedRows();
  std::sort(selected.begin(), selected.end());
  QList<int> range;
  for (int row = std::min(rb, rc); row <= std::max(rb, rc); ++row) range << row;
  EXPECT_EQ(selected, range);
  EXPECT_EQ(a->IsEnabled(), 1);  // it left the selection, so it is free again

  // A plain click ends it: exactly the objects that were enabled are enabled again.
  ClickRow(t, ra);
  EXPECT_FALSE(t.IsMultiSelection());
  EXPECT_EQ(a->IsEnabled(), 1);
  EXPECT_EQ(b->IsEnabled(), 1);
  EXPECT_EQ(c->IsEnabled(), 0);
  EXPECT_EQ(a->IsSelected(), 1);
  EXPECT_EQ(b->IsSelected(), 0);
}

TEST_F(ObjectTables, ControlClickInASingleSelectionTableIsAPlainClick) {
  TImplant* a = AddImplant("11");
  TImplant* b = AddImplant("21");
  abutments = std::make_unique<TTabContentAbutment>();
  abutments->FillTable(false);
  abutments->show();
  ASSERT_EQ(abutments->GetTable()->rowCount(), 2);
  ClickRow(*abutments, RowOf(*abutments, a), Qt::NoModifier, 6);
  ClickRow(*abutments, RowOf(*abutments, b), Qt::ControlModifier, 6);
  EXPECT_FALSE(abutments->IsMultiSelection());
  EXPECT_EQ(a->IsSelected(), 0);
  EXPECT_EQ(b->IsSelected(), 1);
  EXPECT_EQ(a->IsEnabled(), 1);
}

TEST_F(ObjectTables, RowButtonsActOnTheirOwnObject) {
  TImplant* other = AddImplant("11");
  TImplant* implant = AddImplant("21");
  TTabContentImplant& t = Table();
  const int row = RowOf(t, implant);
  ClickRow(t, RowOf(t, other));
  auto button = [&](int index) { return qobject_cast<QAbstractButton*>(t.WidgetAt(row, 3, index)); };

  // Locking leaves the row selection where it was and deselects the object; unlocking selects.
  QTest::mouseClick(button(2), Qt::LeftButton);
  EXPECT_EQ(implant->IsEnabled(), 0);
  EXPECT_EQ(implant->IsSelected(), 0);
  EXPECT_EQ(other->IsSelected(), 1);
  QTest::mouseClick(button(2), Qt::LeftButton);
  EXPECT_EQ(implant->IsEnabled(), 1);
  EXPECT_EQ(implant->IsSelected(), 1);
  EXPECT_EQ(other->IsSelected(), 0);

  QTest::mouseClick(button(1), Qt::LeftButton);
  EXPECT_EQ(implant->IsVisible(), 0);
  QTest::mouseClick(button(1), Qt::LeftButton);
  EXPECT_EQ(implant->IsVisible(), 1);

  // Bone density on switches snapping on with it, off switches both off.
  if (frmmainform->GetControl3DCollection()->GetCoordinateSystem(nullptr)) {
    QTest::mouseClick(button(3), Qt::LeftButton);
    EXPECT_EQ(implant->GetBoneDensityFlag(), 1);
    EXPECT_TRUE(button(4)->isChecked());
    EXPECT_EQ(implant->IsSnapToImplant(), 1);
    QTest::mouseClick(button(3), Qt::LeftButton);
    EXPECT_EQ(implant->GetBoneDensityFlag(), 0);
    EXPECT_FALSE(button(4)->isChecked());
    EXPECT_EQ(implant->IsSnapToImplant(), 0);
  }
  EXPECT_EQ(other->IsVisible(), 1);
  EXPECT_EQ(other->IsEnabled(), 1);
}

// In the branded-guide mode a click on a reference implant's row (sub kind 8) binds the guide
// marker navigation panel to it, so the panel's steps move that implant; any other implant, or the
// mode off, leaves the panel as it was.
TEST_F(ObjectTables, ARowClickHandsAReferenceImplantToTheGuideMarkerPanel) {
  TSorbNavi* panel = FindGuideMarkerPanel(*frmmainform);
  ASSERT_NE(panel, nullptr);
  struct ModeBack {
    int saved = sorbelixMode;
    ~ModeBack() { sorbelixMode = saved; }
  } modeBack;
  TImplant* other = AddImplant("11");
  TImplant* implant = AddImplant("21");
  struct Case {
    int mode, subType;
    bool binds;
  } const cases[] = {{1, _IMPLANT, true}, {1, 33, false}, {0, _IMPLANT, false}, {2, _IMPLANT, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", sub kind " << c.subType);
    sorbelixMode = c.mode;
    implant->SetSubType(c.subType);
    panel->AttachImplant(other);
    table.reset();
    TTabContentImplant& t = Table();
    ClickRow(t, RowOf(t, implant));
    EXPECT_EQ(implant->IsSelected(), 1);
    EXPECT_EQ(panel->GetImplant(), c.binds ? implant : other);
  }

  // Bound by the click, a piece step moves the clicked implant, not the one bound before.
  sorbelixMode = 1;
  implant->SetSubType(_IMPLANT);
  panel->AttachImplant(other);
  table.reset();
  ClickRow(Table(), RowOf(Table(), implant));
  ASSERT_EQ(panel->GetImplant(), implant);
  std::array<double, 3> before{}, otherBefore{}, after{}, otherAfter{};
  implant->GetOrigin(before.data());
  other->GetOrigin(otherBefore.data());
  panel->CrossButton(TSorbNavi::kRightLarge)->click();
  implant->GetOrigin(after.data());
  other->GetOrigin(otherAfter.data());
  EXPECT_GT(std::hypot(after[0] - before[0], after[1] - before[1], after[2] - before[2]), 0.5);
  EXPECT_EQ(otherAfter, otherBefore);
}

TEST_F(ObjectTables, ARowWhoseObjectWentElsewhereActsOnNothing) {
  TImplant* kept = AddImplant("11");
  TImplant* marked = AddImplant("21");
  TImplant* destroyed = AddImplant("36");
  TTabContentImplant& t = Table();
  const int rowMarked = RowOf(t, marked), rowDestroyed = RowOf(t, destroyed);
  QPointer<QDoubleSpinBox> markedDiameter = SizeBox(rowMarked, 1);
  QPointer<QDoubleSpinBox> goneLength = SizeBox(rowDestroyed, 2);
  QPointer<QAbstractButton> goneLock = qobject_cast<QAbstractButton*>(t.WidgetAt(rowDestroyed, 3, 2));
  QPointer<QAbstractButton> goneDensity = qobject_cast<QAbstractButton*>(t.WidgetAt(rowDestroyed, 3, 3));
  ASSERT_TRUE(markedDiameter && goneLength && goneLock && goneDensity);
  const double diameterBefore = marked->GetImplantDiameter();

  // One deleted for undo (alive, marked), one destroyed outright, both behind the table's back.
  ASSERT_TRUE(items->DeleteItemByPointer(marked));
  ASSERT_TRUE(items->DeleteItemWithForce(destroyed, 1));

  EXPECT_EQ(t.ObjectAtRow(rowMarked), nullptr);
  EXPECT_EQ(t.ObjectAtRow(rowDestroyed), nullptr);
  markedDiameter->setValue(diameterBefore + 1);
  EXPECT_DOUBLE_EQ(marked->GetImplantDiameter(), diameterBefore);
  goneLength->setValue(14);
  QTest::mouseClick(goneLock, Qt::LeftButton);
  QTest::mouseClick(goneDensity, Qt::LeftButton);
  ClickRow(t, rowDestroyed);
  ClickRow(t, rowMarked, Qt::ControlModifier);
  EXPECT_EQ(kept->IsEnabled(), 1);

  // The next refill lists what the collection still has.
  t.FillTable(false);
  ASSERT_EQ(t.GetTable()->rowCount(), 1);
  EXPECT_EQ(t.ObjectAtRow(0), kept);
}

TEST_F(ObjectTables, AParametricImplantTakesTheTypedSize) {
  TImplant* implant = AddImplant("11");
  ASSERT_TRUE(implant->GetSTLFileName().isEmpty());
  const int row = RowOf(Table(), implant);
  SizeBox(row, 1)->setValue(5.0);
  SizeBox(row, 2)->setValue(12.5);
  EXPECT_NEAR(implant->GetImplantDiameter(), 5.0, 1e-6);
  EXPECT_NEAR(implant->GetImplantLength(), 12.5, 1e-6);

  // The mesh itself: two extents of the diameter across, one of the length along the axis.
  double b[6];
  implant->GetImplantMesh()->GetPolyData()->GetBounds(b);
  std::array<double, 3> extents{b[1] - b[0], b[3] - b[2], b[5] - b[4]};
  std::sort(extents.begin(), extents.end());
  EXPECT_NEAR(extents[1], implantmath::MmToModel(5.0), implantmath::MmToModel(5.0) * 0.02);
  EXPECT_NEAR(extents[2], implantmath::MmToModel(12.5), implantmath::MmToModel(12.5) * 0.02);
  EXPECT_EQ(implant->IsSelected(), 1);  // the edited row is the selected one
}

TEST_F(ObjectTables, ACatalogueImplantKeepsItsSizeAndOpensTheLibrary) {
  TImplant* implant = AddImplant("11", "4.1x10mm");
  QTemporaryDir folder;
  const QString file = folder.path() + "/implant.stl";
  WriteCylinder(file, 2.05, 10);
  ASSERT_EQ(implant->SetSTLFileName(file), 1);
  std::vector<TImplantParameters> presets;
  SetImplantLibraryRunner([&presets](const TImplantParameters& preset) {
    presets.push_back(preset);
    return TImplantParameters();  // cancelled
  });
  const int row = RowOf(Table(), implant);
  const double before = implant->GetImplantDiameter();
  SizeBox(row, 1)->setValue(6.0);
  EXPECT_EQ(presets.size(), 1u);
  EXPECT_DOUBLE_EQ(implant->GetImplantDiameter(), before);
  EXPECT_NEAR(SizeBox(row, 1)->value(), before, 0.005);
  EXPECT_EQ(implant->GetSTLFileName(), file);
}

TEST_F(ObjectTables, TheSizeBoxesShowWhatTheSizeNameSays) {
  struct Case {
    const char* name;
    double diameter;
    double length;
  };
  const Case cases[] = {
      {"4.1x10mm", 4.1, 10}, {"3.5 x 11.5 mm", 3.5, 11.5}, {"4X10", 4, 10},
      {"4x10x2", 0, 0},      {"Custom", 0, 0},
  };
  for (const Case& c : cases) AddImplant(QString::number(&c - cases + 11), c.name);
  TImplant* unnamed = AddImplant("31");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* implant = dynamic_cast<TImplant*>(items->FindItemByName(QString::number(&c - cases + 11)));
    const int row = RowOf(Table(), implant);
    ASSERT_GE(row, 0);
    EXPECT_NEAR(SizeBox(row, 1)->value(), c.diameter, 0.005);
    EXPECT_NEAR(SizeBox(row, 2)->value(), c.length, 0.05);
  }
  // Without a size name the boxes show the implant's own sizes.
  const int row = RowOf(Table(), unnamed);
  EXPECT_NEAR(SizeBox(row, 1)->value(), unnamed->GetImplantDiameter(), 0.005);
  EXPECT_NEAR(SizeBox(row, 2)->value(), unnamed->GetImplantLength(), 0.05);
  EXPECT_GT(SizeBox(row, 2)->value(), 0);
}

TEST_F(ObjectTables, CustomAbutmentEntriesTakeTheAnswerOrShowTheImplantsValue) {
  TImplant* implant = AddImplant("11");
  implant->SetAbutmentAngle(15);
  implant->SetAbutmentConeHeight(2.5);
  abutments = std::make_unique<TTabContentAbutment>();
  abutments->FillTable(false);
  auto* angle = qobject_cast<QComboBox*>(abutments->WidgetAt(0, 2, 0));
  auto* cone = qobject_cast<QComboBox*>(abutments->WidgetAt(0, 4, 0));
  ASSERT_TRUE(angle && cone);
  EXPECT_EQ(angle->currentText(), "15");
  const int custom = angle->findData(-1);
  ASSERT_GE(custom, 0);

  struct Asked {
    QString title;
    double maximum;
    int decimals;
  };
  std::vector<Asked> asked;
  bool give = false;
  double reply = 0;
  TTabContentAbutment::SetNumberAsker([&](const QString& title, const QString&, double, double maximum,
                                          int decimals, double* value) {
    asked.push_back({title, maximum, decimals});
    if (give) *value = reply;
    return give;
  });

  // Cancelled: the angle stays and the box shows it, not 0.
  angle->setCurrentIndex(custom);
  EXPECT_DOUBLE_EQ(implant->GetAbutmentAngle(), 15);
  EXPECT_EQ(angle->currentText(), "15");
  cone->setCurrentIndex(cone->findData(-1));
  EXPECT_NEAR(implantmath::ModelToMm(implant->GetAbutmentConeHeight()), 2.5, 1e-9);
  EXPECT_EQ(cone->currentText(), "2.5");

  // Answered: the value goes to the implant and shows.
  give = true;
  reply = 22;
  angle->setCurrentIndex(0);
  angle->setCurrentIndex(custom);
  EXPECT_DOUBLE_EQ(implant->GetAbutmentAngle(), 22);
  EXPECT_EQ(angle->currentText(), "22");
  reply = 3.7;
  cone->setCurrentIndex(0);
  cone->setCurrentIndex(cone->findData(-1));
  EXPECT_NEAR(implantmath::ModelToMm(implant->GetAbutmentConeHeight()), 3.7, 1e-9);
  EXPECT_EQ(cone->currentText(), "3.7");

  ASSERT_GE(asked.size(), 2u);
  EXPECT_EQ(asked[0].title, "Abutment angle");
  EXPECT_EQ(asked[0].maximum, 90);
  EXPECT_EQ(asked[0].decimals, 0);
  EXPECT_EQ(asked[1].title, "Cone height");
  EXPECT_EQ(asked[1].maximum, 100);
  EXPECT_EQ(asked[1].decimals, 1);
}

TEST_F(ObjectTables, HealingCapRowsShowHideAndRemoveTheCap) {
  TImplant* implant = AddImplant("11");
  QTemporaryDir folder;
  const QString file = folder.path() + "/cap.stl";
  WriteCylinder(file, 2, 3);
  implant->SetSecondaryScanAbutmentName("cap 4 mm");
  implant->SetHealingCapSTLFile(file);
  ASSERT_NE(implant->GetSecondaryScanAbutmentObject(), nullptr);
  TTabContentHealcaps caps;
  caps.FillTable(false);
  ASSERT_EQ(caps.GetTable()->rowCount(), 1);
  EXPECT_EQ(qobject_cast<QLabel*>(caps.WidgetAt(0, 1, 0))->text(), "cap 4 mm");
  auto* shown = qobject_cast<QAbstractButton*>(caps.WidgetAt(0, 2, 1));
  ASSERT_TRUE(shown && shown->isChecked());

  shown->click();  // hidden: the abutment takes its place
  EXPECT_EQ(implant->GetSecondaryScanAbutmentObject(), nullptr);
  shown->click();
  EXPECT_NE(implant->GetSecondaryScanAbutmentObject(), nullptr);

  answer = QMessageBox::Cancel;
  qobject_cast<QAbstractButton*>(caps.WidgetAt(0, 2, 3))->click();
  EXPECT_NE(implant->GetSecondaryScanAbutmentObject(), nullptr);
  answer = QMessageBox::Ok;
  qobject_cast<QAbstractButton*>(caps.WidgetAt(0, 2, 3))->click();
  EXPECT_EQ(implant->GetSecondaryScanAbutmentObject(), nullptr);
  EXPECT_TRUE(implant->GetSecondaryScanAbutmentName().isEmpty());
  ASSERT_EQ(caps.GetTable()->rowCount(), 1);  // rebuilt
  EXPECT_FALSE(qobject_cast<QAbstractButton*>(caps.WidgetAt(0, 2, 1))->isChecked());
}

TEST_F(ObjectTables, DeletionAsksFirstAndRebuildsTheTable) {
  TImplant* a = AddImplant("11");
  AddImplant("21");
  TTabContentImplant& t = Table();
  auto* remove = qobject_cast<QAbstractButton*>(t.WidgetAt(RowOf(t, a), 3, 5));
  ASSERT_NE(remove, nullptr);
  answer = QMessageBox::Cancel;
  messages.clear();  // the placements' own warnings
  remove->click();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], "Confirmation: Are you sure you want to delete this object?");
  EXPECT_EQ(t.GetTable()->rowCount(), 2);
  EXPECT_FALSE(a->IsDeleted());

  answer = QMessageBox::Ok;
  QPointer<QAbstractButton> guard(remove);
  remove->click();
  EXPECT_TRUE(a->IsDeleted() || items->IndexOf(a) < 0);
  EXPECT_EQ(t.GetTable()->rowCount(), 1);
}

TEST_F(ObjectTables, ChoosingAToothRenamesAndKeepsTheRowsSortedNumerically) {
  TImplant* four = AddImplant("4");
  TImplant* twelve = AddImplant("12");
  TImplant* unnamed = AddImplant("");
  QStringList offered;
  TTabContentImplant::SetToothChooser([&offered](const QStringList& occupied) {
    offered = occupied;
    return QString("36");
  });
  TTabContentImplant& t = Table();
  auto* field = qobject_cast<TLineEdit*>(t.WidgetAt(RowOf(t, unnamed), 0, 0));
  ASSERT_NE(field, nullptr);
  emit field->lineEditDoubleClicked();

  offered.sort();
  EXPECT_EQ(offered, (QStringList{"12", "4"}));
  EXPECT_EQ(unnamed->GetName(), "36");
  EXPECT_EQ(unnamed->GetToothPosition(), "36");
  EXPECT_EQ(RowOf(t, four), 0);
  EXPECT_EQ(RowOf(t, twelve), 1);
  EXPECT_EQ(RowOf(t, unnamed), 2);
  for (int row = 0; row < t.GetTable()->rowCount(); ++row) {
    for (int column : {0, 1, 2, 3, 5}) {
      QWidget* w = t.WidgetAt(row, column, 0);
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->property("rowNum").toInt(), row) << row << "," << column;
    }
  }
}

TEST_F(ObjectTables, TheImplantLayoutsPanelListsThePlacedImplants) {
  ASSERT_NE(items->AddObject(_CPR_CURVE, _DENTAL_CPR_CURVE), nullptr);
  ASSERT_TRUE(vltest::ShowPlanner(1600, 1000));
  frmmainform->ui->continueBtn->click();
  ASSERT_EQ(frmmainform->tLayoutManager->currentLayoutType, _LAYOUT_IMPLANT_SLIDES);
  TImplant* first = AddImplant("11", "4.1x10mm");
  TImplant* second = AddImplant("36");
  items->SelectItem(second, 0);
  frmmainform->onSelectionChange();
  QApplication::processEvents();

  TTabContentImplant* panelTable = frmmainform->tLayoutManager->tabContentImplant;
  ASSERT_NE(panelTable, nullptr);
  // The strip lies docked over the 3D window, which gives up that much of its top.
  QWidget* strip = frmmainform->ui->pnlObjectToolbar;
  EXPECT_TRUE(strip->isAncestorOf(panelTable));
  EXPECT_TRUE(panelTable->isVisible());
  TPresenterWindow* view3D = frmmainform->tLayoutManager->GetPresenterWindow(3, false);
  ASSERT_NE(view3D, nullptr);
  EXPECT_EQ(strip->geometry().bottom() + 1, view3D->geometry().top());
  // Between the side panel and the cross-section column, which float over the 3D view.
  const auto inParent = [strip](const QWidget* w) { return QRect(w->mapTo(strip->parentWidget(), QPoint(0, 0)), w->size()); };
  EXPECT_GT(strip->geometry().left(), inParent(frmmainform->ui->pnlVLWizardToolbar).right());
  EXPECT_LT(strip->geometry().right(), inParent(frmmainform->ui->pnlVL2DSlides).left());
  EXPECT_GT(strip->width(), view3D->width() / 2);
  EXPECT_GT(panelTable->height(), 100);
  ASSERT_EQ(panelTable->GetTable()->rowCount(), 2);
  EXPECT_EQ(panelTable->ObjectAtRow(0), first);
  EXPECT_EQ(panelTable->ObjectAtRow(1), second);
  EXPECT_FALSE(qobject_cast<QRadioButton*>(panelTable->WidgetAt(0, 5, 0))->isChecked());
  EXPECT_TRUE(qobject_cast<QRadioButton*>(panelTable->WidgetAt(1, 5, 0))->isChecked());
  // Every control of a row shows, those added after the generic row too.
  for (int column : {0, 1, 2, 4, 5}) EXPECT_TRUE(panelTable->WidgetAt(0, column, 0)->isVisible()) << column;
  for (int index = 0; index < 6; ++index) EXPECT_TRUE(panelTable->WidgetAt(0, 3, index)->isVisible()) << index;

  // An implant deleted elsewhere leaves the table at the next selection change.
  ASSERT_TRUE(items->DeleteItemByPointer(second));
  frmmainform->onSelectionChange();
  QApplication::processEvents();
  ASSERT_EQ(panelTable->GetTable()->rowCount(), 1);
  EXPECT_EQ(panelTable->ObjectAtRow(0), first);

  // Other layouts take the strip away.
  ASSERT_EQ(frmmainform->tLayoutManager->SetLayoutType(_LAYOUT_MPR, false), 1);
  EXPECT_FALSE(strip->isVisible());
}

}  // namespace
