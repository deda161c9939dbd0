// The cloud client's login against an HTTP server of the test: the result codes of a refused
// login, a closed port and a server error, the session of a good one, and the request it sent.

#include "TinyHttpServer.h"
#include "zqpClient.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>

namespace {

class Recorder : public zqp::ClientDelegate {
 public:
  void onOpenSessionEvent(const zqp::ClientEvent& event) override {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(event);
    changed_.notify_all();
  }
  std::optional<zqp::ClientEvent> Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(20), [this] { return !events_.empty(); });
    if (events_.empty()) return std::nullopt;
    return events_.front();
  }
  size_t Count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_.size();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<zqp::ClientEvent> events_;
};

TEST(ZqpClientLogin, ResultCodesFollowTheServersAnswer) {
  const struct {
    const char* name;
    int status;  // 0: nobody listens
    const char* body;
    bool success;
    int code;
  } cases[] = {{"accepted", 200, R"({"session_id":"s-42"})", true, 0},
               {"refused", 401, R"({"error":"no"})", false, 2},
               {"forbidden", 403, "", false, 2},
               {"server error", 500, "oops", false, 500},
               {"no session id", 200, "{}", false, 3},
               {"closed port", 0, "", false, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<vltest::cloud::TinyHttpServer> server;
    std::string address = "http://127.0.0.1:" + std::to_string(vltest::cloud::ClosedPort()) + "/api/";
    if (c.status != 0) {
      server.emplace(c.status, c.body);
      address = server->Address();
    }
    Recorder recorder;
    zqp::Client client;
    client.addDelegate(&recorder);
    const std::int64_t job = client.openSession("vl-assets", "pa\"ss\\word", address, nullptr);
    EXPECT_FALSE(client.startAction(job + 100, {}, 0));
    int completions = 0;
    ASSERT_TRUE(client.startAction(job, [&](const zqp::ClientEvent&) { ++completions; }, 0));
    const auto event = recorder.Wait();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->success, c.success);
    EXPECT_EQ(event->resultCode, c.code);
    EXPECT_EQ(event->client, &client);
    EXPECT_EQ(client.isSessionOpen(), c.success);
    EXPECT_EQ(client.serverAddress(), address);
    EXPECT_EQ(client.terminateSession(), c.success);
    EXPECT_FALSE(client.isSessionOpen());
    client.removeDelegate(&recorder);
    EXPECT_EQ(recorder.Count(), 1u);
    if (server) {
      const auto requests = server->Requests();
      ASSERT_EQ(requests.size(), 1u);
      EXPECT_EQ(requests[0].rfind("POST /api/login ", 0), 0u) << requests[0];
      // The password travels once, as a JSON text.
      EXPECT_NE(requests[0].find(R"("password":"pa\"ss\\word")"), std::string::npos) << requests[0];
    }
  }
}

TEST(ZqpClientLogin, TheCacheFollowsTheOfflineNameAndTheUser) {
  vltest::cloud::TinyHttpServer server(200, R"({"token":"t"})");
  char folder[] = "/tmp/zqpcacheXXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string root = std::string(folder) + "/remote_cache";
  Recorder recorder;
  {
    zqp::Client client;
    client.addDelegate(&recorder);
    client.setCacheRootPath(root);
    client.openOfflineCache("vl-assets");
    EXPECT_EQ(client.cacheFolder(), root + "/vl-assets");
    EXPECT_EQ(::access((root + "/vl-assets").c_str(), F_OK), 0);
    client.startAction(client.openSession("someone", "pw", server.Address(), nullptr), {}, 0);
    ASSERT_TRUE(recorder.Wait());
    EXPECT_EQ(client.cacheFolder(), root + "/someone");
    client.removeDelegate(&recorder);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
