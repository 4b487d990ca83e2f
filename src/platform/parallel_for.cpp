// The worker threads that the mesh calculations split their loops over.
#include "platform/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/cpu_count.h"

namespace kalorvisto {

namespace {

int& ThreadSetting() {
  static int threads = UsableCpuCount();
  return threads;
}
int& MinNodesSetting() {
  static int minNodes = 32768;
  return minNodes;
}

// A fixed set of workers that run the parts of one ParallelFor at a time.
// The parts of a step come in quick succession, so a worker first watches
// for the next job for a short while before it sleeps, and the caller waits
// for the parts in the same way: waking sleeping threads for every part
// would cost more than small parts take.
class WorkerPool {
 public:
  ~WorkerPool() { Resize(0); }

  // Runs part(0 .. parts - 1), part 0 on the calling thread. The pool only
  // grows: a call with fewer parts leaves the other workers idle, so no
  // thread is made or ended while the part counts of a run differ.
  void Run(int parts, const std::function<void(int)>& part) {
    if (static_cast<int>(workers_.size()) < parts - 1) Resize(parts - 1);
    job_ = &part;
    pending_.store(parts - 1, std::memory_order_relaxed);
    // The part count travels with the generation, so a worker without a
    // part never reads the job of a later call.
    const uint64_t next = (generation_.load(std::memory_order_relaxed) >> 32) + 1;
    generation_.store(next << 32 | static_cast<uint32_t>(parts), std::memory_order_seq_cst);
    if (sleepers_.load(std::memory_order_seq_cst) > 0) {
      std::lock_guard<std::mutex> lock(mutex_);
      wake_.notify_all();
    }
    part(0);
    for (int spin = 0; pending_.load(std::memory_order_acquire) != 0; ++spin) Pause(spin);
    job_ = nullptr;
  }

 private:
  // Short pauses first, then giving the core to other threads.
  static void Pause(int spin) {
    if (spin < 2000) {
#if defined(__x86_64__) || defined(__i386__)
      __builtin_ia32_pause();
#endif
    } else {
      std::this_thread::yield();
    }
  }

  void Resize(int count) {
    quit_.store(true, std::memory_order_seq_cst);
    generation_.fetch_add(uint64_t{1} << 32, std::memory_order_seq_cst);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      wake_.notify_all();
    }
    for (auto& w : workers_) w.join();
    workers_.clear();
    quit_.store(false, std::memory_order_seq_cst);
    // Each worker starts from the generation of its creation, so a job
    // posted before it first looks is not missed.
    const uint64_t start = generation_.load();
    for (int w = 0; w < count; ++w) workers_.emplace_back([this, w, start] { Work(w + 1, start); });
  }

  void Work(int index, uint64_t seen) {
    for (;;) {
      // Watch for about 0.1 ms, then sleep until the next job.
      for (int spin = 0; generation_.load(std::memory_order_acquire) == seen && spin < 20000; ++spin) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
      }
      if (generation_.load(std::memory_order_acquire) == seen) {
        std::unique_lock<std::mutex> lock(mutex_);
        sleepers_.fetch_add(1, std::memory_order_seq_cst);
        wake_.wait(lock, [&] { return generation_.load(std::memory_order_seq_cst) != seen; });
        sleepers_.fetch_sub(1, std::memory_order_relaxed);
      }
      seen = generation_.load(std::memory_order_acquire);
      if (quit_.load(std::memory_order_acquire)) return;
      if (index >= static_cast<int>(seen & 0xffffffffu)) continue;
      (*job_)(index);
      pending_.fetch_sub(1, std::memory_order_acq_rel);
    }
  }

  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  const std::function<void(int)>* job_ = nullptr;
  std::atomic<int> pending_{0};
  std::atomic<int> sleepers_{0};
  std::atomic<uint64_t> generation_{0};
  std::atomic<bool> quit_{false};
};

WorkerPool& Pool() {
  static WorkerPool pool;
  return pool;
}

}  // namespace

void SetParallelThreads(int threads, int minNodes) {
  ThreadSetting() = std::max(1, threads);
  MinNodesSetting() = std::max(0, minNodes);
}

int ParallelThreads() { return ThreadSetting(); }

void ParallelFor(int64_t begin, int64_t end, int64_t nodeCount,
                 const std::function<void(int64_t, int64_t)>& fn, int piecesPerThread) {
  const int64_t count = end - begin;
  int parts = ThreadSetting();
  if (nodeCount < MinNodesSetting()) parts = 1;
  parts = static_cast<int>(std::min<int64_t>(parts, count));
  // The pool runs one call at a time: a call made while it is busy (from
  // within a part, or from another thread) runs on its own thread, which
  // gives the same results.
  static std::atomic<bool> busy{false};
  if (parts > 1 && busy.exchange(true, std::memory_order_acquire)) parts = 1;
  if (parts <= 1) {
    if (count > 0) fn(begin, end);
    return;
  }
  // The range goes out in a few pieces per thread, each taken by the next
  // thread that is free: a thread slowed by other work on its core, or given
  // the heavier surface planes, then takes fewer pieces instead of holding
  // up all the others at the end of the call.
  const int64_t pieces = std::min<int64_t>(count, int64_t{std::max(1, piecesPerThread)} * parts);
  std::atomic<int64_t> next{0};
  // A piece that throws (the mesh set-up allocates) ends the pieces not yet
  // taken; the first exception reaches the caller as from a plain loop.
  std::mutex failMutex;
  std::exception_ptr failure;
  Pool().Run(parts, [&](int) {
    for (int64_t piece = next.fetch_add(1, std::memory_order_relaxed); piece < pieces;
         piece = next.fetch_add(1, std::memory_order_relaxed)) {
      const int64_t b = begin + count * piece / pieces;
      const int64_t e = begin + count * (piece + 1) / pieces;
      if (b >= e) continue;
      try {
        fn(b, e);
      } catch (...) {
        std::lock_guard<std::mutex> lock(failMutex);
        if (!failure) failure = std::current_exception();
        next.store(pieces, std::memory_order_relaxed);
      }
    }
  });
  busy.store(false, std::memory_order_release);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace kalorvisto
