// The first window as the user sees it.

#include "PrivateDatabase.h"
#include "DataFolder.h"
#include "GeneratedSeries.h"
#include "TKelmoViewImpl.h"
#include "TScrollVLLabel.h"
#include "TSeriesTable.h"
#include "TProjectsTable.h"
#include "TStudiesTable.h"
#include "TVLButton.h"
#include "TVLMainToolbar.h"
#include "TVLOpenerToolbar.h"
#include "TVLOpenerSettingsSlider.h"
#include "TXmlDatabase.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QHeaderView>
#include <QImage>
#include <QTest>
#include <QDesktopServices>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QProcess>
#include <QDir>
#include <QLineEdit>
#include <QLabel>
#include <QUrl>
#include <QWheelEvent>

#include "ImageDicomData.h"
#include "TLoader.h"
#include "Ui_KelmoOpenClass.h"

namespace {

using vltest::browser::PrivateDatabase;

int DarkShare(const QImage& shot) {
  int dark = 0;
  for (int y = 0; y < shot.height(); y += 2) {
    for (int x = 0; x < shot.width(); x += 2) {
      dark += QColor(shot.pixel(x, y)).lightness() < 80;
    }
  }
  return dark * 100 / (((shot.height() + 1) / 2) * ((shot.width() + 1) / 2));
}

int Lightness(const QImage& shot, const QWidget* panel, const QWidget* window, QPoint at) {
  const QPoint p = panel->mapTo(window, at);
  return QColor(shot.pixel(p)).lightness();
}

TEST(BrowserWindow, StartsWithThePanelsInPlaceAndTheToolbar) {
  vltest::App();
  PrivateDatabase database;
  TKelmoViewImpl window(nullptr, 0);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.CompleteFirstShow();

  EXPECT_EQ(window.windowTitle(), "KelmoView 3D");
  EXPECT_EQ(window.objectName(), "KelmoOpenClass");
  // The tables sit in the form's holders.
  EXPECT_EQ(window.ui.studiesHolderLayout->indexOf(window.StudiesTable()), 0);
  EXPECT_EQ(window.ui.projectsHolderLayout->indexOf(window.projectsTable), 0);
  EXPECT_EQ(window.ui.seriesHolderLayout->indexOf(window.seriesTable), 0);
  ASSERT_NE(window.StudiesTable(), nullptr);
  EXPECT_TRUE(window.StudiesTable()->isVisible());
  EXPECT_TRUE(window.seriesTable->isVisible());
  EXPECT_TRUE(window.projectsTable->isVisible());
  EXPECT_EQ(window.StudiesTable()->rowCount(), 0);
  // The three empty lists are made in the window's database folder.
  for (const char* list : {"xmlStudiesList.xml", "xmlSeriesList.xml", "xmlImagesList.xml"}) {
    EXPECT_TRUE(QFile::exists(database.Path() + list)) << list;
  }
  // The browser toolbar fills the strip; importing goes through its chooser.
  ASSERT_NE(window.OpenerToolbar(), nullptr);
  EXPECT_EQ(window.ui.horizontalLayout_8->indexOf(window.OpenerToolbar()), 0);
  EXPECT_EQ(window.mainToolbar, window.OpenerToolbar());
  EXPECT_EQ(window.OpenerToolbar()->ui.btnGroups->text(), "Import");
  EXPECT_TRUE(window.StatusText().isEmpty());

  const QImage shot = window.grab().toImage();
  ASSERT_FALSE(shot.isNull());
  // A light-to-dark gradient behind three black panels: patient and treatment plan on the left,
  // one above the other, the preview on the right.
  EXPECT_GT(QColor(shot.pixel(3, 3)).lightness(), 220);
  EXPECT_LT(QColor(shot.pixel(3, shot.height() - 3)).lightness(), 80);
  const Ui_KelmoOpenClass& ui = window.ui;
  for (const QWidget* panel : {ui.widget_2, ui.widget_9, ui.widget_10}) {
    SCOPED_TRACE(panel->objectName().toStdString());
    EXPECT_EQ(Lightness(shot, panel, &window, QPoint(3, 3)), 0);
    EXPECT_EQ(Lightness(shot, panel, &window, QPoint(panel->width() - 3, 3)), 0);
  }
  const QRect preview(ui.widget_10->mapTo(&window, QPoint(0, 0)), ui.widget_10->size());
  const QRect patient(ui.widget_2->mapTo(&window, QPoint(0, 0)), ui.widget_2->size());
  const QRect plan(ui.widget_9->mapTo(&window, QPoint(0, 0)), ui.widget_9->size());
  EXPECT_EQ(preview.width(), 515);
  EXPECT_EQ(preview.right(), window.width() - 11);
  EXPECT_EQ(patient.left(), 10);
  EXPECT_EQ(preview.left() - patient.right() - 1, 20);
  EXPECT_EQ(plan.top() - patient.bottom() - 1, 10);
  // The white rule under the patient title.
  EXPECT_GT(Lightness(shot, ui.label_6, &window, QPoint(40, 0)), 240);
  EXPECT_GT(DarkShare(shot), 40);
}

// A folder of DICOM files imported through the window reaches the tables, and the click chain
// study -> series -> preview and projects runs as the user meets it.
TEST(BrowserWindow, ImportedSeriesFillsTheTablesAndThePreview) {
  vltest::App();
  PrivateDatabase database;
  vltest::browser::GeneratedSeries series(vltest::browser::SmallSeries());
  ASSERT_TRUE(series.ok) << series.error;

  TKelmoViewImpl window(nullptr, 0);
  window.resize(1511, 923);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.CompleteFirstShow();

  EXPECT_EQ(window.ImportFolderIntoDatabase(series.dir.path()), 12);
  // The same files again are recognised and not filed twice.
  EXPECT_EQ(window.ImportFolderIntoDatabase(series.dir.path()), 0);
  ASSERT_EQ(window.StudiesTable()->rowCount(), 1);
  QStringList stored;
  window.XmlDatabase()->ListImageFiles("*", "*", stored, QString());
  EXPECT_EQ(stored.size(), 12);

  // A fresh database object reads what the import saved.
  TXmlDatabase reread;
  ASSERT_TRUE(reread.Load(database.Path()));
  QList<StudyRecord> studies;
  reread.ListStudies("*", studies, false);
  ASSERT_EQ(studies.size(), 1);
  EXPECT_EQ(studies[0].value("images_count"), "12");

  // Selecting the study lists its series and shows the first one's middle-grey picture.
  window.StudiesTable()->SelectStudyRow(0);
  emit window.StudiesTable()->selected(studies[0].value("study_instance_UID"));
  ASSERT_EQ(window.seriesTable->rowCount(), 1);
  EXPECT_EQ(window.currentStudyUid, studies[0].value("study_instance_UID"));
  EXPECT_FALSE(window.currentSeriesUid.isEmpty());
  EXPECT_FALSE(window.imgLbl->pixmap(Qt::ReturnByValue).isNull());
  EXPECT_TRUE(window.sliceSlider->isVisible());
  // The toolbar names the patient, and the planner finds the name in patientinfo.xml.
  EXPECT_EQ(window.mainToolbar->ProjectLabel(), studies[0].value("patient_name"));
  EXPECT_EQ(QSettings(AppDataFolder() + "patientinfo.xml", QSettings::IniFormat).value("TOOLBAR_PROJECT_LABEL").toString(),
            studies[0].value("patient_name"));

  // The slider steps through the slices: another slice, another picture.
  const QImage first = window.imgLbl->pixmap(Qt::ReturnByValue).toImage();
  window.sliceSlider->setValue(6);
  EXPECT_EQ(window.currentImageIndex, 6);
  EXPECT_NE(window.imgLbl->pixmap(Qt::ReturnByValue).toImage(), first);

  // Deleting the series without a question removes files and rows.
  const QString folder = window.SeriesFolderPath(window.currentStudyUid, window.currentSeriesUid);
  EXPECT_TRUE(QFileInfo::exists(folder));
  window.deleteSerPressedNoAsk(window.currentStudyUid, window.currentSeriesUid);
  EXPECT_FALSE(QFileInfo::exists(folder));
  EXPECT_EQ(window.seriesTable->rowCount(), 0);
  EXPECT_TRUE(window.imgLbl->pixmap(Qt::ReturnByValue).isNull());
  EXPECT_FALSE(window.sliceSlider->isVisible());
}

// Typing searches the studies table; the time filter buttons store their key.
TEST(BrowserWindow, TimeFilterButtonsStoreTheirKey) {
  vltest::App();
  PrivateDatabase database;
  TKelmoViewImpl window(nullptr, 0);
  window.CompleteFirstShow();
  window.TimeFilterButton("week")->click();
  EXPECT_EQ(window.StudiesTable()->timeFilter, "week");
  EXPECT_EQ(QSettings(window.StudiesTable()->SettingsPath(), QSettings::IniFormat).value("DateTimeFilterValue"),
            "week");
  TKelmoViewImpl again(nullptr, 0);
  EXPECT_TRUE(again.TimeFilterButton("week")->isChecked());
  EXPECT_EQ(again.StudiesTable()->timeFilter, "week");
  window.TimeFilterButton("any")->click();
}

TEST(BrowserWindow, StartsTheBrowserLog) {
  vltest::App();
  TKelmoViewImpl window(nullptr, 0);
  QFile log(AppDataFolder() + "logOpen.txt");
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QByteArray text = log.readAll();
  EXPECT_TRUE(text.contains(":: Log Started\n"));
  EXPECT_TRUE(text.contains(":: TKelmoViewImpl::TKelmoViewImpl Start\n"));
}

TEST(BrowserWindow, GlobalPointerIsClearedWhenTheWindowGoes) {
  vltest::App();
  {
    TKelmoViewImpl window(nullptr, 0);
    TKelmoViewImpl::SetGlobal(&window);
    EXPECT_EQ(TKelmoViewImpl::Global(), &window);
  }
  EXPECT_EQ(TKelmoViewImpl::Global(), nullptr);
}

// Catches what the window hands to the desktop services, so no viewer or file manager starts.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  UrlCatcher() { QDesktopServices::setUrlHandler("file", this, "Open"); }
  ~UrlCatcher() override { QDesktopServices::unsetUrlHandler("file"); }
  QList<QUrl> urls;
 public slots:
  void Open(const QUrl& url) { urls << url; }
};

