// The import wizard over a real temporary import: generated CBCT series (tools/dicomgen) of two
// patients analysed by the browser window into a temporary store and database, then reviewed,
// pruned and accepted or cancelled in the wizard's dialog (offscreen).

#include "../../tests/PrivateDatabase.h"
#include "CXml.h"
#include "CbctSeriesWriter.h"
#include "KelmoOpen.h"
#include "SeriesRecord.h"
#include "StudyRecord.h"
#include "TButton.h"
#include "TImportWizard.h"
#include "TProjectsTable.h"
#include "TSeriesTable.h"
#include "TStudiesTable.h"
#include "TVLButton.h"
#include "TXmlDatabase.h"
#include "DataFolder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QProcess>
#include <QSettings>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// One series of the import source: where it is written and what identifies it.
struct SourceSeries {
  const char* folder;
  const char* patient;
  // The first two entries share this value, so the analysis lists them as two series of one study;
  // the third has its own and gives the second study. Studies and series are counted on that basis
  // throughout: two study rows, two series for Ann and one for Bob.
  const char* studyUid;
  // KeysOf finds a series by this text and returns the first match, so each entry needs a
  // description of its own.
  const char* description;
  // Becomes the last part of the series UID in SetUp, so it must differ between entries that share
  // a study UID; otherwise two folders would hold one and the same series.
  int seriesNumber;
  // The number of image files, or of frames in a single file when multiFrame is set. The table
  // therefore yields 5 + 1 + 1 = 7 files in the temporary store, although it describes ten images.
  int slices;
  bool multiFrame;
};

// Ann: a five-image series and a four-frame multi-frame file; Bob: one image.
const SourceSeries kSource[] = {
    {"ann/ct", "Alpha^Ann", "1.2.826.0.1.3680043.8.498.101", "ann slices", 1, 5, false},
    {"ann/mf", "Alpha^Ann", "1.2.826.0.1.3680043.8.498.101", "ann frames", 2, 4, true},
    {"bob/ct", "Beta^Bob", "1.2.826.0.1.3680043.8.498.202", "bob single", 1, 1, false},
};

// The UID pair that names a series in the database calls and, as folder names, in the store. Both
// strings are empty when KeysOf finds nothing.
struct Keys {
  QString study;
  QString series;
};

