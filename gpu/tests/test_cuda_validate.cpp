// The device check and its log channel: on this build's runtime (no CUDA) the count error alone;
// on made-up devices the seven lines a device, the bandwidth arithmetic, the capability test and
// the test launch's grid; and the channel itself, which drops lines while nothing is installed.

#include "IxCudaDevices.h"
#include "xCudaValidate.h"
#include "xGpuLogCallback.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

namespace {

// Collects the channel's lines while it lives.
struct ChannelLines {
  QStringList lines;
  ChannelLines() {
    CUDA::LogCallback = [this](const QString& line) { lines << line; };
  }
  ~ChannelLines() { CUDA::LogCallback = nullptr; }
};

// Devices as the test describes them; the launch counts as the kernel would: the threads of
// the grid whose index is below n.
struct FakeDevices : IxCudaDevices {
  bool countable = true;
  std::vector<Properties> devices;
  std::string launchError;
  int launches = 0, blocks = 0, threads = 0;

  bool GetDeviceCount(int& count) override {
    count = static_cast<int>(devices.size());
    return countable;
  }
  Properties GetProperties(int device) override { return devices.at(size_t(device)); }
  Launch RunValidateKernel(int b, int t, int n) override {
    ++launches;
    blocks = b;
    threads = t;
    if (!launchError.empty()) return {launchError, 0};
    int counted = 0;
    for (long long index = 0; index < static_cast<long long>(b) * t; ++index) counted += index < n;
    return {"", counted};
  }
};

IxCudaDevices::Properties Device(const char* name, int clock, int bus, int major, int minor, int threads) {
  IxCudaDevices::Properties p;
  p.name = name;
  p.memoryClockRate = clock;
  p.memoryBusWidth = bus;
  p.major = major;
  p.minor = minor;
  p.maxThreadsPerBlock = threads;
  return p;
}

}  // namespace

TEST(CudaValidate, WithoutCudaOnlyTheCountErrorAndFalse) {
  ChannelLines log;
  EXPECT_FALSE(CUDA::Validate());
  EXPECT_EQ(log.lines, QStringList{"CUDA::Validate::cudaGetDeviceCount::Error"});
  EXPECT_FALSE(CUDA::LastValidation());
}

TEST(CudaValidate, SevenLinesADeviceAndTheTestLaunch) {
  ChannelLines log;
  FakeDevices fake;
  fake.devices = {Device("Käfer GPU", 3505000, 256, 6, 1, 1024)};
  EXPECT_TRUE(CUDA::Validate(fake));
  EXPECT_TRUE(CUDA::LastValidation());
  const QStringList expected{"CUDA::Validate::Number Of Devices::1",
                             "CUDA::Validate::Device Number::0",
                             QString::fromUtf8("CUDA::Validate::Device Name::Käfer GPU"),
                             "CUDA::Validate::Memory Clock Rate (KHz)::3505000",
                             "CUDA::Validate::Memory Bus Width (bits)::256",
                             "CUDA::Validate::Peak Memory Bandwidth (GB/s)::224.32",
                             "CUDA::Validate::major::6",
                             "CUDA::Validate::minor::1",
                             "CUDA::Validate::TestKernel::Count::100"};
  EXPECT_EQ(log.lines, expected);
  EXPECT_EQ(fake.blocks, 1);
  EXPECT_EQ(fake.threads, 1024);

  // A 100-bit bus counts as 12 whole bytes; 64 threads a block take two blocks for 100 threads.
  log.lines.clear();
  fake.devices = {Device("small", 3505000, 100, 3, 0, 64)};
  EXPECT_TRUE(CUDA::Validate(fake));
  EXPECT_TRUE(log.lines.contains("CUDA::Validate::Peak Memory Bandwidth (GB/s)::84.12"));
  EXPECT_EQ(log.lines.last(), "CUDA::Validate::TestKernel::Count::100");
  EXPECT_EQ(fake.blocks, 2);
  EXPECT_EQ(fake.threads, 64);
}

TEST(CudaValidate, EveryWayToSayNo) {
  struct Case {
    const char* what;
    std::vector<IxCudaDevices::Properties> devices;
    std::string launchError;
    int lines;        // written in all
    int launches;     // test launches run
    const char* last; // the last line
  };
  const Case cases[] = {
      {"no device", {}, "", 1, 0, "CUDA::Validate::Number Of Devices::0"},
      {"compute capability 2.1", {Device("old", 1000, 64, 2, 1, 1024)}, "", 9, 0,
       "CUDA::Validate::Invalid Compute Compatibility"},
      {"the launch fails", {Device("broken", 1000, 64, 5, 2, 1024)}, "no kernel image", 9, 1,
       "CUDA::Validate::TestKernel::CUDAError::no kernel image"},
      // Only device 0 is judged: an old second device is described and nothing more.
      {"two devices", {Device("a", 1000, 64, 7, 5, 1024), Device("b", 1000, 64, 2, 0, 512)}, "", 16, 1,
       "CUDA::Validate::TestKernel::Count::100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChannelLines log;
    FakeDevices fake;
    fake.devices = c.devices;
    fake.launchError = c.launchError;
    const bool expected = QString(c.last).endsWith("Count::100");
    EXPECT_EQ(CUDA::Validate(fake), expected);
    EXPECT_EQ(log.lines.size(), c.lines) << log.lines.join('\n').toStdString();
    EXPECT_EQ(fake.launches, c.launches);
    EXPECT_EQ(log.lines.last(), c.last);
    if (c.devices.size() == 2) {
      EXPECT_TRUE(log.lines.contains("CUDA::Validate::Device Number::1"));
    }
  }
  // The runtime cannot even count: one line.
  ChannelLines log;
  FakeDevices fake;
  fake.countable = false;
  EXPECT_FALSE(CUDA::Validate(fake));
  EXPECT_EQ(log.lines, QStringList{"CUDA::Validate::cudaGetDeviceCount::Error"});
}

// A line written while nothing is installed is dropped, not an exception; replacing the function
// sends later lines to the new one only.
TEST(CudaValidate, TheChannelDropsLinesWhileEmpty) {
  ASSERT_FALSE(static_cast<bool>(CUDA::LogCallback));
  EXPECT_NO_THROW(CUDA::LogCallback(QStringLiteral("lost")));
  EXPECT_NO_THROW(CUDA::Validate());
  QStringList first, second;
  CUDA::LogCallback = [&first](const QString& line) { first << line; };
  CUDA::LogCallback(QStringLiteral("one"));
  CUDA::LogCallback = [&second](const QString& line) { second << line; };
  CUDA::LogCallback(QStringLiteral("two"));
  CUDA::LogCallback = nullptr;
  CUDA::LogCallback(QStringLiteral("three"));
  EXPECT_EQ(first, QStringList{"one"});
  EXPECT_EQ(second, QStringList{"two"});
}