// A window on a private database holding one imported series, its study selected.
struct WindowWithSeries {
  explicit WindowWithSeries(const vl::dicomgen::CbctSeriesOptions& options) : series(options) {
    vltest::App();
    window = std::make_unique<TKelmoViewImpl>(nullptr, 0);
    window->resize(1511, 923);
    window->show();
    window->CompleteFirstShow();
    if (!series.ok) return;
    imported = window->ImportFolderIntoDatabase(series.dir.path());
    if (window->StudiesTable()->rowCount() != 1) return;
    window->StudiesTable()->SelectStudyRow(0);
    QList<StudyRecord> studies;
    window->XmlDatabase()->ListStudies("*", studies, false);
    studyKey = studies.value(0).value("study_instance_UID");
    emit window->StudiesTable()->selected(studyKey);
  }
  QImage Picture() const { return window->imgLbl->pixmap(Qt::ReturnByValue).toImage(); }

  PrivateDatabase database;
  vltest::browser::GeneratedSeries series;
  std::unique_ptr<TKelmoViewImpl> window;
  int imported = 0;
  QString studyKey;
};

TEST(BrowserWindow, EscapeSetsBothCancelFlagsAndOtherKeysNothing) {
  vltest::App();
  PrivateDatabase database;
  struct Case {
    Qt::Key key;
    bool cancels;
  };
  for (const Case& c : {Case{Qt::Key_A, false}, Case{Qt::Key_Return, false}, Case{Qt::Key_Escape, true}}) {
    TKelmoViewImpl window(nullptr, 0);
    window.Loader()->abortRequested = 0;
    QTest::keyClick(&window, c.key);
    EXPECT_EQ(window.cancelRequested, c.cancels) << c.key;
    EXPECT_EQ(window.Loader()->abortRequested, c.cancels ? 1 : 0) << c.key;
  }
}

