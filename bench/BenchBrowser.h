#pragma once
// What the browser's benchmarks share: a tool run as a child and waited for, and the offscreen
// application over a data folder of the benchmark's own.

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern "C" char** environ;

namespace benchbrowser {

// Runs a program found on the PATH with its arguments and waits for it; true when it exited with
// 0.  With `quiet` its standard output goes to /dev/null.
inline bool Spawn(std::vector<QByteArray> arguments, bool quiet = false) {
  std::vector<char*> argv;
  for (QByteArray& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (quiet) posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The program's data folder ("data") inside `dir`, Qt's offscreen platform unless another one is
// chosen, and the application named `name`.
inline std::unique_ptr<QApplication> MakeApp(const QTemporaryDir& dir, const char* name) {
  qputenv("VARNOLITH_DATA_DIR", QFile::encodeName(dir.filePath("data")));
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QByteArray program;
  program = name;
  static char* argv[] = {program.data(), nullptr};
  static int argc = 1;
  auto app = std::make_unique<QApplication>(argc, argv);
  QDir().mkpath(dir.filePath("data"));
  return app;
}

}  // namespace benchbrowser
