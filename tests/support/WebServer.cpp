#include "support/WebServer.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

extern char** environ;

TWebServer::TWebServer(const std::string& Root, const std::string& Cert, const std::string& Key)
    : FSecure(!Cert.empty()) {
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
  close(in[0]);
  close(out[1]);
  if (rc != 0) {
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
    if (waitpid(FPid, &status, WNOHANG) == 0) {
      kill(FPid, SIGTERM);
      waitpid(FPid, &status, 0);
    }
  }
}

std::string TWebServer::Address(const std::string& Path) const {
  return std::string(FSecure ? "https" : "http") + "://127.0.0.1:" + std::to_string(FPort) + Path;
}
