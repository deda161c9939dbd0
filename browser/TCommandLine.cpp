#include "TCommandLine.h"

#include "KelmoOpen.h"
#include "TLoader.h"
#include "TProgressSplash.h"
#include "TVLMainToolbar.h"

#include <QApplication>
#include <QFileInfo>
#include <QSettings>

#include <memory>

namespace {

// A progress splash shown and fed by the loader; none in a process without widgets.
std::unique_ptr<TProgressSplash> ShowLoaderSplash(KelmoOpen& browser, const QString& message) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    return nullptr;
  }
  auto splash = std::make_unique<TProgressSplash>(QString());
  splash->SetProgress(0);
  if (!message.isEmpty()) {
    splash->SetMessage(message);
  }
  splash->show();
  browser.Loader()->ConnectProgress(splash.get());
  return splash;
}

}  // namespace

QStringList TCommandLine::RecordArguments(QSettings& settings, int argc, const char* const* argv) {
  QStringList words;
  for (int i = 0; i < argc; ++i) {
    QByteArray bytes(argv[i] ? argv[i] : "");
    if (i > 0) {
      settings.setValue(QString("MainSettings/argv%1").arg(i), QString::fromUtf8(bytes));
    }
    // A Windows path arrives with forward slashes; a stray quote left after a trailing backslash
    // becomes a slash too.
    bytes.replace('\\', '/').replace('"', '/');
    words << QString::fromUtf8(bytes);
  }
  settings.setValue("MainSettings/VL_FOLDER", QString());
  return words;
}

TCommandLine::TCommandLine(QStringList words, FolderTest isFolder)
    : words_(std::move(words)), isFolder_(std::move(isFolder)) {
  if (words_.isEmpty()) {
    words_ << QString();  // the program path is always the first word
  }
  mode_ = Select();
}

bool TCommandLine::IsFolder(const QString& path) const {
  return isFolder_ ? isFolder_(path) : QFileInfo(path).isDir();
}

TStartMode TCommandLine::Select() const {
  const int argc = Count();
  const QString last = LastWord();
  if (argc == 2 && IsFolder(last)) {
    return TStartMode::FolderStart;
  }
  if (argc == 3 && QFileInfo(Argument(1)).suffix() == "pr") {
    return TStartMode::OpenProject;
  }
  if (argc == 4 && last == "-createstl") {
    return TStartMode::CreateStl;
  }
  if ((argc == 3 && IsFolder(last)) || (argc == 4 && last == "-orderfiles")) {
    return TStartMode::SeriesFromList;
  }
  if (argc == 4 && IsFolder(last)) {
    return TStartMode::TwoListsBatch;
  }
  if (last == "-burn") {
    return TStartMode::BurnCd;
  }
  if (argc >= 3 && Argument(2) == "-burntofolder") {
    return TStartMode::BurnToFolder;
  }
  return TStartMode::Interactive;
}

QString TCommandLine::ProjectPath() const {
  const QFileInfo project(Argument(1));
  return project.absolutePath() + '/' + project.baseName();  // the name up to its first dot
}

bool TCommandLine::AsksForFiles() const {
  return mode_ == TStartMode::CreateStl && (Argument(1) == "par1" || Argument(2) == "par2");
}

bool TCommandLine::OrdersFiles() const {
  return mode_ == TStartMode::SeriesFromList && Count() == 4 && Argument(3) == "-orderfiles";
}

QString TCommandLine::CdFolder() const {
  if (mode_ == TStartMode::BurnToFolder && Count() >= 5 && Argument(3) == "-folder" && IsFolder(Argument(4))) {
    return Argument(4);
  }
  return QString();
}

void TCommandLine::RunOn(KelmoOpen& browser) const {
  switch (mode_) {
    case TStartMode::FolderStart:
      browser.Settings()->setValue("MainSettings/VL_FOLDER", LastWord());
      browser.SetStartFolder(LastWord());
      break;

    case TStartMode::OpenProject: {
      browser.SetOneShot(true);
      // The planner's bar shows the stored label, which only the browser rewrites: a direct start
      // names the project it opens, not the one an earlier run left there.
      TVLMainToolbar::StoreProjectLabel(QString(), QFileInfo(ProjectPath()).fileName());
      browser.SetProjectPath(ProjectPath());
      browser.SetTargetFolderText(Argument(2));
      const auto splash = ShowLoaderSplash(browser, QCoreApplication::translate("KelmoOpen", "Opening project.."));
      browser.RunForBrowser();
      break;
    }

    case TStartMode::CreateStl:
      browser.SetOneShot(true);
      browser.SetCreateStlFlag(true);
      if (AsksForFiles()) {
        browser.ImportDicomFilesDialog();
        break;
      }
      browser.OpenDicomFromCommandLine(Argument(1), QString(), true);
      if (browser.CommandLineExitCode() != 0) break;  // a list that cannot be read
      browser.SetTargetFolderText(Argument(2));
      browser.SetOrderFilesFlag(true);
      browser.SortFileListByDicomOrder();
      browser.SetCreateStlOutput(Argument(2));
      browser.RunForBrowser();
      break;

    case TStartMode::SeriesFromList: {
      browser.SetOneShot(true);
      // A series opened straight from a list is no project yet: no earlier run's label.
      TVLMainToolbar::StoreProjectLabel(QString(), QString());
      browser.OpenDicomFromCommandLine(Argument(1), QString(), false);
      if (browser.CommandLineExitCode() != 0) break;  // a list that cannot be read
      browser.SetTargetFolderText(Argument(2));
      browser.SetOrderFilesFlag(OrdersFiles());
      if (OrdersFiles()) {
        browser.SortFileListByDicomOrder();
      }
      const auto splash = ShowLoaderSplash(browser, QString());
      browser.RunForBrowser();
      break;
    }

    case TStartMode::TwoListsBatch:
      browser.SetOneShot(true);
      browser.OpenDicomFromCommandLine(Argument(1), Argument(2), false);
      if (browser.CommandLineExitCode() != 0) break;  // a list that cannot be read
      browser.SetTargetFolderText(Argument(3));
      browser.RunBatchPasses();
      break;

    case TStartMode::BurnCd:
      browser.SetOneShot(true);
      browser.SetBurnFlag(true);
      if (Count() >= 2) {
        browser.OpenDicomFromCommandLine(Argument(1), QString(), false);
        if (browser.CommandLineExitCode() != 0) break;  // a list that cannot be read
        browser.BurnFromCommandLine();
      }
      break;

    case TStartMode::BurnToFolder: {
      browser.SetOneShot(true);
      browser.SetBurnFlag(false);
      const QString cdFolder = CdFolder();
      if (!cdFolder.isEmpty()) {
        browser.SetCdTargetFolder(cdFolder);
      }
      browser.OpenDicomFromCommandLine(Argument(1), QString(), false);
      if (browser.CommandLineExitCode() != 0) break;  // a list that cannot be read
      browser.ImportFileListFromTemp();
      break;
    }

    case TStartMode::Interactive:
      break;
  }
}
