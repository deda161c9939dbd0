/*
 * Asks the user to pick one of a fixed list of object kinds and returns the picked row's
 * translated text. One table of kinds feeds the list rows, their retranslation and the static
 * lookup by row, so its order is the row order everywhere. The form class builds the bare widgets;
 * ShowImportObjectDialog then restyles them, places the dialog over the main window, runs it and
 * reads the list back. Outputs and the stored setting are written only after acceptance.
 */
#include "TImportObjectProperties.h"

#include "DataFolder.h"
#include "DialogLayers.h"
#include "GlobalSettings.h"
#include "ResourcePaths.h"
#include "TModalRunner.h"
#include "TVLButton.h"
#include "TfrmMainForm.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QSettings>
#include <QToolButton>

#include <iterator>

namespace {

// QT_TRANSLATE_NOOP only marks the strings for extraction and leaves them in English here;
// FormText translates them at use, under the same context. A context that differed between the two
// would leave the rows untranslated.
const char* const kKinds[] = {QT_TRANSLATE_NOOP("importObjectDlg", "Anatomy data for surgical guide"),
                              QT_TRANSLATE_NOOP("importObjectDlg", "Setup/Waxup"),
                              QT_TRANSLATE_NOOP("importObjectDlg", "Soft tissue"),
                              QT_TRANSLATE_NOOP("importObjectDlg", "Intraoral scan"),
                              QT_TRANSLATE_NOOP("importObjectDlg", "Free Scan Data"),
                              QT_TRANSLATE_NOOP("importObjectDlg", "Face Scan")};

QString FormText(const char* text) { return QCoreApplication::translate("importObjectDlg", text); }

constexpr auto kListStyle =
    "QListWidget {alternate-background-color: rgba(0, 0, 0, 5%);background-color: rgba(0, 0, 0, 5%);padding-top: "
    "10px;padding-bottom: 10px;border: 1px solid #646464;font: \"Segoe UI\";font-size: 14px; }QListWidget::item "
    "{height: 30px;min-height: 30px;max-height: 30px;}QListWidget::item:pressed {border: 1px solid #a0a0a0;height: "
    "30px;min-height: 30px;max-height: 30px;}QListWidget::item:selected {border: 1px solid #ff8c3c;color: "
    "white;height: 30px;min-height: 30px;max-height: 30px;}QListWidget::item:!selected {border: none;color: "
    "#a0a0a0;height: 30px;min-height: 30px;max-height: 30px;}QListWidget::item:hover {border: 1px solid "
    "#a0a0a0;height: 30px;min-height: 30px;max-height: 30px;}";

}  // namespace

// The widgets and layouts end up owned by the dialog, so the pointers kept in the form are valid
// only as long as the dialog lives.
void TImportObjectForm::setupUi(QDialog* dialog) {
  // A name given earlier is kept, but the style sheet below selects by importObjectDlg and does
  // not match under another name.
  if (dialog->objectName().isEmpty()) dialog->setObjectName("importObjectDlg");
  dialog->resize(862, 465);
  dialog->setMinimumHeight(465);
  dialog->setMaximumHeight(465);
  dialog->setAutoFillBackground(false);
  dialog->setStyleSheet("QWidget#importObjectDlg\n{\n\tbackground-color: transparent;\n}");
  auto* outer = new QGridLayout(dialog);
  outer->setSpacing(0);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* grid = new QGridLayout();
  grid->setContentsMargins(0, 45, 0, 45);
  outer->addLayout(grid, 4, 1);

  cancelButton = new TVLButton(dialog);
  cancelButton->setObjectName("cancelButton");
  cancelButton->setFont(QFont("Segoe UI Semibold", 10));
  grid->addWidget(cancelButton, 0, 1);
  auto* title = new QLabel(dialog);
  title->setObjectName("label_2");
  title->setStyleSheet("font: \"Segoe UI\";\nfont-size: 20px;\ncolor: white;");
  title->setText(FormText("Select Object Type"));
  grid->addWidget(title, 1, 0);
  auto* closeRow = new QHBoxLayout();
  closeRow->setContentsMargins(0, 0, 0, 0);
  closeRow->addStretch(1);
  closeBtn = new QToolButton(dialog);
  closeBtn->setObjectName("closeBtn");
  closeBtn->setFixedSize(15, 15);
  closeBtn->setIconSize(QSize(13, 13));
  closeBtn->setStyleSheet("background-color: transparent;\ncolor: white;\nborder: none;");
  closeRow->addWidget(closeBtn);
  grid->addLayout(closeRow, 1, 1);
  grid->addItem(new QSpacerItem(20, 45), 2, 0);
  listWidget = new QListWidget(dialog);
  listWidget->setObjectName("listWidget");
  // With both scroll bars off the rows have to fit: six rows of 30 pixels plus 10 of padding above
  // and below, as kListStyle sets them, take 200 of these 230 pixels, borders aside. Check this
  // height when adding a kind.
  listWidget->setFixedHeight(230);
  listWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  listWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  listWidget->setDropIndicatorShown(false);
  // One empty row per kind; retranslateUi below supplies the texts, so the rows must exist before
  // it runs.
  for (size_t i = 0; i < std::size(kKinds); ++i) listWidget->addItem(QString());
  grid->addWidget(listWidget, 3, 0, 1, 2);
  grid->addItem(new QSpacerItem(20, 20), 5, 0, 1, 2);
  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(0);
  buttons->addStretch(1);
  okButton = new TVLButton(dialog);
  okButton->setObjectName("okButton");
  okButton->setFixedSize(300, 64);
  okButton->setFont(QFont("Segoe UI Semibold", 10));
  buttons->addWidget(okButton);
  buttons->addStretch(1);
  grid->addLayout(buttons, 7, 0, 1, 2);
  retranslateUi(dialog);
  listWidget->setCurrentRow(0);
}