// Lists the regular files below a folder with the system's find, so that what the wizard did to
// the disk is checked by a separate program. The paths are sorted because find promises no order,
// which lets two listings be compared directly. A folder that does not exist prints nothing to
// standard output and so gives an empty list.
QStringList Find(const QString& folder) {
  QProcess find;
  find.start(QStandardPaths::findExecutable("find"), {folder, "-type", "f"});
  find.waitForFinished(30000);
  // The output ends in a newline; without SkipEmptyParts the list would end in an empty string,
  // and an empty folder would not compare equal to QStringList().
  QStringList files = QString::fromUtf8(find.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  files.sort();
  return files;
}

// The one shown (not hidden) button of a row's actions cell: in the import view, its delete button.
TButton* DeleteButton(QTableWidget* table, int row, int column) {
  QWidget* cell = table->cellWidget(row, column);
  if (!cell) return nullptr;
  // isHidden() is true only for a button that was itself hidden. isVisible() would also be false
  // while the dialog around the table is not shown, and so would miss the button.
  for (TButton* button : cell->findChildren<TButton*>()) {
    if (!button->isHidden()) return button;
  }
  return nullptr;
}

// First row whose cell has exactly this text, or -1. Cells without an item are passed over. Tests
// look rows up by key or name instead of assuming an order, and must check for -1 before using the
// row.
int RowWithText(const QTableWidget* table, int column, const QString& text) {
  for (int r = 0; r < table->rowCount(); ++r) {
    if (table->item(r, column) && table->item(r, column)->text() == text) return r;
  }
  return -1;
}

// An item that was given no background returns a default brush, whose colour is black, so it
// counts as not highlighted.
bool IsDarkMagenta(const QColor& colour) { return colour == QColor(Qt::darkMagenta); }

// Each test starts from a fresh source folder, temporary store and database, already analysed,
// with a wizard that has not run yet. The order of the members matters: they are destroyed from
// last to first, so the wizard goes before the window it was given, and both go before the
// databases and folders. The window and wizard are pointers so that they can be built in SetUp,
// after vltest::App(), and so that tests can replace the wizard.
class ImportWizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    ASSERT_TRUE(source_.isValid() && temp_.isValid());
    for (const SourceSeries& s : kSource) {
      vl::dicomgen::CbctSeriesOptions o;
      o.geometry = vl::dicomgen::SeriesGeometry::FieldOfView(48, 40, s.slices);
      o.multiFrame = s.multiFrame;
      o.patientName = s.patient;
      o.studyInstanceUid = s.studyUid;
      // Study UID plus series number: for "ann frames" this is 1.2.826.0.1.3680043.8.498.101.2.
      o.seriesInstanceUid = std::string(s.studyUid) + "." + std::to_string(s.seriesNumber);
      o.seriesNumber = s.seriesNumber;
      o.seriesDescription = s.description;
      const QString folder = source_.path() + "/" + s.folder;
      ASSERT_TRUE(QDir().mkpath(folder));
      vl::dicomgen::WrittenCbctSeries written;
      std::string error;
      ASSERT_TRUE(vl::dicomgen::WriteCbctSeries(o, folder.toStdString(), written, error)) << error;
    }
    window_ = std::make_unique<KelmoOpen>();
    // The folder is still empty here, and loading from it must succeed. The analysis below then
    // fills this same object, which RunShowing later hands to the wizard.
    ASSERT_TRUE(tempDb_.Load(Temp()));
    ASSERT_TRUE(window_->AnalyseImportFolder(source_.path(), Temp(), &tempDb_, false));
    wizard_ = std::make_unique<TImportWizard>(window_.get());
    // A new wizard points at a folder ending in "/importTmpDir", so each one built for a test must
    // be redirected before it runs. This member takes the path without the final slash that Temp()
    // adds.
    wizard_->tempFolder = temp_.path();
  }

  QString Temp() const { return temp_.path() + "/"; }

  // Looks the UIDs up in the temporary database by series description. Since it reads the current
  // rows, a test that deletes a series must fetch its keys beforehand; afterwards the answer is an
  // empty pair.
  Keys KeysOf(const char* description) const {
    QList<SeriesRecord> series;
    tempDb_.ListSeries("*", "*", series);
    for (const SeriesRecord& s : series) {
      if (s.value("series_description") == description) {
        return {s.value("study_instance_UID"), s.value("series_instance_UID")};
      }
    }
    return {};
  }
  QString SeriesFolder(const Keys& k) const { return Temp() + "Storage/" + k.study + "/" + k.series; }

  // Runs the wizard; `whileShown` runs inside the shown dialog, which is then rejected unless
  // it was closed.  The answer of Run.
  int RunShowing(const std::function<void()>& whileShown) {
    // A zero timer fires as soon as an event loop runs, here the one that the shown dialog enters
    // inside Run. If Run answers without showing the dialog, the timer is destroyed unfired at the
    // end of this function: the callback never runs and shown_ keeps its value, false in a fresh
    // fixture.
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      // Noted before the callback, which may close the dialog by clicking a button.
      shown_ = wizard_->dialog.isVisible();
      whileShown();
      // Without this, Run would wait for ever whenever the callback leaves the dialog open. It
      // also covers a failed ASSERT inside the callback, which returns from the callback alone, so
      // the dialog is still closed and the test goes on after RunShowing.
      if (wizard_->dialog.isVisible()) wizard_->dialog.reject();
    });
    timer.start(0);
    return wizard_->Run(&tempDb_);
  }

  // Writes the list of entries that already exist, one "<study UID> <series UID> <name>" per line,
  // where the name is "series" for the series itself or a project's name without ".pr". It
  // replaces an earlier list and has to be written before the wizard runs.
  void WriteExisting(const QStringList& lines) {
    QFile file(Temp() + "existingfiles.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (const QString& line : lines) file.write(line.toUtf8() + "\n");
  }

  // Declared first, so it is in place before the window is created and is taken down after
  // everything else.
  vltest::browser::PrivateDatabase database_;
  QTemporaryDir source_;
  QTemporaryDir temp_;
  TXmlDatabase tempDb_;
  std::unique_ptr<KelmoOpen> window_;
  std::unique_ptr<TImportWizard> wizard_;
  bool shown_ = false;
};

// ---- the form ----

