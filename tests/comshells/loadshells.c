/* Loads each component server library named on the command line as a client would, through dlopen
 * and dlsym only, and checks what its four entry points answer when it offers no class. One line a
 * check; the exit status is the number of failed checks (capped), 0 when all passed. */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

typedef int32_t HRESULT;
typedef struct {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
} GUID;

typedef HRESULT (*GetClassObjectFn)(const GUID*, const GUID*, void**);
typedef HRESULT (*PlainFn)(void);

#define S_OK ((HRESULT)0)
#define CLASS_E_CLASSNOTAVAILABLE ((HRESULT)0x80040111u)

static int failures = 0;

/* ISO C has no cast from an object pointer to a function pointer; POSIX makes the bytes agree. */
static GetClassObjectFn getClassObjectSymbol(void* handle) {
    GetClassObjectFn fn;
    void* symbol = dlsym(handle, "DllGetClassObject");
    memcpy(&fn, &symbol, sizeof fn);
    return fn;
}

static PlainFn plainSymbol(void* handle, const char* name) {
    PlainFn fn;
    void* symbol = dlsym(handle, name);
    memcpy(&fn, &symbol, sizeof fn);
    return fn;
}

static void check(const char* library, const char* what, int ok) {
    printf("%s: %s: %s\n", ok ? "ok" : "FAILED", library, what);
    if (!ok)
        ++failures;
}

static void checkLibrary(const char* path) {
    /* The class factory interface and an arbitrary class of ours: neither is offered. */
    static const GUID classFactoryIid = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    static const GUID classIds[2] = {
        {0x7A1C4E52, 0x93B0, 0x4D6E, {0x8F, 0x21, 0x5C, 0x0D, 0x6E, 0x3A, 0x91, 0xB4}},
        {0x00000000, 0x0000, 0x0000, {0, 0, 0, 0, 0, 0, 0, 0}}};
    void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    check(path, "dlopen", handle != NULL);
    if (!handle) {
        printf("  %s\n", dlerror());
        return;
    }
    GetClassObjectFn getClassObject = getClassObjectSymbol(handle);
    PlainFn canUnloadNow = plainSymbol(handle, "DllCanUnloadNow");
    PlainFn registerServer = plainSymbol(handle, "DllRegisterServer");
    PlainFn unregisterServer = plainSymbol(handle, "DllUnregisterServer");
    check(path, "exports DllGetClassObject", getClassObject != NULL);
    check(path, "exports DllCanUnloadNow", canUnloadNow != NULL);
    check(path, "exports DllRegisterServer", registerServer != NULL);
    check(path, "exports DllUnregisterServer", unregisterServer != NULL);
    /* The shared machinery is hidden: a client sees the entry points only. */
    check(path, "hides the server machinery", dlsym(handle, "_ZN5torva3com9comServerEv") == NULL);
    if (getClassObject) {
        for (int i = 0; i < 2; ++i) {
            void* out = &failures; /* anything but NULL, so a missed reset shows */
            const HRESULT result = getClassObject(&classIds[i], &classFactoryIid, &out);
            char what[80];
            snprintf(what, sizeof what, "DllGetClassObject(class %d) = CLASS_E_CLASSNOTAVAILABLE", i + 1);
            check(path, what, result == CLASS_E_CLASSNOTAVAILABLE);
            snprintf(what, sizeof what, "DllGetClassObject(class %d) sets the out pointer to NULL", i + 1);
            check(path, what, out == NULL);
        }
    }
    if (canUnloadNow)
        check(path, "DllCanUnloadNow = S_OK", canUnloadNow() == S_OK);
    if (registerServer)
        check(path, "DllRegisterServer = S_OK", registerServer() == S_OK);
    if (unregisterServer)
        check(path, "DllUnregisterServer = S_OK", unregisterServer() == S_OK);
    if (canUnloadNow)
        check(path, "DllCanUnloadNow = S_OK after registering", canUnloadNow() == S_OK);
    check(path, "dlclose", dlclose(handle) == 0);
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s LIBRARY...\n", argv[0]);
        return 2;
    }
    for (int i = 1; i < argc; ++i) checkLibrary(argv[i]);
    return failures > 100 ? 100 : failures;
}
