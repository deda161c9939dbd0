// The program's main body: the application object, the data folders, the browser window, the
// command line and then either a one-shot run or the interactive start with splash and event loop.

#include "DataFolder.h"
#include "FileSystem.h"
#include "FontSubstitutes.h"
#include "GlobalSettings.h"
#include "ResourcePaths.h"
#include "TCommandLine.h"
#include "TKelmoViewImpl.h"
#include "xvtkOutputWindow.h"

#include <QApplication>
#include <QBitmap>
#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QProxyStyle>
#include <QSplashScreen>
#include <QSurfaceFormat>
#include <QVTKOpenGLNativeWidget.h>

#include <memory>

namespace {

void ShowBrowser(TKelmoViewImpl& browser) {
  const QString splashPath = ResourceFolder() + "splash.png";
  if (QFile::exists(splashPath)) {
    const QPixmap pixmap(splashPath);
    QSplashScreen splash(pixmap);
    if (!pixmap.mask().isNull()) {
      splash.setMask(pixmap.mask());
    }
    splash.show();
    QApplication::processEvents();
    QApplication::processEvents();
    browser.show();
    browser.CompleteFirstShow();
    splash.finish(&browser);
  } else {
    QApplication::processEvents();
    browser.show();
    browser.CompleteFirstShow();
  }
}

int RunInteractive(QApplication& app, TKelmoViewImpl& browser) {
  ShowBrowser(browser);
  QApplication::processEvents();
  browser.RunStartupBackupCheck();
  browser.ConnectAssetCloud();
  if (!browser.IsAnotherInstanceRunning()) {
    // Only the first instance may clear the temporary folder: a second one would pull files from
    // under the first.
    RemoveDirectoryTree(browser.ApplicationFolder() + "tmp");
  }
  return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
  // VTK views need their surface format before the application object exists.
  QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
  QApplication app(argc, argv);
  // Every VTK message from here on is logged and reported by the planner's sink.
  xvtkOutputWindow::Install();
  app.setStyle(new QProxyStyle());  // the platform's own style; the application takes ownership
  InstallFontSubstitutes();
  app.setWindowIcon(QIcon(ResourceFolder() + "icon.png"));

  KelmoOpen::SetupDataFolders();
  // The optional start-up login comes before the browser window is built; failing it ends the program.
  if (!TKelmoViewImpl::RunStartupLogin(KelmoOpen::LocateDatabase(ProgramFolder(), AppDataFolder()).dataFolder)) {
    return -1;
  }

  auto browser = std::make_unique<TKelmoViewImpl>(nullptr, 0);
  TKelmoViewImpl::SetGlobal(browser.get());
  browser->SetOneShot(false);
  browser->SetTargetFolderText(QString());

  const QStringList words = TCommandLine::RecordArguments(*browser->Settings(), argc, argv);
  const TCommandLine commandLine(words);
  commandLine.RunOn(*browser);

  int result = browser->CommandLineExitCode();
  if (result == 0 && !browser->IsOneShot()) {
    result = RunInteractive(app, *browser);
  }
  // The window goes in both cases, so its settings are written and the instance lock released
  // before the process ends; the global settings are flushed last.
  TKelmoViewImpl::SetGlobal(nullptr);
  browser.reset();
  CloseGlobalSettings();
  return result;
}
