// The main window's lifecycle: what its construction builds and reads, its fonts, keys, close
// question and destruction.

#include "DataFolder.h"
#include "GlobalSettings.h"
#include "PlannerModule.h"
#include "TImplantInformation.h"
#include "TImplant.h"
#include "TImplantPreview.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TItem2DCollection.h"
#include "TMainToolbar.h"
#include "TReportData.h"
#include "TVLButton.h"
#include "TVLViewerToolbar.h"
#include "Ui_TfrmMainFormClass.h"
#include "Ui_matchingWizardFrm.h"
#include "xClippingPlanes.h"
#include "xPlane.h"
#include "TObjectType.h"
#include "TProjectDialogs.h"
#include "TfrmMainForm.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QBoxLayout>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QScreen>
#include <QSettings>
#include <QTest>

#include <vtkNew.h>
#include <vtkPlaneCollection.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderer.h>

#include <utility>
#include <vector>

namespace {

// A 6 x 5 x 4 volume handed over as a host does.
int CreatePlanner(int flags = 0) {
  // Static, so the buffer outlives this call and stays valid for the planner whether or not it
  // keeps the pointer. It holds 6 * 5 * 4 = 120 voxels, all of value 100.
  static std::vector<short> voxels(6 * 5 * 4, 100);
  static const int dims[3] = {6, 5, 4};
  static const double spacing[3] = {0.5, 0.5, 0.5};
  // Twelve numbers, three for each of the four slices. The last four, 0, 0.5, 1.0 and 1.5, rise by
  // the same 0.5 as the spacing.
  static const double positions[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0.5, 1.0, 1.5};
  // The result is passed on unchanged: the tests go on only when it is 1, and then use the window
  // through the global frmmainform.
  return xCreate(voxels.data(), dims, spacing, nullptr, positions, 400, 2000, "", nullptr, flags, nullptr);
}

// A log that can't be opened gives an empty array, so a check on its content fails in the ordinary
// way.
QByteArray PlannerLog() {
  QFile f(AppDataFolder() + "log.txt");
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A settings value as the file holds it once the settings were closed.
QVariant StoredSetting(const QString& key) {
  // A missing key gives an invalid QVariant, whose toInt() is 0. That is neither of Qt's
  // orientations, so a value never written can't pass for a stored one.
  return QSettings(AppDataFolder() + "options.ini", QSettings::IniFormat).value(key);
}

// The tests share one process, one global window pointer and one settings file. Each test makes
// its own window, and a test that changes settings puts them back itself.
class MainFormLifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    // Must come before the window is made, so that a line found in the log was written during this
    // test and not by an earlier one.
    QFile::remove(AppDataFolder() + "log.txt");
  }
  // The window's destructor sets the global to null, as a test below checks, and deleting null
  // does nothing. A test may therefore delete the window itself, or never make one.
  void TearDown() override { delete frmmainform; }
};

