/*
 * Starts the program through fork and execve with a prepared environment and redirected standard
 * streams, then watches it from the parent by process id. Ended does the reaping, and once it has
 * seen the end, the stored status answers ExitCode and Signal without touching the process again.
 * Idle is built on the same poll plus the processor times in /proc. The destructor kills and reaps
 * a program that has not been seen to end.
 */
#include "StartedProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

TStartedProgram::TStartedProgram(const std::map<std::string, std::string>& Desktop, bool ErrorsUnread,
                                 unsigned long long AddressSpace) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string var(*e);
    const std::string name = var.substr(0, var.find('='));
    // Names given in Desktop are dropped here too, so each stands once in the new environment,
    // with the caller's value.
    if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "SDL_VIDEODRIVER" && name != "XDG_RUNTIME_DIR" &&
        Desktop.count(name) == 0)
      env.push_back(var);
  }
  for (const auto& [name, value] : Desktop) env.push_back(name + "=" + value);
  // These pointers reach into the strings of env, so env must not change from here until execve.
  std::vector<char*> envp;
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  FErrors = FScratch / "stderr";
  int err = open(FErrors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  int unread[2];
  if (ErrorsUnread && pipe(unread) == 0) {
    // With the read end closed, the program's writes to standard error fail; the file stays empty,
    // and so does Errors.
    close(unread[0]);
    close(err);
    err = unread[1];
  }
  const int none = open("/dev/null", O_RDWR);
  char program[] = VLET_PROGRAM;
  char* argv[] = {program, nullptr};
  FPid = fork();
  if (FPid == 0) {
    dup2(none, 0);
    dup2(none, 1);
    dup2(err, 2);
    if (AddressSpace > 0) {
      const rlimit limit{AddressSpace, AddressSpace};
      // The limit is set in the child, so the test process keeps its own. Exit code 126 means the
      // limit was refused, 127 that execve failed.
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
    }
    execve(program, argv, envp.data());
    _exit(127);
  }
  close(err);
  close(none);
}

TStartedProgram::~TStartedProgram() {
  // After Ended has reaped the process its id may belong to another one, so it must not be
  // signalled.
  if (FPid > 0 && !FEnded) {
    kill(FPid, SIGKILL);
    waitpid(FPid, nullptr, 0);
  }
}

bool TStartedProgram::Ended(double Seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds);
  while (!FEnded) {
    // WNOHANG makes this a poll: with Seconds at 0 the state is looked at once, without sleeping.
    if (waitpid(FPid, &FStatus, WNOHANG) == FPid) FEnded = true;
    else if (std::chrono::steady_clock::now() >= deadline) break;
    else std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return FEnded;
}

// -1 stands both for a program still running and for one ended by a signal.
int TStartedProgram::ExitCode() const { return FEnded && WIFEXITED(FStatus) ? WEXITSTATUS(FStatus) : -1; }

int TStartedProgram::Signal() const { return FEnded && WIFSIGNALED(FStatus) ? WTERMSIG(FStatus) : 0; }

std::string TStartedProgram::Errors() const {
  std::ifstream in(FErrors);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

namespace {
// The processor time the process has used, in clock ticks (user and system); -1 once it is gone.
long StartedProgramTicks(pid_t Pid) {
  std::ifstream in("/proc/" + std::to_string(Pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The name in parentheses may itself hold spaces or parentheses, so fields are counted from the
  // last closing one.
  const std::size_t end = stat.rfind(')');
  if (end == std::string::npos) return -1;
  std::istringstream fields(stat.substr(end + 2));
  std::string field;
  long user = 0, system = 0;
  // After the name: state, then fields 4..13, then utime (14) and stime (15).
  for (int i = 3; i <= 13 && fields >> field; ++i) {
  }
  return fields >> user >> system ? user + system : -1;
}
}  // namespace

bool TStartedProgram::Idle(double Still, double Seconds) {
  const auto now = [] { return std::chrono::steady_clock::now(); };
  const auto deadline = now() + std::chrono::duration<double>(Seconds);
  long last = StartedProgramTicks(FPid);
  auto since = now();
  // Ended(0) also reaps, so a program that ends while being watched gives false, with its exit
  // status kept.
  while (now() < deadline && !Ended(0)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const long ticks = StartedProgramTicks(FPid);
    if (ticks != last) {
      last = ticks;
      // Any processor time used starts the still period afresh.
      since = now();
    } else if (now() - since >= std::chrono::duration<double>(Still)) {
      return true;
    }
  }
  return false;
}
