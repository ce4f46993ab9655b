#pragma once
// The quality wing's screens in the form registry; called once at start-up.

namespace torva::quality {

void registerQuality();

}  // namespace torva::quality
