#pragma once
// The loops that build and solve many rows at once: kept out of line, and
// with GCC on x86-64 made twice, for AVX2 and for the base instruction set,
// the better one chosen when the program starts. Neither uses fused
// multiply-add, so both give the same numbers.
// KALORVISTO_SELECT_KERNEL is the same for loops that choose between values
// computed side by side: they vectorise only when the compiler may assume
// that comparisons raise no floating-point traps (the values do not change).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define KALORVISTO_VECTOR_KERNEL gnu::noinline, gnu::target_clones("avx2", "default")
#define KALORVISTO_SELECT_KERNEL \
  gnu::noinline, gnu::optimize("tree-vectorize", "vect-cost-model=dynamic", "no-trapping-math"), \
      gnu::target_clones("avx2", "default")
#else
#define KALORVISTO_VECTOR_KERNEL gnu::noinline
#define KALORVISTO_SELECT_KERNEL gnu::noinline
#endif
