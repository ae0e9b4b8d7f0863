#include "cli/thread_memory.h"

#include <malloc.h>
#include <pthread.h>

#include <cstddef>

namespace zarnovel {

namespace {

// A worker converts a unit line by line with little on its stack; the
// default (the stack limit, often 8 MB) would be reserved for nothing.
constexpr std::size_t kThreadStackBytes = std::size_t{1} << 20;

}  // namespace

void KeepThreadsSmall() {
  // Workers allocate a unit's text at a time; sharing one arena costs no
  // measurable speed.
  ::mallopt(M_ARENA_MAX, 1);
  pthread_attr_t attributes;
  if (::pthread_attr_init(&attributes) != 0) return;
  if (::pthread_attr_setstacksize(&attributes, kThreadStackBytes) == 0) {
    ::pthread_setattr_default_np(&attributes);
  }
  ::pthread_attr_destroy(&attributes);
}

}  // namespace zarnovel
