/*
 * Plays a name server that takes queries and leaves them unanswered until it is destroyed. The
 * constructor binds a UDP socket to port 53 of a loopback address and writes a resolv.conf naming
 * it; Run puts that file over /etc/resolv.conf for one thread while the body runs. Queries wait in
 * the socket until Drain moves them to FTaken, which the names and the final answers are read
 * from. A failed set-up leaves its reason in FTrouble, and Run then returns false without calling
 * the body.
 */
#include "support/SilentNames.h"

#include "support/WaitUntil.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

TSilentNames::TSilentNames() {
  FSocket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (FSocket < 0) {
    FTrouble = std::string("no socket: ") + std::strerror(errno);
    return;
  }
  // An address of the loopback network that nothing else uses; resolv.conf names no port.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(53);
  bool bound = false;
  int error = 0;
  for (int host = 1; host < 40 && !bound; ++host) {
    address.sin_addr.s_addr = htonl((127u << 24) | (53u << 16) | (unsigned(getpid() % 200) << 8) | unsigned(host));
    bound = bind(FSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    error = errno;
  }
  if (!bound) {
    FTrouble = std::string("port 53 of the loopback network cannot be bound: ") + std::strerror(error);
    return;
  }
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
  // One try of half a minute: a lookup ends long after any bound a test sets for a cancel.
  std::ofstream(FDir / "resolv.conf") << "nameserver " << text << "\noptions timeout:30 attempts:1\n";
}

TSilentNames::~TSilentNames() {
  if (FSocket < 0) return;
  // Takes in what arrived since the last look, so that those lookups are answered too and need not
  // sit out their timeout.
  Drain();
  for (auto& [from, query] : FTaken) {
    // Anything shorter than the 12-byte DNS header cannot be turned into an answer.
    if (query.size() < 12 || from.size() != sizeof(sockaddr_in)) continue;
    // The query itself as the answer: an answer, refused.
    query[2] = static_cast<char>(0x80 | (static_cast<unsigned char>(query[2]) & 0x79));
    // In the byte before, 0x01 becomes 0x81: the response bit is set, opcode and recursion-desired
    // are kept, the other flags cleared. Here 0x80 says recursion is available and code 5 means
    // refused.
    query[3] = static_cast<char>(0x85);
    sockaddr_in to{};
    std::memcpy(&to, from.data(), sizeof to);
    sendto(FSocket, query.data(), query.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  }
  close(FSocket);
}

void TSilentNames::Drain() {
  for (;;) {
    sockaddr_in from{};
    socklen_t size = sizeof from;
    char query[4096];
    const ssize_t n = recvfrom(FSocket, query, sizeof query, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &size);
    if (n < 0) return;
    // The sender's address is kept as raw bytes, which the destructor copies back to reply.
    FTaken.emplace_back(std::string(reinterpret_cast<const char*>(&from), sizeof from),
                        std::string(query, static_cast<std::size_t>(n)));
    ++FQueries;
  }
}

int TSilentNames::Queries() {
  if (FSocket >= 0) Drain();
  return FQueries;
}

std::set<std::string> TSilentNames::Names() {
  if (FSocket >= 0) Drain();
  // A set, so a name asked for several times counts once here but each time in Queries.
  std::set<std::string> names;
  for (const auto& taken : FTaken) {
    // The question's name follows the 12 bytes of the header, as labels each led by its length.
    const std::string& query = taken.second;
    std::string name;
    // The bytes 3 "foo" 2 "de" 0 give "foo.de", with at going from 12 to 16 to 19, where the zero
    // ends the name.
    std::size_t at = 12;
    while (at < query.size() && query[at] != 0) {
      const std::size_t length = static_cast<unsigned char>(query[at]);
      if (!name.empty()) name += '.';
      name += query.substr(at + 1, length);
      at += length + 1;
    }
    names.insert(name);
  }
  return names;
}

bool TSilentNames::WaitForNames(std::size_t Count, double Seconds) {
  return WaitFor([&] { return Names().size() >= Count; }, Seconds);
}

bool TSilentNames::WaitForQueries(int Count, double Seconds) {
  return WaitFor([&] { return FQueries >= Count; }, Seconds);
}

bool TSilentNames::WaitFor(const std::function<bool()>& Come, double Seconds) {
  if (FSocket < 0) return false;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds);
  for (;;) {
    // Draining comes before the question, as WaitForQueries looks at the bare counter; asking
    // before the clock gives even a wait of 0 seconds one look.
    Drain();
    if (Come()) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{FSocket, POLLIN, 0};
    // Wakes on a new query or when the time is up; the loop then decides which it was.
    poll(&p, 1, static_cast<int>(left.count()));
  }
}

bool TSilentNames::Run(const std::function<void()>& Body) {
  if (!FTrouble.empty()) return false;
  bool entered = false;
  std::string why;
  std::thread view([&] {
    // A mount namespace of this thread alone: a process of several threads may not take one whole.
    if (unshare(CLONE_NEWNS) != 0) {
      why = std::string("no mount namespace: ") + std::strerror(errno);
      return;
    }
    // Nothing mounted here may reach the rest of the system's view.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount((FDir / "resolv.conf").c_str(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr) != 0) {
      why = std::string("resolv.conf cannot be replaced: ") + std::strerror(errno);
      return;
    }
    // Set only after both mounts succeeded, so false means that Body never ran.
    entered = true;
    Body();
  });
  // The outcome is read only after the join, which makes entered and why safe to use without a
  // lock. Threads that Body starts inherit the replaced file; those already running keep the
  // system's own.
  view.join();
  if (!entered) FTrouble = why;
  return entered;
}

int ProcessThreads() {
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return -1;
  int count = 0;
  // The folder has one entry per thread besides "." and "..".
  while (const dirent* entry = readdir(tasks))
    if (entry->d_name[0] != '.') ++count;
  closedir(tasks);
  return count;
}

int ProcessThreadsSettled(int Most, double Seconds) {
  int threads = ProcessThreads();
  (void)WaitUntil([&] { return (threads = ProcessThreads()) <= Most; }, Seconds);
  // The last count taken, which is still above Most when the time ran out.
  return threads;
}