TEST(ImportWizardForm, ReviewAndSeriesChoiceFormsCarryTheirTexts) {
  vltest::App();
  // Has to exist before the click further down, so that the message is recorded and can be
  // counted.
  vltest::MessageRecorder messages;
  TImportWizard wizard(nullptr);
  QDialog& dialog = wizard.dialog;
  EXPECT_EQ(dialog.objectName(), "ImportWizard");
  EXPECT_EQ(dialog.windowTitle(), "Import Wizard");
  EXPECT_EQ(dialog.size(), QSize(1109, 766));
  EXPECT_EQ(dialog.styleSheet(), "QDialog {background-color: black; color: white; }");
  EXPECT_TRUE(wizard.tempFolder.endsWith("/importTmpDir"));
  const struct {
    QLabel* label;
    const char* text;
  } labels[] = {
      {wizard.ui.mainLabel, "Please delete the studies or series you do not want to import into the main database."},
      {wizard.ui.label_2, "Preview"},
      {wizard.ui.imgLbl, "No Image"},
      {wizard.ui.duplicatesLbl, "Note: Highlighted series and project already exist in the main database"},
  };
  for (const auto& l : labels) EXPECT_EQ(l.label->text(), l.text) << l.label->objectName().toStdString();
  EXPECT_EQ(wizard.ui.mainLabel->font().pointSize(), 11);
  EXPECT_TRUE(wizard.ui.mainLabel->font().bold());
  EXPECT_EQ(wizard.ui.imgLbl->minimumWidth(), 431);
  for (TVLButton* button : {wizard.ui.okButton, wizard.ui.cancelButton}) {
    EXPECT_EQ(button->toolTip(), button == wizard.ui.okButton ? "Import" : "Cancel");
    EXPECT_EQ(button->minimumWidth(), 100);
    EXPECT_EQ(button->maximumWidth(), 100);
    EXPECT_EQ(button->maximumHeight(), 32);
  }
  // The action columns carry no caption.
  EXPECT_EQ(wizard.studiesTable->horizontalHeaderItem(TStudiesTable::ColActions)->text(), "");
  EXPECT_EQ(wizard.seriesTable->horizontalHeaderItem(TSeriesTable::ColActions)->text(), "");
  EXPECT_EQ(wizard.projectsTable->horizontalHeaderItem(TProjectsTable::ColActions)->text(), "");

  wizard.SetSelectSeriesMode();
  EXPECT_EQ(dialog.windowTitle(), "Select Series");
  EXPECT_EQ(wizard.ui.mainLabel->text(), "Please select Series");
  EXPECT_EQ(dialog.minimumHeight(), 650);
  EXPECT_EQ(dialog.maximumHeight(), 650);
  EXPECT_TRUE(wizard.seriesTable->isColumnHidden(TSeriesTable::ColActions));
  // "Import" no longer accepts by itself: it asks for a chosen series first.
  dialog.setResult(QDialog::Rejected);
  // Nothing has been listed or chosen, as this wizard never ran. The result was set to Rejected
  // just before, so an unwanted accept would show as a change.
  wizard.ui.okButton->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].title, "Information");
}

// ---- showing and answering ----

TEST_F(ImportWizardTest, ListsEveryImportedStudyAndAnswersImportOrCancel) {
  // The browser's time filter hides studies older than a week; the wizard must still list them.
  const QString settingsPath = wizard_->studiesTable->SettingsPath();
  QSettings(settingsPath, QSettings::IniFormat).setValue("DateTimeFilterValue", "week");
  // Takes the filter setting out again when the test is left, so that tests run later do not start
  // with the "week" filter.
  struct Restore {
    QString path;
    ~Restore() { QSettings(path, QSettings::IniFormat).remove("DateTimeFilterValue"); }
  } restore{settingsPath};
  // The case without a button leaves the dialog open, and RunShowing then rejects it. Closing the
  // dialog must answer 0, just like Cancel.
  const struct {
    const char* button;
    int expected;
  } cases[] = {{"okButton", 1}, {"cancelButton", 0}, {nullptr, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button ? c.button : "closed");
    // The fixture's wizard was built before the filter was written, so a new one is made for each
    // round with the setting already in place.
    wizard_ = std::make_unique<TImportWizard>(window_.get());
    wizard_->tempFolder = temp_.path();
    // Removed each round; otherwise the file saved in the first round would satisfy the check at
    // the end of the later ones.
    QFile::remove(Temp() + "xmlStudiesList.xml");
    int studyRows = 0, hiddenRows = 0, seriesRows = 0;
    const int result = RunShowing([&] {
      TStudiesTable* studies = wizard_->studiesTable;
      studyRows = studies->rowCount();
      // A filtered study keeps its row and is merely hidden, so the row count alone would not
      // reveal an active filter; the hidden rows are added up as well.
      for (int r = 0; r < studies->rowCount(); ++r) hiddenRows += studies->isRowHidden(r);
      seriesRows = wizard_->seriesTable->rowCount();
      if (c.button) wizard_->dialog.findChild<TVLButton*>(c.button)->click();
    });
    EXPECT_TRUE(shown_);
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(studyRows, 2);
    EXPECT_EQ(hiddenRows, 0);
    // Which study is selected at the start is left open: Ann would give two series, Bob one.
    EXPECT_GE(seriesRows, 1);
    // Saved into the temporary folder whatever the answer.
    EXPECT_TRUE(QFile::exists(Temp() + "xmlStudiesList.xml"));
  }
}

