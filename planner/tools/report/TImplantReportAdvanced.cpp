// TImplantReportAdvanced: construction, the settings and entries it reads, the layout lookup and
// the order of composition.

#include "TImplantReportAdvanced.h"

#include "CXml.h"
#include "GlobalSettings.h"
#include "ResourcePaths.h"
#include "TImplantReportItem.h"
#include "TImplantReportPage.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPrinter>
#include <QSettings>

#include <algorithm>

namespace {

// Settings group for values that outlast one report: the logo file, the last base font size and
// the last doctor name.
const QString kLogoGroup = QStringLiteral("ReportLogo");

// Decodes the stored bytes as UTF-8 into a string of its own, so the result does not depend on the
// store's buffer. A failed read or a null pointer gives a null string.
QString RawText(const CXml& store, const QString& key) {
  const char* data = nullptr;
  if (store.GetRawData(key, data) != 0 || !data) return QString();
  return QString::fromUtf8(data);
}

// The result code is dropped, so a caller cannot tell a failed read from an empty value.
QString Text(const CXml& store, const QString& key) {
  QString value;
  store.GetStringData(key, value);
  return value;
}

// Reads three coordinates and drops the third. An absent or unreadable position gives (0, 0),
// which looks the same as a real position at the origin.
QPointF SchemePosition(const CXml& store, const QString& key) {
  double values[3] = {0, 0, 0};
  if (store.HasTag(key) && store.GetDoubleArrayData(key, values, 3) == 0) return QPointF(values[0], values[1]);
  return QPointF();
}

}  // namespace

// Only the path is set here; the layout file is not opened before the first GetLayoutRect call.
TImplantReportAdvanced::TImplantReportAdvanced()
    : printer(std::make_unique<QPrinter>(QPrinter::HighResolution)), layoutFile(DefaultLayoutFile()) {}

TImplantReportAdvanced::~TImplantReportAdvanced() = default;

QString TImplantReportAdvanced::DefaultLayoutFile() { return ResourceFolder() + QStringLiteral("implant-report.xml"); }

// Drops the cached store together with its flag. If layoutLoaded stayed set, GetLayoutRect would
// never read the new path.
void TImplantReportAdvanced::SetLayoutFile(const QString& path) {
  layoutFile = path;
  layoutStore.reset();
  layoutLoaded = false;
}

// One chooser is shared by all composers. It is returned by reference so that a caller can replace
// it, and it is empty until someone does.
TImplantReportAdvanced::PdfFileAsk& TImplantReportAdvanced::PdfFileChooser() {
  static PdfFileAsk chooser;
  return chooser;
}

