/*
 * Holds the one MenuHost, created empty on the first call.
 */
#include "framework/flow/menuhost.h"

namespace torva::flow {

MenuHost& menuHost() {
    static MenuHost host;
    return host;
}

}  // namespace torva::flow