void TImportObjectForm::retranslateUi(QDialog* dialog) {
  dialog->setWindowTitle(FormText("Insert Object"));
  cancelButton->setText(FormText("Cancel"));
  closeBtn->setText(FormText("X"));
  okButton->setText(FormText("Apply"));
  // Indexes the table by row, so the list must never hold more rows than kKinds has entries.
  for (int i = 0; i < listWidget->count(); ++i) listWidget->item(i)->setText(FormText(kKinds[i]));
}

// Blocks until the dialog is answered. The kind comes back in the user's language, so compare it
// with KindText of a row and not with an English literal.
bool TImportObjectProperties::ShowImportObjectDialog(QString& kind, int& maintainFileReference) {
  QWidget* window = frmmainform;
  // Half the window's size, used for centring; without a main window both are 0 and the dialog is
  // placed around the screen origin.
  const int half = window ? qRound(window->width() / 2.0) : 0;
  const int middle = window ? qRound(window->height() / 2.0) : 0;
  QDialog dialog(window);
  // A named object, so it lasts until the function returns; an unnamed temporary would be
  // destroyed before the dialog even ran. It is declared after the dialog and therefore destroyed
  // before it.
  const DialogLayers layers(window, middle - 233, 465, "QWidget { background-color: rgba(0, 0, 0, 50%); }",
                            "QWidget { background-color: rgba(0, 0, 0, 92%); }");
  TImportObjectForm form;
  form.setupUi(&dialog);
  dialog.setWindowIcon(QIcon(AppDataFolder() + "icon.png"));
  connect(form.closeBtn, &QAbstractButton::clicked, &dialog, &QDialog::reject);
  connect(form.cancelButton, &QAbstractButton::clicked, &dialog, &QDialog::reject);
  connect(form.okButton, &QAbstractButton::clicked, &dialog, &QDialog::accept);
  connect(form.listWidget, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
  // Both stay connected but cannot be clicked while hidden, which leaves Escape, handled by
  // QDialog itself, as the way to dismiss.
  form.cancelButton->hide();
  form.closeBtn->hide();
  const QString kit = ResourceVLFolder();
  form.okButton->SetIcon(kit + "ok_24px.png", true);
  form.cancelButton->SetIcon(kit + "cancel_24px.png", true);
  form.closeBtn->setIcon(QIcon(kit + "close-window.png"));
  form.closeBtn->setText(QString());
  // The captions passed in replace those from setupUi and are looked up in this class's
  // translation context, not in importObjectDlg, so a translation has to cover both.
  const auto style = [](TVLButton* button, const QString& text) {
    button->SetText(text, Qt::ToolButtonTextBesideIcon);
    button->ApplyStyle();
    button->dialogButton = true;
    button->setStyleSheet("QToolButton { color: white; background-color: transparent; }");
  };
  style(form.okButton, tr("Apply"));
  style(form.cancelButton, tr("Cancel"));
  // Replaces the sheet set in setupUi. It also reaches the child widgets, which is why the list is
  // given its own sheet next.
  dialog.setStyleSheet("QWidget { background-color: transparent; }");
  form.listWidget->setStyleSheet(kListStyle);
  form.listWidget->setCurrentRow(0);
  // The flags and attributes are set before the dialog is shown, because changing window flags
  // hides a visible widget. On Windows a translucent background also needs the frameless flag.
  dialog.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  dialog.setAttribute(Qt::WA_TranslucentBackground);
  dialog.setAttribute(Qt::WA_NoSystemBackground);
  const QPoint origin = window ? window->mapToGlobal(QPoint(0, 0)) : QPoint();
  // A top-level window is placed in screen coordinates, hence the mapped origin. In a 1920 by 1080
  // window the offsets are 960 - 310 = 650 and 540 - 233 = 307, which centres the 620 by 465
  // dialog.
  dialog.setGeometry(origin.x() + half - 310, origin.y() + middle - 233, 620, 465);
  if (TModalRunner::ExecDialog(dialog) != QDialog::Accepted) return false;
  QListWidgetItem* chosen = form.listWidget->currentItem();
  // A list can have no current item; the first row then counts as the choice, and it exists
  // because setupUi adds a row per kind.
  kind = chosen ? chosen->text() : form.listWidget->item(0)->text();
  maintainFileReference = 0;
  if (QSettings* settings = GlobalSettings()) settings->setValue("ImportObjectProperties/MaintainFileRefSystem", 0);
  return true;
}

// Row 5 gives the last kind; -1 and 6 give an empty string. The lower bound is tested first, and
// the size is cast to int so that the comparison stays signed.
QString TImportObjectProperties::KindText(int row) {
  return row >= 0 && row < int(std::size(kKinds)) ? FormText(kKinds[row]) : QString();
}