TEST(BrowserWindow, EscapeDuringALoadReturnsZeroWithTheTablesEnabled) {
  WindowWithSeries w(vltest::browser::SmallSeries());
  ASSERT_TRUE(w.series.ok) << w.series.error;
  TLoader* loader = w.window->Loader();
  QObject::connect(loader, &TLoader::updateProgress, w.window.get(),
                   [&w](const QString&, double) { QTest::keyClick(w.window.get(), Qt::Key_Escape); });
  vltest::MessageRecorder boxes;
  loader->fileList = w.series.Files();
  loader->mode = 1;
  EXPECT_EQ(loader->Run(), 0);
  EXPECT_TRUE(w.window->cancelRequested);
  for (QWidget* table : std::initializer_list<QWidget*>{w.window->StudiesTable(), w.window->seriesTable,
                                                         w.window->projectsTable}) {
    EXPECT_TRUE(table->isEnabled()) << table->objectName().toStdString();
  }
  EXPECT_TRUE(boxes.Messages().empty());
}

TEST(BrowserWindow, PanelsAndPatientColumnsShowAndHide) {
  vltest::App();
  PrivateDatabase database;
  TKelmoViewImpl window(nullptr, 0);
  window.show();
  window.CompleteFirstShow();
  const QList<QWidget*> panels{window.ui.widget_10, window.ui.widget_2, window.ui.widget_9};
  window.SetPanelsVisible(false);
  for (QWidget* panel : panels) EXPECT_FALSE(panel->isVisible()) << panel->objectName().toStdString();
  window.SetPanelsVisible(true);
  for (QWidget* panel : panels) EXPECT_TRUE(panel->isVisible()) << panel->objectName().toStdString();

  TStudiesTable* table = window.StudiesTable();
  table->setColumnHidden(TStudiesTable::ColDescription, true);  // a column of the user's own choice
  QList<bool> before;
  for (int c = 0; c < table->columnCount(); ++c) before << table->isColumnHidden(c);
  window.showHidePatientNameClicked(false);
  for (int c = 0; c < table->columnCount(); ++c) {
    const bool patient = c == TStudiesTable::ColPatientName || c == TStudiesTable::ColPatientId;
    EXPECT_EQ(table->isColumnHidden(c), patient ? true : before[c]) << c;
  }
  window.showHidePatientNameClicked(true);
  EXPECT_FALSE(table->isColumnHidden(TStudiesTable::ColPatientName));
  EXPECT_FALSE(table->isColumnHidden(TStudiesTable::ColPatientId));
  EXPECT_TRUE(table->isColumnHidden(TStudiesTable::ColDescription));
}

