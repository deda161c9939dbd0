// TImplantReportAdvanced: the planning scheme pages (up to four implants or pins around the
// occlusal scheme image, each box joined to its position by an arrow) and one page per implant.

#include "TImplantReportAdvanced.h"

#include "CXml.h"
#include "TImplantReportItem.h"
#include "TImplantReportPage.h"

#include <algorithm>

namespace {

constexpr int kLeftWordWrap = 0x1001;
constexpr int kTopLeftWordWrap = 0x1021;

}  // namespace

// Shows up to four entries beginning at start. With details the boxes hold text; without, each
// holds a picture with a caption above it. Items are created first, then filled, and get their
// rectangles last, which works because nothing is drawn until the page is rendered.
void TImplantReportAdvanced::CreateSchemePage(CXml& report, int start, bool forPins, bool details) {
  QPixmap scheme;
  if (report.HasTag("PLANNING_SCHEME::IMAGE")) report.GetPixmapData(QStringLiteral("PLANNING_SCHEME::IMAGE"), scheme);
  const QList<TImplantReportEntry> entries = forPins ? pins : implants;
  // With six entries, start 4 gives n = 2 and start 8 gives -2. In the second case the function
  // returns before NewPage, so no empty page is added.
  const int n = std::min(4, static_cast<int>(entries.size()) - start);
  if (n <= 0) return;
  const double base = baseFontSize;

  TImplantReportPage* page = NewPage();
  // Must exist before the boxes are filled, as each box's arrow keeps a pointer to it.
  TImplantReportItem* schemeItem = page->AddItem(10);
  TImplantReportItem* title = page->AddItem(10);
  TImplantReportItem* boxes[4] = {};
  // Captions and outlines stay null when details is set, and the null checks below rely on that to
  // tell the two forms apart.
  TImplantReportItem* captions[4] = {};
  TImplantReportItem* outlines[4] = {};
  for (int k = 0; k < n; ++k) {
    boxes[k] = page->AddItem(3);
    boxes[k]->SetFrameColor(Qt::gray);
    boxes[k]->SetTextColor(FontColour());
    if (!details) {
      captions[k] = page->AddItem(3);
      captions[k]->SetFrameColor(Qt::gray);
      captions[k]->SetTextColor(FontColour());
      outlines[k] = page->AddItem(3);
    }
  }

  for (int k = 0; k < n; ++k) {
    const TImplantReportEntry& e = entries[start + k];
    const QColor frame = forPins ? QColor(Qt::gray) : (e.collisionStatus == 1 ? QColor(Qt::green) : QColor(Qt::red));
    TImplantReportItem* box = boxes[k];
    box->SetFrameColor(frame);
    if (outlines[k]) outlines[k]->SetFrameColor(frame);
    box->SetRounded(true);
    // The position is in pixels of the scheme image and is converted to a page position only when
    // the box is drawn. That is why the scheme's image and rectangle can be set further down. If
    // there is no scheme image, no arrow appears.
    box->SetArrow(e.schemePosition, schemeItem);
    box->SetFontSize(page, base * 2.2);
    box->SetAlignment(kLeftWordWrap);
    box->SetTextColor(FontColour());
    if (captions[k]) {
      captions[k]->SetRounded(true);
      captions[k]->SetFrameColor(Qt::transparent);
      captions[k]->SetFontSize(page, base * 2.2);
      captions[k]->SetAlignment(kLeftWordWrap);
      captions[k]->SetTextColor(FontColour());
      // In the picture form the coloured frame belongs to the outline, which encloses caption and
      // picture together. The box's own frame is made transparent so that no second one shows
      // inside it.
      box->SetFrameColor(Qt::transparent);
      box->SetTextColor(QColor());
      outlines[k]->SetText(QString());
      // The outline covers the same area as the caption and the picture, so an opaque background
      // could hide them.
      outlines[k]->SetBackgroundColor(Qt::transparent);
      outlines[k]->SetRounded(true);
    }
    if (details) {
      box->SetText(tr("Implant number: ") + e.number + "\n" + tr("Manufacturer: ") + e.manufacturer + "\n" +
                   tr("Model: ") + e.model + "\n" + tr("Size: ") + e.size + "\n" + tr("Abutment: ") +
                   e.abutmentModel + "\n" + tr("Abt. size: ") + e.abutmentName + "\n");
    } else {
      // Pins and implants store their picture under different names behind the entry's own prefix.
      // If the tag is missing, neither caption nor picture is set, but the outline and the arrow
      // remain.
      const QString key = e.keyPrefix + (forPins ? "TANGENT_VIEW" : "CROSS_SECTION_1");
      if (report.HasTag(key)) {
        QPixmap picture;
        report.GetPixmapData(key, picture);
        captions[k]->SetText((forPins ? tr("Pin name: ") : tr("Implant number: ")) + e.number + "\n");
        box->SetImage(picture);
      }
    }
  }

  double x = 0, y = 0, w = 0, h = 0;
  GetLayoutRect(2, QStringLiteral("AXIAL"), x, y, w, h);
  schemeItem->SetPercentRect(QRectF(x, y, w, h), page->PageRect());
  schemeItem->SetFrameColor(Qt::gray);
  schemeItem->SetImage(scheme);
  const char* slotNames[4] = {"SCOUT", "CORONAL", "SAGITTAL", "3D"};
  // Caption height in percent. For a slot at y = 20 with h = 30 the caption covers 20 to 23.6 and
  // the picture 23.96 to 50, a tenth of s being the gap. With details s is 0 and the box fills the
  // slot.
  const double s = details ? 0 : 3.6;
  for (int k = 0; k < n; ++k) {
    GetLayoutRect(2, QString::fromLatin1(slotNames[k]), x, y, w, h);
    if (captions[k]) {
      captions[k]->SetPercentRect(QRectF(x, y, w, s), page->PageRect());
      outlines[k]->SetPercentRect(QRectF(x, y, w, h), page->PageRect());
    }
    boxes[k]->SetPercentRect(QRectF(x, y + 1.1 * s, w, h - 1.1 * s), page->PageRect());
  }
  GetLayoutRect(2, QStringLiteral("CPR"), x, y, w, h);
  title->SetPercentRect(QRectF(x, y, w, h), page->PageRect());
  title->SetText(tr("PLANNING SCHEME"));
  title->SetBold(true);
  title->SetFontSize(page, base * 3);
  title->SetTextColor(FontColour());
}

