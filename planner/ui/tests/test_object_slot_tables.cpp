// The nerve, object, tooth and pin tables in the planner window made by the real create entry:
// which objects each lists, the values their row controls hand to the objects (nerve diameter,
// absolute rotations, opacity, the proportional tooth scale and its refusals) and putting an
// object back where it was placed.

#include "MeasurementFormat.h"
#include "MessageSink.h"
#include "PlannerHost.h"
#include "RampPlannerTest.h"
#include "TAnimSlider.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TNerve.h"
#include "TObjectType.h"
#include "TWidget2D.h"
#include "TTabContentImplant.h"
#include "TTabContentNerve.h"
#include "TTabContentObjects.h"
#include "TTabContentPin.h"
#include "TTabContentTeeth.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <vtkCubeSource.h>
#include <vtkNew.h>
#include <vtkSTLWriter.h>
#include <vtkTriangleFilter.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace {

// A closed box of the given size, centred at the point, as a binary STL file.
void WriteBox(const QString& file, const double centre[3], double x, double y, double z) {
  vtkNew<vtkCubeSource> cube;
  cube->SetCenter(centre[0], centre[1], centre[2]);
  cube->SetXLength(x);
  cube->SetYLength(y);
  cube->SetZLength(z);
  vtkNew<vtkTriangleFilter> triangles;
  // STL stores triangles only, so the cube's six rectangles are split into twelve facets before
  // writing.
  triangles->SetInputConnection(cube->GetOutputPort());
  vtkNew<vtkSTLWriter> writer;
  writer->SetInputConnection(triangles->GetOutputPort());
  const QByteArray name = file.toLocal8Bit();
  writer->SetFileName(name.constData());
  writer->SetFileTypeToBinary();
  writer->Write();
}

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The signed angle (degrees) by which the mesh's second axis turned about its first axis since
// `before` (the second axis read earlier).
double TurnedDegrees(TImplant* object, const double before[3]) {
  double first[3], second[3];
  object->GetImplantMesh()->GetAxis(first, second);
  // The cross product's part along the first axis is the sine of the turn and the dot product its
  // cosine, so atan2 also gives the sign. A quarter turn gives 1 and 0, hence 90 degrees. The
  // first axis must be of unit length and at right angles to the second, and results lie between
  // -180 and 180: a turn of 200 reads as -160.
  const double cross[3] = {before[1] * second[2] - before[2] * second[1], before[2] * second[0] - before[0] * second[2],
                           before[0] * second[1] - before[1] * second[0]};
  return std::atan2(Dot(cross, first), Dot(before, second)) * 180.0 / M_PI;
}

// Adds to the base fixture's planner window a folder for generated surface files and the tables
// under test. The tables are built by Show, not looked up in the window, and work on the objects
// in the window's collection.
class ObjectSlotTables : public vltest::RampPlannerMessagesTest {
 protected:
  void SetUp() override {
    RampPlannerMessagesTest::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so without this test the
    // next line could use a window that was never made.
    if (HasFatalFailure()) return;
    items = frmmainform->GetItem3DCollection();
    ASSERT_TRUE(folder.isValid());
  }
  void TearDown() override {
    // The tables' rows refer to the window's objects, so they go before the base tear-down. Left
    // to the fixture's destructor, they would outlive it.
    tables.clear();
    RampPlannerMessagesTest::TearDown();
  }

  // Takes the real import path through a file on disk. The file is named after the object, so a
  // second import under the same name overwrites the first one's file.
  TImplant* ImportBox(const QString& name) {
    const QString file = folder.filePath(name + ".stl");
    const double centre[3] = {20, 20, 12};
    WriteBox(file, centre, 8, 4, 2);
    return frmmainform->ImportSurfaceFile(file, name, false);
  }
  TImplant* AddTooth(const QString& position) {
    const double point[3] = {20, 22, 12};
    return items->AddToothAtPoint(point, position, true, false);
  }
  // Returns a finished nerve with three points, or null as soon as a step fails. Callers must
  // check the result.
  TNerve* AddNerve() {
    auto* nerve = dynamic_cast<TNerve*>(items->AddObject(_NERVE, 0));
    if (!nerve) return nullptr;
    // A canal of fewer than two points is dropped as incomplete: three clicked into a slice.
    if (frmmainform->SliceViews().empty()) {
      // A point is appended by its pixel in a slice view, so the window has to be shown and laid
      // out first. Later calls find the views and skip this.
      frmmainform->show();
      if (!QTest::qWaitForWindowExposed(frmmainform)) return nullptr;
      vltest::ArrangeAllViews();
    }
    const std::vector<TWidget2D*> views = frmmainform->SliceViews();
    if (views.empty()) return nullptr;
    for (double x : {10.0, 20.0, 30.0}) {
      const double world[3] = {x, 20, 12};
      double pixel[2];
      views.front()->WorldToScreen(world, pixel);
      if (!nerve->AppendPoint(pixel, views.front())) return nullptr;
    }
    // Finishing comes last because a nerve still being drawn gets a Finish button in its row
    // instead of the diameter box.
    nerve->RebuildTubes();
    nerve->FinishDrawing();
    return nerve;
  }

