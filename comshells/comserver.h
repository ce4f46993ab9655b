#pragma once
// The machinery behind the four entry points of an in-process server library: the list of class
// factories the library offers and the count of its live objects. Each library links its own copy,
// so each has its own list and count.
#include "comshells/comtypes.h"

#include <atomic>
#include <vector>

namespace torva::com {

// A class the library can make. Registration writes what a client needs to find the class;
// nothing here writes anything until a library offers a class.
class ClassFactory {
public:
    virtual ~ClassFactory() = default;
    virtual const GUID& classId() const = 0;
    // The factory's interface iid, or nullptr when it has none.
    virtual void* queryInterface(const GUID& iid) = 0;
    virtual HRESULT updateRegistration(bool add) = 0;
};

class ComServer {
public:
    std::vector<ClassFactory*> factories;  // empty in both libraries
    std::atomic<long> objectCount{0};
    // Objects the factories make count themselves in and out, so the library is not unloaded under them.
    void objectCreated() { ++objectCount; }
    void objectDestroyed() { --objectCount; }

    HRESULT getClassObject(REFCLSID clsid, REFIID iid, void** out);
    HRESULT canUnloadNow() const;
    HRESULT registerServer();
    HRESULT unregisterServer();

private:
    HRESULT updateRegistration(bool add);
};

// The library's one server.
ComServer& comServer();

}  // namespace torva::com

// The four entry points each library exports under these C names; the libraries are built with
// hidden visibility, so these are all they show.
#define TORVA_COM_EXPORT __attribute__((visibility("default")))
extern "C" {
TORVA_COM_EXPORT torva::com::HRESULT DllGetClassObject(torva::com::REFCLSID clsid, torva::com::REFIID iid,
                                                       void** out);
TORVA_COM_EXPORT torva::com::HRESULT DllCanUnloadNow();
TORVA_COM_EXPORT torva::com::HRESULT DllRegisterServer();
TORVA_COM_EXPORT torva::com::HRESULT DllUnregisterServer();
}
