/*
 * Redirects the GetProcAddress import of Qt6Gui.dll so that looking up UiaReturnRawElementProvider
 * yields KeepAndReturn, which stores the provider before calling the real function. A static
 * initializer patches the import slot. RootProvider later clears the stored pointer, sends
 * WM_GETOBJECT and returns what KeepAndReturn left there.
 */
#include "qt_provider_tap.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace {

using ReturnProvider = LRESULT(WINAPI*)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*);

// Filled by the lookup that gives out KeepAndReturn's address, so it is set before Qt can call
// that function.
ReturnProvider platformReturn = nullptr;
Microsoft::WRL::ComPtr<IRawElementProviderSimple> handedOver;

LRESULT WINAPI KeepAndReturn(HWND window, WPARAM wParam, LPARAM lParam, IRawElementProviderSimple* provider) {
    handedOver = provider;
    return platformReturn(window, wParam, lParam, provider);
}

FARPROC WINAPI TappedGetProcAddress(HMODULE module, LPCSTR name) {
    const FARPROC entry = GetProcAddress(module, name);
    // A name below 64 Ki is an ordinal, not a string.
    const bool byName = reinterpret_cast<std::uintptr_t>(name) > 0xFFFF;
    // A failed lookup passes through as null, so a function the system lacks still looks absent to
    // Qt.
    if (entry != nullptr && byName && std::strcmp(name, "UiaReturnRawElementProvider") == 0) {
        platformReturn = reinterpret_cast<ReturnProvider>(reinterpret_cast<void*>(entry));
        return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&KeepAndReturn));
    }
    return entry;
}

// The slot of `module`'s import table through which it calls `function`, by the import's name.
ULONG_PTR* ImportSlot(HMODULE module, const char* function) {
    auto* base = reinterpret_cast<BYTE*>(module);
    const auto* headers =
        reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* library = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         library->Name != 0; ++library) {
        // The two arrays run in parallel: the loader writes addresses over FirstThunk while
        // OriginalFirstThunk keeps the names, so a matching name's position gives the slot to
        // patch.
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->OriginalFirstThunk);
        auto* addresses = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++addresses) {
            // An import by ordinal holds a number instead of a name's offset, so there is no
            // string to compare.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
                continue;
            }
            const auto* named = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(named->Name), function) == 0) {
                return &addresses->u1.Function;
            }
        }
    }
    return nullptr;
}

} // namespace

void TapQtProviders() {
    const HMODULE gui = GetModuleHandleW(L"Qt6Gui.dll");
    ULONG_PTR* slot = gui != nullptr ? ImportSlot(gui, "GetProcAddress") : nullptr;
    DWORD protection = 0;
    // The slot may lie in a read-only page, so it is made writable for the one store and then
    // given back its former protection.
    if (slot == nullptr || !VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection)) {
        throw std::runtime_error("Qt6Gui.dll's import of GetProcAddress was not found");
    }
    *slot = reinterpret_cast<ULONG_PTR>(&TappedGetProcAddress);
    VirtualProtect(slot, sizeof *slot, protection, &protection);
}

namespace {

// Laid as the program loads, before the window tests' main makes the application object.
const bool tapped = (TapQtProviders(), true);

} // namespace

Microsoft::WRL::ComPtr<IRawElementProviderSimple> RootProvider(HWND window) {
    // Without this, a window that hands over nothing would return the provider of an earlier call.
    handedOver.Reset();
    SendMessageW(window, WM_GETOBJECT, 0, UiaRootObjectId);
    return handedOver;
}
