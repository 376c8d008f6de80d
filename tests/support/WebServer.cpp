/*
 * Starts a python3 web server as a child process and tallies its requests from the log in the
 * served folder; separately, fills a loopback port's connection queue. Two pipes tie the child to
 * the test: its output brings back the port number, and its input, held open by the object, is
 * closed to end it. Both constructors report failure by leaving the port at 0, and the destructors
 * release what was opened.
 */
#include "support/WebServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>
#include <vector>

extern char** environ;

TWebServer::TWebServer(const std::string& Root, const std::string& Cert, const std::string& Key)
    : FRoot(Root), FSecure(!Cert.empty()) {
  int in[2], out[2];
  if (pipe(in) != 0) return;
  if (pipe(out) != 0) {
    close(in[0]);
    close(in[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  // Were the child to keep this write end, its own input would never reach end of file.
  posix_spawn_file_actions_addclose(&actions, in[1]);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> args = {"python3", VLET_WEB_SERVER, Root};
  if (FSecure) {
    args.push_back(Cert);
    args.push_back(Key);
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int rc = posix_spawnp(&FPid, "python3", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's copy of out[1] closed, a child that dies before printing a port ends the
  // read loop below instead of blocking it.
  close(in[0]);
  close(out[1]);
  if (rc != 0) {
    // After a failed spawn the pid is unspecified; -1 keeps the destructor from waiting on it or
    // signalling it.
    FPid = -1;
    close(in[1]);
    close(out[0]);
    return;
  }
  FInput = in[1];
  // The first line is the port.
  std::string line;
  char c;
  while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
  close(out[0]);
  FPort = line.empty() ? 0 : std::stoi(line);
}

TWebServer::~TWebServer() {
  if (FInput >= 0) close(FInput);  // the server stops when its input closes
  if (FPid > 0) {
    int status = 0;
    // 0 means still running; a child that has already exited is reaped by this call and gets no
    // signal.
    if (waitpid(FPid, &status, WNOHANG) == 0) {
      kill(FPid, SIGTERM);
      waitpid(FPid, &status, 0);
    }
  }
}

std::string TWebServer::Address(const std::string& Path) const {
  return std::string(FSecure ? "https" : "http") + "://127.0.0.1:" + std::to_string(FPort) + Path;
}

int TWebServer::Requests(const std::string& Path) const {
  std::ifstream log(FRoot + "/requests.log");
  int count = 0;
  // The space ends the match: for "/a", a line starting "/a " counts and "/ab " does not. A log
  // that cannot be opened gives 0.
  for (std::string line; std::getline(log, line);)
    if (line.rfind(Path + " ", 0) == 0) ++count;
  return count;
}

bool TWebServer::WaitForRequest(const std::string& Path, int Times, int Seconds) const {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds);
  while (Requests(Path) < Times) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

TUnacceptingPort::TUnacceptingPort() {
  FListener = socket(AF_INET, SOCK_STREAM, 0);
  if (FListener < 0) return;
  // The zeroed port lets the kernel choose one, which getsockname writes back for the fillers to
  // connect to.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // The smallest queue, never accepted from: once it is full the kernel drops further SYNs.
  if (bind(FListener, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(FListener, 0) != 0 ||
      getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    return;
  for (int i = 0; i < 3; ++i) {
    // Non-blocking, so connect returns at once even when the queue is full.
    const int filler = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (filler < 0) return;
    FFillers.push_back(filler);
    connect(filler, reinterpret_cast<sockaddr*>(&address), size);  // in progress or queued
  }
  FPort = ntohs(address.sin_port);
}

TUnacceptingPort::~TUnacceptingPort() {
  for (const int filler : FFillers) close(filler);
  if (FListener >= 0) close(FListener);
}
