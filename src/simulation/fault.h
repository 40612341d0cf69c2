// Floating-point faults of the laws and the run step, read from the <cfenv> flags.
#pragma once

#include <stdexcept>
#include <string>

inline constexpr const char* InvalidOperationMessage = "Invalid floating point operation";
inline constexpr const char* DivisionByZeroMessage = "Floating point division by zero";
inline constexpr const char* OverflowMessage = "Floating point overflow";

// Which flag a fault raised, or which non-finite result stood for it.
enum class FaultKind { InvalidOperation, DivisionByZero, Overflow };

// The kind's own words, one of the messages above.
const char* FaultMessage(FaultKind kind);

// Invalid operation, division by zero or overflow met while computing a step.
class FloatingPointFault : public std::runtime_error {
 public:
  // Told in the kind's own words.
  explicit FloatingPointFault(FaultKind kind);
  // The same fault, of the same kind met at the same place, told as `told` (the whole sentence
  // the person is shown).
  FloatingPointFault(const FloatingPointFault& fault, const std::string& told);

  // Set where it is raised: what tells the faults apart, never what() (a retold fault's what()
  // is a whole sentence).
  FaultKind kind;
  // Where a step met it: in the pull of taon `source` on taon `taon`, or, with no source, in
  // the motion of `taon`; 0 where that is not known.
  int taon = 0, source = 0;
  // In the motion, the axis it met it along: 1 to 3 for x, y and z; 0 where not known.
  int axis = 0;
  // And which of its updates: 1 the acceleration times dt, 2 the velocity, 3 the position; 0
  // where not known.
  int update = 0;
  // In the pair rule's test of taons `taon` and `source`, not in a pull.
  bool pairRule = false;
};

// The arithmetic that these bracket must sit in a function the optimiser cannot inline
// (noinline, results written through a pointer): at -O2 GCC moves inline long double
// arithmetic across the flag calls.
void ClearFaultFlags();
bool FaultFlagsRaised();

// The flags are per thread. A worker hands its raised fault flags (a mask of FE_ values) to
// the thread that started the work, which raises them on itself.
int RaisedFaultFlags();
void RaiseFaultFlags(int flags);

// The x87 control word (precision and rounding), per thread as well: workers take the caller's
// so that they round as it does.
unsigned short ControlWord();
void SetControlWord(unsigned short word);

// Throws for a raised flag. When one evaluation raises several, division by zero wins over
// overflow and overflow over invalid operation: in these formulas an invalid operation is
// otherwise only the aftermath (0 · inf, inf − inf) of one of the other two.
void ThrowOnFaultFlags();

// Backstop for a result that came out non-finite without a flag, as from non-finite input:
// NaN counts as an invalid operation, an infinity as an overflow.
void ThrowIfNotFinite(long double x);

// Both checks, flags first.
void ThrowOnFault(long double result);