TEST_F(MainFormLifecycle, ConstructionBuildsTheToolbarsPreviewAndReportAndFillsTheScreen) {
  // An ASSERT, since everything after it goes through frmmainform.
  ASSERT_EQ(CreatePlanner(), 1);
  TfrmMainForm& w = *frmmainform;
  ASSERT_NE(w.mainToolbar, nullptr);
  EXPECT_EQ(w.mainToolbar->objectName(), "Main Toolbar");
  EXPECT_EQ(w.mainToolbar->windowTitle(), "Main Toolbar");
  EXPECT_EQ(w.mainToolbar->parent(), &w);
  EXPECT_TRUE(w.mainToolbar->isHidden());
  EXPECT_EQ(w.mainToolbar->StartFlags(), 0);

  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  ASSERT_NE(w.viewerToolbar, nullptr);
  // QRect takes both corners as part of the area. On a 1920 x 1080 screen the lower right corner
  // is (1859, 1009), so the area is 1840 x 930 and leaves 20 pixels free on the left, 80 at the
  // top, 60 on the right and 70 at the bottom.
  EXPECT_EQ(w.viewerToolbar->Area(), QRect(QPoint(20, 80), QPoint(screen.width() - 61, screen.height() - 71)));
  // The darkened widgets 4 and 26 and widget 33 belong to the window, hidden.
  for (int index : {4, 26, 33}) {
    SCOPED_TRACE(index);
    QWidget* widget = w.viewerToolbar->GetWidget(index);
    EXPECT_EQ(widget->parent(), &w);
    EXPECT_TRUE(widget->isHidden());
  }
  EXPECT_EQ(w.viewerToolbar->GetWidget(4)->styleSheet(), "background-color: rgba(0, 0, 0, 92%);");
  // kWidgetCount is the first index past the end; it must be answered with null and not read
  // beyond the widgets.
  EXPECT_EQ(w.viewerToolbar->GetWidget(TVLViewerToolbar::kWidgetCount), nullptr);

  // An equal minimum and maximum fix the window at the size of the primary screen.
  EXPECT_EQ(w.minimumSize(), screen.size());
  EXPECT_EQ(w.maximumSize(), screen.size());
  EXPECT_TRUE(w.windowState() & Qt::WindowFullScreen);
  EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
  EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);

  ASSERT_NE(w.spareChild, nullptr);
  EXPECT_EQ(w.spareChild->parent(), &w);
  ASSERT_NE(w.implantInformation, nullptr);
  EXPECT_TRUE(w.implantInformation->isHidden());
  ASSERT_NE(w.implantPreview, nullptr);
  EXPECT_FALSE(w.implantPreview->HasImplant());
  // The generated form holds the preview, the viewer toolbar's group and the information icon,
  // whose click opens the information window.
  ASSERT_TRUE(w.HasGeneratedForm());
  EXPECT_EQ(w.implantPreview->parentWidget(), w.ui->implantPreviewPnl);
  // indexOf() is -1 for a widget that is not in the layout. The right parent alone would not prove
  // that the layout manages the preview.
  EXPECT_GE(w.ui->implantPreviewLayout->indexOf(w.implantPreview), 0);
  EXPECT_GE(w.ui->pnlParentLayout->indexOf(w.viewerToolbar->GetWidget(12)), 0);
  // Hidden explicitly first, so that only the click can account for the panel being shown
  // afterwards.
  w.implantInformation->hide();
  QTest::mouseClick(w.ui->implantInfoLbl, Qt::LeftButton);
  // A panel inside the main window: shown with it.
  EXPECT_FALSE(w.implantInformation->isHidden());
  EXPECT_EQ(w.implantInformation->parentWidget(), &w);
  EXPECT_NE(tReportData, nullptr);
  EXPECT_EQ(w.backgroundColour, QColor(Qt::white));
  EXPECT_FALSE(w.startInDentalWizard);
  EXPECT_EQ(w.volumeTemplateNames[2], "Soft Tissues");
  // The fallback of -1 differs from the expected 0, so the check passes only if the value is
  // really stored.
  EXPECT_EQ(ReadSettingInt("MainSettings", "CurrentGroupButtonShowAll", -1), 0);
}

