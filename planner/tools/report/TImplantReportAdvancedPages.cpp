// TImplantReportAdvanced: the frame every page carries, the info page, the planning overview page
// with its continuation pages, and the implant table.

#include "TImplantReportAdvanced.h"

#include "CXml.h"
#include "GlobalSettings.h"
#include "TImplantReportItem.h"
#include "TImplantReportPage.h"

#include <QCoreApplication>

#include <cmath>

namespace {

// These are Qt alignment flags as plain ints: 0x1000 is TextWordWrap and 0x1 is AlignLeft. The
// next constant adds 0x20, AlignTop.
constexpr int kLeftWordWrap = 0x1001;
constexpr int kTopLeftWordWrap = 0x1021;
// Both values are percentages of the page height, like the rectangles given to AddBox.
// kTableBottom is compared with the top of a row, not its bottom, so a row may reach up to
// kRowHeight below it.
constexpr double kRowHeight = 6.8;
constexpr double kTableBottom = 85;

// Strip is the title line of a slot and Body the area under it. Body keeps the full slot height,
// so a titled slot takes h + 5 percent: with y = 20 and h = 15 the strip covers 20 to 25 and the
// body 25 to 40.
QRectF Strip(double x, double y, double w) { return QRectF(x, y, w, 5); }
QRectF Body(double x, double y, double w, double h) { return QRectF(x, y + 5, w, h); }

}  // namespace

// The rectangle is in percent of the page and is turned into pixels at once from the page's
// current size. Text fitting and image placement later work on that pixel rectangle.
TImplantReportItem* TImplantReportAdvanced::AddBox(TImplantReportPage* page, int contentType, const QRectF& percent) {
  TImplantReportItem* item = page->AddItem(contentType);
  item->SetPercentRect(percent, page->PageRect());
  return item;
}

// A stored colour that Qt finds invalid falls back to black, so callers can pass the result
// straight to SetTextColor.
QColor TImplantReportAdvanced::FontColour() const {
  const QColor colour(fontColor);
  return colour.isValid() ? colour : QColor(Qt::black);
}

// Adds a page with the shared frame of logo, footer, header and an empty page number. The vector
// holds unique_ptrs, so the returned pointer stays valid when later pages make the vector grow.
TImplantReportPage* TImplantReportAdvanced::NewPage() {
  // Built at the printer's size: no larger bitmap is ever made for a page.
  pages.push_back(std::make_unique<TImplantReportPage>(kDpi, kPaperWidthMm, kPaperHeightMm));
  TImplantReportPage* page = pages.back().get();
  double lx = 0, ly = 0, lw = 0, lh = 0;
  double hx = 0, hy = 0, hw = 0, hh = 0;
  // Logo and header come from layout 0 whatever page is being built, which keeps the frame in the
  // same place throughout the report.
  GetLayoutRect(0, QStringLiteral("HEADER"), hx, hy, hw, hh);
  GetLayoutRect(0, QStringLiteral("LOGO"), lx, ly, lw, lh);
  const double base = baseFontSize;

  TImplantReportItem* logoItem = AddBox(page, 0, QRectF(lx, ly, lw, lh));
  logoItem->SetFrameColor(Qt::white);
  logoItem->SetImage(logo);

  // The footer ends where the page number begins: with a larger font size its wrapped lines
  // would run under the number.
  TImplantReportItem* footer = AddBox(page, 2, QRectF(3, 91.5, 82, 8.5));
  footer->SetTextColor(FontColour());
  footer->SetFontSize(page, base * 1.3);
  footer->SetText(tr("The image scale depends on printer settings and might not be in 1:1 ratio, check rulers on "
                     "images for reference.\nThe HU scale depends on acquisition machine calibration, please refer "
                     "to manufacturer settings and scan settings."));

  TImplantReportItem* header = AddBox(page, 2, QRectF(hx, hy, hw, hh));
  header->SetFrameColor(Qt::black);
  header->SetShadow(true);
  header->SetRounded(true);
  header->SetFontSize(page, base * 2);
  header->SetAlignment(kLeftWordWrap);
  header->SetText(tr("Patient: ") + patientName + "\n" + tr("Date of birth: ") + dateOfBirth + "\n" +
                  tr("Project: ") + projectName);

  // Left without text because the page total is not known until the last page exists.
  // SetPageNumbers finds this item by its content type 12, so the two numbers must stay equal.
  TImplantReportItem* number = AddBox(page, 12, QRectF(86, 94, 8, 3.2));
  number->SetFrameColor(Qt::white);
  number->SetTextColor(FontColour());
  number->SetFontSize(page, base * 2.2);
  return page;
}

