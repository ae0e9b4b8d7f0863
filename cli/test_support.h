#ifndef ZARNOVEL_CLI_TEST_SUPPORT_H_
#define ZARNOVEL_CLI_TEST_SUPPORT_H_

// Scratch files, and zarnovel-cli started as a process, for the filter's
// tests.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace zarnovel::testing {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

// Tests run in parallel processes, so every path names its process.
inline std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "cli_" + std::to_string(::getpid()) + "_" + name;
}

inline std::string WriteFile(const std::string& name, const std::string& content) {
  const std::string path = TempPath(name);
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Everything written to a file that can be read at any offset (a memfd).
inline std::string Contents(int fd) {
  std::string text(static_cast<std::size_t>(::lseek(fd, 0, SEEK_END)), '\0');
  if (::pread(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) return "?";
  return text;
}

// How zarnovel-cli is started. A descriptor of -1 leaves that stream closed.
struct Spawn {
  int in = -1;
  int out = -1;
  std::string err_path;  // standard error goes into this file
  long address_kib = 0;  // a limit on its address space (ulimit -v), 0 for none
};

// Starts zarnovel-cli with `args`, SIGPIPE and the signals that stop it at
// their defaults as in a shell. Returns its pid, or -1.
inline pid_t SpawnCli(std::vector<std::string> args, const Spawn& how) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (const auto& [fd, target] : {std::pair{how.in, 0}, std::pair{how.out, 1}}) {
    if (fd >= 0) {
      posix_spawn_file_actions_adddup2(&actions, fd, target);
    } else {
      posix_spawn_file_actions_addclose(&actions, target);
    }
  }
  posix_spawn_file_actions_addopen(&actions, 2, how.err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t default_signals;
  sigemptyset(&default_signals);
  for (const int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP}) sigaddset(&default_signals, signal);
  posix_spawnattr_setsigdefault(&attributes, &default_signals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  args.insert(args.begin(), ZARNOVEL_CLI);
  if (how.address_kib > 0) {
    args.insert(args.begin(), {"/bin/sh", "-c", "ulimit -v \"$1\" && shift && exec \"$@\"", "sh",
                               std::to_string(how.address_kib)});
  }
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return pid;
}

// Waits for a process: its exit status, or 128 + the signal that ended it.
// `peak_kib` gets its peak resident memory, which starts from this process's
// own peak (the child shares this process's memory until it runs the
// program): keep large inputs out of this process.
inline int WaitCli(pid_t pid, long* peak_kib = nullptr) {
  int wstatus = 0;
  rusage usage{};
  if (pid < 0 || ::wait4(pid, &wstatus, 0, &usage) != pid) return -1;
  if (peak_kib) *peak_kib = usage.ru_maxrss;
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
}

}  // namespace zarnovel::testing

#endif  // ZARNOVEL_CLI_TEST_SUPPORT_H_
