/*
 * Keeps one function-local static, built on the first call and shared by reference.
 */
#include "framework/forms/handover.h"

namespace torva::forms {

HandOver& handOver() {
    static HandOver context;
    return context;
}

}  // namespace torva::forms