// Puts three titled text blocks above four titled pictures. The slot names are only positions in
// layout 0: the slot "3D" holds the patient text here, and "AXIAL" the frontal view.
void TImplantReportAdvanced::CreateInfoPage(CXml& report) {
  TImplantReportPage* page = NewPage();
  const double base = baseFontSize;
  double x = 0, y = 0, w = 0, h = 0;
  // Every call overwrites the same x, y, w and h, so a rectangle has to be built from them before
  // the next slot is asked for.
  const auto slot = [&](const char* name) { GetLayoutRect(0, QString::fromLatin1(name), x, y, w, h); };
  const auto titled = [&](const QRectF& box, const QString& text, double scale, bool fontColoured) {
    TImplantReportItem* item = AddBox(page, 2, box);
    item->SetBold(true);
    item->SetFontSize(page, base * scale);
    if (fontColoured) item->SetTextColor(FontColour());
    item->SetText(text);
  };
  const auto bodyText = [&](const QRectF& box, const QString& text) {
    TImplantReportItem* item = AddBox(page, 2, box);
    item->SetFontSize(page, base * 2.2);
    item->SetAlignment(kLeftWordWrap);
    item->SetTextColor(FontColour());
    item->SetText(text);
  };

  slot("3D");
  const QRectF patientStrip = Strip(x, y, w), patientBody = Body(x, y, w, h);
  // Taken while x, y, w and h still describe the "3D" slot. The rule at the end of the function
  // uses it after they have been overwritten many times.
  const double lineY = y + h + 2;
  slot("CPR");
  const QRectF examStrip = Strip(x, y, w), examBody = Body(x, y, w, h);
  slot("SCREEN_CAPTURE");
  const QRectF planningStrip = Strip(x, y, w), planningBody = Body(x, y, w, h);
  titled(patientStrip, tr("PATIENT INFORMATION"), 3, true);
  titled(examStrip, tr("EXAM INFORMATION"), 3, true);
  titled(planningStrip, tr("PLANNING INFORMATION"), 3, true);

  const QString patientText = tr("Name: ") + patientName + "\n" + tr("Date of birth: ") + dateOfBirth + "\n" +
                              tr("Clinician: ") + doctorName + "\n" + tr("Drug therapies: ") + drugTherapy +
                              "\n\n\n" + tr("General health status: ") + generalHealth;
  const QString examText = tr("Exam Date: ") + examDate + "\n" + tr("Images: ") + QString::number(numberOfImages) +
                           "\n" + tr("Slice thickness: ") + sliceThickness + "\n" + tr("Description: ") +
                           description + "\n\n" + tr("Project name: ") + projectName + "\n" +
                           tr("Last modified: ") + lastModified + "\n";
  // The flags are ints, and any value other than 0 counts as Yes.
  const auto yesNo = [](int value) { return value != 0 ? tr("Yes") : tr("No"); };
  QString planningText = tr("Implants type: ") + implantType + "\n" + tr("Number of implants: ") +
                         QString::number(numberOfImplants) + "\n";
  // An empty instrumentation drops its whole line, whereas the other fields keep their label even
  // when the value is empty.
  if (!instrumentation.isEmpty()) planningText += tr("Instrumentation: ") + instrumentation + "\n";
  planningText += tr("Immediate loading: ") + immediateLoading + "\n" + tr("Type of guide: ") + typeOfGuide + "\n" +
                  tr("Type of fixation: ") + typeOfFixation + "\n" + tr("Flapless surgery: ") +
                  yesNo(flaplessSurgery) + "\n" + tr("Bone regeneration: ") + yesNo(boneRegeneration) + "\n" +
                  tr("Add Sinus Graft/Lift: ") + yesNo(sinusGraft) + "\n" + tr("Add Nasal Graft/Lift: ") +
                  yesNo(nasalGraft);
  bodyText(patientBody, patientText);
  bodyText(examBody, examText);
  bodyText(planningBody, planningText);

  // Ties a layout slot to a title and to the picture's key in the report data. QT_TR_NOOP only
  // marks the title for the translation tools; the translation itself happens in the tr() call
  // below.
  struct View {
    const char* slot;
    const char* title;
    const char* key;
  };
  const View views[4] = {{"AXIAL", QT_TR_NOOP("Frontal view"), "FRONTAL"},
                         {"SCOUT", QT_TR_NOOP("Occlusal view"), "OCCUSAL"},
                         {"CORONAL", QT_TR_NOOP("Left view"), "LEFT"},
                         {"SAGITTAL", QT_TR_NOOP("Right view"), "RIGHT"}};
  QRectF bodies[4];
  for (int i = 0; i < 4; ++i) {
    slot(views[i].slot);
    bodies[i] = Body(x, y, w, h);
    titled(Strip(x, y, w), tr(views[i].title), 2.2, false);
  }
  for (int i = 0; i < 4; ++i) {
    TImplantReportItem* item = AddBox(page, 2, bodies[i]);
    item->SetFrameColor(Qt::black);
    // Without the tag the pixmap stays null and the item draws just its black frame, so a missing
    // view leaves an empty box instead of shifting the others.
    QPixmap picture;
    if (report.HasTag(views[i].key)) report.GetPixmapData(QString::fromLatin1(views[i].key), picture);
    item->SetImage(picture);
  }
  // A box of zero height has nothing but its frame to show, which gives a horizontal rule from 10
  // to 90 percent of the width.
  AddBox(page, 2, QRectF(10, lineY, 80, 0))->SetFrameColor(Qt::black);
}

