#pragma once
// The client's jobs inside its worker: a prepared or waiting job and a job whose transfer runs.
// Private to the client's sources.

#include "zqpClient.h"
#include "zqpTransfer.h"

#include <algorithm>
#include <chrono>
#include <memory>

namespace zqp {

// Finish's code for a job that never got a transfer.
constexpr int kNotSent = -1;

struct Client::Job {
  ClientAction action = ActionNone;
  std::int64_t id = 0;
  Priority priority = 0;
  void* userData = nullptr;
  std::function<void(const ClientEvent&)> completion;
  std::string user, password, server;  // login
  std::string pool, name;              // asset jobs
  ~Job() {
    // The password leaves memory with the job.
    std::fill(password.begin(), password.end(), '\0');
  }
};

struct Client::Running {
  using Clock = std::chrono::steady_clock;
  std::unique_ptr<Job> job;
  std::unique_ptr<Transfer> transfer;
  std::string temporary;  // a download's file until it is moved into place
  std::string target;
  Clock::time_point started = Clock::now();
  Clock::time_point lastReport{};
  Clock::time_point sampleTime = started;
  double sampleBytes = 0;
  double rate = 0;
  double reportedBytes = -1;
};

}  // namespace zqp
