// TVLViewerToolbar: the about box and the three chooser panels (import, export, start) over the
// main window.

#include "TVLViewerToolbar.h"

#include "AboutDialog.h"
#include "ResourcePaths.h"
#include "TVLButton.h"
#include "TVLImportExportWidget.h"
#include "VLImportExporForm.h"

#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QShortcut>
#include <QToolButton>

namespace {

// Half the window's width and height, rounded half up.
QPoint HalfSize(const QWidget* window) { return {(window->width() + 1) / 2, (window->height() + 1) / 2}; }

// One row of a chooser panel. The text is only marked for translation where the row is written;
// DressChoices translates it when the panel opens, so a change of language shows in the next
// panel.
struct Choice {
  TVLButton* button;
  const char* text;
  const char* key;    // the "name" property; null for a choice that carries none
  const char* image;  // below the opener pictures
};

// The rectangle is in the parent's coordinates. Each new cover is raised above its siblings, so
// covers made one after the other stack in the order of the calls.
QWidget* NewCover(QWidget* parent, const QRect& rect, const char* style) {
  auto* cover = new QWidget(parent);
  cover->setAttribute(Qt::WA_StyledBackground);
  cover->setGeometry(rect);
  cover->setStyleSheet(QLatin1String(style));
  cover->show();
  cover->raise();
  return cover;
}

}  // namespace

// The members are cleared before close(), so code that runs on the closing signal already finds no
// open chooser; the local pointer keeps the panel reachable for the last two calls.
void TVLViewerToolbar::RemoveChooser() {
  if (!chooser) return;
  TVLImportExportWidget* open = chooser;
  chooser = nullptr;
  chooserForm = nullptr;
  open->close();  // takes its covers away and enables the buttons again
  // Later, not now: the request for a new panel may come from a button of this one.
  open->deleteLater();
}

// Creates the panel but does not show it: the caller fills the form, sets window flags and
// geometry, and shows it. Null means that there is no main window, and callers must then stop,
// since chooser is null too.
VLImportExporForm* TVLViewerToolbar::OpenChooser(const char* objectName, const QString& title) {
  // Closing the old panel enables Groups, Extras and More, so a caller must disable its buttons
  // after this call; disabled earlier, they would come back while the new panel is open.
  RemoveChooser();
  if (!mainWindow) return nullptr;
  chooser = new TVLImportExportWidget(mainWindow);
  chooser->setObjectName(QLatin1String(objectName));
  VLImportExporForm* form = chooser->CreateUi();
  form->titleLabel->setText(title);
  connect(chooser.data(), &TVLImportExportWidget::closingImportExport, this, &TVLViewerToolbar::importExportClosed);
  // The export and start panels hide their close button: Escape still closes every panel.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), chooser.data());
  // The callers turn the panel into a window of its own, so Escape acts while that window is the
  // active one.
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, chooser.data(), &QWidget::close);
  return form;
}

namespace {

// A null slot leaves the clicks to the caller, for a panel whose choices do different things.
// Otherwise the bar receives each click directly from the button, which importDialogClicked relies
// on to find the key.
void DressChoices(TVLViewerToolbar* bar, const std::initializer_list<Choice>& choices, void (TVLViewerToolbar::*slot)()) {
  const QString folder = ResourceVLFolder() + QStringLiteral("opener/");
  for (const Choice& c : choices) {
    c.button->SetText(TVLViewerToolbar::tr(c.text), Qt::ToolButtonTextBesideIcon);
    // The image is appended to the opener folder, so "../about_24px.png" steps out of it into the
    // folder above.
    c.button->SetIcon(folder + QLatin1String(c.image), false);
    c.button->setStyleSheet(QStringLiteral("QToolButton { color: white; background-color: #232323; }"));
    if (c.key) c.button->setProperty("name", QString::fromLatin1(c.key));
    if (slot) QObject::connect(c.button, &QAbstractButton::clicked, bar, slot);
  }
}

}  // namespace

void TVLViewerToolbar::importClicked() {
  VLImportExporForm* form = OpenChooser("importChooser", tr("What do you want to import"));
  if (!form) return;
  DressChoices(this,
               {{form->upperLeftBtn, QT_TR_NOOP("DICOM files"), "import_file", "export_24px.png"},
                {form->upperRightBtn, QT_TR_NOOP("Zipped DICOM/Project files"), "import_zip", "export_24px.png"},
                {form->lowerLeftBtn, QT_TR_NOOP("DICOM files from folder"), "import_directory", "export_24px.png"},
                {form->lowerRightBtn, QT_TR_NOOP("Only Axial DICOM files from folder"), "import_directory_axial",
                 "export_24px.png"}},
               &TVLViewerToolbar::importDialogClicked);
  connect(form->closeBtn, &QToolButton::clicked, chooser.data(), &QWidget::close);
  btnGroups->setEnabled(false);
  btnMore->setEnabled(false);
  chooser->ShowOverlay(50);
  // Changing the flags makes the child a top-level window and hides it, so show() has to follow.
  // From here its geometry is in screen coordinates, hence mapToGlobal below.
  chooser->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  const QPoint c = HalfSize(mainWindow);
  // Centres the panel: in a main window of 1920 x 1080 the half size is (960, 540), so the panel
  // starts at (640, 392) and covers 640 x 296 pixels.
  chooser->setGeometry(QRect(mainWindow->mapToGlobal(QPoint(c.x() - 320, c.y() - 148)), QSize(640, 296)));
  chooser->show();
}

