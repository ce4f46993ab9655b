// Wendra: an in-process component server library that offers no class yet. It exports the four
// entry points; its unit has no initialisation or finalisation work.
#include "comshells/comserver.h"

using namespace torva::com;

extern "C" {

HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
    return comServer().getClassObject(clsid, iid, out);
}

HRESULT DllCanUnloadNow() {
    return comServer().canUnloadNow();
}

HRESULT DllRegisterServer() {
    return comServer().registerServer();
}

HRESULT DllUnregisterServer() {
    return comServer().unregisterServer();
}
}

// Wendra carries no version record. The window definitions that came with the library are not
// carried: nothing creates or shows them.
