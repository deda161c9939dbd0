// The slider decimals of float steps against numpy's float32 products (python3-numpy), which
// decide the last digits the rule reads.
#include "TToolSliderDecimals.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// numpy's float32 products decide the last digits the rule reads, for the steps of the table.
TEST(ToolSliderDecimals, AgreesWithNumpyFloat32) {
  // Debian's interpreter, where python3-numpy lives.
  QString python = QStandardPaths::findExecutable("python3", {"/usr/bin"});
  if (python.isEmpty()) python = QStandardPaths::findExecutable("python3");
  if (python.isEmpty()) GTEST_SKIP() << "python3 missing";
  const double steps[] = {0.01, 0.05, 0.25, 0.005, 0.001, 1.5, 0.0001};
  QStringList args = {"-c",
                      "import sys, numpy as np\n"
                      "for a in sys.argv[1:]:\n"
                      "  s = np.float32(a)\n"
                      "  d = 0\n"
                      "  if s - np.float32(np.trunc(s)) > 0:\n"
                      "    for f, k in ((1000, 3), (100, 2), (10, 1)) + (((10**6, 6), (10**5, 5), (10**4, 4)) if s < np.float32(0.001) else ()):\n"
                      "      if int(np.floor(np.float32(f) * s)) % 10:\n"
                      "        d = k\n"
                      "        break\n"
                      "  print(d)\n"};
  for (double s : steps) args << QString::number(s, 'g', 17);
  QProcess process;
  process.start(python, args);
  ASSERT_TRUE(process.waitForFinished(30000));
  if (process.exitCode() != 0) GTEST_SKIP() << "numpy missing: " << process.readAllStandardError().toStdString();
  const QStringList lines = QString::fromLatin1(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), int(std::size(steps)));
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(steps[i]);
    EXPECT_EQ(ToolSliderDecimals(float(steps[i])), lines[int(i)].toInt());
  }
}

}  // namespace
