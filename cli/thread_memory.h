#ifndef ZARNOVEL_CLI_THREAD_MEMORY_H_
#define ZARNOVEL_CLI_THREAD_MEMORY_H_

#include <pthread.h>

#include <cstddef>
#include <functional>

namespace zarnovel {

// Keeps the address space that the threads share small, so that under a
// limit on it (ulimit -v) several workers fit where one does: one malloc
// arena shared by all threads instead of one of 64 MB of addresses for
// each. Call once, from main, before any thread starts.
void KeepThreadsSmall();

// Gives the memory that malloc holds free back to the system where it can,
// so that a limit on address space no longer counts it: after workers end,
// for what this thread converts alone.
void ReturnFreeMemory();

// For a run short of memory: from now on every block of 128 KB or more
// gets a mapping of its own, unmapped when it is freed, as glibc does until
// its threshold for that grows with the blocks freed. Slower where many such
// blocks come and go, but one is then asked of the system alone, not with
// the heap's reserve or glibc's fallback of a megabyte, and its address
// space is free again at once.
void MapLargeBlocksAlone();

// A thread on a small stack of its own, mapped when it starts and unmapped
// when it is joined: glibc would keep the stack of a thread that ended for
// the next one, so that a run that ends its workers to free memory would
// get none of their stacks back.
class SmallThread {
 public:
  // Room for a worker, which converts line by line with little on its
  // stack; the default (the stack limit, often 8 MB) would be reserved for
  // nothing.
  static constexpr std::size_t kStackBytes = std::size_t{1} << 20;

  // Starts `run` on a new thread. Throws std::system_error when the system
  // refuses it (no memory for the stack, or no thread to spare).
  explicit SmallThread(std::function<void()> run);
  // Joins the thread and unmaps its stack.
  ~SmallThread();
  SmallThread(const SmallThread&) = delete;
  SmallThread& operator=(const SmallThread&) = delete;

 private:
  static void* Start(void* self);

  std::function<void()> run_;
  void* stack_ = nullptr;  // kStackBytes and a guard page below them
  pthread_t thread_{};
};

}  // namespace zarnovel

#endif  // ZARNOVEL_CLI_THREAD_MEMORY_H_
