#pragma once
// The permissions of an ordinary user for this thread while it lives: root leaves reading, writing
// and searching past them (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) out of its effective capabilities
// and takes them back at the end. For an ordinary user it changes nothing.
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <string>

class TOrdinaryUserScope {
 public:
  TOrdinaryUserScope() {
    if (::syscall(SYS_capget, &FHeader, FSaved) != 0) return;
    __user_cap_data_struct dropped[2] = {FSaved[0], FSaved[1]};
    dropped[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    FDropped = ::syscall(SYS_capset, &FHeader, dropped) == 0;
  }
  ~TOrdinaryUserScope() {
    if (FDropped) ::syscall(SYS_capset, &FHeader, FSaved);
  }
  // The system's own answer to opening Path with Flags (a new file made with mode 0644): 0 when the
  // open succeeds (the file is closed again, a made one stays), else its error number. It shows
  // that the user's rights are in force.
  static int OpenError(const std::string& Path, int Flags) {
    const int fd = ::open(Path.c_str(), Flags, 0644);
    const int error = fd < 0 ? errno : 0;
    if (fd >= 0) ::close(fd);
    return error;
  }
  TOrdinaryUserScope(const TOrdinaryUserScope&) = delete;
  TOrdinaryUserScope& operator=(const TOrdinaryUserScope&) = delete;

 private:
  __user_cap_header_struct FHeader{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct FSaved[2]{};
  bool FDropped = false;
};