  // Rows are filled once here, so tests create their objects before calling this. The returned
  // reference stays valid when more tables are made, because the vector then moves only the owning
  // pointers and not the tables.
  template <class Table>
  Table& Show() {
    auto table = std::make_unique<Table>();
    Table& made = *table;
    made.resize(700, 300);
    made.FillTable(false);
    made.show();
    tables.push_back(std::move(table));
    return made;
  }

  // Collects the objects of all rows into a set, so the order of the rows does not matter. A table
  // without its widget gives an empty set.
  static std::set<TObject3D*> Listed(const TTabContent& table) {
    std::set<TObject3D*> listed;
    for (int row = 0; table.GetTable() && row < table.GetTable()->rowCount(); ++row) listed.insert(table.ObjectAtRow(row));
    return listed;
  }
  // Gives -1 for an object that is not listed. Unlike Listed, it needs the table widget to exist.
  static int RowOf(const TTabContent& table, TObject3D* object) {
    for (int row = 0; row < table.GetTable()->rowCount(); ++row)
      if (table.ObjectAtRow(row) == object) return row;
    return -1;
  }
  // Widget 0 of a slider's cell is the slider and widget 1 the text field beside it. A missing
  // field gives a text that no expected value matches, so the comparison fails readably.
  static QString ReadOut(const TTabContent& table, int row, int column) {
    auto* field = qobject_cast<QLineEdit*>(table.WidgetAt(row, column, 1));
    return field ? field->text() : QString("(none)");
  }
  // Column 4 holds the row's radio button in the tables tested here; a row without one counts as
  // not marked.
  static bool RowMarked(const TTabContent& table, int row) {
    auto* radio = qobject_cast<QRadioButton*>(table.WidgetAt(row, 4, 0));
    return radio && radio->isChecked();
  }

  // Belongs to the window; the fixture only borrows it, and it is set anew in SetUp.
  TItem3DCollection* items = nullptr;
  QTemporaryDir folder;
  std::vector<std::unique_ptr<TTabContent>> tables;
};

TEST_F(ObjectSlotTables, EachTableListsItsOwnLiveObjectsOnly) {
  const double at[3] = {20, 20, 12};
  TImplant* implant = items->AddImplantAtPoint(at, nullptr);
  TImplant* pin = items->AddPinAtPoint(at);
  TImplant* tooth = AddTooth("11");
  TImplant* scan = ImportBox("Scan");
  TImplant* deletedTooth = AddTooth("21");
  // The collection keeps the deleted tooth: the pointer is read again below to confirm that it is
  // marked as deleted.
  ASSERT_TRUE(deletedTooth && items->DeleteItemByPointer(deletedTooth));
  TNerve* nerve = AddNerve();
  TNerve* deletedNerve = AddNerve();
  for (TObject3D* object : std::initializer_list<TObject3D*>{implant, pin, tooth, scan, nerve, deletedNerve})
    ASSERT_NE(object, nullptr);
  // Implant, pin, tooth and imported surface are all handled as TImplant here, so the tables must
  // tell them apart by their kind and not by this pointer type.
  ASSERT_TRUE(pin->IsFixationPin());
  // Deleted but kept for undo: no row, so no control can show or change them again.
  deletedNerve->MarkDeleted();
  ASSERT_TRUE(deletedTooth->IsDeleted());

  EXPECT_EQ(Listed(Show<TTabContentNerve>()), std::set<TObject3D*>{nerve});
  EXPECT_EQ(Listed(Show<TTabContentPin>()), std::set<TObject3D*>{pin});
  EXPECT_EQ(Listed(Show<TTabContentTeeth>()), std::set<TObject3D*>{tooth});
  EXPECT_EQ(Listed(Show<TTabContentObjects>()), std::set<TObject3D*>{scan});
  EXPECT_EQ(Listed(Show<TTabContentImplant>()), std::set<TObject3D*>{implant});
}

