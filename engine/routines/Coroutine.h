// Coroutine: the standard coroutine header, or the experimental one where the library has
// only that (libc++ 13 of Emscripten). Also decides whether routines may resume each other
// directly (symmetric transfer needs tail calls, which WebAssembly lacks unless enabled).
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

#ifndef MAPPORA_ROUTINE_TRAMPOLINE
#if defined(__EMSCRIPTEN__) && !defined(__wasm_tail_call__)
#define MAPPORA_ROUTINE_TRAMPOLINE 1
#else
#define MAPPORA_ROUTINE_TRAMPOLINE 0
#endif
#endif
