// The settings panel's "Master Center" tab: the liability form's info sets in liability.ini, one
// group per set, edited through the panel's fields and reached by name through the set list.
// Every slot opens the file afresh; the fields are not watched, only "Save" writes them.

#include "TBrowserSettingsPanel.h"

#include "KelmoOpen.h"
#include "MessageSink.h"
#include "ResourcePaths.h"
#include "configDialog.h"

#include <QComboBox>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSignalBlocker>

#include <iterator>

namespace {

// The order must match the `lines` arrays in liabilityListCmbChanged and liabilitySaveBtnPressed,
// which pair key and field by index: 3 is "Fax" and liabilityFax. A new key needs its field at the
// same place in both.
const char* const kLineKeys[] = {"Name", "Address", "Telephone", "Fax", "Web", "Email"};

}  // namespace

QString TBrowserSettingsPanel::LiabilityPath() const { return DataFolder() + "liability.ini"; }

QString TBrowserSettingsPanel::DefaultLiabilityLogo() { return ProgramFolder() + "liabilityLogo.png"; }

QString TBrowserSettingsPanel::LiabilitySetNameProblem(const QString& name) {
  if (name.trimmed().isEmpty()) return tr("Please enter a name for the info set.");
  if (name.contains('/') || name.contains('\\')) {
    return tr("The name \"%1\" holds \"/\" or \"\\\", which an info set's name cannot hold.").arg(name);
  }
  return QString();
}

void TBrowserSettingsPanel::liabilityLoadData() {
  const QStringList sets = QSettings(LiabilityPath(), QSettings::IniFormat).childGroups();
  QComboBox* list = dialog_->ui.liabilityListCmb;
  {
    // Adding items to an empty combo box selects the first one. Unblocked, that would run
    // liabilityListCmbChanged and overwrite "LastLiabilitySetting" before it is read below.
    const QSignalBlocker blocker(list);
    list->clear();
    list->addItems(sets);
  }
  // Without any set the fields and the logo path stay as they are.
  if (list->count() == 0) return;
  const QString last = window_.BrowserSettings()->value("LastLiabilitySetting", DefaultLiabilitySetName()).toString();
  int index = list->findText(last, Qt::MatchExactly | Qt::MatchCaseSensitive);
  // The remembered set may be gone or never stored; the first one is then shown, and the call
  // below remembers it.
  if (index < 0) index = 0;
  {
    const QSignalBlocker blocker(list);
    list->setCurrentIndex(index);
  }
  // Called directly because the signal was blocked; this way the fields are filled exactly once,
  // even when the index did not change.
  liabilityListCmbChanged(index);
}

void TBrowserSettingsPanel::liabilityListCmbChanged(int index) {
  // -1 means that no set is selected, as after the last one was deleted; the fields then keep
  // their contents.
  if (index < 0) return;
  Ui_configDialog& ui = dialog_->ui;
  const QString name = ui.liabilityListCmb->currentText();
  QSettings& browser = *window_.BrowserSettings();
  // Showing a set also makes it the remembered choice, at once and regardless of Cancel.
  browser.setValue("LastLiabilitySetting", name);

  const QSettings file(LiabilityPath(), QSettings::IniFormat);
  // For a set "Clinic" the key "Fax" is read from "Clinic/Fax". A missing key gives an empty text,
  // which clears what the previous set left in the field.
  const auto value = [&file, &name](const char* key) { return file.value(name + '/' + key).toString(); };
  QLineEdit* const lines[] = {ui.liabilityName, ui.liabilityAddress, ui.liabilityTelephone,
                              ui.liabilityFax,  ui.liabilityWeb,     ui.liabilityEmail};
  for (size_t i = 0; i < std::size(lines); ++i) lines[i]->setText(value(kLineKeys[i]));
  ui.liabilityNotes->setPlainText(value("Notes"));
  ui.liabilityLink->setText(value("Link"));
  liabilityLogoPath = file.value(name + "/Pixmap", DefaultLiabilityLogo()).toString();

  browser.setValue("UploadLink", ui.liabilityLink->text());
  browser.sync();
  ShowLiabilityLogo();
}

