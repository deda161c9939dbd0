#pragma once
// The project files (".pr", ".prinfo", ".stlinfo") of one folder of an import, copied into the
// study's project folder.  A project whose files are already there is asked about once for all
// of its files (they share the name up to the first "."): overwrite, rename or skip.

#include <QSet>
#include <QString>

#include <functional>

enum class ProjectAnswer { Copy, Overwrite, Rename, Skip, Closed };

struct ProjectDecision {
  ProjectAnswer answer = ProjectAnswer::Copy;
  QString newName;  // for Rename; empty leaves the files uncopied
};

class ProjectFilePass {
 public:
  // `ask` gets the project's base name and gives the user's answer.
  using Question = std::function<ProjectDecision(const QString& baseName)>;
  explicit ProjectFilePass(Question ask) : ask_(std::move(ask)) {}

  static bool IsProjectFile(const QString& suffix) {
    return suffix == "pr" || suffix == "prinfo" || suffix == "stlinfo";
  }
  // Copies `file` into `projectFolder` (made when missing) as the answer for its project says.
  void Handle(const QString& file, const QString& projectFolder);

 private:
  Question ask_;
  QString lastBase_;
  ProjectDecision decision_;
  QSet<QString> skipped_;
};