TEST(BrowserWindow, ClosingWritesTheGeometryAndTheSixSortKeys) {
  vltest::App();
  PrivateDatabase database;
  const QString ini = AppDataFolder() + "KelmoOpen.ini";
  QFile::remove(ini);
  // A window in its normal (framed) state, whose size is its own.
  QSettings(ini, QSettings::IniFormat).setValue("MainForm/GeometryFull", 0);
  {
    TKelmoViewImpl window(nullptr, 0);
    window.resize(1300, 900);
  }
  const QSettings stored(ini, QSettings::IniFormat);
  EXPECT_FALSE(stored.value("MainForm/Geometry").toByteArray().isEmpty());
  for (const char* table : {"StudiesTable", "SeriesTable", "ProjectsTable"}) {
    for (const char* key : {"/SortColumn", "/SortOrder"}) {
      EXPECT_TRUE(stored.contains(QString(table) + key)) << table << key;
    }
  }
  QWidget restored;
  ASSERT_TRUE(restored.restoreGeometry(stored.value("MainForm/Geometry").toByteArray()));
  EXPECT_EQ(restored.size(), QSize(1300, 900));
}

TEST(BrowserWindow, InstallsTheApplicationStyleSheet) {
  vltest::App();
  PrivateDatabase database;
  TKelmoViewImpl window(nullptr, 0);
  const QString standard = qApp->styleSheet();
  EXPECT_EQ(standard, KelmoOpen::BuildStyleSheet(QString(), QString(), QString()));
  EXPECT_TRUE(standard.startsWith("KelmoOpen {background-color: ;margin: 2px} QSplitter {background-color: ;"));
  EXPECT_TRUE(standard.contains("QWidget#KelmoOpenClass { background-color: lightgray; }"));
  EXPECT_TRUE(standard.endsWith("} TButton QMenu::item{height: 25px; background: ; color: ;} "));
  const QString coloured = KelmoOpen::BuildStyleSheet("#101010", "#202020", "#303030");
  EXPECT_TRUE(coloured.contains("QTableWidget { background-color: #303030; selection-background-color: #464646; "
                                "selection-color: white; color: #202020; border: 0px outset lightGray;}"));
  EXPECT_TRUE(coloured.contains("QProgressBar::chunk {background-color: #2626a5; width: +1px} TButton QMenu {"));
  // The sheet parses: a sheet Qt cannot parse is dropped whole, tables and menus included.
  static QStringList warnings;
  warnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings << text; });
  for (const QString& sheet : {standard, coloured}) {
    qApp->setStyleSheet(sheet);
    QWidget probe;
    probe.ensurePolished();
  }
  qInstallMessageHandler(previous);
  qApp->setStyleSheet(standard);
  EXPECT_FALSE(warnings.join('\n').contains("Could not parse")) << warnings.join('\n').toStdString();
}