TEST_F(MainFormLifecycle, ModeSwitchesAndTheDentalWizardFlagAreReadAtConstruction) {
  ASSERT_EQ(CreatePlanner(), 1);
  WriteSettingInt("MainSettings", "IsVesselAnalysis", 2);  // only 1 switches it on
  WriteSettingInt("MainSettings", "SorbelixMode", 3);
  WriteSettingInt("MainSettings", "FreeFormMode", 1);
  // The modes are read while a window is built, so the values just written take effect only in the
  // next one.
  delete frmmainform;
  ASSERT_EQ(CreatePlanner(kPlannerFlagStartInDentalWizard), 1);
  EXPECT_EQ(vesselAnalysisMode, 0);
  EXPECT_EQ(sorbelixMode, 3);
  EXPECT_EQ(freeFormMode, 1);
  EXPECT_TRUE(frmmainform->startInDentalWizard);
  EXPECT_TRUE(PlannerLog().contains("Start in Zavoda Zuzeza set to TRUE"));
  // The second round tests the one value that switches vessel analysis on, and sets the other two
  // modes to 0 again.
  WriteSettingInt("MainSettings", "IsVesselAnalysis", 1);
  WriteSettingInt("MainSettings", "SorbelixMode", 0);
  WriteSettingInt("MainSettings", "FreeFormMode", 0);
  delete frmmainform;
  ASSERT_EQ(CreatePlanner(), 1);
  EXPECT_EQ(vesselAnalysisMode, 1);
  // The settings outlive the window; a mode left on would reach the windows of later tests.
  WriteSettingInt("MainSettings", "IsVesselAnalysis", 0);
}

