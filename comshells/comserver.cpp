#include "comshells/comserver.h"

#include <cstring>
#include <exception>

namespace torva::com {

bool operator==(const GUID& a, const GUID& b) {
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

ComServer& comServer() {
    static ComServer server;
    return server;
}

HRESULT ComServer::getClassObject(REFCLSID clsid, REFIID iid, void** out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!clsid || !iid)
        return E_POINTER;
    for (ClassFactory* factory : factories) {
        if (!(factory->classId() == *clsid))
            continue;
        *out = factory->queryInterface(*iid);
        return *out ? S_OK : E_NOINTERFACE;
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT ComServer::canUnloadNow() const {
    return objectCount == 0 && factories.empty() ? S_OK : S_FALSE;
}

HRESULT ComServer::registerServer() {
    return updateRegistration(true);
}

HRESULT ComServer::unregisterServer() {
    return updateRegistration(false);
}

// The libraries carry no type library, so only the factories have anything to write. An exception
// must not cross the C entry point; it becomes E_FAIL.
HRESULT ComServer::updateRegistration(bool add) {
    try {
        for (ClassFactory* factory : factories) {
            const HRESULT result = factory->updateRegistration(add);
            if (result < 0)
                return result;
        }
        return S_OK;
    } catch (const std::exception&) {
        return E_FAIL;
    }
}

}  // namespace torva::com
