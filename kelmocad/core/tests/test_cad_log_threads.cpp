// The CAD log written from several threads at once keeps every line whole.
#include "xCADLog.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <thread>
#include <vector>

namespace {

// Four threads write 200 stamped lines each to one shared log, and the file is read only after all
// of them have joined. Lines of different threads may interleave in any order, but each must be
// whole and each thread's own numbers must rise by one.
TEST(CADLogThreads, WholeLinesFromManyThreads) {
  QTemporaryDir dir;
  xCADLog log(dir.path().toStdString() + "/");
  constexpr int kThreads = 4, kLines = 200;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t)
    writers.emplace_back([&log, t] {
      for (int i = 0; i < kLines; ++i) log.Write("thread " + std::to_string(t) + " line " + std::to_string(i), true);
    });
  for (std::thread& writer : writers) writer.join();

  QFile file(QString::fromStdString(log.GetPath()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = file.readAll().split('\n');
  // 800 newlines split the text into 801 pieces, the last one empty.
  ASSERT_EQ(lines.size(), kThreads * kLines + 1);
  EXPECT_TRUE(lines.back().isEmpty()) << "every line ends with a newline";
  std::vector<int> next(kThreads, 0);
  for (int i = 0; i < kThreads * kLines; ++i) {
    const QByteArray& line = lines[i];
    ASSERT_TRUE(line.startsWith('[') && line.indexOf("] thread ") == 24) << line.toStdString();
    const QList<QByteArray> words = line.mid(33).split(' ');
    ASSERT_EQ(words.size(), 3) << line.toStdString();
    const int thread = words[0].toInt();
    EXPECT_EQ(words[2].toInt(), next[size_t(thread)]++) << "one thread's lines in order";
  }
}

}  // namespace