TEST_F(ImportWizardTest, ChoosingASeriesPreviewsItsImagesAndFrames) {
  const Keys slices = KeysOf("ann slices");
  const Keys frames = KeysOf("ann frames");
  const Keys single = KeysOf("bob single");
  ASSERT_FALSE(slices.series.isEmpty() || frames.series.isEmpty() || single.series.isEmpty());
  RunShowing([&] {
    QSlider* slider = wizard_->ui.slider;
    wizard_->updateProjectsTable(slices.study, slices.series);
    EXPECT_FALSE(slider->isHidden());
    // Slider positions count from 0, so five images give 0 to 4, and position 3 below shows
    // instance number 4.
    EXPECT_EQ(slider->maximum(), 4);
    EXPECT_FALSE(wizard_->ui.imgLbl->pixmap(Qt::ReturnByValue).isNull());
    slider->setValue(3);
    // The fourth image by instance number, with its own number and position.
    const QString text = wizard_->previewTextLabel->text();
    EXPECT_TRUE(text.endsWith("Instance number: 4")) << text.toStdString();
    EXPECT_TRUE(text.startsWith("Position:")) << text.toStdString();
    EXPECT_EQ(text.split('\n').size(), 7);
    EXPECT_EQ(wizard_->previewShadowLabel->text(), text);
    // Section 0 to 0 is the first line of the text, the one starting with "Position:". It must
    // differ at slider 0, which shows that the text follows the slider and is not written just
    // once per series.
    const QString fourthPosition = text.section('\n', 0, 0);
    slider->setValue(0);
    EXPECT_NE(wizard_->previewTextLabel->text().section('\n', 0, 0), fourthPosition);

    // One multi-frame file: the slider runs over its frames.
    wizard_->updateProjectsTable(frames.study, frames.series);
    EXPECT_EQ(wizard_->currentImageIndex, 0);
    EXPECT_FALSE(slider->isHidden());
    EXPECT_EQ(slider->maximum(), 3);
    const QImage first = wizard_->ui.imgLbl->pixmap(Qt::ReturnByValue).toImage();
    slider->setValue(2);
    const QImage third = wizard_->ui.imgLbl->pixmap(Qt::ReturnByValue).toImage();
    EXPECT_FALSE(third.isNull());
    EXPECT_NE(first, third);

    // One image: no slider.
    wizard_->updateProjectsTable(single.study, single.series);
    EXPECT_TRUE(slider->isHidden());
    EXPECT_TRUE(wizard_->ui.label_2->isHidden());
    EXPECT_FALSE(wizard_->ui.imgLbl->pixmap(Qt::ReturnByValue).isNull());

    // A stored bitmap clears the picture.
    QStringList names;
    tempDb_.ListImageFiles(single.study, single.series, names, QString());
    ASSERT_EQ(names.size(), 1);
    // Turns Bob's image into a bitmap on both sides: the file is renamed in the store, then its
    // row is replaced by one with the new name. Were only one side changed, an empty picture could
    // just as well come from a file that was not found.
    const QString bitmap = SeriesFolder(single) + "/" + names.first();
    QFile::rename(bitmap, bitmap + ".bmp");
    TXmlRowValues image{{"series_instance_UID", single.series},
                        {"study_instance_UID", single.study},
                        {"image_filename", names.first() + ".bmp"},
                        {"image_instance_number", "0"}};
    tempDb_.DeleteImages(single.study, single.series);
    tempDb_.AddImageRow(image);
    // Shows Ann's frames in between, so that a picture is present when Bob's series is chosen
    // again and an empty label can only mean that it was cleared.
    wizard_->updateProjectsTable(frames.study, frames.series);
    wizard_->updateProjectsTable(single.study, single.series);
    EXPECT_TRUE(wizard_->ui.imgLbl->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_TRUE(slider->isHidden());
  });
}

TEST_F(ImportWizardTest, ChoosingAProjectShowsItsScreenshotInPlaceOfTheSeries) {
  const Keys slices = KeysOf("ann slices");
  const QString folder = SeriesFolder(slices) + "/";
  {
    // One plain colour, so the centre pixel stays red however the picture is scaled, and twice as
    // wide as high, so that a distorted fit shows in the ratio.
    QImage red(200, 100, QImage::Format_RGB32);
    red.fill(Qt::red);
    CXml store;
    store.SetPixmapData("PROJECT_SCREENSHOT", QPixmap::fromImage(red));
    ASSERT_EQ(store.SaveToFile(folder + "plan.pr"), 1);
    CXml empty;
    empty.SetStringData("DESCRIPTION", "no picture");
    ASSERT_EQ(empty.SaveToFile(folder + "bare.pr"), 1);
  }
  RunShowing([&] {
    wizard_->studiesTable->SelectStudy(slices.study);
    wizard_->updateProjectsTable(slices.study, slices.series);
    ASSERT_EQ(wizard_->projectsTable->rowCount(), 2);
    QLabel* picture = wizard_->ui.imgLbl;

    // Looking at a project to be imported tells the planner nothing (no patient file is written).
    const QString patientInfo = AppDataFolder() + "patientinfo.xml";
    // Time and existence are both compared: for a missing file the time is invalid before and
    // after, and only the existence check would notice a newly written one.
    const QDateTime infoBefore = QFileInfo(patientInfo).lastModified();
    const bool infoExisted = QFileInfo::exists(patientInfo);
    wizard_->projectsTable->setCurrentCell(RowWithText(wizard_->projectsTable, TProjectsTable::ColName, "plan"), 0);
    // The signal is sent by hand with the file name and the folder, the latter ending in a slash.
    // The row was made current first, so table and signal name the same project.
    emit wizard_->projectsTable->projectSelected("plan.pr", folder);
    EXPECT_EQ(QFileInfo::exists(patientInfo), infoExisted);
    EXPECT_EQ(QFileInfo(patientInfo).lastModified(), infoBefore);
    const QImage shown = picture->pixmap(Qt::ReturnByValue).toImage();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), QColor(Qt::red));
    // Fitted to the picture label with its own aspect.
    EXPECT_TRUE(shown.width() == picture->width() || shown.height() == picture->height());
    // The tolerance allows for rounding to whole pixels: a picture 431 wide is 215 or 216 high, a
    // ratio of about 2.005 or 1.995.
    EXPECT_NEAR(double(shown.width()) / shown.height(), 2.0, 0.05);
    EXPECT_TRUE(picture->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(wizard_->previewTextLabel->text().isEmpty());
    EXPECT_TRUE(wizard_->ui.slider->isHidden());

    // The series again: its own picture and text.
    wizard_->updateProjectsTable(slices.study, slices.series);
    const QImage series = picture->pixmap(Qt::ReturnByValue).toImage();
    ASSERT_FALSE(series.isNull());
    EXPECT_NE(QColor(series.pixel(series.width() / 2, series.height() / 2)), QColor(Qt::red));
    EXPECT_FALSE(wizard_->previewTextLabel->text().isEmpty());

    // A project without a screenshot leaves the preview empty.
    emit wizard_->projectsTable->projectSelected("bare.pr", folder);
    EXPECT_TRUE(picture->pixmap(Qt::ReturnByValue).isNull());
  });
}