TEST_F(MainFormLifecycle, FontsComeFromTheSettings) {
  ASSERT_EQ(CreatePlanner(), 1);
  TfrmMainForm& w = *frmmainform;
  // Defaults first.
  EXPECT_EQ(w.fontSmall.family(), "helvetica");
  // The defaults show only while the settings hold no font keys, which is why this test removes
  // the ones it writes.
  EXPECT_EQ(w.fontSmall.pointSize(), 12);
  EXPECT_EQ(w.fontMedium.pointSize(), 15);
  EXPECT_EQ(w.fontLarge.pointSize(), 18);
  EXPECT_EQ(w.fontMeasurement.pointSize(), 15);
  EXPECT_EQ(w.fontMedium.weight(), QFont::Normal);

  struct Case {
    const char* name;
    int mediumBold, mediumItalic, measurementBold, measurementItalic;
  };
  // The medium flags steer the small, medium and large fonts together, while the measurement font
  // has flags of its own. "text bold" therefore makes three fonts bold and leaves the measurement
  // font normal; the last row does the reverse, in bold and italic.
  const Case cases[] = {{"plain", 0, 0, 0, 0}, {"text bold", 1, 0, 0, 0}, {"text italic", 0, 1, 0, 0},
                        {"measurement bold italic", 0, 0, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSettingString("Font", "name_medium", "DejaVu Sans");
    WriteSettingInt("Font", "size_large", 22);
    WriteSettingInt("Font", "medium_bold", c.mediumBold);
    WriteSettingInt("Font", "medium_italic", c.mediumItalic);
    WriteSettingInt("Font", "measurement_bold", c.measurementBold);
    WriteSettingInt("Font", "measurement_italic", c.measurementItalic);
    // Reads the settings again for the window that already exists, so no new window is needed for
    // each row.
    w.LoadFonts();
    EXPECT_EQ(w.fontMedium.family(), "DejaVu Sans");
    EXPECT_EQ(w.fontLarge.pointSize(), 22);
    for (const QFont* text : {&w.fontSmall, &w.fontMedium, &w.fontLarge}) {
      EXPECT_EQ(text->weight(), c.mediumBold ? QFont::Bold : QFont::Normal);
      EXPECT_EQ(text->italic(), c.mediumItalic != 0);
    }
    EXPECT_EQ(w.fontMeasurement.weight(), c.measurementBold ? QFont::Bold : QFont::Normal);
    EXPECT_EQ(w.fontMeasurement.italic(), c.measurementItalic != 0);
  }
  for (const char* key : {"name_medium", "size_large", "medium_bold", "medium_italic", "measurement_bold",
                          "measurement_italic"})
    GlobalSettings()->remove(QString("Font/") + key);
}

// The window whose undo steps are counted (whatever the services' Undo answers).
class UndoCountingWindow : public TfrmMainForm {
 public:
  using UndoResult = decltype(std::declval<TViewServices&>().Undo());
  // The return type is taken from the services' own Undo, so the override matches it without
  // naming it. UndoResult() is valid even if that type is void. The base method is not called: the
  // key is counted and nothing is undone.
  UndoResult Undo() override {
    ++undos;
    return UndoResult();
  }
  int undos = 0;
};

TEST_F(MainFormLifecycle, EscapeAndControlZUndoAndTheOtherKeysDoNotUndo) {
  // This window is constructed directly and not through CreatePlanner, so the test opens the
  // settings itself beforehand.
  GlobalSettingsOpen();
  UndoCountingWindow w;
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int undos;
  };
  const Case cases[] = {
      {"Escape", Qt::Key_Escape, Qt::NoModifier, 1}, {"Control+Z", Qt::Key_Z, Qt::ControlModifier, 1},
      {"plain Z", Qt::Key_Z, Qt::NoModifier, 0},     {"Y", Qt::Key_Y, Qt::NoModifier, 0},
      {"Control+Y", Qt::Key_Y, Qt::ControlModifier, 0}, {"arrow", Qt::Key_Left, Qt::NoModifier, 0},
      {"W", Qt::Key_W, Qt::NoModifier, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset for each row, so the expected number is that of a single key.
    w.undos = 0;
    // keyClick sends a press and a release, so a count of 1 also shows that only one of the two
    // triggers the undo.
    QTest::keyClick(&w, c.key, c.modifiers);
    EXPECT_EQ(w.undos, c.undos);
  }
}

TEST_F(MainFormLifecycle, CloseAsksOnlyAboutChangesAndKeepsTheWindowUnlessTheyAreSavedOrDropped) {
  ASSERT_EQ(CreatePlanner(), 1);
  TfrmMainForm& w = *frmmainform;
  w.show();
  // Has to be in place before the first close: it answers the message boxes in place of a user and
  // keeps what they asked.
  vltest::MessageRecorder boxes;
  EXPECT_TRUE(w.close());  // nothing changed: no question
  EXPECT_TRUE(boxes.Messages().empty());

  // The save's name question: a name saves into a folder of the test's own, none declines.
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  w.projectsFolder = folder.path() + "/";
  QString typedName;
  // The lambda holds typedName by reference, so it sees the name of the current row; an empty name
  // sets ok to false, like a cancelled dialog. The dialogs replaced here are kept to be put back
  // at the end.
  const TProjectDialogs previous = SetProjectDialogs({[&](QWidget*, const QString&, bool* ok) {
                                                        *ok = !typedName.isEmpty();
                                                        return typedName;
                                                      },
                                                      {}});
  struct Case {
    const char* name;
    int answer;
    const char* typedName;
    bool closes;
    size_t boxes;  // the question, and the save's notice of where the project went
  };
  // With Yes and an empty name the save is declined, so the window stays and only the question was
  // asked: 1 box. With Yes and "plan" the save goes through and announces itself, so the window
  // closes after 2 boxes.
  const Case cases[] = {
      {"Cancel", QMessageBox::Cancel, "", false, 1},
      {"Escape", QMessageBox::Escape, "", false, 1},
      {"Yes, the save is declined", QMessageBox::Yes, "", false, 1},
      {"Yes, saved", QMessageBox::Yes, "plan", true, 2},
      {"No", QMessageBox::No, "", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The row before may have closed the window, and its answer may have settled the changes, so
    // both are set up anew.
    w.show();
    w.GetItem2DCollection()->SetModified(1);
    typedName = c.typedName;
    boxes.Clear();
    boxes.SetAnswer(c.answer);
    EXPECT_EQ(w.close(), c.closes);
    EXPECT_EQ(w.isVisible(), !c.closes);
    // An ASSERT, because the first message is read next and must exist.
    ASSERT_EQ(boxes.Messages().size(), c.boxes);
    const vl::MessageRequest& question = boxes.Messages()[0];
    EXPECT_EQ(question.title, "Save Project?");
    EXPECT_EQ(question.text, "Do you want to save the changes into Project file?");
    EXPECT_EQ(question.buttons, int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel));
    EXPECT_EQ(question.defaultButton, int(QMessageBox::Cancel));
    EXPECT_EQ(question.kind, vl::MessageKind::Warning);
  }
  // Just one row gives a name, so this file comes from the "Yes, saved" row.
  EXPECT_TRUE(QFileInfo::exists(folder.path() + "/plan.pr"));
  // The lambda refers to a local variable of this test, so it must not stay installed after the
  // test returns.
  SetProjectDialogs(previous);
}

TEST_F(MainFormLifecycle, DestructorRemembersTheToolbarOrientationAndEndsTheLog) {
  ASSERT_EQ(CreatePlanner(), 1);
  // Changed on the toolbar alone and not in the settings, so the stored value checked below has to
  // come from the window's side.
  frmmainform->mainToolbar->setOrientation(Qt::Vertical);
  delete frmmainform;
  EXPECT_EQ(frmmainform, nullptr);
  EXPECT_EQ(tReportData, nullptr);
  EXPECT_EQ(StoredSetting("MainSettings/ToolBarOrientation").toInt(), int(Qt::Vertical));
  // trimmed() drops the line break at the end, so the comparison sees the last words written.
  EXPECT_TRUE(PlannerLog().trimmed().endsWith("Program END"));
}

TEST_F(MainFormLifecycle, ItemNamesAreMadeOnTheFirstNameThatIsNotEmpty) {
  ASSERT_EQ(CreatePlanner(), 1);
  TfrmMainForm& w = *frmmainform;
  w.RememberItemName("");
  // The member is a pointer that stays null until there is a name to hold; an empty name must not
  // create the list.
  EXPECT_EQ(w.itemNames, nullptr);
  w.RememberItemName("Distance 1");
  w.RememberItemName("Angle 1");
  ASSERT_NE(w.itemNames, nullptr);
  EXPECT_EQ(*w.itemNames, QStringList({"Distance 1", "Angle 1"}));
  w.RemoveItemName("Distance 1");
  EXPECT_EQ(w.ItemNames(), QStringList({"Angle 1"}));
  w.ClearItemNames();
  // Asked through ItemNames() and not the pointer, so the check holds whether clearing empties the
  // list or drops it.
  EXPECT_TRUE(w.ItemNames().isEmpty());
}

TEST_F(MainFormLifecycle, RetranslationCaptionsTheFormAndTheZoomButtonsSayWhatTheyDo) {
  ASSERT_EQ(CreatePlanner(), 1);
  TfrmMainForm& w = *frmmainform;
  // A generated form built on a window of its own stands in for the window's.
  QMainWindow host;
  Ui_TfrmMainFormClass form;
  form.setupUi(&host);
  Ui_TfrmMainFormClass* own = w.ui;
  w.ui = &form;
  form.btnPlus->setText("");
  form.btnMinus->setText("");
  w.languageChanged();
  struct Case {
    TVLButton* button;
    const char* caption;
  };
  const Case cases[] = {
      {form.nextVLBtn, "Next"},
      {form.backVLBtn, "Back"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    // The button has a text and a caption of its own, and both must carry the new words.
    EXPECT_EQ(c.button->text(), c.caption);
    EXPECT_EQ(c.button->GetCaption(), c.caption);
    EXPECT_EQ(c.button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
  }
  // The registration page's captions stand beside their icons; after a language change the
  // marker and fit buttons carry their longer captions, the others keep theirs.
  const Case registration[] = {
      {w.matchingForm->bestFitBtn, "Best Fit"},
      {w.matchingForm->btnRegisterPoints, "Fit Points"},
      {w.matchingForm->btnDeleteMarkerLeft, "Delete Marker Left"},
      {w.matchingForm->btnDeleteMarkerRight, "Delete Marker Right"},
      {w.matchingForm->btnUseLastMatchingAll, "All objects"},
      {w.matchingForm->btnUseLastMatching, "This object"},
  };
  // These buttons belong to the window's own registration form, which the exchange of ui doesn't
  // touch.
  for (const Case& c : registration) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(c.button->GetCaption(), c.caption);
    EXPECT_EQ(c.button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
  }
  // The implant panel's captions stand beside their icons.
  EXPECT_EQ(form.btnThinSlab->text(), "Sectional View");
  EXPECT_EQ(form.btnThinSlab->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
  // The jaw is chosen by the form's jaw buttons.
  EXPECT_EQ(w.IsJawSelected(), 0);
  form.btnMandible->setChecked(true);
  EXPECT_EQ(w.IsJawSelected(), 1);
  w.ui = own;
}

TEST_F(MainFormLifecycle, ClippingPlanesCutTheImplantsWhileTheWindowShows) {
  ASSERT_EQ(CreatePlanner(), 1);
  TfrmMainForm& w = *frmmainform;
  auto* implant = dynamic_cast<TImplant*>(w.GetItem3DCollection()->AddObject(_IMPLANT, 0));
  // The cast gives null if the collection made another kind of object, so the test stops before
  // using it.
  ASSERT_NE(implant, nullptr);
  implant->SetGenericMesh(4.0, 10.0);
  auto* hidden = dynamic_cast<TImplant*>(w.GetItem3DCollection()->AddObject(_IMPLANT, 0));
  hidden->SetGenericMesh(4.0, 10.0);
  hidden->SetVisible(0);
  vtkPolyDataMapper* mapper = implant->GetImplantMesh()->GetMapper();
  // A VTK mapper has no plane collection until one is set or a plane is added, so a null
  // collection counts as 0 planes.
  const auto planesOn = [](vtkPolyDataMapper* m) {
    return m->GetClippingPlanes() ? m->GetClippingPlanes()->GetNumberOfItems() : 0;
  };

  vtkNew<vtkRenderer> renderer;
  // Called for its effect: a renderer without a camera makes one here, so it exists before the
  // clipping planes are built on the renderer.
  renderer->GetActiveCamera();
  xClippingPlanes planes(renderer);
  xClippingPlane* first = planes.AddPlane();
  xClippingPlane* second = planes.AddPlane();
  // With two planes and one of them off, the count of 1 further down shows that disabled planes
  // are left out.
  second->SetEnabled(false);
  w.ApplyAllClippingPlanes(planes);
  EXPECT_EQ(planesOn(mapper), 0);  // the window is not shown yet
  w.show();
  w.ApplyAllClippingPlanes(planes);
  EXPECT_EQ(planesOn(mapper), 1);
  // The second implant was made invisible, so it gets no plane even though the window is now
  // shown.
  EXPECT_EQ(planesOn(hidden->GetImplantMesh()->GetMapper()), 0);
  // One plane switched on is put on, one switched off taken off; the others stay.
  second->SetEnabled(true);
  // The enabled state is set first and the call then carries it over to the implants: the count
  // goes from 1 to 2 here, and back to 1 when the first plane is switched off.
  w.ApplyChangedClippingPlane(planes, second);
  EXPECT_EQ(planesOn(mapper), 2);
  first->SetEnabled(false);
  w.ApplyChangedClippingPlane(planes, first);
  EXPECT_EQ(planesOn(mapper), 1);
  // The count alone would not tell which plane was removed; the one left must be the second.
  EXPECT_EQ(mapper->GetClippingPlanes()->GetItem(0), static_cast<vtkPlane*>(second->GetPlane()));
  // Without a plane every enabled one is applied again.
  first->SetEnabled(true);
  // The second plane is still on the mapper at this point. A count of 2 and not 3 shows that
  // applying all planes again doesn't add it twice.
  w.ApplyChangedClippingPlane(planes, nullptr);
  EXPECT_EQ(planesOn(mapper), 2);
}

}  // namespace