// The browser's texts come from the translation file that options.ini picks in ../language/; a
// file that is missing, or an index beyond the list, leaves the texts as they are.
TEST(BrowserWindow, TranslatesTheFormFromTheChosenLanguageFile) {
  vltest::App();
  PrivateDatabase database;
  QTemporaryDir work;
  const QString languages = QCoreApplication::applicationDirPath() + "/../language/";
  ASSERT_TRUE(QDir().mkpath(languages));
  const QString ts = work.path() + "/opener.ts";
  {
    QFile file(ts);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"de\">\n"
               "<context><name>KelmoOpenClass</name>\n"
               "<message><source>PATIENT</source><translation>PATIENT-T</translation></message>\n"
               "</context>\n</TS>\n");
  }
  const QString qm = languages + "vltest_opener.qm";
  ASSERT_EQ(QProcess::execute("lrelease", {"-silent", ts, "-qm", qm}), 0);

  const QString options = AppDataFolder() + "options.ini";
  struct Case {
    int index;
    QStringList files;
    const char* title;
  };
  const Case cases[] = {
      {1, {"missing.qm", "vltest_opener.qm"}, "PATIENT-T"},
      // Untranslated again: the translation went with the window that installed it.
      {0, {"missing.qm", "vltest_opener.qm"}, "PATIENT"},
      {2, {"missing.qm", "vltest_opener.qm"}, "PATIENT"},
  };
  for (const Case& c : cases) {
    {
      QSettings set(options, QSettings::IniFormat);
      set.setValue("Languages/CurrentIndex", c.index);
      set.setValue("Languages/FilesOpener", c.files);
    }
    vltest::MessageRecorder boxes;
    TKelmoViewImpl window(nullptr, 0);
    EXPECT_EQ(window.ui.label_5->text(), c.title) << c.index;
    EXPECT_TRUE(boxes.Messages().empty());
  }
  QSettings set(options, QSettings::IniFormat);
  set.remove("Languages");
  QFile::remove(qm);
}

TEST(BrowserPreview, DataTextFormatsEveryLine) {
  vltest::App();
  auto data = std::make_unique<ImageDicomData>();
  ClearImageDicomData(*data);
  const double position[3] = {-12.34, 0.0, 123.456};
  const double orientation[6] = {1, 0, 0, 0, 0.99999999, 1.5e-7};
  std::copy(position, position + 3, data->imagePosition);
  std::copy(orientation, orientation + 6, data->imageOrientation);
  data->pixelSpacing[0] = 0.4;
  data->pixelSpacing[1] = 0.25;
  data->columns = 48;
  data->rows = 40;
  qstrcpy(data->sliceThicknessText, "0.40");
  qstrcpy(data->instanceNumberText, "7");
  EXPECT_EQ(KelmoOpen::PreviewDataText(*data, 12).split('\n'),
            QStringList({"Position: -12.3,  0.0, 123.5", "Thickness: 0.40", "Dimensions: 48x40",
                         "Pixel Dimension: 0.400x0.250", "Direction X: 1, 0, 0", "Direction Y: 0, 1, 1.5e-07",
                         "Instance number: 7/12"}));
}