// ---- deleting from the temporary copy ----

TEST_F(ImportWizardTest, DeleteButtonsRemoveFilesAndRowsOfTheTemporaryCopyOnly) {
  const Keys slices = KeysOf("ann slices");
  const Keys frames = KeysOf("ann frames");
  const Keys single = KeysOf("bob single");
  const QStringList before = Find(Temp() + "Storage");
  ASSERT_EQ(before.size(), 5 + 1 + 1);
  const QStringList sourceBefore = Find(source_.path());
  // A value that Run is not expected to answer, so the final check cannot pass on an unset result.
  int result = -1;
  result = RunShowing([&] {
    TStudiesTable* studies = wizard_->studiesTable;
    TSeriesTable* series = wizard_->seriesTable;

    // A series of Ann: its folder and rows go, the study and her other series stay.
    const int annRow = RowWithText(studies, TStudiesTable::ColStudyKey, slices.study);
    ASSERT_GE(annRow, 0);
    studies->SelectStudy(slices.study);
    ASSERT_EQ(series->rowCount(), 2);
    const int row = RowWithText(series, TSeriesTable::ColSeriesKey, slices.series);
    ASSERT_GE(row, 0);
    ASSERT_NE(DeleteButton(series, row, TSeriesTable::ColActions), nullptr);
    // The click does all its work before it returns, so disk, table and database can be checked
    // straight away. The button is looked up anew for each deletion, because the rows change with
    // it.
    DeleteButton(series, row, TSeriesTable::ColActions)->click();
    EXPECT_FALSE(QFileInfo::exists(SeriesFolder(slices)));
    EXPECT_TRUE(QFileInfo::exists(SeriesFolder(frames)));
    EXPECT_EQ(series->rowCount(), 1);
    EXPECT_EQ(RowWithText(series, TSeriesTable::ColSeriesKey, slices.series), -1);
    EXPECT_FALSE(tempDb_.SeriesExists(slices.study, slices.series));
    QStringList images;
    tempDb_.ListImageFiles(slices.study, slices.series, images, QString());
    EXPECT_TRUE(images.isEmpty());
    EXPECT_TRUE(tempDb_.StudyExists(slices.study));
    EXPECT_EQ(studies->rowCount(), 2);

    // The last series of a study: the study stays listed with an empty series table.
    DeleteButton(series, 0, TSeriesTable::ColActions)->click();
    EXPECT_EQ(series->rowCount(), 0);
    EXPECT_TRUE(tempDb_.StudyExists(slices.study));

    // Bob's study: folder, rows and table row go; series, projects and preview are emptied.
    studies->SelectStudy(single.study);
    // Bob's series must be listed and its picture shown before the study is deleted; otherwise the
    // emptied tables afterwards would prove nothing.
    EXPECT_EQ(series->rowCount(), 1);
    EXPECT_FALSE(wizard_->ui.imgLbl->pixmap(Qt::ReturnByValue).isNull());
    const int bobRow = RowWithText(studies, TStudiesTable::ColStudyKey, single.study);
    ASSERT_NE(DeleteButton(studies, bobRow, TStudiesTable::ColActions), nullptr);
    DeleteButton(studies, bobRow, TStudiesTable::ColActions)->click();
    EXPECT_FALSE(QFileInfo::exists(Temp() + "Storage/" + single.study));
    EXPECT_FALSE(tempDb_.StudyExists(single.study));
    EXPECT_FALSE(tempDb_.SeriesExists(single.study, single.series));
    EXPECT_EQ(studies->rowCount(), 1);
    EXPECT_EQ(RowWithText(studies, TStudiesTable::ColStudyKey, single.study), -1);
    EXPECT_EQ(wizard_->projectsTable->rowCount(), 0);

    wizard_->ui.okButton->click();
  });
  EXPECT_EQ(result, 1);
  // find agrees: nothing is left in the store, and the source and the browser's storage are untouched.
  EXPECT_EQ(Find(Temp() + "Storage"), QStringList());
  EXPECT_EQ(Find(source_.path()), sourceBefore);
  EXPECT_EQ(Find(database_.Path() + "Storage"), QStringList());
  // The saved lists hold what is left.
  TXmlDatabase saved;
  // A second database object read from the folder shows what was written to disk, whereas tempDb_
  // would show just what the wizard holds in memory. Ann's study is still in it, though both of
  // her series were deleted.
  ASSERT_TRUE(saved.Load(Temp()));
  QList<StudyRecord> studies;
  saved.ListStudies("*", studies, false);
  ASSERT_EQ(studies.size(), 1);
  EXPECT_EQ(studies.first().value("study_instance_UID"), slices.study);
  QList<SeriesRecord> series;
  saved.ListSeries("*", "*", series);
  EXPECT_TRUE(series.isEmpty());
}