TEST_F(ObjectSlotTables, NerveDiameterSetsHalfOfItAsTheCanalRadiusAndSelectsTheRow) {
  // Two nerves, so that a change through one row can be seen to leave the other nerve and its row
  // alone.
  TNerve* other = AddNerve();
  TNerve* nerve = AddNerve();
  ASSERT_TRUE(other && nerve);
  TTabContentNerve& table = Show<TTabContentNerve>();
  const int row = RowOf(table, nerve);
  ASSERT_GE(row, 0);
  const double otherRadius = other->GetRadius();
  auto* box = qobject_cast<QDoubleSpinBox*>(table.WidgetAt(row, 1, 0));
  ASSERT_NE(box, nullptr);
  box->setValue(2.5);
  // The box shows a diameter in millimetres while the nerve keeps a radius in model units: 2.5 mm
  // in the box is a radius of 1.25 mm once converted back.
  EXPECT_NEAR(ModelLengthToMm(nerve->GetRadius()), 1.25, 1e-9);
  EXPECT_DOUBLE_EQ(other->GetRadius(), otherRadius);
  EXPECT_TRUE(RowMarked(table, row));
  EXPECT_EQ(nerve->IsSelected(), 1);
  auto* length = qobject_cast<QLabel*>(table.WidgetAt(row, 2, 0));
  ASSERT_NE(length, nullptr);
  ASSERT_GT(nerve->GetLength(), 0);
  EXPECT_EQ(length->text(), FormatMillimetres(ModelLengthToMm(nerve->GetLength()), 1).trimmed());
  // A press on the length selects that row too.
  const int otherRow = RowOf(table, other);
  QTest::mouseClick(qobject_cast<QLabel*>(table.WidgetAt(otherRow, 2, 0)), Qt::LeftButton);
  EXPECT_TRUE(RowMarked(table, otherRow));
  EXPECT_FALSE(RowMarked(table, row));
  EXPECT_EQ(other->IsSelected(), 1);

  // A change made elsewhere shows in the row without running the slot again.
  nerve->SetDiameterMm(4.0);
  table.UpdateRow(nerve);
  EXPECT_NEAR(box->value(), 4.0, 1e-9);
}

// A nerve still being drawn is ended from its row; the refilled row then edits its diameter.
TEST_F(ObjectSlotTables, ANerveBeingDrawnIsFinishedFromItsRow) {
  TNerve* nerve = AddNerve();
  ASSERT_NE(nerve, nullptr);
  // Puts the nerve back into drawing before the table is filled, so its row is built in the
  // unfinished form.
  nerve->StartDrawing();
  TTabContentNerve& table = Show<TTabContentNerve>();
  ASSERT_EQ(table.GetTable()->rowCount(), 1);
  auto* finish = qobject_cast<QAbstractButton*>(table.WidgetAt(0, 0, 0));
  ASSERT_NE(finish, nullptr);
  EXPECT_EQ(finish->text(), "Finish");
  EXPECT_EQ(table.WidgetAt(0, 1, 0), nullptr);
  // The click makes the table fill its row again, so the cells are looked up anew below and the
  // old button pointer is not used any more.
  finish->click();
  EXPECT_EQ(nerve->IsDrawing(), 0);
  ASSERT_EQ(table.GetTable()->rowCount(), 1);
  EXPECT_NE(qobject_cast<QDoubleSpinBox*>(table.WidgetAt(0, 1, 0)), nullptr);
  EXPECT_EQ(table.ObjectAtRow(0), nerve);
}

