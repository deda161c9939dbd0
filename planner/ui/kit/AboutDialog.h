#pragma once
// The about dialog ("Info") over the browser or planner window: a frameless 800 x 400 dialog in
// the middle of the window, above a dimmed window and a black band, showing the version with its
// build date and the support contacts, whose mail address and call account open through the
// desktop's URL handler.  The browser toolbar's More menu entry "Info" runs it
// (TVLOpenerToolbar::aboutClicked), and so does the planner's mode toolbar
// (TVLViewerToolbar::aboutClicked), which dims its window more and dates its build text by the
// first eight characters alone.
//
// GUI thread only.

#include <QRect>
#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace vl::about {

// The build date of a version text "yyyyMMdd.hh" as "dd.MM.yyyy"; empty when the text is not of
// that form ("unknown", a hand-written version).
QString BuildDateText(const QString& versionText);
// tr("Version 5.0") + " (" + build date + ")", the line the dialog shows twice.
QString VersionLine(const QString& versionText);

// The planner's version line: tr("Version 5.0") + " (" + date + ")", where the date is the first
// eight characters of the build text read as "yyyyMMdd" and written "dd.MM.yyyy" (empty when they
// are no date).
QString PlannerBuildDateText(const QString& buildText);
QString PlannerVersionLine(const QString& buildText);

// The three rectangles in the browser window's own coordinates (W x H): the dim overlay from
// (10, 100) to (W - 11, H - 11), the black band 450 pixels high about the middle, and the dialog,
// 800 x 400 about the middle (integer halves).
QRect DimOverlayRect(int width, int height);
QRect BandRect(int width, int height);
QRect DialogRect(int width, int height);

// The links of the support contacts.
QUrl MailUrl();
QUrl CallUrl();

// Opens a URL; the default is QDesktopServices::openUrl.  Returns the opener it replaces; an
// empty one restores the default (test seam).
using UrlOpener = std::function<bool(const QUrl&)>;
UrlOpener SetUrlOpener(UrlOpener opener);

// Builds, shows and runs the dialog over `browserWindow` with the version text of the browser
// toolbar; returns when it is closed, with the overlays and the dialog gone.
void RunAboutDialog(QWidget* browserWindow, const QString& versionText);
// The same over the planner's main window with its build text: the planner's version line and a
// half-dark dimming layer.
void RunPlannerAboutDialog(QWidget* mainWindow, const QString& buildText);

}  // namespace vl::about

// The handlers of the mail and call labels' clicks.
void AboutMailLinkClicked();
void AboutCallLinkClicked();