TEST_F(ImportWizardTest, DeletingAProjectRemovesItsCompanionsAndListsTheRest) {
  const Keys slices = KeysOf("ann slices");
  const QString folder = SeriesFolder(slices) + "/";
  const QStringList companions = {"a.pr", "a.prinfo", "a.stlinfo", "a.vnpr", "a.vnbd"};
  // Empty files are enough, as a project is listed for each ".pr" file. The files of "b" are the
  // control: they must survive the deletion of "a".
  for (const QString& name : companions + QStringList{"b.pr", "b.prinfo"}) {
    QFile file(folder + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  vltest::MessageRecorder messages;
  RunShowing([&] {
    wizard_->updateProjectsTable(slices.study, slices.series);
    TProjectsTable* projects = wizard_->projectsTable;
    ASSERT_EQ(projects->rowCount(), 2);
    const int row = RowWithText(projects, TProjectsTable::ColName, "a");
    ASSERT_GE(row, 0);
    ASSERT_NE(DeleteButton(projects, row, TProjectsTable::ColActions), nullptr);
    DeleteButton(projects, row, TProjectsTable::ColActions)->click();
    EXPECT_EQ(projects->rowCount(), 1);
    EXPECT_EQ(RowWithText(projects, TProjectsTable::ColName, "b"), 0);

    // A project that is gone already cannot be removed: told, and listed again.
    wizard_->projectPressed("a.pr", ProjectDeleteConfirmed);
    // Opening is not the wizard's: nothing happens.
    wizard_->projectPressed("b.pr", ProjectOpen);
  });
  for (const QString& name : companions) EXPECT_FALSE(QFile::exists(folder + name)) << name.toStdString();
  EXPECT_TRUE(QFile::exists(folder + "b.pr"));
  EXPECT_TRUE(QFile::exists(folder + "b.prinfo"));
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, "Unable to delete: a.pr!");
  EXPECT_EQ(messages.Messages()[0].title, "KelmoOpen");
}

TEST_F(ImportWizardTest, DeletingWithoutKeysOnlyTellsTheUser) {
  vltest::MessageRecorder messages;
  const QStringList before = Find(Temp() + "Storage");
  // Normally the database comes in with Run, which this test does not call, so it is set by hand
  // before the delete handlers are used.
  wizard_->database = &tempDb_;
  wizard_->deleteStudyPressed(QString(), false);
  wizard_->deleteSeriesPressed(KeysOf("ann slices").study, QString());
  ASSERT_EQ(messages.Messages().size(), 2u);
  EXPECT_EQ(messages.Messages()[0].title, "Delete failed");
  EXPECT_EQ(messages.Messages()[0].text, "Please select study first!");
  EXPECT_EQ(messages.Messages()[1].text, "Please select series first!");
  EXPECT_EQ(Find(Temp() + "Storage"), before);
}

// ---- what already exists ----

TEST_F(ImportWizardTest, EntriesOfExistingFilesAreHighlightedWithTheNote) {
  const Keys slices = KeysOf("ann slices");
  const Keys frames = KeysOf("ann frames");
  const QString folder = SeriesFolder(slices) + "/";
  for (const char* name : {"plan.pr", "other.pr"}) {
    QFile file(folder + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  const struct {
    bool listed;
  } cases[] = {{true}, {false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.listed ? "listed" : "no file");
    // The second round must find no list; the one left by the first round would highlight the same
    // rows again.
    QFile::remove(Temp() + "existingfiles.txt");
    if (c.listed) WriteExisting({slices.study + " " + slices.series + " series", slices.study + " " + slices.series + " plan"});
    wizard_ = std::make_unique<TImportWizard>(window_.get());
    wizard_->tempFolder = temp_.path();
    RunShowing([&] {
      EXPECT_EQ(wizard_->ui.duplicatesLbl->isVisible(), c.listed);
      wizard_->studiesTable->SelectStudy(slices.study);
      wizard_->updateProjectsTable(slices.study, slices.series);
      TSeriesTable* series = wizard_->seriesTable;
      const int marked = RowWithText(series, TSeriesTable::ColSeriesKey, slices.series);
      // The other series of the same study stands in the same table, so it shows that the
      // highlight goes to the listed series and not to the whole study.
      const int plain = RowWithText(series, TSeriesTable::ColSeriesKey, frames.series);
      ASSERT_GE(marked, 0);
      ASSERT_GE(plain, 0);
      for (int column = TSeriesTable::ColStudyKey; column <= TSeriesTable::ColProtocol; ++column) {
        EXPECT_EQ(IsDarkMagenta(series->item(marked, column)->background().color()), c.listed) << column;
        EXPECT_FALSE(IsDarkMagenta(series->item(plain, column)->background().color())) << column;
      }
      TProjectsTable* projects = wizard_->projectsTable;
      const int plan = RowWithText(projects, TProjectsTable::ColName, "plan");
      const int other = RowWithText(projects, TProjectsTable::ColName, "other");
      ASSERT_GE(plan, 0);
      ASSERT_GE(other, 0);
      EXPECT_EQ(IsDarkMagenta(projects->item(plan, TProjectsTable::ColName)->background().color()), c.listed);
      EXPECT_FALSE(IsDarkMagenta(projects->item(other, TProjectsTable::ColName)->background().color()));
    });
  }
}

TEST_F(ImportWizardTest, SeriesAlreadyInTheBrowsersDatabaseAreHighlightedAfterAnalysis) {
  // Ann's slices are imported first; analysing the whole source again names them as existing.
  ASSERT_EQ(window_->ImportFolderIntoDatabase(source_.path() + "/ann/ct"), 5);
  // Clears the files of the first analysis. tempDb_ still holds its rows in memory, so the second
  // analysis goes into a new database loaded from the emptied folder.
  wizard_->ResetTempFolder();
  TXmlDatabase again;
  ASSERT_TRUE(again.Load(Temp()));
  ASSERT_TRUE(window_->AnalyseImportFolder(source_.path(), Temp(), &again, false));
  QList<SeriesRecord> all;
  again.ListSeries("*", "*", all);
  QStringList marked;
  // RunShowing always passes tempDb_ to Run. This test needs the second database, so it sets up
  // the same zero timer itself and must reject the dialog at the end, or Run would not return.
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    EXPECT_TRUE(wizard_->ui.duplicatesLbl->isVisible());
    for (const SeriesRecord& s : all) {
      const QString study = s.value("study_instance_UID");
      const QString key = s.value("series_instance_UID");
      wizard_->studiesTable->SelectStudy(study);
      wizard_->updateProjectsTable(study, key);
      TSeriesTable* series = wizard_->seriesTable;
      const int row = RowWithText(series, TSeriesTable::ColSeriesKey, key);
      if (row >= 0 && IsDarkMagenta(series->item(row, TSeriesTable::ColDescription)->background().color())) {
        marked << s.value("series_description");
      }
    }
    wizard_->dialog.reject();
  });
  timer.start(0);
  EXPECT_EQ(wizard_->Run(&again), 0);
  EXPECT_EQ(marked, QStringList{"ann slices"});
}

TEST_F(ImportWizardTest, ScreenshotShowsHighlightedRowsAndTheNote) {
  const Keys slices = KeysOf("ann slices");
  const Keys frames = KeysOf("ann frames");
  WriteExisting({slices.study + " " + slices.series + " series"});
  RunShowing([&] {
    TSeriesTable* series = wizard_->seriesTable;
    wizard_->studiesTable->SelectStudy(slices.study);
    wizard_->updateProjectsTable(frames.study, frames.series);
    // A selected cell is painted in the selection colour, which would hide the row's own
    // background from the pixel check.
    series->clearSelection();
    vltest::Settle();
    const QImage shot = wizard_->dialog.grab().toImage();
    const auto pixelOfRow = [&](const QString& key) {
      const int row = RowWithText(series, TSeriesTable::ColSeriesKey, key);
      const QRect cell = series->visualItemRect(series->item(row, TSeriesTable::ColDescription));
      // The point lies 3 pixels inside the right edge at mid-height, away from the start of the
      // description, so that background and not text is sampled. It is mapped from the table's
      // viewport to the dialog because the picture was taken of the dialog.
      const QPoint point = series->viewport()->mapTo(&wizard_->dialog, QPoint(cell.right() - 3, cell.center().y()));
      // The grabbed image is measured in device pixels: at a ratio of 2, the dialog point (100,
      // 50) is the image pixel (200, 100).
      return QColor(shot.pixel(point * shot.devicePixelRatio()));
    };
    EXPECT_EQ(pixelOfRow(slices.series), QColor(Qt::darkMagenta));
    EXPECT_NE(pixelOfRow(frames.series), QColor(Qt::darkMagenta));
    // The note is painted in its purple.
    const QRect note = wizard_->ui.duplicatesLbl->geometry();
    bool purple = false;
    for (int y = note.top(); y <= note.bottom() && !purple; ++y) {
      for (int x = note.left(); x <= note.right() && !purple; ++x) {
        const QColor c(shot.pixel(x, y));
        // Limits rather than an exact colour, since the edges of letters are blended with the
        // background. Dark magenta (128, 0, 128) passes; black fails on red and white fails on
        // green. One such pixel is enough and ends both loops.
        purple = c.red() > 0x40 && c.green() < 0x30 && c.blue() > 0x60;
      }
    }
    EXPECT_TRUE(purple);
  });
}

// ---- the series choice ----

TEST_F(ImportWizardTest, SeriesChoiceKeepsOnlyTheChosenSeriesCopy) {
  const Keys slices = KeysOf("ann slices");
  const Keys frames = KeysOf("ann frames");
  const Keys single = KeysOf("bob single");
  vltest::MessageRecorder messages;
  wizard_->SetSelectSeriesMode();
  EXPECT_TRUE(wizard_->projectsTable->isHidden());
  EXPECT_EQ(wizard_->dialog.windowTitle(), "Select Series");

  // Nothing shown yet: told, and the dialog stays.
  wizard_->selectOnlyNext();
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, "Please select series!");
  EXPECT_EQ(wizard_->dialog.result(), QDialog::Rejected);
  // The refused choice must not have removed anything: all 5 + 1 + 1 files are still there.
  EXPECT_EQ(Find(Temp() + "Storage").size(), 7);

  const int result = RunShowing([&] {
    EXPECT_TRUE(wizard_->ui.duplicatesLbl->isHidden());
    wizard_->studiesTable->SelectStudy(slices.study);
    wizard_->updateProjectsTable(frames.study, frames.series);
    wizard_->ui.okButton->click();
  });
  EXPECT_TRUE(shown_);
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(QFileInfo::exists(SeriesFolder(frames)));
  EXPECT_FALSE(QFileInfo::exists(SeriesFolder(slices)));
  EXPECT_FALSE(QFileInfo::exists(SeriesFolder(single)));
  // What remains is the single multi-frame file. Accepting the choice deletes the other series'
  // folders, but not their rows in the database.
  EXPECT_EQ(Find(Temp() + "Storage").size(), 1);
  // The rows stay.
  EXPECT_TRUE(tempDb_.SeriesExists(slices.study, slices.series));
}

