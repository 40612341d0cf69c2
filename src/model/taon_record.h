// The 3912-byte record of a structure file, kept as the bytes that lie on disk.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t ExtendedBytes = 10;
inline constexpr std::size_t RecordTaons = 48;

using ExtendedField = std::uint8_t[ExtendedBytes];
using ExtendedColumn = std::uint8_t[RecordTaons][ExtendedBytes];

// Every member is an array of bytes or a byte, so no alignment padding arises and the struct can
// be copied to and from a file whole: 24 bytes of head, 8 columns of 480, 48 flags, 3912 in all.
struct TTaonFileRecord {
  ExtendedField PairRemovalDistance;
  ExtendedField Dt;
  std::uint8_t PairRemoval;
  std::uint8_t Fill[3];
  // Taon i of a column starts 10 * (i - 1) bytes into it, so X of taon 3 lies at 984 + 20 = 1004.
  ExtendedColumn A, B, X, Y, Z, V, U, W;
  std::uint8_t Present[RecordTaons];
};

inline constexpr std::size_t StructureFileSize = 3912;

static_assert(sizeof(TTaonFileRecord) == StructureFileSize);
// The size alone would not notice two columns swapped, since they are equally long; the offsets
// do.
static_assert(offsetof(TTaonFileRecord, PairRemovalDistance) == 0);
static_assert(offsetof(TTaonFileRecord, Dt) == 10);
static_assert(offsetof(TTaonFileRecord, PairRemoval) == 20);
static_assert(offsetof(TTaonFileRecord, Fill) == 21);
static_assert(offsetof(TTaonFileRecord, A) == 24);
static_assert(offsetof(TTaonFileRecord, B) == 504);
static_assert(offsetof(TTaonFileRecord, X) == 984);
static_assert(offsetof(TTaonFileRecord, Y) == 1464);
static_assert(offsetof(TTaonFileRecord, Z) == 1944);
static_assert(offsetof(TTaonFileRecord, V) == 2424);
static_assert(offsetof(TTaonFileRecord, U) == 2904);
static_assert(offsetof(TTaonFileRecord, W) == 3384);
static_assert(offsetof(TTaonFileRecord, Present) == 3864);