// Selecting a study shows its first series; the slider and Ctrl+wheel step one image at a time,
// each with its own data text; the patient file follows the shown image.
TEST(BrowserPreview, StepsThroughTheSeriesAndWritesThePatientFile) {
  WindowWithSeries w(vltest::browser::SmallSeries());
  ASSERT_TRUE(w.series.ok) << w.series.error;
  ASSERT_EQ(w.imported, 12);
  KelmoOpen& window = *w.window;
  ASSERT_TRUE(window.sliceSlider->isVisible());
  EXPECT_EQ(window.sliceSlider->parentWidget(), window.imgLbl);
  // Across the top of the picture from x 180 to 6 pixels short of its right edge (the row keeps
  // its own height).
  EXPECT_EQ(window.sliceSlider->geometry().topLeft(), QPoint(180, 0));
  EXPECT_EQ(window.sliceSlider->geometry().right(), window.imgLbl->width() - 6);
  EXPECT_FALSE(window.sliceSlider->Form().settingValue->isVisible());
  EXPECT_EQ(window.currentImageIndex, 0);
  EXPECT_TRUE(window.previewTextLabel->text().endsWith("Instance number: 1/12")) << window.previewTextLabel->text().toStdString();
  EXPECT_EQ(window.previewShadowLabel->text(), window.previewTextLabel->text());
  // The text block starts under the slider's row and is large enough for every line: none is cut.
  const QRect text = window.previewTextLabel->geometry();
  EXPECT_GE(text.top(), window.sliceSlider->geometry().bottom() + 1);
  EXPECT_GE(text.width(), window.previewTextLabel->sizeHint().width());
  EXPECT_GE(text.height(), window.previewTextLabel->sizeHint().height());
  EXPECT_EQ(window.previewShadowLabel->geometry(), text.translated(1, 1));

  // The picture keeps its top 30 rows black; the series' grey lies below.
  const QImage first = w.Picture();
  ASSERT_FALSE(first.isNull());
  const int top = first.height() / 4;  // inside the black band: 30 of 40 rows, squeezed into 10
  EXPECT_EQ(QColor(first.pixel(first.width() / 2, 0)).lightness(), 0);
  EXPECT_EQ(QColor(first.pixel(first.width() / 2, top)).lightness(), 0);
  EXPECT_GT(QColor(first.pixel(first.width() / 2, first.height() - 3)).lightness(), 0);

  QSettings info(window.PatientInfoPath(), QSettings::IniFormat);
  info.setValue("PROJECT_NAME", "kept.pr");
  info.sync();
  const QString name = window.studiesTable->item(window.studiesTable->currentRow(), TStudiesTable::ColPatientName)->text();

  window.sliceSlider->setValue(6);
  EXPECT_EQ(window.currentImageIndex, 6);
  EXPECT_NE(w.Picture(), first);
  EXPECT_TRUE(window.previewTextLabel->text().endsWith("Instance number: 7/12"));
  info.sync();
  EXPECT_EQ(info.value("NAME").toString(), name);
  EXPECT_EQ(info.value("IMAGES").toString(), "12");
  EXPECT_FALSE(info.value("SLICE_THICKNESS").toString().isEmpty());
  EXPECT_EQ(info.value("PROJECT_NAME").toString(), "kept.pr");

  // The wheel steps only with Ctrl held.
  struct Turn {
    Qt::KeyboardModifiers modifiers;
    int angle;
    int index;
  };
  for (const Turn& t : {Turn{Qt::NoModifier, 120, 6}, Turn{Qt::ControlModifier, 120, 7},
                        Turn{Qt::ControlModifier, -120, 6}}) {
    QWheelEvent wheel(QPointF(50, 50), QPointF(window.imgLbl->mapToGlobal(QPoint(50, 50))), QPoint(), QPoint(0, t.angle),
                      Qt::NoButton, t.modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window.imgLbl, &wheel);
    EXPECT_EQ(window.currentImageIndex, t.index) << t.angle;
  }

  // "Open Image" hands the shown file to the system's viewer and leaves the picture as it is.
  UrlCatcher catcher;
  const QImage shown = w.Picture();
  window.showImagePressed();
  ASSERT_EQ(catcher.urls.size(), 1);
  EXPECT_EQ(catcher.urls[0].toLocalFile(), window.previewImageFiles.at(6));
  EXPECT_EQ(w.Picture(), shown);

  // A splitter move redraws the same image at the picture's new size.
  window.ui.imgLbl->resize(window.ui.imgLbl->width(), 300);
  window.splitterMovedSlot(0, 0);
  EXPECT_EQ(window.currentImageIndex, 6);
  const QSize fitted = w.Picture().size();
  EXPECT_TRUE(fitted.width() == window.imgLbl->width() || fitted.height() == 300) << fitted.width() << "x" << fitted.height();
  EXPECT_LE(fitted.height(), 300);

  // The pair "0", "0" empties the preview.
  window.updateImage("0", "0");
  EXPECT_TRUE(w.Picture().isNull());
  EXPECT_FALSE(window.sliceSlider->isVisible());
  EXPECT_TRUE(window.previewTextLabel->text().isEmpty());
}

