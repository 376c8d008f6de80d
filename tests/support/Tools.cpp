#include "support/Tools.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

bool OnPath(const std::string& Name) {
  if (Name.find('/') != std::string::npos) return ::access(Name.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string_view rest(path ? path : "/usr/local/bin:/usr/bin:/bin");
  while (true) {
    const std::size_t colon = rest.find(':');
    std::string dir(rest.substr(0, colon));
    if (dir.empty()) dir = ".";
    if (::access((dir + "/" + Name).c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) return false;
    rest.remove_prefix(colon + 1);
  }
}

// The shell's status for a command it cannot find.
bool NotFound(int Status) { return Status != -1 && WIFEXITED(Status) && WEXITSTATUS(Status) == 127; }

}  // namespace

std::string SourcePath(const std::string& Relative) {
  const char* root = std::getenv("VLET_SOURCE_DIR");
  return std::string(root != nullptr && *root != '\0' ? root : VLET_SOURCE_ROOT) + "/" + Relative;
}

bool RunningUnderCI() {
  const char* ci = std::getenv("CI");
  if (ci == nullptr) return false;
  const std::string_view v(ci);
  return !v.empty() && v != "0" && v != "false";
}

void SkipOrFailUnderCI(const std::string& Reason, std::source_location Where) {
  const bool ci = RunningUnderCI();
  const auto type = ci ? ::testing::TestPartResult::kFatalFailure : ::testing::TestPartResult::kSkip;
  const std::string message =
      ci ? Reason + " (under CI this fails: scripts/setup.sh installs what the tests need)" : Reason;
  GTEST_MESSAGE_AT_(Where.file_name(), static_cast<int>(Where.line()), "", type) << message;
  throw ::testing::AssertionException(
      ::testing::TestPartResult(type, Where.file_name(), static_cast<int>(Where.line()), message.c_str()));
}

std::string MissingTools(std::initializer_list<const char*> Names) {
  std::string missing;
  for (const char* name : Names)
    if (!OnPath(name)) missing += (missing.empty() ? "" : " ") + std::string(name);
  return missing;
}

void RequireTools(std::initializer_list<const char*> Names, std::source_location Where) {
  if (const std::string missing = MissingTools(Names); !missing.empty())
    SkipOrFailUnderCI("not installed: " + missing, Where);
}

int ShStatus(const std::string& Command, std::source_location Where) {
  const int status = std::system(Command.c_str());
  if (NotFound(status)) SkipOrFailUnderCI("a program this command runs is not installed: " + Command, Where);
  return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Sh(const std::string& Command, std::source_location Where) {
  const int rc = ShStatus(Command + " 2>/dev/null", Where);
  EXPECT_EQ(rc, 0) << Where.file_name() << ":" << Where.line() << ": " << Command;
  return rc == 0;
}

std::string ShOutput(const std::string& Command, std::source_location Where) {
  FILE* pipe = ::popen(Command.c_str(), "r");
  if (!pipe) return {};
  std::string out;
  char buf[256];
  while (std::fgets(buf, sizeof buf, pipe)) out += buf;
  const int rc = ::pclose(pipe);
  if (NotFound(rc)) SkipOrFailUnderCI("a program this command runs is not installed: " + Command, Where);
  return rc == 0 ? out : std::string();
}