// Dragging a rotation slider through several values leaves the object at the last angle, not
// at the sum of them; the read-out beside the slider follows.
TEST_F(ObjectSlotTables, RotationSlidersTurnToTheValueNotByIt) {
  struct Case {
    const char* what;
    int column;
  };
  // The rotation slider is in column 1 of the object table but in column 2 of the tooth table,
  // where column 1 holds the scale. The column therefore also tells which table the case is about.
  for (const Case& c : {Case{"object table", 1}, Case{"tooth table", 2}}) {
    SCOPED_TRACE(c.what);
    const bool objects = c.column == 1;
    TImplant* object = objects ? ImportBox("Scan") : AddTooth("11");
    ASSERT_NE(object, nullptr);
    TTabContent& table = objects ? static_cast<TTabContent&>(Show<TTabContentObjects>())
                                 : static_cast<TTabContent&>(Show<TTabContentTeeth>());
    const int row = RowOf(table, object);
    ASSERT_GE(row, 0);
    auto* slider = qobject_cast<TAnimSlider*>(table.WidgetAt(row, c.column, 0));
    ASSERT_NE(slider, nullptr);
    // Slider and object are both brought to 0 before the axis is read, so the angles below are
    // measured from 0.
    slider->SetValueSilently(0);
    object->RotateAboutAxis(0, 1);
    double first[3], before[3];
    object->GetImplantMesh()->GetAxis(first, before);
    // Turning by each value instead of to it would add up to 1 + 2 + ... + 10 + 30 = 85 degrees.
    for (int value = 1; value <= 10; ++value) slider->setValue(value);
    slider->setValue(30);
    EXPECT_NEAR(TurnedDegrees(object, before), 30.0, 1e-6);
    EXPECT_EQ(ReadOut(table, row, c.column), QString("30") + QChar(0x00B0));
    slider->setValue(-15);
    EXPECT_NEAR(TurnedDegrees(object, before), -15.0, 1e-6);
    EXPECT_TRUE(RowMarked(table, row));

    // An angle beyond the slider's range shows as its equal inside it; the slider turns from
    // there, not from the clamped end.
    object->RotateAboutAxis(200, 0);
    table.UpdateRow(object);
    // The 200 replaces the angle of -15 and is not added to it: 200 - 360 = -160, whereas a sum of
    // 185 would show as -175.
    EXPECT_EQ(slider->value(), -160);
    object->GetImplantMesh()->GetAxis(first, before);
    // The axis was read again at -160, so only the step from there to -150 is measured, which is
    // 10 degrees.
    slider->setValue(-150);
    EXPECT_NEAR(TurnedDegrees(object, before), 10.0, 1e-6);

    // Once the object is gone the row still shows the value; nothing else happens.
    ASSERT_TRUE(items->DeleteItemByPointer(object));
    slider->setValue(45);
    EXPECT_EQ(ReadOut(table, row, c.column), QString("45") + QChar(0x00B0));
    // The deleted object can still be read, and -150 is the last angle it got before it was
    // deleted.
    EXPECT_NEAR(object->GetRotation(), -150.0, 1e-9);
  }
}

TEST_F(ObjectSlotTables, OpacitySliderSetsEveryMeshOfTheObject) {
  TImplant* scan = ImportBox("Scan");
  ASSERT_NE(scan, nullptr);
  TTabContentObjects& table = Show<TTabContentObjects>();
  const int row = RowOf(table, scan);
  auto* slider = qobject_cast<TAnimSlider*>(table.WidgetAt(row, 2, 0));
  ASSERT_NE(slider, nullptr);
  // The slider's value is the opacity in percent; the mesh may differ from it by one point.
  slider->setValue(40);
  EXPECT_EQ(ReadOut(table, row, 2), "40%");
  EXPECT_NEAR(scan->GetImplantMesh()->GetOpacityPercent(), 40, 1);
  EXPECT_TRUE(RowMarked(table, row));
}

TEST_F(ObjectSlotTables, ResetPutsTheObjectBackAndItsAngleToZero) {
  for (bool objects : {true, false}) {
    SCOPED_TRACE(objects ? "object table" : "tooth table");
    TImplant* object = objects ? ImportBox("Scan") : AddTooth("11");
    ASSERT_NE(object, nullptr);
    object->UpdateDirections();
    // The placement is noted as origin and both axes, because the origin alone would not show a
    // turn left behind by the reset.
    double placed[3], first[3], second[3];
    object->GetOrigin(placed);
    object->GetImplantMesh()->GetAxis(first, second);
    TTabContent& table = objects ? static_cast<TTabContent&>(Show<TTabContentObjects>())
                                 : static_cast<TTabContent&>(Show<TTabContentTeeth>());
    const int row = RowOf(table, object);
    const int rotationColumn = objects ? 1 : 2;
    qobject_cast<TAnimSlider*>(table.WidgetAt(row, rotationColumn, 0))->setValue(30);
    // The object is moved as well as turned, so the reset has two separate changes to take back.
    const double moved[3] = {placed[0] + 5, placed[1] - 3, placed[2] + 2};
    object->SetPosition(moved);

    auto* reset = qobject_cast<QAbstractButton*>(table.WidgetAt(row, 3, TTabContentObjects::kResetButton));
    ASSERT_NE(reset, nullptr);
    reset->click();
    double origin[3], firstAfter[3], secondAfter[3];
    object->GetOrigin(origin);
    object->GetImplantMesh()->GetAxis(firstAfter, secondAfter);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(origin[i], placed[i], 1e-6);
      EXPECT_NEAR(firstAfter[i], first[i], 1e-6);
      EXPECT_NEAR(secondAfter[i], second[i], 1e-6);
    }
    EXPECT_EQ(ReadOut(table, row, rotationColumn), QString("0") + QChar(0x00B0));
    // The next rotation starts from the placement again.
    qobject_cast<TAnimSlider*>(table.WidgetAt(row, rotationColumn, 0))->setValue(10);
    // Measured from the axis at placement. Had the table still counted from the earlier 30, moving
    // the slider to 10 would have turned the object by -20.
    EXPECT_NEAR(TurnedDegrees(object, second), 10.0, 1e-6);
  }
}