// A stored file that no longer reads as DICOM empties the picture quietly and hides the slider.
TEST(BrowserPreview, UnreadableImageEmptiesThePictureWithoutAMessage) {
  WindowWithSeries w(vltest::browser::SmallSeries());
  ASSERT_TRUE(w.series.ok) << w.series.error;
  KelmoOpen& window = *w.window;
  ASSERT_EQ(window.previewImageFiles.size(), 12);
  {
    QFile broken(window.previewImageFiles.at(3));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not an image");
  }
  vltest::MessageRecorder boxes;
  window.sliceSlider->setValue(3);
  EXPECT_TRUE(w.Picture().isNull());
  EXPECT_FALSE(window.sliceSlider->isVisible());
  EXPECT_TRUE(boxes.Messages().empty());
  // Another image of the series shows again.
  window.currentImageIndex = 4;
  window.updateImage(window.currentStudyUid, window.currentSeriesUid, 4);
  EXPECT_FALSE(w.Picture().isNull());
  EXPECT_TRUE(window.sliceSlider->isVisible());
}

TEST(BrowserPreview, MultiFrameFileStepsThroughItsFrames) {
  auto options = vltest::browser::SmallSeries();
  options.multiFrame = true;
  WindowWithSeries w(options);
  ASSERT_TRUE(w.series.ok) << w.series.error;
  ASSERT_EQ(w.imported, 1);
  KelmoOpen& window = *w.window;
  ASSERT_EQ(window.previewImageFiles.size(), 1);
  ASSERT_TRUE(window.sliceSlider->isVisible());
  const QImage first = w.Picture();
  window.sliceSlider->setValue(1000);  // beyond the end: the last frame
  EXPECT_EQ(window.currentImageIndex, 11);
  EXPECT_NE(w.Picture(), first);
  EXPECT_FALSE(w.Picture().isNull());
}

TEST(BrowserPreview, SettingsButtonsOpenTheFileAndTheFolder) {
  vltest::App();
  PrivateDatabase database;
  TKelmoViewImpl window(nullptr, 0);
  UrlCatcher catcher;
  window.showSettingsFileBtnPressed();
  window.showSettingsFolderBtnPressed();
  ASSERT_EQ(catcher.urls.size(), 2);
  EXPECT_EQ(catcher.urls[0].toLocalFile(), QDir::cleanPath(AppDataFolder() + "options.ini"));
  EXPECT_EQ(catcher.urls[1].toLocalFile(), QDir::cleanPath(AppDataFolder()));
  ASSERT_NE(window.Settings(), nullptr);
  EXPECT_EQ(window.Settings()->fileName(), QDir::cleanPath(AppDataFolder() + "options.ini"));
}

}  // namespace

#include "test_browser_window.moc"
