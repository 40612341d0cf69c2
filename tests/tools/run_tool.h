// Runs the built orvendel-sim as a user would, its output and errors caught in files.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "temp_folder.h"

struct ToolResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Starts the tool, its output and errors going to "stdout" and "stderr" in dir; FinishTool waits
// for it. The tool's path comes from the build as ORVENDEL_SIM. env changes the environment the
// tool sees: "NAME=VALUE" sets a variable, a bare "NAME" removes it. fileLimit bounds every file
// the tool writes to that many bytes, as ulimit -f does and as a disk that fills up there: a
// write beyond it fails with "File too large". errorsTo, when open, is the tool's standard error in
// place of the file.
inline pid_t StartTool(const TempFolder& dir, const std::vector<std::string>& args,
                       const std::vector<std::string>& env = {},
                       std::optional<rlim_t> fileLimit = std::nullopt, int errorsTo = -1) {
  const std::string outPath = dir / "stdout", errPath = dir / "stderr";
  std::vector<std::string> words{ORVENDEL_SIM};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  // Built before the fork: the child of a process with threads may only exec.
  const auto nameOf = [](const std::string& v) { return v.substr(0, v.find('=')); };
  std::vector<std::string> variables;
  for (char** e = environ; *e; ++e) {
    const std::string v = *e;
    const bool changed = std::any_of(env.begin(), env.end(),
                                     [&](const std::string& c) { return nameOf(c) == nameOf(v); });
    if (!changed) variables.push_back(v);
  }
  for (const std::string& c : env)
    if (c.find('=') != std::string::npos) variables.push_back(c);
  std::vector<char*> envp;
  for (auto& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);

  const pid_t pid = fork();
  if (pid == 0) {
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err =
        errorsTo >= 0 ? errorsTo : ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
    if (fileLimit) {
      const struct rlimit limit = {*fileLimit, *fileLimit};
      // SIGXFSZ at its default, which ends a program, as a shell's ulimit -f leaves it: the
      // tool itself must make a write past the limit a failed write. ThreadSanitizer's runtime
      // writes a file of its own before main, which that default would end; under it the
      // signal stays ignored, and the other builds check the tool's own ignoring.
      struct sigaction standard = {};
#if defined(__SANITIZE_THREAD__)
      standard.sa_handler = SIG_IGN;
#else
      standard.sa_handler = SIG_DFL;
#endif
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0 || sigaction(SIGXFSZ, &standard, nullptr) != 0)
        _exit(127);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  return pid;
}

// The exit status (-1 for an end by a signal), the output and the errors.
inline ToolResult FinishTool(const TempFolder& dir, pid_t pid) {
  ToolResult r;
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    r.status = WEXITSTATUS(status);
  r.out = ReadBytes(dir / "stdout");
  r.err = ReadBytes(dir / "stderr");
  return r;
}

inline ToolResult RunTool(const TempFolder& dir, const std::vector<std::string>& args,
                          const std::vector<std::string>& env = {},
                          std::optional<rlim_t> fileLimit = std::nullopt) {
  return FinishTool(dir, StartTool(dir, args, env, fileLimit));
}

// As RunTool, with standard error on a terminal: what the terminal got comes back as err, its
// bytes as the tool wrote them.
inline ToolResult RunToolOnTerminal(const TempFolder& dir, const std::vector<std::string>& args) {
  ToolResult r;
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return r;
  const int terminal = ::open(ptsname(master), O_RDWR | O_NOCTTY);
  struct termios raw;
  if (terminal < 0 || tcgetattr(terminal, &raw) != 0) return r;
  // Raw, so that a line end stays one byte.
  cfmakeraw(&raw);
  tcsetattr(terminal, TCSANOW, &raw);
  const pid_t pid = StartTool(dir, args, {}, std::nullopt, terminal);
  ::close(terminal);
  char buffer[4096];
  std::string shown;
  // Read as it comes, so the tool never waits on a full terminal; EIO once it has closed it.
  for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;) shown.append(buffer, n);
  ::close(master);
  r = FinishTool(dir, pid);
  r.err = shown;
  return r;
}
