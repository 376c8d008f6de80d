#pragma once
// The widest vector instruction set the row kernels may use on this processor.
enum class TIESimdLevel { Plain, Ssse3, Avx2 };

// Detected once; Plain on processors (or compilers) without the x86 vector extensions.
TIESimdLevel IESimdLevel();
