#include "cli/thread_memory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace zarnovel {

namespace {

// glibc's threshold before it grows.
constexpr int kLargeBlockBytes = 128 << 10;

std::size_t PageBytes() { return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)); }

}  // namespace

void KeepThreadsSmall() {
  // Workers allocate a unit's text at a time; sharing one arena costs no
  // measurable speed.
  ::mallopt(M_ARENA_MAX, 1);
}

void ReturnFreeMemory() { ::malloc_trim(0); }

void MapLargeBlocksAlone() { ::mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes); }

SmallThread::SmallThread(std::function<void()> run) : run_(std::move(run)) {
  const std::size_t guard = PageBytes();
  stack_ = ::mmap(nullptr, guard + kStackBytes, PROT_READ | PROT_WRITE,
                  MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (stack_ == MAP_FAILED) throw std::system_error(errno, std::generic_category());
  // An overflow faults on the guard page rather than writing past the stack.
  int error = ::mprotect(stack_, guard, PROT_NONE) == 0 ? 0 : errno;
  pthread_attr_t attributes;
  if (error == 0) error = ::pthread_attr_init(&attributes);
  if (error == 0) {
    error = ::pthread_attr_setstack(&attributes, static_cast<char*>(stack_) + guard, kStackBytes);
    if (error == 0) error = ::pthread_create(&thread_, &attributes, &SmallThread::Start, this);
    ::pthread_attr_destroy(&attributes);
  }
  if (error != 0) {
    ::munmap(stack_, guard + kStackBytes);
    throw std::system_error(error, std::generic_category());
  }
}

SmallThread::~SmallThread() {
  ::pthread_join(thread_, nullptr);
  ::munmap(stack_, PageBytes() + kStackBytes);
}

void* SmallThread::Start(void* self) {
  static_cast<SmallThread*>(self)->run_();
  return nullptr;
}

}  // namespace zarnovel
