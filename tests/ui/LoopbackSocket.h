#pragma once
// A TCP socket on the loopback address, for tests of the window's TCP server.
#include <winsock2.h>

#include <algorithm>
#include <cstdint>
#include <string>

// A free port on the loopback address, as the system hands one out.
class LoopbackSocket {
 public:
  LoopbackSocket() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  }
  ~LoopbackSocket() {
    closesocket(socket_);
    WSACleanup();
  }
  LoopbackSocket(const LoopbackSocket&) = delete;
  LoopbackSocket& operator=(const LoopbackSocket&) = delete;

  // Listens on `port`, or on a free port with 0, and answers the port.
  uint16_t Listen(uint16_t port = 0) {
    sockaddr_in address = Address(port);
    bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(socket_, 1);
    int size = sizeof address;
    getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
  }
  bool Connect(uint16_t port) {
    sockaddr_in address = Address(port);
    const DWORD timeout = 10000;
    setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout),
               sizeof timeout);
    return connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  void Send(const std::string& text) {
    send(socket_, text.data(), static_cast<int>(text.size()), 0);
  }
  // What arrives until `lines` lines have, or nothing more comes.
  std::string ReceiveLines(size_t lines) {
    std::string text;
    char buffer[512];
    while (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) < lines) {
      const int got = recv(socket_, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      text.append(buffer, got);
    }
    return text;
  }

 private:
  static sockaddr_in Address(uint16_t port) {
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
  }
  SOCKET socket_;
};
