/*
 * Edits Dicom.set as a form. The constructor builds the fields and fills them through
 * DicomNodeSettings. On OK, okClicked first asks Problem for a reason to refuse, then writes what
 * FileText builds from the same fields, and accepts the dialog only after the file is in place.
 * Problem and FileText both read the archive lists through Lines, so the entries that are checked
 * are the entries written.
 */
#include "TDCSettingsDialog.h"

#include "ArchiveTools.h"
#include "DicomNodeSettings.h"
#include "MessageSink.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace {

// Trims each line and drops blank ones: "A", "" and " B " give {"A", "B"}. A stray empty line thus
// neither counts as an entry nor shifts the pairing of titles, addresses and ports.
QStringList Lines(const QPlainTextEdit* edit) {
  QStringList lines;
  for (const QString& line : edit->toPlainText().split('\n')) {
    if (!line.trimmed().isEmpty()) lines << line.trimmed();
  }
  return lines;
}

}  // namespace

TDCSettingsDialog::TDCSettingsDialog(const QString& path, QWidget* parent) : QDialog(parent), path_(path) {
  setObjectName(QStringLiteral("TDCSettingsDialog"));
  setWindowTitle(tr("DICOM settings"));
  auto* form = new QFormLayout;
  // The object names given to these two helpers are the file's keys without the brackets.
  const auto line = [this, form](const char* name, const QString& label) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    form->addRow(label, edit);
    return edit;
  };
  const auto lines = [this, form](const char* name, const QString& label) {
    auto* edit = new QPlainTextEdit(this);
    edit->setObjectName(QLatin1String(name));
    // Tab moves on to the next field instead of putting a tab character into a value.
    edit->setTabChangesFocus(true);
    edit->setFixedHeight(70);
    form->addRow(label, edit);
    return edit;
  };
  aeTitleEdit = line("AETitle", tr("Own AE title:"));
  recPortEdit = line("RecPort", tr("Receive port:"));
  serAETitleText = lines("serAETitleText", tr("Archive AE titles\n(one a line):"));
  servIPText = lines("servIPText", tr("Archive addresses:"));
  portText = lines("portText", tr("Archive ports:"));
  sendIPEdit = line("sendIPText", tr("Send address:"));
  sendPortEdit = line("sendportText", tr("Send port:"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &TDCSettingsDialog::okClicked);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);

  DicomNodeSettings settings;
  // If the file cannot be read the fields stay empty, and OK can still create it.
  if (settings.Read(path_)) {
    aeTitleEdit->setText(settings.aeTitle);
    recPortEdit->setText(settings.receivePort);
    serAETitleText->setPlainText(settings.serverAeTitles.join('\n'));
    servIPText->setPlainText(settings.serverAddresses.join('\n'));
    portText->setPlainText(settings.serverPorts.join('\n'));
    // value(0) gives an empty string when the file has no send entry, where at(0) would need one.
    sendIPEdit->setText(settings.sendAddresses.value(0));
    sendPortEdit->setText(settings.sendPorts.value(0));
  }
}

QString TDCSettingsDialog::FileText() const {
  // The ports 104 and 11112 become "[portText]\n104\n11112\n". An empty list leaves a blank line
  // after its key, which DicomNodeSettings::Read skips.
  const auto block = [](const QString& key, const QStringList& values) {
    return key + "\n" + values.join('\n') + "\n";
  };
  return block("[AETitle]", {aeTitleEdit->text().trimmed()}) + block("[RecPort]", {recPortEdit->text().trimmed()}) +
         block("[serAETitleText]", Lines(serAETitleText)) + block("[servIPText]", Lines(servIPText)) +
         block("[portText]", Lines(portText)) + block("[sendIPText]", {sendIPEdit->text().trimmed()}) +
         block("[sendportText]", {sendPortEdit->text().trimmed()});
}

QString TDCSettingsDialog::Problem() const {
  const QString own = aeTitleEdit->text().trimmed();
  if (!vl::archive::IsValidAeTitle(own)) return tr("The own AE title must have 1 to 16 characters without \"\\\".");
  if (!vl::archive::IsValidPort(recPortEdit->text())) return tr("The receive port must be a number from 1 to 65535.");
  const QStringList titles = Lines(serAETitleText);
  for (const QString& title : titles) {
    if (!vl::archive::IsValidAeTitle(title))
      return tr("The archive AE title \"%1\" must have 1 to 16 characters without \"\\\".").arg(title);
  }
  const QStringList addresses = Lines(servIPText);
  const QStringList ports = Lines(portText);
  // The three lists belong together by position, since the archive bar takes address and port at
  // the index of the chosen title. Three titles with two ports are refused; no archive at all (0,
  // 0, 0) passes.
  if (addresses.size() != titles.size() || ports.size() != titles.size())
    return tr("Give one address and one port for every archive AE title.");
  for (const QString& address : addresses) {
    // The address becomes an argument of the network tools, where a leading dash could be read as
    // an option.
    if (address.startsWith('-') || address.contains(' ')) return tr("The archive address \"%1\" is not valid.").arg(address);
  }
  for (const QString& port : ports) {
    if (!vl::archive::IsValidPort(port)) return tr("The archive port \"%1\" is not valid.").arg(port);
  }
  return QString();
}

void TDCSettingsDialog::okClicked() {
  const QString problem = Problem();
  if (!problem.isEmpty()) {
    vl::ShowMessage({vl::MessageKind::Warning, this, tr("DICOM settings"), problem, 0, 0});
    return;
  }
  // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failure
  // before that leaves the old Dicom.set as it was. commit() has to stay last in the chain. After
  // a failure the dialog stays open with the entered values.
  QSaveFile file(path_);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(FileText().toUtf8()) < 0 || !file.commit()) {
    vl::ShowMessage({vl::MessageKind::Warning, this, tr("DICOM settings"), tr("Could not write ") + path_, 0, 0});
    return;
  }
  accept();
}
