// The wizard bar's tutorial button: the video of the step shown, opened with the desktop's
// default handler; a video not installed yet can be imported from its archive right there.
#include "TLayoutManager.h"

#include "TModalRunner.h"
#include "TSimpleLogger.h"
#include "TfrmMainForm.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace {

// The opener is one function-local static shared by the whole program, not held per layout
// manager. It is handed out by reference so that SetTutorialOpener can replace it in place.
TLayoutManager::UrlOpener& TutorialOpener() {
  static TLayoutManager::UrlOpener opener;
  return opener;
}

bool OpenTutorial(const QString& path) {
  const QUrl url = QUrl::fromLocalFile(path);
  // An empty opener tests false, and the desktop's default handler then takes the URL.
  if (const auto& opener = TutorialOpener()) return opener(url);
  return QDesktopServices::openUrl(url);
}

}  // namespace

// The teeth and registration steps share one video. Any layout not listed gives an empty string,
// which WizardTutorial takes as "no video for this step".
QString TLayoutManager::TutorialFileName(int layoutType) {
  switch (layoutType) {
    case _WIZARD_TRIM_VOLUME:
      return QStringLiteral("Wizard1.mp4");
    case _WIZARD_DENTAL_VOLUME:
      return QStringLiteral("Wizard2.mp4");
    case _WIZARD_DENTAL_PANORAMIC:
      return QStringLiteral("Wizard3.mp4");
    case _WIZARD_DENTAL_EDIT_CPR:
      return QStringLiteral("Wizard4.mp4");
    case _WIZARD_DENTAL_NERVE:
      return QStringLiteral("Wizard5.mp4");
    case _WIZARD_TEETH:
    case _WIZARD_STL_REGISTRATION:
      return QStringLiteral("Wizard6.mp4");
    default:
      return {};
  }
}

// Hands back the opener that was set before, so a caller can restore it later. Passing an empty
// one brings the desktop handler back.
TLayoutManager::UrlOpener TLayoutManager::SetTutorialOpener(UrlOpener opener) {
  UrlOpener previous = std::move(TutorialOpener());
  TutorialOpener() = std::move(opener);
  return previous;
}

void TLayoutManager::WizardTutorial() {
  if (!frmmainform) return;
  // The data folder ends in "/"; a step without a video has no file at all.
  const QString name = TutorialFileName(currentLayoutType);
  // Step 14 gives the data folder plus "tutorials/Wizard2.mp4". Without a name the path must stay
  // empty, or it would point at the tutorials folder itself.
  const QString path = name.isEmpty() ? QString() : frmmainform->PlannerDataFolder() + QStringLiteral("tutorials/") + name;
  if (!path.isEmpty() && QFileInfo(path).isFile()) {
    OpenTutorial(path);
    return;
  }
  GlobalLog(QStringLiteral("Missing tutorial file: ") + (path.isEmpty() ? QStringLiteral("(none for this step)") : path));
  QMessageBox box(QMessageBox::Information, QObject::tr("Missing tutorial file"),
                  QObject::tr("The tutorial has not been installed yet.\n\n") +
                      QObject::tr("Please contact the technical support to download the files.\n\n") +
                      QObject::tr("If you have already downloaded them, click the button to import them."),
                  QMessageBox::Close, frmmainform);
  QPushButton* import = box.addButton(QObject::tr("Import"), QMessageBox::AcceptRole);
  box.setObjectName(QStringLiteral("missingTutorialBox"));
  TModalRunner::ExecDialog(box);
  // Close, or dismissing the box, ends here with nothing imported.
  if (box.clickedButton() != import) return;
  // The import runs even for a step without a video. The file is looked up again because an import
  // can succeed without bringing this step's video.
  if (frmmainform->ImportTutorials(frmmainform) && !path.isEmpty() && QFileInfo(path).isFile()) OpenTutorial(path);
}