// Builds one page per implant with a single table row, density graph, notes, views and up to three
// cross sections. Pictures missing from the report data leave their place empty; the page is still
// made.
void TImplantReportAdvanced::CreateImplantPages(CXml& report) {
  const double base = baseFontSize;
  int inside = 0;
  // Without a store or the tag, inside stays 0 and the pages show the density outside the implant.
  if (settingsStore && settingsStore->HasTag("ShowDensityBoneMapInside"))
    settingsStore->GetIntData("ShowDensityBoneMapInside", inside);
  for (int n = 0; n < implants.size(); ++n) {
    const TImplantReportEntry& entry = implants[n];
    // The prefix comes from the position in the list, not from entry.number, so the order of
    // implants must match the numbering in the report data.
    const QString prefix = QStringLiteral("IMPLANT_%1::").arg(n);
    TImplantReportPage* page = NewPage();
    TImplantReportItem* graph = page->AddItem(10);
    TImplantReportItem* caption = page->AddItem(2);
    TImplantReportItem* screenshot = page->AddItem(10);
    TImplantReportItem* notes = page->AddItem(2);
    TImplantReportItem* view3D = page->AddItem(10);
    TImplantReportItem* tangent = page->AddItem(10);
    TImplantReportItem* badge = page->AddItem(10);
    TImplantReportItem* sections[3] = {page->AddItem(3), page->AddItem(3), page->AddItem(3)};

    double x = 0, y = 0, w = 0, h = 0;
    GetLayoutRect(3, QStringLiteral("AXIAL"), x, y, w, h);
    AddImplantTableHeader(page, y);
    // Index 0 gives the row the same stripe colour on every implant page. The offset of 7.6 leaves
    // 0.8 percent below the header's 6.8.
    AddImplantTableRow(page, 0, entry, y + 7.6);

    const QRectF pageRect = page->PageRect();
    GetLayoutRect(3, QStringLiteral("SCOUT"), x, y, w, h);
    screenshot->SetPercentRect(QRectF(x, y, w, h), pageRect);
    screenshot->SetImage(entry.viewImage);

    GetLayoutRect(3, QStringLiteral("CORONAL"), x, y, w, h);
    caption->SetPercentRect(QRectF(x, y - 0.5, w, 2), pageRect);
    caption->SetFontSize(page, base * 2);
    // Caption and graph test inside in the same way and must stay in step, or the title would
    // describe the other graph.
    caption->SetText(inside == 1 ? tr("Bone density inside the implant volume")
                                 : tr("Bone density outside the implant volume (1 mm thickness)"));
    graph->SetPercentRect(QRectF(x, y + 0.5, w, h), pageRect);
    graph->SetImage(inside == 1 ? entry.densityInside : entry.densityOutside);

    GetLayoutRect(3, QStringLiteral("SAGITTAL"), x, y, w, h);
    notes->SetPercentRect(QRectF(x, y, w, h), pageRect);
    notes->SetFrameColor(Qt::lightGray);
    notes->SetRounded(true);
    notes->SetFontSize(page, base * 2.2);
    notes->SetAlignment(kTopLeftWordWrap);
    QString note;
    // Notes are stored under the implant's number, unlike the pictures, which go by list position.
    // A note that isn't found leaves the heading alone in the box.
    if (settingsStore) settingsStore->GetStringData(QStringLiteral("ImplantNotes::") + entry.number, note);
    notes->SetText(tr("Notes: ") + "\n" + note);

    GetLayoutRect(3, QStringLiteral("3D"), x, y, w, h);
    view3D->SetPercentRect(QRectF(x, y, w, h), pageRect);
    view3D->SetFrameColor(Qt::lightGray);
    if (report.HasTag(prefix + "3D_VIEW")) {
      QPixmap picture;
      report.GetPixmapData(prefix + "3D_VIEW", picture);
      view3D->SetImage(picture);
    }
    // Three values are read, but only the first two are used, as a pixel position in the 3D
    // picture. The marker is set only if the read returns 0, and it is not drawn when the picture
    // is missing.
    double position[3] = {0, 0, 0};
    if (report.HasTag(prefix + "3D_VIEW_IMPLANT_POSITION") &&
        report.GetDoubleArrayData(prefix + "3D_VIEW_IMPLANT_POSITION", position, 3) == 0)
      view3D->SetMarker(QPointF(position[0], position[1]));

    GetLayoutRect(3, QStringLiteral("SCREEN_CAPTURE"), x, y, w, h);
    tangent->SetPercentRect(QRectF(x, y, w, h), pageRect);
    tangent->SetFrameColor(Qt::lightGray);
    if (report.HasTag(prefix + "TANGENT_VIEW")) {
      QPixmap picture;
      report.GetPixmapData(prefix + "TANGENT_VIEW", picture);
      tangent->SetImage(picture);
    }

    GetLayoutRect(3, QStringLiteral("CROSS_SECTION"), x, y, w, h);
    badge->SetPercentRect(QRectF(x, y, w, h), pageRect);
    badge->SetFrameColor(Qt::black);
    badge->SetBold(true);
    badge->SetRounded(true);
    badge->SetShadow(true);
    badge->SetFontSize(page, base * 6);
    badge->SetText(entry.number);

    GetLayoutRect(3, QStringLiteral("CPR"), x, y, w, h);
    // The columns are w / 3 wide and 0.1 apart: with w = 90 they start at x, x + 30.1 and x +
    // 60.2. As k fixes the column, a missing section leaves a gap and the others do not move up.
    for (int k = 0; k < 3; ++k) {
      const QString key = prefix + QStringLiteral("CROSS_SECTION_%1").arg(k);
      if (!report.HasTag(key)) continue;
      QPixmap picture;
      report.GetPixmapData(key, picture);
      sections[k]->SetPercentRect(QRectF(x + (w / 3 + 0.1) * k, y, w / 3, h), pageRect);
      sections[k]->SetImage(picture);
      sections[k]->SetFrameColor(Qt::lightGray);
    }
  }
}