void TImplantReportAdvanced::SetupPrinter() {
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setResolution(kDpi);
  printer->setPageOrientation(QPageLayout::Portrait);
  // The paper is wider than high, yet the orientation is Portrait: Qt swaps the sides for
  // Landscape, which would turn 297 x 210 into 210 x 297.
  printer->setPageSize(QPageSize(QSizeF(kPaperWidthMm, kPaperHeightMm), QPageSize::Millimeter, QString(),
                                 QPageSize::ExactMatch));
  // Full page with zero margins puts the origin at the paper's corner, so layout percentages refer
  // to the whole sheet.
  printer->setFullPage(true);
  printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Turns layout percentages into device pixels, so pictures can be captured at the size they will
// be printed.
void TImplantReportAdvanced::ComputeCaptureSizes(QSizeF& axial, QSizeF& crossSection, QSizeF& densityGraph,
                                                 QSizeF& view3D, QSizeF& screenCapture, QSizeF& scout, QSizeF& cpr) {
  // paperRect depends on the resolution and page size, so the printer is set up first. At 180 dpi
  // the sheet is about 2105 x 1488 pixels.
  SetupPrinter();
  const QRectF paper = printer->paperRect(QPrinter::DevicePixel);
  const double W = paper.width();
  const double H = paper.height();
  // One set of variables for all lookups; a name the layout lacks takes the previous size (the
  // first one a zero size).
  double x = 0, y = 0, w = 0, h = 0;
  const auto size = [&](int page, const char* name) {
    GetLayoutRect(page, QString::fromLatin1(name), x, y, w, h);
    return QSizeF(w * W / 100, h * H / 100);
  };
  // The order of these lookups matters, because each one hands its size on as the fallback of the
  // next.
  axial = size(1, "AXIAL");
  view3D = size(3, "3D");
  screenCapture = size(3, "SCREEN_CAPTURE");
  scout = size(0, "SCOUT");
  cpr = size(2, "CPR");
  // These two sizes are fixed shares of the sheet, not layout entries: 19.3 and 37 percent give a
  // cross-section of about 406 x 551 pixels.
  crossSection = QSizeF(19.3 * W / 100, 37 * H / 100);
  densityGraph = QSizeF(29 * W / 100, 25.5 * H / 100);
}

// Both stores live on this function's stack, and the member pointers lend them to the composing
// code. An empty path returns Failed before anything is loaded.
TImplantReportAdvanced::Outcome TImplantReportAdvanced::CreateReport(const QString& settingsXmlPath,
                                                                     const QString& reportXmlPath) {
  if (settingsXmlPath.isEmpty() || reportXmlPath.isEmpty()) return Outcome::Failed;
  CXml settings;
  CXml report;
  // A missing or damaged work file gives an empty store: the report still prints, with blanks.
  settings.LoadFromFile(settingsXmlPath);
  report.LoadFromFile(reportXmlPath);
  settingsStore = &settings;
  reportStore = &report;
  // The ini file is looked for in the folder of the settings file. Settings come before composing
  // because LoadImplants uses implantType and the pages use the font size.
  LoadSettings(settings, QFileInfo(settingsXmlPath).absolutePath() + QStringLiteral("/implantSettings.ini"));
  LoadCprImage(report);
  const Outcome outcome = ComposeAndPrint();
  // The stores end with this call, so the pointers are cleared to keep a later ComposePages from
  // using dead objects.
  settingsStore = nullptr;
  reportStore = nullptr;
  return outcome;
}

// Empties every text and count first, so nothing from an earlier load shows through. Patient,
// project and doctor names come from the ini file, the other values from the XML store.
void TImplantReportAdvanced::LoadSettings(CXml& settings, const QString& settingsIniPath) {
  for (QString* text : {&patientName, &dateOfBirth, &projectName, &drugTherapy, &generalHealth, &description,
                        &examDate, &sliceThickness, &implantType, &instrumentation, &immediateLoading,
                        &typeOfGuide, &typeOfFixation, &fontColor, &doctorName, &lastModified})
    text->clear();
  numberOfImages = numberOfImplants = flaplessSurgery = boneRegeneration = sinusGraft = nasalGraft = 0;

  if (QFile::exists(settingsIniPath)) {
    QSettings ini(settingsIniPath, QSettings::IniFormat);
    patientName = ini.value(QStringLiteral("PatientName"), QString()).toString();
    projectName = ini.value(QStringLiteral("ProjectName"), QString()).toString();
    doctorName = ini.value(QStringLiteral("DoctorName"), QString()).toString();
  }
  dateOfBirth = Text(settings, QStringLiteral("DOB"));
  drugTherapy = Text(settings, QStringLiteral("DrugTherapy"));
  generalHealth = Text(settings, QStringLiteral("GeneralHealth"));
  description = Text(settings, QStringLiteral("Description"));
  examDate = Text(settings, QStringLiteral("ExamDate"));
  settings.GetIntData("NumberOfImages", numberOfImages);
  sliceThickness = Text(settings, QStringLiteral("SliceThickness"));
  implantType = Text(settings, QStringLiteral("ImplantType"));
  instrumentation = Text(settings, QStringLiteral("Instrumentation"));
  settings.GetIntData("NoOfImplants", numberOfImplants);
  int loading = 0;
  settings.GetIntData("ImmediateLoading", loading);
  typeOfGuide = Text(settings, QStringLiteral("TypeOfGuide"));
  typeOfFixation = Text(settings, QStringLiteral("TypeOfFixation"));
  settings.GetIntData("IsFlaplessSurgery", flaplessSurgery);
  settings.GetIntData("IsSinusGraft", sinusGraft);
  settings.GetIntData("IsNasalGraft", nasalGraft);
  settings.GetIntData("IsBoneRegeneration", boneRegeneration);
  fontColor = Text(settings, QStringLiteral("FontColor"));
  int size = kDefaultFontSize;
  settings.GetIntData("FontSize", size);
  // Keeps the size between 6 and 30: a stored 4 becomes 6, a stored 48 becomes 30.
  baseFontSize = std::clamp(size, kSmallestBaseFontSize, kLargestBaseFontSize);
  lastModified = Text(settings, QStringLiteral("LastModified"));

  // A code other than 0, 1 or 2 leaves the text empty, as it was cleared above.
  switch (loading) {
    case 0: immediateLoading = tr("Yes"); break;
    case 1: immediateLoading = tr("No"); break;
    case 2: immediateLoading = tr("To be evaluated during the surgery"); break;
    default: break;
  }
  // A report without a patient name says so; it never takes the name of an earlier report.
  if (patientName.isEmpty()) patientName = tr("Not Set");
  // Falls back to the name that ComposePages saved with the last report, and to "Not Set" when
  // none was saved.
  if (doctorName.isEmpty())
    doctorName = ReadSettingString(kLogoGroup, QStringLiteral("DefaultDoctorName"), tr("Not Set"));
  LoadLogo();
}

void TImplantReportAdvanced::LoadLogo() {
  const QString file = ReadSettingString(kLogoGroup, QStringLiteral("ReportLogoFile"),
                                         ResourceFolder() + QStringLiteral("implantReportLogo.png"));
  // An empty path means no logo; a file that cannot be read also gives a null pixmap.
  logo = file.isEmpty() ? QPixmap() : QPixmap(file);
}

void TImplantReportAdvanced::LoadCprImage(CXml& report) {
  if (report.HasTag("CPR_IMAGE")) report.GetPixmapData(QStringLiteral("CPR_IMAGE"), cprImage);
}

// Appends one entry per implant, with keys such as "IMPLANT_0::NUMBER" for the first. The list is
// not cleared here, so it has to be empty beforehand or entries would appear twice.
void TImplantReportAdvanced::LoadImplants(CXml& report) {
  int count = 0;
  // A nonzero result means the read failed, and the report then has no implants.
  if (report.GetIntData("IMPLANT_COUNT", count) != 0) count = 0;
  for (int i = 0; i < count; ++i) {
    TImplantReportEntry entry;
    const QString p = QStringLiteral("IMPLANT_%1::").arg(i);
    entry.keyPrefix = p;
    entry.number = RawText(report, p + "NUMBER");
    if (report.HasTag(p + "MODEL")) entry.model = RawText(report, p + "MODEL");
    const QString manufacturer = Text(report, p + "MANUFACTURER");
    entry.size = Text(report, p + "SIZE");
    entry.abutmentName = Text(report, p + "ABUTMENT_NAME");
    report.GetDoubleData(p + "ABUTMENT_ANGLE", entry.abutmentAngle);
    report.GetDoubleData(p + "ABUTMENT_HEIGHT", entry.abutmentHeight);
    entry.abutmentModel = Text(report, p + "ABUTMENT_MODEL");
    entry.sleeve = Text(report, p + "SLEEVE");
    entry.drillLength = Text(report, p + "DRILL_LEN");
    const QString mountImage = Text(report, p + "MOUNT_IMAGE");
    const QString mountColour = Text(report, p + "MOUNT_COLOR");
    entry.healingCapName = Text(report, p + "SecondaryScanAbutment_NAME");
    report.GetPixmapData(p + "DENSITY_GRAPH_OUTSIDE", entry.densityOutside);
    report.GetPixmapData(p + "DENSITY_GRAPH_INSIDE", entry.densityInside);
    report.GetIntData(p + "COLLISION_STATUS", entry.collisionStatus);
    int custom = 0;
    if (report.HasTag(p + "IS_CUSTOM")) report.GetIntData(p + "IS_CUSTOM", custom);
    entry.schemePosition = SchemePosition(report, p + "PLANNING_SCHEME::IMPLANT_POSITION");
    // Sizes are stored with the word "phi"; it is replaced by the capital Greek letter, so "phi 4"
    // prints as "Φ 4".
    entry.size.replace(QStringLiteral("phi"), QString(QChar(0x03A6)));
    // A custom implant shows the implant type from the settings in place of its stored
    // manufacturer, so LoadSettings has to run earlier.
    entry.manufacturer = custom == 1 ? implantType : manufacturer;
    // U+FFFD is the character Unicode decoders put in for bytes they cannot read; it is removed
    // from the printed name.
    entry.abutmentName.remove(QChar(0xFFFD));
    // The mount image is stored as a file path, unlike the density graphs and the screenshot,
    // which are stored as picture data.
    if (!mountImage.isEmpty()) entry.mountImage = QPixmap(mountImage);
    entry.mountColor = mountColour.isEmpty() ? QColor() : QColor(mountColour);
    if (report.HasTag(p + "IMPLANT_SCREENSHOT")) report.GetPixmapData(p + "IMPLANT_SCREENSHOT", entry.viewImage);
    implants.append(entry);
  }
}

// Works like LoadImplants, with "PIN_0::" style keys, and appends in the same way. The tangent
// view goes into the field that holds the screenshot of an implant.
void TImplantReportAdvanced::LoadPins(CXml& report) {
  int count = 0;
  if (report.GetIntData("PIN_COUNT", count) != 0) count = 0;
  for (int i = 0; i < count; ++i) {
    TImplantReportEntry entry;
    const QString p = QStringLiteral("PIN_%1::").arg(i);
    entry.keyPrefix = p;
    entry.number = RawText(report, p + "NUMBER");
    if (report.HasTag(p + "MODEL")) entry.model = RawText(report, p + "MODEL");
    entry.manufacturer = Text(report, p + "MANUFACTURER");
    entry.size = Text(report, p + "SIZE");
    entry.schemePosition = SchemePosition(report, p + "PLANNING_SCHEME::PIN_POSITION");
    entry.collisionStatus = 0;
    if (report.HasTag(p + "TANGENT_VIEW")) report.GetPixmapData(p + "TANGENT_VIEW", entry.viewImage);
    pins.append(entry);
  }
}

// Looks for the name among the top-level boxes, then among the items of the given page. The
// arguments are read as well as written: their values on entry are the starting point for the box.
void TImplantReportAdvanced::GetLayoutRect(int layoutPage, const QString& contentName, double& x, double& y,
                                           double& width, double& height) {
  // The file is read once per composer: it does not change while one report is made.
  if (!layoutLoaded) {
    // Set before the attempt, so an absent file is looked for once and not again at every lookup.
    layoutLoaded = true;
    if (QFile::exists(layoutFile)) {
      layoutStore = std::make_unique<CXml>();
      // A file that fails to load leaves an empty store, in which no name is found.
      if (layoutStore->LoadFromFile(layoutFile) != 0) layoutStore->Clear();
    }
  }
  if (!layoutStore) return;
  const CXml& store = *layoutStore;
  double box[4] = {x, y, width, height};
  bool found = false;
  const auto read = [&](const QString& prefix) {
    // Every match starts again from the caller's values, so nothing of an earlier match is mixed
    // in.
    box[0] = x;
    box[1] = y;
    box[2] = width;
    box[3] = height;
    store.GetDoubleData(prefix + "RECT::TOP", box[0]);
    store.GetDoubleData(prefix + "RECT::LEFT", box[1]);
    store.GetDoubleData(prefix + "RECT::WIDTH", box[2]);
    store.GetDoubleData(prefix + "RECT::HEIGHT", box[3]);
    found = true;
  };
  // LOGO and HEADER have one box for all pages, so layoutPage plays no part. Without the top-level
  // tag the name is searched among the page items instead.
  if (store.HasTag("LOGO") && contentName == QLatin1String("LOGO")) {
    read(QStringLiteral("LOGO::"));
  } else if (store.HasTag("HEADER") && contentName == QLatin1String("HEADER")) {
    read(QStringLiteral("HEADER::"));
  } else {
    const QString pagePrefix = QStringLiteral("PAGE_%1::").arg(layoutPage);
    int count = 0;
    if (store.HasTag(pagePrefix + "ITEM_COUNT") && store.GetIntData(pagePrefix + "ITEM_COUNT", count) != 0) count = 0;
    // The loop does not stop at a match, so the last item with the name wins.
    for (int i = 0; i < count; ++i) {
      const QString prefix = pagePrefix + QStringLiteral("ITEM_%1::").arg(i);
      QString name;
      if (store.GetStringData(prefix + "CONTENT_TYPE", name) == 0 && name == contentName) read(prefix);
    }
  }
  if (!found) return;
  // WIDTH and HEIGHT hold the far edges as fractions of the sheet, so the near edges are
  // subtracted. TOP 0.1, LEFT 0.2, WIDTH 0.4 and HEIGHT 0.7 give x 10, y 20, width 30 and height
  // 50 percent.
  box[2] -= box[0];
  box[3] -= box[1];
  x = box[0] * 100;
  y = box[1] * 100;
  width = box[2] * 100;
  height = box[3] * 100;
}

void TImplantReportAdvanced::Progress(int value) {
  if (progressHook) progressHook(value);
}

// Takes at most one cursor off Qt's stack per run; a second removal could take a cursor set by
// someone else. The overrideCursor test covers the case that it is already gone.
void TImplantReportAdvanced::RestoreCursorOnce() {
  if (!cursorPending) return;
  cursorPending = false;
  if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

// Fills the entry lists first, since all pages are built from them, then creates the pages in
// printing order.
void TImplantReportAdvanced::ComposePages() {
  // The size LoadSettings took from the dialog's settings; the last one used is kept for others.
  WriteSettingInt(kLogoGroup, QStringLiteral("BaseFontSize"), baseFontSize);
  LoadLogo();
  // The clinician carries over to the next report; the patient never does.
  WriteSettingString(kLogoGroup, QStringLiteral("DefaultDoctorName"), doctorName);
  // Stands in when no report store is set, so the pages are still made, with blanks. It has to
  // outlive the page calls below, which use it by reference.
  CXml empty;
  CXml& report = reportStore ? *reportStore : empty;
  reportType = 0;
  if (report.HasTag("TYPE")) report.GetIntData("TYPE", reportType);
  LoadImplants(report);
  LoadPins(report);
  // The info and overview pages are made before the reversal below, so they see the entries in
  // stored order.
  CreateInfoPage(report);
  CreateOverviewPage(report);
  // Keeps the stored order, to be put back after the scheme pages.
  const QList<TImplantReportEntry> loaded = implants;
  // Type -1 reverses the scheme pages: six implants appear as 6, 5, 4, 3 on the first page and 2,
  // 1 on the second.
  if (reportType == -1) {
    std::reverse(implants.begin(), implants.end());
    std::reverse(pins.begin(), pins.end());
  }
  // Each scheme page starts four entries after the last, so six implants give starts 0 and 4. All
  // detail pages come before the first image page, hence two loops.
  for (int start = 0; start < implants.size(); start += 4) CreateSchemePage(report, start, false, true);
  for (int start = 0; start < implants.size(); start += 4) CreateSchemePage(report, start, false, false);
  for (int start = 0; start < pins.size(); start += 4) CreateSchemePage(report, start, true, false);
  // The implant pages follow the stored order again, even when the scheme pages were reversed.
  if (reportType == -1) implants = loaded;
  CreateImplantPages(report);
}

TImplantReportAdvanced::Outcome TImplantReportAdvanced::ComposeAndPrint() {
  // Notes whether a busy cursor is set at the start; without one, RestoreCursorOnce does nothing.
  cursorPending = QApplication::overrideCursor() != nullptr;
  ComposePages();
  Progress(90);
  const Outcome outcome = PrintToPDF();
  RestoreCursorOnce();
  return outcome;
}
