#pragma once
// Jobs a test runs in a child process of its own: the test binary starts itself again with
// TIDEMERGE_TEST_CHILD=<job>, and main() runs that job instead of the tests. A child is a whole process
// that can be killed at any moment, with nothing of the parent's threads or state.
#include <spawn.h>
#include <sys/types.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

using ChildJob = int (*)();

inline std::map<std::string, ChildJob>& ChildJobs() {
  static std::map<std::string, ChildJob> jobs;
  return jobs;
}

// At namespace scope in a test file: static testsupport::RegisterChildJob job("name", &Function);
struct RegisterChildJob {
  RegisterChildJob(const char* name, ChildJob job) { ChildJobs()[name] = job; }
};

// Starts this binary again running `job`, with `env` ("NAME=value") added; -1 when it cannot start.
inline pid_t SpawnChild(const std::string& job, const std::vector<std::string>& env) {
  std::vector<std::string> vars = {"TIDEMERGE_TEST_CHILD=" + job};
  vars.insert(vars.end(), env.begin(), env.end());
  std::vector<char*> envp;
  for (char** e = environ; *e; ++e) envp.push_back(*e);
  for (auto& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::string self = "/proc/self/exe";
  char* argv[] = {self.data(), nullptr};
  pid_t pid = -1;
  return posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) == 0 ? pid : -1;
}

}  // namespace testsupport
