/*
 * Answers a repeated sweep from a byte snapshot of its inputs, so one changed bit, even 0 turned
 * −0, is a miss.
 */
#include "simulation/acceleration_memo.h"

#include <cstring>

AccelerationMemo::State AccelerationMemo::StateOf(const Model& m) {
  State s{};
  unsigned char* at = s.data();
  for (int i = 1; i <= Model::TaonCount; ++i) {
    *at++ = m.DaoPresent[i] ? 1 : 0;
    if (!m.DaoPresent[i]) {
      // The skipped bytes keep the zeros of s{}.
      at += 5 * 10;
      continue;
    }
    for (const Reals* values : {&m.DaoX, &m.DaoY, &m.DaoZ, &m.DaoA, &m.DaoB}) {
      // Ten bytes are the whole x87 value; padding after them could differ between equal values.
      std::memcpy(at, &(*values)[i], 10);
      at += 10;
    }
  }
  return s;
}

void AccelerationMemo::Keep(const Model& m, Formula f, const Accelerations& acc, int threads,
                            double seconds) {
  kept_ = true;
  threads_ = threads;
  seconds_ = seconds;
  formula_ = f;
  state_ = StateOf(m);
  acc_ = acc;
}

const Accelerations* AccelerationMemo::Find(const Model& m, Formula f) const {
  if (!kept_ || f != formula_ || StateOf(m) != state_) return nullptr;
  return &acc_;
}