// Places the picture, the notes and the title, then fills the rest with the implant table. The
// page variable moves on to a new page when the table overflows, so anything meant for the first
// page must be added before the loop.
void TImplantReportAdvanced::CreateOverviewPage(CXml& /*report*/) {
  TImplantReportPage* page = NewPage();
  const double base = baseFontSize;
  double x = 0, y = 0, w = 0, h = 0;
  GetLayoutRect(1, QStringLiteral("AXIAL"), x, y, w, h);
  AddBox(page, 3, QRectF(x, y, w, h))->SetImage(cprImage);

  GetLayoutRect(1, QStringLiteral("SCOUT"), x, y, w, h);
  TImplantReportItem* notes = AddBox(page, 2, QRectF(x, y, w, h));
  notes->SetFrameColor(Qt::lightGray);
  notes->SetRounded(true);
  notes->SetFontSize(page, base * 2.2);
  notes->SetAlignment(kTopLeftWordWrap);
  QString overview;
  // Without a settings store, overview stays empty and the box shows just its "Notes:" heading.
  if (settingsStore) settingsStore->GetStringData(QStringLiteral("PlanningOverview"), overview);
  notes->SetText(tr("Notes: ") + "\n" + overview);
  AddBox(page, 2, QRectF(10, y + h + 2, 80, 0))->SetFrameColor(Qt::black);

  GetLayoutRect(1, QStringLiteral("SAGITTAL"), x, y, w, h);
  TImplantReportItem* title = AddBox(page, 2, QRectF(x, y, w, h));
  title->SetBold(true);
  title->SetFontSize(page, base * 3);
  title->SetText(tr("PLANNING OVERVIEW"));

  GetLayoutRect(1, QStringLiteral("CORONAL"), x, y, w, h);
  const double top = y;
  AddImplantTableHeader(page, top);
  // The first row starts on a whole percentage just under the header. With top = 55 the header
  // ends at 61.8, k becomes 61 and the rows start at 62, 68.8, 75.6 and 82.4; the next would be at
  // 89.2, past kTableBottom, and goes to a new page.
  double k = std::trunc(top + kRowHeight);
  int c = 0;
  for (int n = 0; n < implants.size(); ++n) {
    double height = c * kRowHeight + k + 1;
    if (height > kTableBottom) {
      // The row that did not fit is not lost: height is set again and the same n is drawn on the
      // new page. There the header covers 19 to 25.8 and rows start at 27, so nine fit, the last
      // at 81.4, before 88.2 forces another break.
      page = NewPage();
      AddImplantTableHeader(page, 19);
      k = 26;
      c = 0;
      height = k + 1;
    }
    AddImplantTableRow(page, n, implants[n], height);
    ++c;
  }
}

