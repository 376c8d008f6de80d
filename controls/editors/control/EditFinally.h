#pragma once
// Runs a step however the body before it ends, as the editor's brackets (locks, held events,
// pushed flags) need.
template <typename Body, typename Finally>
void WithFinally(Body&& ABody, Finally&& AFinally) {
  try {
    ABody();
  } catch (...) {
    AFinally();
    throw;
  }
  AFinally();
}
