#pragma once
// The finance wing's screens in the form registry; called once at start-up.

namespace torva::finance {

void registerFinance();

}  // namespace torva::finance