void TBrowserSettingsPanel::ShowLiabilityLogo() {
  QLabel* label = dialog_->ui.liabilityImage;
  // Cleared first, so an empty path or an unreadable image leaves no logo of another set behind.
  label->clear();
  if (liabilityLogoPath.isEmpty()) return;
  const QPixmap logo(liabilityLogoPath);
  if (logo.isNull()) return;
  // Keeps the proportions: an image of 400 x 200 in a label of 100 x 100 is shown as 100 x 50.
  label->setPixmap(logo.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TBrowserSettingsPanel::liabilityNewBtnPressed() {
  Ui_configDialog& ui = dialog_->ui;
  {
    const QSignalBlocker blocker(ui.liabilityListCmb);
    // Deselecting keeps the emptied fields from being taken for the set shown before. If the
    // question that follows is cancelled, the form stays empty and liability.ini is untouched.
    ui.liabilityListCmb->setCurrentIndex(-1);
    for (QLineEdit* line : {ui.liabilityName, ui.liabilityAddress, ui.liabilityTelephone, ui.liabilityFax,
                            ui.liabilityWeb, ui.liabilityEmail, ui.liabilityLink}) {
      line->clear();
    }
    ui.liabilityNotes->clear();
    ui.liabilityImage->clear();
    liabilityLogoPath = DefaultLiabilityLogo();
  }
  liabilitySaveAsBtnPressed();
}

void TBrowserSettingsPanel::liabilitySaveAsBtnPressed() {
  // A refused name asks again, so what was typed into the fields is never lost.
  QString problem;
  std::optional<QString> name;
  do {
    if (!problem.isEmpty()) {
      vl::ShowMessage({vl::MessageKind::Warning, &window_, tr("Info set name"), problem});
    }
    name = askText(tr("Enter new liablity form info set"), tr("Please enter new liablity form info set:"));
    if (!name) return;
    problem = LiabilitySetNameProblem(*name);
  } while (!problem.isEmpty());

  QComboBox* list = dialog_->ui.liabilityListCmb;
  {
    // Selecting a set with signals on would load its stored values over the fields that are about
    // to be saved. A name already in the list is selected rather than added twice, and the save
    // then overwrites that set.
    const QSignalBlocker blocker(list);
    if (list->findText(*name, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) list->addItem(*name);
    list->setCurrentIndex(list->findText(*name, Qt::MatchExactly | Qt::MatchCaseSensitive));
  }
  liabilitySaveBtnPressed();
}

void TBrowserSettingsPanel::liabilitySaveBtnPressed() {
  const Ui_configDialog& ui = dialog_->ui;
  const QString name = ui.liabilityListCmb->currentText();
  // With no set selected the name is asked for first. The two slots call each other without
  // looping, since "Save as" comes back here only with a non-empty name selected.
  if (name.isEmpty() || ui.liabilityListCmb->currentIndex() < 0) {
    liabilitySaveAsBtnPressed();
    return;
  }
  {
    QSettings file(LiabilityPath(), QSettings::IniFormat);
    const QLineEdit* const lines[] = {ui.liabilityName, ui.liabilityAddress, ui.liabilityTelephone,
                                      ui.liabilityFax,  ui.liabilityWeb,     ui.liabilityEmail};
    for (size_t i = 0; i < std::size(lines); ++i) file.setValue(name + '/' + kLineKeys[i], lines[i]->text());
    file.setValue(name + "/Notes", ui.liabilityNotes->toPlainText());
    file.setValue(name + "/Link", ui.liabilityLink->text());
    file.setValue(name + "/Pixmap", liabilityLogoPath);
    file.sync();
    // Returns before the reload below, so after a failed write the typed values are still in the
    // fields.
    if (file.status() != QSettings::NoError) {
      vl::ShowMessage({vl::MessageKind::Critical, &window_, tr("Info set not saved"),
                       tr("The info set could not be written to %1.").arg(LiabilityPath())});
      return;
    }
  }
  // Rebuilds the list from the file, but selects the set remembered in "LastLiabilitySetting",
  // which after "Save as" is still the earlier one. The saved set is therefore selected again
  // below and remembered by liabilityListCmbChanged.
  liabilityLoadData();
  QComboBox* list = dialog_->ui.liabilityListCmb;
  const int index = list->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
  {
    const QSignalBlocker blocker(list);
    list->setCurrentIndex(index);
  }
  liabilityListCmbChanged(index);
}

void TBrowserSettingsPanel::liabilityDeleteBtnPressed() {
  QComboBox* list = dialog_->ui.liabilityListCmb;
  if (list->count() == 0) return;
  const int index = list->currentIndex();
  // Read before removeItem, after which currentText names another set or none.
  const QString name = list->currentText();
  if (index == -1) return;
  // With signals on: the set that takes its place is shown and remembered.
  list->removeItem(index);
  QSettings file(LiabilityPath(), QSettings::IniFormat);
  // Removing a group takes all keys below it along.
  file.remove(name);
  file.sync();
}

void TBrowserSettingsPanel::liabilityLogoBtnPressed() {
  QStringList patterns;
  // The formats Qt can read here make up the filter: "png" and "jpg" give "Images (*.png *.jpg)".
  for (const QByteArray& format : QImageReader::supportedImageFormats()) patterns << "*." + QString::fromLatin1(format);
  const QString filter = tr("Images (%1)").arg(patterns.join(' '));
  const QString chosen = chooseFile(tr("Open File"), QDir::homePath() + "/Desktop", filter);
  if (chosen.isEmpty()) return;
  // Held in memory until "Save" writes it. The set stores the path and not the image, so the file
  // has to stay where it is.
  liabilityLogoPath = chosen;
  ShowLiabilityLogo();
}
