// Test bodies run as a user whom file permissions bind: as root, in a child process that drops
// to the user "nobody" (65534); otherwise as the current user, in this process.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <functional>
#include <string>

inline constexpr uid_t NobodyId = 65534;

// The ids the body runs under.
inline uid_t UnprivilegedUid() {
  return ::geteuid() == 0 ? NobodyId : ::geteuid();
}
inline gid_t UnprivilegedGid() {
  return ::geteuid() == 0 ? NobodyId : ::getegid();
}

// The folder and what it holds belong to the user the body runs as, so it can change them.
inline void GiveToUnprivileged(const std::string& path) {
  if (::geteuid() == 0) {
    EXPECT_EQ(::chown(path.c_str(), NobodyId, NobodyId), 0) << path;
  }
}

// Runs `body`; as root in a child that has dropped to nobody, whose failures are printed as they
// happen and fail this test through the child's exit status. Call it last in a test.
inline void RunUnprivileged(const std::function<void()>& body) {
  if (::geteuid() != 0) {
    body();
    return;
  }
  constexpr int CannotDrop = 77;
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(NobodyId) != 0 || ::setuid(NobodyId) != 0)
      ::_exit(CannotDrop);
    // Nothing may leave the child but its exit: an exception would run the other tests here.
    try {
      body();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "unprivileged body threw: " << e.what();
    } catch (...) {
      ADD_FAILURE() << "unprivileged body threw";
    }
    std::fflush(nullptr);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the unprivileged child ended with status " << status;
  if (WEXITSTATUS(status) == CannotDrop)
    GTEST_SKIP() << "running as root, and the user id " << NobodyId << " cannot be taken here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged child failed (its messages are above)";
}
