#pragma once
// The initialisation of the close ("init:mclose"): demo mode, the client file, the
// refusal of a client without a capital closing account, the period values, the
// checks of the files the close will change, and the employee and payee counts.

namespace tq {

class CloseContext;

// The close's scratch slot (client file, employee and payee index counts).
inline constexpr int kScratchSlot = 9;

void initialise(CloseContext& ctx);

// The period values from the client settings already in the context (stage of the
// initialisation, apart for testing; the rule is in close/period_values.h). Ends
// the call when the processing date is no date, and for a 13-period client whose
// processing date is no period end.
void derive_period_values(CloseContext& ctx);

}  // namespace tq
