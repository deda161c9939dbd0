/*
 * A thread started by the constructor takes connections one at a time: it reads a request to its
 * declared length, stores it, sends the canned answer and closes. Requests() copies the stored
 * requests under the mutex the thread holds while adding one. Destruction shuts the listener down
 * to end the loop, then joins the thread. A separate helper supplies a port for refused
 * connections.
 */
#pragma once
// An HTTP server on loopback for the login tests: answers every request with one fixed status and
// body, and keeps the requests it got.  Plain sockets on a thread of its own, so it answers while
// the test's thread waits.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vltest::cloud {

class TinyHttpServer {
 public:
  TinyHttpServer(int status, std::string body) : status_(status), body_(std::move(body)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname() below reads back which one.
    address.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 8);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, when the socket already listens and port_ is set.
    thread_ = std::thread([this] { Serve(); });
  }
  ~TinyHttpServer() {
    // Shutting down the listener makes a blocked accept() fail on Linux, and Serve() returns on
    // that; the join keeps the members alive until it has.
    stop_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    thread_.join();
  }
  int Port() const { return port_; }
  std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api/"; }
  std::vector<std::string> Requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

 private:
  void Serve() {
    while (!stop_) {
      const int connection = ::accept(listener_, nullptr, nullptr);
      if (connection < 0) return;
      std::string request;
      char buffer[4096];
      while (true) {
        const auto header = request.find("\r\n\r\n");
        if (header != std::string::npos) {
          const auto lengthAt = request.find("Content-Length: ");
          const size_t length = lengthAt == std::string::npos ? 0 : std::stoul(request.substr(lengthAt + 16));
          // With the blank line found at 100 and a Content-Length of 20, the request is complete
          // at 124 bytes; without that header the length counts as 0.
          if (request.size() >= header + 4 + length) break;
        }
        const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        request.append(buffer, size_t(got));
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        // Stored before the answer goes out, so a client that has its answer finds its request
        // here. A connection closed early is stored too, even with no bytes.
        requests_.push_back(request);
      }
      const std::string answer = "HTTP/1.1 " + std::to_string(status_) + " X\r\nContent-Type: application/json\r\n" +
                                 "Content-Length: " + std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" +
                                 body_;
      ::send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
      ::close(connection);
    }
  }

  int status_;
  std::string body_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

// A loopback port nobody listens on.
inline int ClosedPort() {
  // Binding reserves a free port number without listen(), so connections to it are refused.
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(probe);
  return ntohs(address.sin_port);
}

}  // namespace vltest::cloud
