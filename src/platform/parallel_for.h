#pragma once
// The worker threads that the mesh calculations and the mesh set-up split
// their loops over: one pool for the process, as many threads as set (by
// default the processors the process may run on).
#include <cstdint>
#include <functional>

namespace kalorvisto {

// Runs fn(begin, end) over contiguous pieces of [begin, end) on the worker
// threads and the calling thread, each piece taken by the next free thread.
// Every index is handled by exactly one call; callers make each index's
// result independent of the piece it falls in, so results never depend on
// the thread count. A loop over fewer than the set minimum of nodes
// (`nodeCount`, the nodes the whole loop covers) runs on the calling thread.
// `piecesPerThread` sets how finely: a loop whose pieces each repeat some
// work at their edges takes fewer.
void ParallelFor(int64_t begin, int64_t end, int64_t nodeCount,
                 const std::function<void(int64_t, int64_t)>& fn, int piecesPerThread = 4);

// The thread count (at least 1) and the node count below which a loop runs
// on the calling thread alone.
void SetParallelThreads(int threads, int minNodes);
int ParallelThreads();

}  // namespace kalorvisto