TEST_F(ImportWizardTest, SeriesChoiceWithOneSeriesAcceptsWithoutShowing) {
  const Keys single = KeysOf("bob single");
  // Removes just the rows, leaving the files, so that the database offers a single series and
  // there is nothing to choose.
  for (const char* description : {"ann slices", "ann frames"}) {
    const Keys k = KeysOf(description);
    tempDb_.DeleteImages(k.study, k.series);
    tempDb_.DeleteSeries(k.study, k.series);
  }
  wizard_->SetSelectSeriesMode();
  // The callback is empty because it should not run at all: the answer comes without an event
  // loop, and shown_ therefore stays false.
  EXPECT_EQ(RunShowing([] {}), 1);
  EXPECT_FALSE(shown_);
  EXPECT_TRUE(QFileInfo::exists(SeriesFolder(single)));
}

TEST_F(ImportWizardTest, SeriesChoiceLeavesTheBrowsersTableLayoutAlone) {
  // The tables write their header state when they go; the series choice hides their action
  // columns, which the browser's own projects table would take over at its next start.
  const QStringList states = {"state_studies.xlb", "state_series.xlb", "state_projectss.xlb"};
  const auto read = [&] {
    QStringList contents;
    for (const QString& name : states) {
      QFile file(AppDataFolder() + name);
      // The marker tells a missing file from an empty one, so creating an empty state file would
      // also count as a change. Latin-1 turns each byte into one character, so the comparison
      // covers the exact contents.
      contents << (file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString("<none>"));
    }
    return contents;
  };
  const QStringList before = read();
  wizard_->SetSelectSeriesMode();
  // Destroying the wizard is the step under test, as that is when its tables would write their
  // state; the files are read again after it.
  wizard_.reset();
  EXPECT_EQ(read(), before);
}

TEST_F(ImportWizardTest, ResetEmptiesTheTemporaryFolderAndKeepsItPrivate) {
  ASSERT_FALSE(Find(Temp()).isEmpty());
  wizard_->ResetTempFolder();
  EXPECT_TRUE(QFileInfo(temp_.path()).isDir());
  EXPECT_EQ(Find(Temp()), QStringList());
  // Masks the permissions down to the read bits of group and others; both must be clear on the
  // folder after the reset.
  EXPECT_EQ(QFile::permissions(temp_.path()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
}

}  // namespace