// Draws eight cells 11 percent wide at steps of 11.25, from 5.5 to 95.25. AddImplantTableRow
// repeats this geometry and the same setting, so both have to change together or titles and values
// no longer line up.
void TImplantReportAdvanced::AddImplantTableHeader(TImplantReportPage* page, double y) {
  const bool drillColumns = ReadSettingInt(QStringLiteral("MainSettings"), QString::fromLatin1(kDrillMountColumnsKey), 0) == 1;
  const char* standard[8] = {QT_TR_NOOP("Implant"), QT_TR_NOOP("Manufacturer"), QT_TR_NOOP("Model"),
                             QT_TR_NOOP("Size"),    QT_TR_NOOP("Abutment"),     QT_TR_NOOP("Abutment size"),
                             QT_TR_NOOP("Sleeve"),  QT_TR_NOOP("Collision warnings")};
  const char* drill[4] = {QT_TR_NOOP("Drill"), QT_TR_NOOP("Mount"), QT_TR_NOOP("Healing cap"), QT_TR_NOOP("Abutment")};
  for (int k = 0; k < 8; ++k) {
    TImplantReportItem* cell = AddBox(page, 5, QRectF(5.5 + 11.25 * k, y, 11, kRowHeight));
    cell->SetBackgroundColor(Qt::lightGray);
    cell->SetFrameColor(Qt::gray);
    cell->SetFontSize(page, baseFontSize * 2);
    // With the drill columns on, titles 4 to 7 come from the second array, so the sleeve and
    // collision titles give way to drill, mount, healing cap and abutment.
    cell->SetText(tr(drillColumns && k >= 4 ? drill[k - 4] : standard[k]));
  }
}

// Returns one text per bit set in status and hands back the cell colour through background, which
// is set on every path. A status of 1 matches no mask and gives "No collision" on green.
QString TImplantReportAdvanced::CollisionText(int status, QColor& background) const {
  struct Warning {
    int mask;
    const char* text;
    Qt::GlobalColor colour;
  };
  const Warning warnings[5] = {{4, QT_TR_NOOP("Implant too near\nto another implant"), Qt::darkYellow},
                               {2, QT_TR_NOOP("Collision with implant"), Qt::red},
                               {8, QT_TR_NOOP("Collision between sleeves"), Qt::red},
                               {16, QT_TR_NOOP("Implant too near\nto the nerve"), Qt::red},
                               {32, QT_TR_NOOP("Sleeve collision with\nanatomy"), Qt::red}};
  QString text;
  bool any = false;
  // With status 6 the first pass adds the too-near text and dark yellow, the second adds the
  // collision text and turns the colour red. Reordering the array would change which colour wins.
  for (const Warning& warning : warnings) {
    if (!(status & warning.mask)) continue;
    text += tr(warning.text) + "\n";
    // The last one set wins: the too-near warning comes first, so any red one makes the cell red.
    background = warning.colour;
    any = true;
  }
  if (!any) {
    text = tr("No collision");
    background = Qt::green;
  }
  return text;
}

// The entry is taken by value so that the sleeve text can be shortened for printing without
// changing the report's own list. The index serves only to alternate the row colour.
void TImplantReportAdvanced::AddImplantTableRow(TImplantReportPage* page, int index, TImplantReportEntry entry,
                                                double y) {
  // The suffix is looked up in the toolbar's translation context, so the text removed is the
  // translated one in the current language.
  entry.sleeve.remove(QCoreApplication::translate("TMainToolbar", " (from Project)"));
  const bool drillColumns = ReadSettingInt(QStringLiteral("MainSettings"), QString::fromLatin1(kDrillMountColumnsKey), 0) == 1;
  const QColor rowColour = index % 2 ? QColor(233, 237, 244) : QColor(208, 216, 232);
  const QString texts[8] = {entry.number, entry.manufacturer, entry.model, entry.size, entry.abutmentModel,
                            entry.abutmentName, entry.sleeve, QString()};
  for (int k = 0; k < 8; ++k) {
    TImplantReportItem* cell = AddBox(page, 5, QRectF(5.5 + 11.25 * k, y, 11, kRowHeight));
    cell->SetBackgroundColor(rowColour);
    cell->SetTextColor(FontColour());
    cell->SetFrameColor(Qt::gray);
    cell->SetFontSize(page, baseFontSize * 2);
    // Columns 4 to 7 are finished here and skip the code below, so the collision cell is not
    // filled when the drill columns are on.
    if (drillColumns && k >= 4) {
      switch (k) {
        case 4:
          cell->SetText(entry.drillLength);
          if (entry.mountColor.isValid()) cell->SetTextColor(entry.mountColor);
          break;
        // The cell gets no text because an item with text does not draw its image.
        case 5: cell->SetImage(entry.mountImage); break;
        case 6: cell->SetText(entry.healingCapName); break;
        default: cell->SetText(entry.abutmentName); break;
      }
      continue;
    }
    if (k == 7) {
      QColor background;
      cell->SetText(CollisionText(entry.collisionStatus, background));
      // Replaces the stripe colour set above, so the warning colour shows in this cell whatever
      // the row.
      cell->SetBackgroundColor(background);
    } else {
      cell->SetText(texts[k]);
    }
  }
}
