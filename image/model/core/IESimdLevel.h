#pragma once
// The widest vector instruction set the row kernels may use on this processor.
// Avx512: AVX-512 with byte compress and expand (VBMI2), and BMI2.
enum class TIESimdLevel { Plain, Ssse3, Avx2, Avx512 };

// Detected once; Plain on processors (or compilers) without the x86 vector extensions.
TIESimdLevel IESimdLevel();