TEST_F(ObjectSlotTables, ToothScaleKeepsTheProportionsAndMakesTheirMeanTheValue) {
  TImplant* tooth = AddTooth("11");
  ASSERT_NE(tooth, nullptr);
  const double stretched[3] = {1.2, 1.0, 1.0};
  tooth->SetScale(stretched);
  TTabContentTeeth& table = Show<TTabContentTeeth>();
  const int row = RowOf(table, tooth);
  auto* box = qobject_cast<QDoubleSpinBox*>(table.WidgetAt(row, 1, 0));
  ASSERT_NE(box, nullptr);
  // The box shows the geometric mean of the three factors: the cube root of 1.2 * 1 * 1 is about
  // 1.0627, so about 106.3 percent. The tolerance of 0.5 allows for rounding to a whole percent.
  EXPECT_NEAR(box->value(), 100.0 * std::cbrt(1.2), 0.5);

  // All three factors are multiplied by wanted mean over present mean, here 1 / 1.0627 = 0.9410.
  // That gives 1.2 * 0.9410 = 1.1292 for the first and 0.9410 for the other two.
  box->setValue(100);
  double scale[3];
  tooth->GetScale(scale);
  EXPECT_NEAR(scale[0], 1.1292, 1e-4);
  EXPECT_NEAR(scale[1], 0.9410, 1e-4);
  EXPECT_NEAR(scale[2], 0.9410, 1e-4);
  EXPECT_TRUE(RowMarked(table, row));

  // The mean is now 1, so the factors grow by 1.5 to about 1.694, 1.412 and 1.412. Their mean is
  // 1.5 and the first is still 1.2 times the second.
  box->setValue(150);
  tooth->GetScale(scale);
  EXPECT_NEAR(std::cbrt(scale[0] * scale[1] * scale[2]), 1.5, 1e-9);
  EXPECT_NEAR(scale[0] / scale[1], 1.2, 1e-9);
  EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
}

// A scale of 0 or less would flatten or mirror the tooth: it is refused with a message and
// nothing changes.
TEST_F(ObjectSlotTables, ToothScaleRefusesValuesItCannotApply) {
  struct Case {
    const char* what;
    double factors[3];
    double percent;
  };
  const Case cases[] = {
      {"zero", {1.2, 1.0, 1.0}, 0},
      {"negative", {1.2, 1.0, 1.0}, -20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied for each case, so the last message checked below cannot come from the case before.
    messages.clear();
    TImplant* tooth = AddTooth("11");
    ASSERT_NE(tooth, nullptr);
    tooth->SetScale(c.factors);
    double before[3];
    tooth->GetScale(before);
    TTabContentTeeth& table = Show<TTabContentTeeth>();
    auto* box = qobject_cast<QDoubleSpinBox*>(table.WidgetAt(RowOf(table, tooth), 1, 0));
    ASSERT_NE(box, nullptr);
    // The box itself offers no such value; another control or a typed range might.
    box->setMinimum(-100);
    // A spin box signals only a change of value, so setting the number it already shows would
    // never reach the refusal.
    ASSERT_NE(box->value(), c.percent);
    box->setValue(c.percent);
    double after[3];
    tooth->GetScale(after);
    // Compared with the factors read back from the tooth before the attempt, since a refusal must
    // not write them at all.
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(after[i], before[i]);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().contains("left as it is")) << messages.last().toStdString();
    // The next case adds tooth 11 again, so this one is deleted first. Its table stays in the
    // fixture until TearDown.
    ASSERT_TRUE(items->DeleteItemByPointer(tooth));
  }
}

}  // namespace