void TVLViewerToolbar::exportClicked() {
  VLImportExporForm* form = OpenChooser("exportChooser", tr("What do you want to export"));
  if (!form) return;
  DressChoices(this,
               {{form->upperLeftBtn, QT_TR_NOOP("Write to CD"), "write_to_cd", "export_24px.png"},
                {form->upperRightBtn, QT_TR_NOOP("Write to folder"), "write_to_folder", "export_24px.png"},
                {form->lowerLeftBtn, QT_TR_NOOP("Open DICOM series in Explorer"), "open_series_in_explorer",
                 "export_24px.png"},
                {form->lowerRightBtn, QT_TR_NOOP("ZIP/Upload DICOM series"), "zip_series", "export_24px.png"}},
               &TVLViewerToolbar::exportDialogClicked);
  form->closeBtn->hide();
  // Covers of its own instead of the panel's overlay; they go with the panel.
  const QPoint c = HalfSize(mainWindow);
  exportDimming = NewCover(mainWindow, mainWindow->rect(), "QWidget { background-color: rgba(0,0,0,50%); }");
  // A QRect built from two points includes both, so the band is 296 rows high like the panel: with
  // a height of 1080 it runs from row 392 to row 687.
  exportBand = NewCover(mainWindow, QRect(QPoint(0, c.y() - 148), QPoint(mainWindow->width() - 1, c.y() + 147)),
                        "QWidget { background-color: rgb(0,0,0); }");
  // Both members are QPointers and turn null once their cover is deleted, so a repeated closing
  // signal deletes nothing twice.
  connect(chooser.data(), &TVLImportExportWidget::closingImportExport, this, [this] {
    delete exportDimming.data();
    delete exportBand.data();
  });
  chooser->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  chooser->setGeometry(QRect(mainWindow->mapToGlobal(QPoint(c.x() - 320, c.y() - 148)), QSize(640, 296)));
  chooser->show();
  chooser->raise();
}

void TVLViewerToolbar::closePreliminary() {
  VLImportExporForm* form = OpenChooser("startChooser", tr("What do you like to do?"));
  if (!form) return;
  // Only the start chooser publishes its form; RemoveChooser resets the pointer before the panel
  // goes.
  chooserForm = form;
  DressChoices(this,
               {{form->upperLeftBtn, QT_TR_NOOP("Open patient list"), nullptr, "load_24px.png"},
                {form->upperRightBtn, QT_TR_NOOP("Import DICOM file"), "import_directory", "export_24px.png"},
                {form->lowerLeftBtn, QT_TR_NOOP("Open treatment plan/project"), nullptr, "load_24px.png"},
                {form->lowerRightBtn, QT_TR_NOOP("Info"), nullptr, "../about_24px.png"}},
               nullptr);
  form->closeBtn->hide();
  // These two choices carry no key and emit nothing through the bar; pressing them just closes the
  // panel.
  for (TVLButton* closing : {form->upperLeftBtn, form->lowerLeftBtn})
    connect(closing, &QAbstractButton::clicked, chooser.data(), &QWidget::close);
  connect(form->upperRightBtn, &QAbstractButton::clicked, this, &TVLViewerToolbar::importDialogClicked);
  connect(form->lowerRightBtn, &QAbstractButton::clicked, this, &TVLViewerToolbar::aboutClicked);
  form->lowerRightBtn->dialogButton = true;
  btnExpert->setEnabled(false);
  btnMore->setEnabled(false);
  btnGroups->setEnabled(false);
  chooser->ShowOverlay(0);
  chooser->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  const QPoint c = HalfSize(mainWindow);
  // Placed 48 pixels lower than the other two panels and 2 pixels wider: a main window of 1920 x
  // 1080 puts its corner at (640, 440).
  chooser->setGeometry(QRect(mainWindow->mapToGlobal(QPoint(c.x() - 320, c.y() - 100)), QSize(642, 296)));
  chooser->show();
}

// Works only as the slot of a button, because the key is read from sender(). A button without the
// "name" property would send an empty string.
void TVLViewerToolbar::importDialogClicked() {
  if (const QObject* source = sender()) emit importMenuClickedSignal(source->property("name").toString());
}

// A plain call keeps sender(), which still names the pressed button while this slot runs.
void TVLViewerToolbar::exportDialogClicked() { importDialogClicked(); }

// Enables all three whichever the panel had disabled: the import chooser leaves Extras alone, the
// export chooser disables none.
void TVLViewerToolbar::importExportClosed() {
  btnGroups->setEnabled(true);
  btnExpert->setEnabled(true);
  btnMore->setEnabled(true);
}

void TVLViewerToolbar::aboutClicked() {
  if (mainWindow) vl::about::RunPlannerAboutDialog(mainWindow, ReadBuildText(QCoreApplication::applicationDirPath()));
}
