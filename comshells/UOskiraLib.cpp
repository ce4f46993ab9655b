// Oskira: an in-process component server library that offers no class yet. It exports the four
// entry points; its unit has no initialisation or finalisation work.
#include "comshells/comserver.h"

using namespace torva::com;

extern "C" {

// The version record. ELF has no version resource, so the file and product versions are exported
// constants a tool can read with dlsym; the shared library's own version (2.5.2) is its file name.
TORVA_COM_EXPORT extern const char OskiraFileVersion[] = "2.5.2.107";
TORVA_COM_EXPORT extern const char OskiraProductVersion[] = "1.0.1.5";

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

// The window definitions that came with the library are not carried: nothing creates or shows them.
