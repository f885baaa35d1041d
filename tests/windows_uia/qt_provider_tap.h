#pragma once

#include <windows.h>

// The interfaces and identifiers of UI Automation, as Qt declares them for its providers.
#include <QtGui/private/qwindowsuiawrapper_p.h>

#include <wrl/client.h>

// The root provider that Qt hands to UI Automation for one of its windows: the object on which
// Windows' UI Automation, and through it a screen reader, asks for everything below the window.
//
// Qt gives it away only as an argument of UiaReturnRawElementProvider, whose address its GUI
// library looks up by name. TapQtProviders() sees that lookup and puts a call of its own in
// between, which keeps the provider and passes it on. Linking qt_provider_tap.cpp lays it as the
// program loads, before Qt first resolves UI Automation.
void TapQtProviders();

// Asks `window` for its UI Automation root as UI Automation does, by WM_GETOBJECT, and returns
// the provider Qt handed over for it; null where Qt handed over none.
Microsoft::WRL::ComPtr<IRawElementProviderSimple> RootProvider(HWND window);
