// Floating-point faults of the laws and the run step, read from the <cfenv> flags.
#include "simulation/fault.h"

#include <cfenv>
#include <cmath>

namespace {

// Underflow and inexact stay out, since ordinary rounding raises them.
constexpr int FaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// Keeps the compiler from moving memory traffic across the flag access.
inline void Barrier() {
  // Emits no instruction and orders memory accesses only: arithmetic held in registers can still
  // move across it.
  asm volatile("" ::: "memory");
}

}  // namespace

const char* FaultMessage(FaultKind kind) {
  switch (kind) {
    case FaultKind::InvalidOperation:
      return InvalidOperationMessage;
    case FaultKind::DivisionByZero:
      return DivisionByZeroMessage;
    case FaultKind::Overflow:
      return OverflowMessage;
  }
  // Reached only by a value outside the enum.
  return InvalidOperationMessage;
}

FloatingPointFault::FloatingPointFault(FaultKind kind)
    : std::runtime_error(FaultMessage(kind)), kind(kind) {}

// The base takes the new text, so each field is copied by hand; a field added to the class must be
// added here too.
FloatingPointFault::FloatingPointFault(const FloatingPointFault& fault, const std::string& told)
    : std::runtime_error(told),
      kind(fault.kind),
      taon(fault.taon),
      source(fault.source),
      axis(fault.axis),
      update(fault.update),
      pairRule(fault.pairRule) {}

void ClearFaultFlags() {
  Barrier();
  std::feclearexcept(FaultFlags);
  Barrier();
}

bool FaultFlagsRaised() {
  Barrier();
  const bool raised = std::fetestexcept(FaultFlags) != 0;
  Barrier();
  return raised;
}

int RaisedFaultFlags() {
  Barrier();
  const int raised = std::fetestexcept(FaultFlags);
  Barrier();
  return raised;
}

void RaiseFaultFlags(int flags) {
  Barrier();
  // Adds to the flags this thread already has, dropping bits outside the mask.
  if (flags & FaultFlags) std::feraiseexcept(flags & FaultFlags);
  Barrier();
}

unsigned short ControlWord() {
  unsigned short word;
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}

void SetControlWord(unsigned short word) {
  Barrier();
  // Replaces the whole word, exception masks included, not just precision and rounding.
  asm volatile("fldcw %0" : : "m"(word));
  Barrier();
}

// The flags stay raised after a throw, so ClearFaultFlags must run before the next evaluation is
// judged.
void ThrowOnFaultFlags() {
  Barrier();
  const int raised = std::fetestexcept(FaultFlags);
  Barrier();
  if (raised & FE_DIVBYZERO) throw FloatingPointFault(FaultKind::DivisionByZero);
  if (raised & FE_OVERFLOW) throw FloatingPointFault(FaultKind::Overflow);
  if (raised & FE_INVALID) throw FloatingPointFault(FaultKind::InvalidOperation);
}

void ThrowIfNotFinite(long double x) {
  if (std::isnan(x)) throw FloatingPointFault(FaultKind::InvalidOperation);
  if (std::isinf(x)) throw FloatingPointFault(FaultKind::Overflow);
}

void ThrowOnFault(long double result) {
  // 1 / 0 leaves an infinity, which the finite check alone would call an overflow.
  ThrowOnFaultFlags();
  ThrowIfNotFinite(result);
}
